#pragma once

#include "platform/FileStore.h"

#include <memory>
#include <string>

namespace platform::win32 {

// Paths are UTF-8, with '/' or '\' between their parts. A writer puts the new content in a temporary
// file beside the target, ".NAME.lumeno-new-PID-N" (Windows writes no file without a name), flushes it
// and swaps it in with ReplaceFileW (which keeps the target's attributes and security) or, for a new
// file, MoveFileExW; the next write beside it removes what a killed run left. A replacement follows a
// symbolic link to its target. A file with the read-only attribute is left alone; a folder is read-only
// when the system refuses a new file in it (its read-only attribute only marks a customised folder on
// Windows).
class Win32FileStore final : public FileStore
{
public:
    FileContents readWhole(const std::string& path) const override;
    std::unique_ptr<FileWriter> startWriting(const std::string& path, WriteMode mode) override;
};

} // namespace platform::win32
