#pragma once

#include "FileStore.h"
#include "SecretFile.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Where a program keeps its settings, finds its shipped files and looks for the database password.
// Paths are UTF-8 in the system's own form (SystemPath.h), folders without a trailing separator. Each
// system's backend supplies the functions declared here, and its own rules for an installed copy.
struct ProgramLocations
{
    bool installed = false;
    // Where lumeno.ini lives; empty when installed and the user has no folder of their own for it.
    std::string settingsFolder;
    // The shipped files: the default database (Database/Velmora.mdb) and the help file.
    std::string dataFolder;
    // The password files, in the order they are tried.
    std::vector<std::string> passwordFiles;
};

// The locations of the running executable.
ProgramLocations currentProgramLocations();

// A password file that can be read, and its first line.
struct FoundSecret
{
    std::string path;
    std::string secret;

    bool operator==(const FoundSecret&) const = default;
};
// Every password file that can be read, in lookup order: each database opens with the first of them
// it accepts. A file there that is refused is reported, a line without the program's name, and skipped.
inline std::vector<FoundSecret> readSecretFiles(const std::vector<std::string>& paths,
                                                const std::function<void(const std::string&)>& report)
{
    std::vector<FoundSecret> found;
    for (const std::string& path : paths) {
        SecretRead read = readSecretFile(path);
        if (read.secret) {
            found.push_back({path, std::move(*read.secret)});
        } else if (!read.refusal.empty()) {
            report("the password file \"" + path + "\" is skipped: " + read.refusal);
        }
    }
    return found;
}

// Makes the folder and any missing parents, for the user alone: mode 0700 on POSIX; on Windows a folder
// made under %APPDATA% inherits the profile's access rights. True when it is there.
bool makePrivateFolders(const std::string& folder);

// A file store that first makes a missing folder for the file it writes, so that the settings folder
// appears at the first save and not before.
class FolderMakingFileStore final : public FileStore
{
public:
    explicit FolderMakingFileStore(FileStore& files) : files_(files) {}

    FileContents readWhole(const std::string& path) const override { return files_.readWhole(path); }
    std::unique_ptr<FileWriter> startWriting(const std::string& path, WriteMode mode) override;

private:
    FileStore& files_;
};

} // namespace platform
