#pragma once

#include "platform/InstallerFiles.h"

#include <string>
#include <vector>

namespace platform::win32 {

// The installer's files through the ANSI functions: paths are in the system's code page, as the logic
// has them, with '\' between their parts.
class Win32InstallerFiles final : public InstallerFiles
{
public:
    char separator() const override { return '\\'; }
    std::string currentDirectory() const override;
    // FindFirstFileA, without folders and without the files that match only through their short 8.3
    // name ("a.ttfx" is "A~1.TTF"); sorted, as the order of a search depends on the file system.
    std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern) const override;
    // CopyFileA, which the system refuses while it holds the destination open (an installed, loaded
    // font). The copy is flushed to disk at once, before anyone (AddFontResourceA) can hold it open.
    bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    // Whether every copy since the last call reached the disk.
    bool syncCopies() override;
    bool deleteFile(const std::string& path) override;

private:
    bool copiesSynced_ = true;
};

} // namespace platform::win32
