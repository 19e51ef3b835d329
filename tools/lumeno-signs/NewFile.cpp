/*
 * Publishes a file on Linux so that it appears whole or not at all. publishFile deletes
 * temporaries that dead runs left beside the target, then writes and syncs the bytes in an unnamed
 * O_TMPFILE file in the target's folder. It names that file through /proc/self/fd: straight at the
 * target when nothing may be replaced, otherwise at a process-id name that rename moves over the
 * target. FileDescriptor closes each descriptor on every return path.
 */
#include "NewFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace signs {
namespace {

namespace fs = std::filesystem;

// Shared by temporaryName and removeLeftovers, so a leftover is found only because both build
// names the same way.
constexpr std::string_view kTemporaryMark = ".lumeno-signs-";

// Owns one descriptor and closes it once; a negative value from a failed open is never closed, and
// copying is forbidden so no second close can happen.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string failure(const std::string& path, int error)
{
    return "\"" + path + "\" cannot be written: " + std::strerror(error);
}

// ".NAME.lumeno-signs-PID": the name a replacement passes through, owned by the process PID.
std::string temporaryName(const fs::path& path, pid_t pid)
{
    // For "a/b.x" and process 4242 this gives "a/.b.x.lumeno-signs-4242".
    return (path.parent_path() /
            ("." + path.filename().string() + std::string(kTemporaryMark) + std::to_string(pid)))
        .string();
}

// Removes what a killed earlier run left beside `path`; another run's file in use stays.
void removeLeftovers(const fs::path& path)
{
    const std::string prefix = "." + path.filename().string() + std::string(kTemporaryMark);
    std::error_code error;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        char* end = nullptr;
        // The rest of the name must be digits only: "…-12x" leaves end on 'x' and the file is
        // kept.
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // pid > 0 keeps kill away from 0, which would mean the caller's process group; signal 0
        // sends nothing and fails with ESRCH only when no such process exists, so a file of a live
        // process, or of one kill may not reach, stays.
        if (pid > 0 && *end == '\0' && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            fs::remove(entry.path(), error);
        }
    }
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    // Loops because write may take only part of the bytes; EINTR retries, and a return of 0 counts
    // as failure so the loop cannot spin. The final fsync puts the data on disk before the file
    // gets a name.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0;
}

} // namespace

std::string publishFile(const std::string& pathText, std::span<const std::uint8_t> bytes, bool replace)
{
    const fs::path path(pathText);
    const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
    removeLeftovers(path);

    // The unnamed file must live in the target's folder so linkat can give it a name there.
    const FileDescriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
    if (unnamed.get() < 0) {
        return failure(pathText, errno);
    }
    if (!writeAll(unnamed.get(), bytes)) {
        return failure(pathText, errno);
    }
    // With AT_SYMLINK_FOLLOW, linkat on this /proc path links the open file itself rather than the
    // symbolic link.
    const std::string handle = "/proc/self/fd/" + std::to_string(unnamed.get());
    if (!replace) {
        // Giving the file its name fails when the name is taken, so nothing is ever overwritten.
        if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, pathText.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            return errno == EEXIST ? "\"" + pathText + "\" exists" : failure(pathText, errno);
        }
    } else {
        // A file left under this name by an earlier process with the same id is removed first so
        // linkat does not fail on a taken name; rename then swaps the target in whole.
        const std::string temporary = temporaryName(path, ::getpid());
        ::unlink(temporary.c_str());
        if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            return failure(pathText, errno);
        }
        if (::rename(temporary.c_str(), pathText.c_str()) != 0) {
            // Saved before unlink can change errno.
            const int error = errno;
            ::unlink(temporary.c_str());
            return failure(pathText, error);
        }
    }
    // Syncing the folder makes the new name itself last; its failure is ignored because the file
    // is already in place.
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        (void)::fsync(directory.get());
    }
    return {};
}

} // namespace signs
