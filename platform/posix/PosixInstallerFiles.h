#pragma once

#include "platform/InstallerFiles.h"

#include <set>
#include <string>
#include <vector>

namespace platform::posix {

class PosixInstallerFiles final : public InstallerFiles
{
public:
    char separator() const override { return '/'; }
    std::string currentDirectory() const override;
    // Supports the patterns "*" and "*.extension"; regular files only, in byte order of their names.
    std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern) const override;
    // Through a temporary file beside the destination and a rename: never half a copy.
    bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    // One syncfs for each file system copied into, instead of two fsyncs a copy.
    bool syncCopies() override;
    bool deleteFile(const std::string& path) override;

private:
    std::set<std::string> unsyncedFolders_;
};

} // namespace platform::posix
