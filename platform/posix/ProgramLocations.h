#pragma once

#include "platform/FileStore.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where a program keeps its settings, finds its shipped files and looks for the database password.
// Folders have no trailing '/'.
struct ProgramLocations
{
    bool installed = false;
    // Where lumeno.ini lives; empty when installed and no home folder can be found.
    std::string settingsFolder;
    // The shipped files: the default database (Database/Velmora.mdb) and the help file.
    std::string dataFolder;
    // The password files, in the order they are tried.
    std::vector<std::string> passwordFiles;
};

// The environment values that decide the settings folder; nothing when unset.
struct LocationEnvironment
{
    std::optional<std::string> xdgConfigHome; // XDG_CONFIG_HOME
    std::optional<std::string> home;          // HOME
    std::string accountHome;                  // the user's home in the account database; used without HOME
};

// An installed program sits in <prefix>/bin beside <prefix>/share/lumeno, whatever may be written there:
// its settings and the user's password go to $XDG_CONFIG_HOME/lumeno (~/.config/lumeno), the
// system-wide password is /etc/lumeno/lumeno.password. Anywhere else the executable's folder holds it all.
ProgramLocations programLocations(const std::string& executableFolder,
                                  const std::function<bool(const std::string&)>& isFolder,
                                  const LocationEnvironment& environment);

// The locations of the running executable, from its folder, the environment and the account database.
ProgramLocations currentProgramLocations();

// The first password file that can be read, and its first line.
struct FoundSecret
{
    std::string path;
    std::string secret;
};
std::optional<FoundSecret> readFirstSecretFile(const std::vector<std::string>& paths);

// Makes the folder and any missing parents with mode 0700 (the owner's alone). True when it is there.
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
