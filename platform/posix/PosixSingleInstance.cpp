#include "PosixSingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::posix {
namespace {

std::string absoluteFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] == '/' ? value : fallback;
}

// $XDG_RUNTIME_DIR is the user's alone; the temporary folder is everyone's, so the folder made there must
// be a real folder of this user's that no one else can enter, or a stranger could hold or answer the claim.
std::string runtimeFolder()
{
    if (std::string runtime = absoluteFolder("XDG_RUNTIME_DIR", ""); !runtime.empty()) {
        return runtime;
    }
    const std::string folder = absoluteFolder("TMPDIR", "/tmp") + "/lumeno-" + std::to_string(getuid());
    (void)mkdir(folder.c_str(), 0700);
    struct stat info
    {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

bool socketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int openLockFile(const std::string& path)
{
    return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

PosixSingleInstance::PosixSingleInstance(std::string folder)
    : folder_(folder.empty() ? runtimeFolder() : std::move(folder))
{}

PosixSingleInstance::~PosixSingleInstance()
{
    if (listener_ >= 0) {
        close(listener_);
        (void)unlink(socketPath_.c_str());
    }
    if (lock_ >= 0) {
        close(lock_);
    }
}

std::string PosixSingleInstance::pathsFor(const std::string& settingsFile) const
{
    if (folder_.empty()) {
        return {};
    }
    // The same file reached through a link or a relative path is the same claim.
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(settingsFile, error);
    return folder_ + "/" + singleInstanceName(error ? settingsFile : canonical.string());
}

bool PosixSingleInstance::claim(const std::string& settingsFile)
{
    const std::string base = pathsFor(settingsFile);
    if (base.empty()) {
        return true; // nowhere to keep a claim: run as before, rather than never
    }
    const int lock = openLockFile(base + ".lock");
    if (lock < 0) {
        return true;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(lock);
        return !held;
    }
    lock_ = lock;

    // A socket left by a holder that was killed is the holder's no more: the lock says so.
    socketPath_ = base + ".socket";
    sockaddr_un address{};
    if (!socketAddress(socketPath_, address)) {
        return true;
    }
    (void)unlink(socketPath_.c_str());
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ >= 0 &&
        (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
         listen(listener_, 8) != 0)) {
        close(listener_);
        listener_ = -1;
    }
    return true;
}

void PosixSingleInstance::whenAskedToFront(std::function<void()> toFront)
{
    toFront_ = std::move(toFront);
}

void PosixSingleInstance::answerRequests()
{
    if (listener_ < 0) {
        return;
    }
    for (int connection; (connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        close(connection);
        if (toFront_) {
            toFront_();
        }
    }
}

bool PosixSingleInstance::askHolderToFront(const std::string& settingsFile)
{
    const std::string base = pathsFor(settingsFile);
    sockaddr_un address{};
    if (base.empty() || !socketAddress(base + ".socket", address)) {
        return false;
    }
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) {
        return false;
    }
    const bool taken = connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(connection);
    return taken;
}

bool PosixSingleInstance::isClaimed(const std::string& settingsFile)
{
    const std::string base = pathsFor(settingsFile);
    if (base.empty()) {
        return false;
    }
    const int lock = openLockFile(base + ".lock");
    if (lock < 0) {
        return false;
    }
    const bool held = flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(lock); // releases a lock taken just to look
    return held;
}

} // namespace platform::posix
