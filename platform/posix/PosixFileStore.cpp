/*
 * Builds file access on POSIX calls so that a written file holds either its old or its whole new
 * content. AtomicFileWriter checks the folder and any existing file, opens an unnamed O_TMPFILE
 * file in that folder or a named temporary where there is none, takes bytes through write, and on
 * commit syncs and gives the content the file's name in publish by link or rename; discard closes
 * and removes whatever remains. PosixFileStore reads files whole and hands out these writers,
 * lockBeside serialises processes on a lock file, and executableFolder reads /proc/self/exe.
 */
#include "PosixFileStore.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {
namespace {

// "a/b" gives "a", "/b" gives "/", and a bare name gives "." so the result can still be opened.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool hasNoWriteBit(const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool isWritable(const std::string& path, const struct stat& info)
{
    return !hasNoWriteBit(info) && access(path.c_str(), W_OK) == 0;
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

// The file a path names after following its symbolic links, so a write replaces the target and the
// link stays. Empty, with errno set, when the links do not end.
std::string followLinks(std::string path)
{
    constexpr int kMaximumLinks = 40; // as the kernel allows
    for (int hop = 0; hop < kMaximumLinks; ++hop) {
        struct stat info
        {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        // A link's st_size is its target's length; zero falls back to 4096. The extra byte lets a
        // truncated read be told apart.
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return path; // changed under us; the write goes to the path as it is
        }
        const std::string next(target.data(), static_cast<std::size_t>(length));
        // A relative target is resolved from the link's own folder: kept/hop.ini pointing at
        // lumeno.ini gives kept/lumeno.ini.
        path = !next.empty() && next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    // Forty links in a row count as a loop; the constructor turns this errno into the failure
    // text.
    errno = ELOOP;
    return {};
}

mode_t newFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and put straight back; with mask
    // 022 a new file gets 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

void syncFolder(const std::string& folder)
{
    // Syncing the folder makes the new name itself survive a crash, not just the file's bytes.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

constexpr const char* kExists = "it exists";
constexpr std::string_view kTemporaryMark = ".lumeno-new-";

// ".NAME.lumeno-new-PID-N": a name of this process's own for the new content of `path`.
std::string temporaryName(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    return folderOf(path) + "/." + nameOf(path) + std::string(kTemporaryMark) + std::to_string(getpid()) +
           "-" + std::to_string(counter++);
}

// Removes the temporaries that runs killed while writing `path` left beside it; those of a process
// still running stay.
void removeLeftovers(const std::string& path)
{
    const std::string prefix = "." + nameOf(path) + std::string(kTemporaryMark);
    DIR* folder = opendir(folderOf(path).c_str());
    if (folder == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name + prefix.size(), &end, 10);
        // kill with signal 0 only asks whether the PID exists; only ESRCH removes the file, so one
        // whose process runs under another user (EPERM) is kept.
        if (pid > 0 && (*end == '\0' || *end == '-') && kill(static_cast<pid_t>(pid), 0) != 0 &&
            errno == ESRCH) {
            unlinkat(dirfd(folder), entry->d_name, 0);
        }
    }
    closedir(folder);
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, WriteMode mode)
    : path_(mode == WriteMode::Replace ? followLinks(path) : path), mode_(mode)
{
    if (path_.empty()) {
        failure_ = systemReason(errno);
        return;
    }
    const std::string folder = folderOf(path_);
    struct stat info
    {};
    if (stat(folder.c_str(), &info) != 0) {
        failure_ = "the folder " + folder + ": " + systemReason(errno);
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        failure_ = folder + " is not a folder";
        return;
    }
    // The new content is made and named inside the folder, so the folder must be writable even
    // when the file is.
    if (!isWritable(folder, info)) {
        failure_ = "the folder " + folder + " is read-only";
        return;
    }
    mode_t fileMode = newFileMode();
    if (mode == WriteMode::CreateOnly && lstat(path_.c_str(), &info) == 0) {
        failure_ = kExists;
        return;
    }
    if (mode == WriteMode::Replace && stat(path_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            failure_ = "it is not a regular file";
            return;
        }
        if (!isWritable(path_, info)) {
            failure_ = "it is read-only";
            return;
        }
        // The mode bits of the old file, setuid, setgid and sticky included, pass to the new one.
        fileMode = info.st_mode & 07777; // the new file keeps the old one's permissions
    }
    removeLeftovers(path_);
    openTemporary(fileMode);
}

void AtomicFileWriter::openTemporary(mode_t mode)
{
    const std::string folder = folderOf(path_);
    // Made 0600 and then set with fchmod, which the umask does not touch, so the final mode is
    // exactly the one asked for.
    fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // These errors mean O_TMPFILE is not available here; any other error is reported as it is.
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system.
        std::string temporary = temporaryName(path_);
        fd_ = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            tempPath_ = std::move(temporary);
        }
    }
    if (fd_ < 0) {
        failure_ = systemReason(errno);
        return;
    }
    if (fchmod(fd_, mode) != 0) {
        failure_ = systemReason(errno);
        discard();
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool AtomicFileWriter::write(std::string_view bytes)
{
    // A short write advances past what was written and loops, EINTR retries, and any other error
    // sticks in failed_ and stops later writes.
    while (isOpen() && !failed_ && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR) {
                failed_ = true;
                failure_ = systemReason(errno);
            }
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return isOpen() && !failed_;
}

bool AtomicFileWriter::commit()
{
    // A failed fsync only sets failure_, which commitUnsynced turns into a discard.
    if (isOpen() && !failed_ && fsync(fd_) != 0) {
        failure_ = systemReason(errno);
    }
    if (!commitUnsynced()) {
        return false;
    }
    syncFolder(folderOf(path_));
    return true;
}

bool AtomicFileWriter::commitUnsynced()
{
    // A failure recorded by the constructor, openTemporary, write or fsync ends the commit here
    // and removes the temporary.
    if (!isOpen() || failed_ || !failure_.empty()) {
        discard();
        return false;
    }
    // A named temporary is closed first, as a network file system reports write errors at close; an
    // unnamed one is named through its descriptor.
    if (!tempPath_.empty() && close(std::exchange(fd_, -1)) != 0) {
        failure_ = systemReason(errno);
    }
    if (!failure_.empty() || !publish()) {
        discard();
        return false;
    }
    discard();
    return true;
}

// Gives the new content the file's name: a new file takes a name that is free, a replacement passes
// through a name of its own for an instant and is renamed over the old file.
bool AtomicFileWriter::publish()
{
    if (tempPath_.empty()) {
        // An unnamed file is given a name by linking its /proc/self/fd entry. linkat cannot
        // replace an existing file, so a replacement is linked to a temporary name and renamed
        // over the file below.
        const std::string unnamed = "/proc/self/fd/" + std::to_string(fd_);
        const std::string named = mode_ == WriteMode::CreateOnly ? path_ : temporaryName(path_);
        if (linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            failure_ = errno == EEXIST ? kExists : systemReason(errno);
            return false;
        }
        if (mode_ == WriteMode::CreateOnly) {
            return true;
        }
        tempPath_ = named;
    } else if (mode_ == WriteMode::CreateOnly) {
        // link() fails when the name is taken, where rename() would replace the file.
        if (link(tempPath_.c_str(), path_.c_str()) != 0) {
            failure_ = errno == EEXIST ? kExists : systemReason(errno);
            return false;
        }
        // The content now has both names; dropping the temporary one leaves only the file.
        unlink(std::exchange(tempPath_, std::string()).c_str());
        return true;
    }
    // rename swaps the name in one step, so the path always shows the old or the new file.
    if (rename(tempPath_.c_str(), path_.c_str()) != 0) {
        failure_ = systemReason(errno);
        return false;
    }
    // Cleared so discard doesn't unlink the name, which now belongs to the file.
    tempPath_.clear();
    return true;
}

int lockBeside(const std::string& path)
{
    // The lock file is made when needed and stays behind; closing the returned descriptor lets go
    // of the lock.
    const int fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return -1;
    }
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

FileContents PosixFileStore::readWhole(const std::string& path) const
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing path component counts as not found; any other error, such as a denied
        // permission, is a failure.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return {missing ? ReadStatus::NotFound : ReadStatus::Failed, {}};
    }
    FileContents contents{ReadStatus::Ok, {}};
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // A read error drops what was read before, so Ok always comes with the whole file.
            contents = {ReadStatus::Failed, {}};
            break;
        }
        contents.bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(fd);
    return contents;
}

std::unique_ptr<FileWriter> PosixFileStore::startWriting(const std::string& path, WriteMode mode)
{
    return std::make_unique<AtomicFileWriter>(path, mode);
}

std::string executableFolder()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return ".";
        }
        // readlink doesn't add a NUL and truncates silently; a result as long as the buffer may be
        // cut off, so the buffer doubles and the read repeats.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return folderOf(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform::posix
