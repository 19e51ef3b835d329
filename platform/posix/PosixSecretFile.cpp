#include "PosixFileStore.h"
#include "platform/SecretFile.h"
#include "platform/shared/SystemFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileContents readSystemFile(const std::string& path)
{
    return posix::PosixFileStore().readWhole(path);
}

bool createSecretFile(const std::string& path, const std::string& secret)
{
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
        ok = written > 0;
        if (ok) {
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(path.c_str());
    }
    return ok;
}

} // namespace platform
