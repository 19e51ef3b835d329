#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus
{
    Ok,
    NotFound,
    Failed, // exists but cannot be read
};

struct FileContents
{
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
};

// Whole-file access for small files such as the settings file. Paths use '/' as separator.
class FileStore
{
public:
    virtual ~FileStore() = default;

    virtual FileContents readWhole(const std::string& path) const = 0;

    // Replaces the file's content so that a reader sees either the old or the new content, never a
    // mix, even if the process dies halfway. A read-only file or folder is left alone. Returns false
    // when nothing was changed.
    virtual bool replaceWhole(const std::string& path, std::string_view bytes) = 0;
};

} // namespace platform
