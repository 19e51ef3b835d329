#pragma once

#include "platform/FileStore.h"

#include <string>

namespace platform {

// Paths are UTF-8, with '/' or '\' between their parts. replaceWhole writes a temporary file beside the
// target, flushes it and swaps it in with ReplaceFileW (which keeps the target's attributes and
// security) or, for a new file, MoveFileExW. A symbolic link is followed to its target. A file with the
// read-only attribute is left alone; a folder is read-only when the system refuses a new file in it (its
// read-only attribute only marks a customised folder on Windows).
class Win32FileStore final : public FileStore
{
public:
    FileContents readWhole(const std::string& path) const override;
    bool replaceWhole(const std::string& path, std::string_view bytes) override;
    std::string lastFailure() const override { return lastFailure_; }

private:
    std::string lastFailure_;
};

} // namespace platform
