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
    // mix, even if the process dies halfway. A read-only file or folder is left alone; a symbolic link
    // stays and its target gets the content. Returns false when nothing was changed.
    virtual bool replaceWhole(const std::string& path, std::string_view bytes) = 0;
    // Why the latest replaceWhole changed nothing, in a few words; empty when it succeeded.
    virtual std::string lastFailure() const = 0;
};

} // namespace platform
