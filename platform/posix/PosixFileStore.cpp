#include "PosixFileStore.h"

#include <array>
#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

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

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

void syncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path))
{
    const std::string folder = folderOf(path_);
    struct stat info
    {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !isWritable(folder, info)) {
        return;
    }
    mode_t mode = newFileMode();
    if (stat(path_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || !isWritable(path_, info)) {
            return;
        }
        mode = info.st_mode & 07777; // the new file keeps the old one's permissions
    }

    std::string pattern = folder + "/." + nameOf(path_) + ".XXXXXX";
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    tempPath_ = std::move(pattern);
    if (fchmod(fd_, mode) != 0) {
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
    while (isOpen() && !failed_ && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            failed_ = errno != EINTR;
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return isOpen() && !failed_;
}

bool AtomicFileWriter::commit()
{
    if (!isOpen() || failed_ || fsync(fd_) != 0) {
        discard();
        return false;
    }
    const int fd = std::exchange(fd_, -1);
    if (close(fd) != 0 || rename(tempPath_.c_str(), path_.c_str()) != 0) {
        discard();
        return false;
    }
    tempPath_.clear();
    syncFolder(folderOf(path_));
    return true;
}

FileContents PosixFileStore::readWhole(const std::string& path) const
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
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
            contents = {ReadStatus::Failed, {}};
            break;
        }
        contents.bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(fd);
    return contents;
}

bool PosixFileStore::replaceWhole(const std::string& path, std::string_view bytes)
{
    AtomicFileWriter writer(path);
    return writer.write(bytes) && writer.commit();
}

std::string executableFolder()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return ".";
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return folderOf(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
