#pragma once

#include "platform/FileStore.h"

#include <memory>
#include <string>

#include <sys/types.h>

namespace platform::posix {

// Writes a file's new content into an unnamed file in its folder (O_TMPFILE) and names it only when all
// of it is on disk, so the file holds either the old or the new content even if the process dies
// part-way, and a killed run leaves nothing behind. Where the file system has no unnamed files, a
// temporary ".NAME.lumeno-new-PID-N" stands in, and a later write beside it removes it once its process
// is gone. A replacement follows a symbolic link: its target gets the new content and the link stays.
class AtomicFileWriter final : public FileWriter
{
public:
    explicit AtomicFileWriter(const std::string& path, WriteMode mode = WriteMode::Replace);
    ~AtomicFileWriter() override; // without commit(), the old file stays and the temporary one goes
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool write(std::string_view bytes) override;
    bool commit() override;
    // Puts the new content in place without waiting for the disk: a crash may then leave the file
    // empty or old, never half-written by us. For many files synced together afterwards.
    bool commitUnsynced();
    std::string failure() const override { return failure_; }

private:
    void openTemporary(mode_t mode);
    bool publish();
    void discard();

    std::string path_;
    WriteMode mode_;
    std::string tempPath_; // empty while the new content has no name
    int fd_ = -1;
    bool failed_ = false;
    std::string failure_;
};

// Takes the exclusive lock of `path`: an flock on "path.lock" beside it, waiting while another process
// holds it. The descriptor to close to let go, or -1 when the lock file cannot be made.
int lockBeside(const std::string& path);

// A file, or a folder, that has no write permission bit set counts as read-only even for root, the way
// a read-only attribute does.
class PosixFileStore final : public FileStore
{
public:
    FileContents readWhole(const std::string& path) const override;
    std::unique_ptr<FileWriter> startWriting(const std::string& path, WriteMode mode) override;
};

// The folder that holds the running executable, without a trailing '/'.
std::string executableFolder();

} // namespace platform::posix
