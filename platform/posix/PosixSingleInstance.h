#pragma once

#include "platform/SingleInstance.h"

#include <functional>
#include <string>

namespace platform::posix {

// The claim is a lock (flock) on a file, which the kernel drops when the process ends, killed or not;
// a later start asks the holder through a local socket beside it. Both are in $XDG_RUNTIME_DIR, or
// without one in a folder of the user's own in $TMPDIR or /tmp.
class PosixSingleInstance : public SingleInstance
{
public:
    // `folder` replaces the runtime folder; tests give one of their own.
    explicit PosixSingleInstance(std::string folder = {});
    ~PosixSingleInstance() override;
    PosixSingleInstance(const PosixSingleInstance&) = delete;
    PosixSingleInstance& operator=(const PosixSingleInstance&) = delete;

    bool claim(const std::string& settingsFile) override;
    // Without an event loop to watch the socket, requests are answered by answerRequests().
    void whenAskedToFront(std::function<void()> toFront) override;
    bool askHolderToFront(const std::string& settingsFile) override;
    bool isClaimed(const std::string& settingsFile) override;

    // The listening socket of a claim, for an event loop to watch; -1 without one.
    int listeningSocket() const { return listener_; }
    // Answers every request waiting on the socket, without blocking.
    void answerRequests();

private:
    // The lock file's and the socket's path without their endings; empty without a usable folder.
    std::string pathsFor(const std::string& settingsFile) const;

    std::string folder_;
    int lock_ = -1;
    int listener_ = -1;
    std::string socketPath_;
    std::function<void()> toFront_;
};

} // namespace platform::posix
