#pragma once

#include "platform/FileStore.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where a program keeps its settings, finds its shipped files and looks for the database password.
// Paths are UTF-8 with '/' between their parts, folders without a trailing '/'.
struct ProgramLocations
{
    bool installed = false;
    // Where lumeno.ini lives; empty when installed and the user has no application data folder.
    std::string settingsFolder;
    // The shipped files: the default database (Database/Velmora.mdb) and the help file.
    std::string dataFolder;
    // The password files, in the order they are tried.
    std::vector<std::string> passwordFiles;
};

// A program whose folder takes new files is a portable folder that holds it all. One whose folder does
// not (under Program Files) is installed: its settings and the user's password go to
// %APPDATA%\lumeno, and the password file beside the program comes second.
ProgramLocations programLocations(const std::string& executableFolder, bool folderTakesNewFiles,
                                  const std::string& applicationDataFolder);

// The locations of the running executable.
ProgramLocations currentProgramLocations();

// Whether a new file can be made in the folder, found by making one and deleting it again: the
// read-only attribute means nothing for a folder, and access rights are for the system to judge.
bool folderTakesNewFiles(const std::string& folder);

// The user's roaming application data folder (%APPDATA%); empty when there is none.
std::string applicationDataFolder();

// The first password file that can be read, and its first line.
struct FoundSecret
{
    std::string path;
    std::string secret;
};
std::optional<FoundSecret> readFirstSecretFile(const std::vector<std::string>& paths);

// Makes the folder and any missing parents. A folder made under %APPDATA% inherits the profile's access
// rights, the user's alone. True when it is there.
bool makePrivateFolders(const std::string& folder);

// A file store that first makes a missing folder for the file it writes, so that the settings folder
// appears at the first save and not before.
class FolderMakingFileStore final : public FileStore
{
public:
    explicit FolderMakingFileStore(FileStore& files) : files_(files) {}

    FileContents readWhole(const std::string& path) const override { return files_.readWhole(path); }
    bool replaceWhole(const std::string& path, std::string_view bytes) override;
    std::string lastFailure() const override { return files_.lastFailure(); }

private:
    FileStore& files_;
};

} // namespace platform
