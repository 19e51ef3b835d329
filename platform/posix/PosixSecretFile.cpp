/*
 * Reads small files up to a byte limit and refuses anything that is not a regular file, with a
 * message naming what it is. Also creates files holding one secret line, readable only by their
 * owner. Both use POSIX calls directly, so the type check and the mode change apply to the very
 * descriptor that is read or written.
 */
#include "platform/SecretFile.h"
#include "platform/shared/SystemFiles.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A directory gives the system's text for EISDIR. Any type other than directory, FIFO or socket is
// reported as a device.
std::string whatIsNoFile(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return std::strerror(EISDIR);
    }
    if (S_ISFIFO(mode)) {
        return "it is a FIFO, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "it is a device, not a regular file";
}

} // namespace

SmallFile readSmallSystemFile(const std::string& path, std::size_t limit)
{
    // Non-blocking: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A missing file and a missing folder on the way both count as NotFound. Other errors,
        // such as permission denied, count as Failed.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return {missing ? ReadStatus::NotFound : ReadStatus::Failed, {}, std::strerror(errno)};
    }
    SmallFile file{ReadStatus::Ok, {}, {}};
    struct stat info
    {};
    if (fstat(fd, &info) != 0) {
        file = {ReadStatus::Failed, {}, std::strerror(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        file = {ReadStatus::Failed, {}, whatIsNoFile(info.st_mode)};
    }
    // One byte beyond the limit is read, so a result longer than limit shows that the file is
    // larger than allowed. For example, with limit 4 a 10-byte file stops after 5 bytes.
    std::string buffer(limit + 1, '\0');
    while (file.status == ReadStatus::Ok && file.bytes.size() <= limit) {
        const ssize_t got = read(fd, buffer.data(), limit + 1 - file.bytes.size());
        if (got == 0) {
            break;
        }
        // An interrupted read is retried; any other error ends the loop with Failed.
        if (got < 0 && errno != EINTR) {
            file = {ReadStatus::Failed, {}, std::strerror(errno)};
        } else if (got > 0) {
            file.bytes.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return file;
}

bool createSecretFile(const std::string& path, const std::string& secret)
{
    // O_EXCL fails when the path exists, so an existing file is never overwritten.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string line = secret + "\n";
    std::string_view rest = line;
    bool ok = fchmod(fd, 0600) == 0; // whatever the umask
    while (ok && !rest.empty()) {
        const ssize_t written = write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as a failure, which keeps the loop from spinning.
        ok = written > 0;
        if (ok) {
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    ok = ok && fsync(fd) == 0;
    // close is called even when an earlier step failed, and its own failure counts too.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        // A file that was not fully written and synced is removed rather than left partly written.
        unlink(path.c_str());
    }
    return ok;
}

} // namespace platform
