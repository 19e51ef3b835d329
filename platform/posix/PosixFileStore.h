#pragma once

#include "platform/FileStore.h"

#include <string>

namespace platform {

// Writes a file's new content beside it and renames it into place only when all of it is on disk, so
// the file holds either the old or the new content even if the process dies part-way. A symbolic link
// is followed: its target gets the new content and the link stays.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter(); // without commit(), the old file stays and the temporary one goes
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool write(std::string_view bytes);
    bool commit();
    // Renames the new content into place without waiting for the disk: a crash may then leave the file
    // empty or old, never half-written by us. For many files synced together afterwards.
    bool commitUnsynced();
    // Why the file could not be written, in a few words; empty while all goes well.
    const std::string& failure() const { return failure_; }

private:
    void discard();

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    bool failed_ = false;
    std::string failure_;
};

// Takes the exclusive lock of `path`: an flock on "path.lock" beside it, waiting while another process
// holds it. The descriptor to close to let go, or -1 when the lock file cannot be made.
int lockBeside(const std::string& path);

class PosixFileStore final : public FileStore
{
public:
    FileContents readWhole(const std::string& path) const override;
    // A file, or a folder, that has no write permission bit set counts as read-only even for root,
    // the way a read-only attribute does.
    bool replaceWhole(const std::string& path, std::string_view bytes) override;
    std::string lastFailure() const override { return lastFailure_; }

private:
    std::string lastFailure_;
};

// The folder that holds the running executable, without a trailing '/'.
std::string executableFolder();

} // namespace platform
