#pragma once

#include <memory>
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

// A file's new content, written in pieces and put in place whole by commit(): a reader sees the old file
// (or none) until then, even if the process dies halfway.
class FileWriter
{
public:
    virtual ~FileWriter() = default; // without commit(), the file stays as it was and no temporary stays
    // False once anything has failed; later writes and commit() then fail too.
    virtual bool write(std::string_view bytes) = 0;
    // Puts the content in place, on disk. False when nothing was changed.
    virtual bool commit() = 0;
    // Why the file could not be written, in a few words; empty while all goes well.
    virtual std::string failure() const = 0;
};

enum class WriteMode
{
    // The file's content is replaced. A read-only file or folder is left alone; a symbolic link stays and
    // its target gets the content.
    Replace,
    // A new file: commit() fails when the name is taken, so nothing is ever replaced, and a run killed
    // before it leaves nothing behind (or, where the system cannot write a file without a name, a
    // temporary that the next write beside it removes).
    CreateOnly,
};

// File access by path, for the settings file, a tool's databases and exports. Paths use '/' as separator.
class FileStore
{
public:
    virtual ~FileStore() = default;

    virtual FileContents readWhole(const std::string& path) const = 0;

    // Never null; a writer that cannot write says why in failure().
    virtual std::unique_ptr<FileWriter> startWriting(const std::string& path, WriteMode mode) = 0;

    // Writes the whole content at once, as startWriting does. Returns false when nothing was changed.
    bool replaceWhole(const std::string& path, std::string_view bytes)
    {
        return writeWhole(path, bytes, WriteMode::Replace);
    }
    bool createWhole(const std::string& path, std::string_view bytes)
    {
        return writeWhole(path, bytes, WriteMode::CreateOnly);
    }
    // Why the latest replaceWhole or createWhole changed nothing, in a few words; empty when it succeeded.
    const std::string& lastFailure() const { return lastFailure_; }

private:
    bool writeWhole(const std::string& path, std::string_view bytes, WriteMode mode)
    {
        const std::unique_ptr<FileWriter> writer = startWriting(path, mode);
        const bool written = writer->write(bytes) && writer->commit();
        lastFailure_ = written ? std::string() : writer->failure();
        return written;
    }

    std::string lastFailure_;
};

} // namespace platform
