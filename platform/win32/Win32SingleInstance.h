#pragma once

#include "platform/SingleInstance.h"

#include <functional>
#include <string>

namespace platform::win32 {

// The claim is a named mutex of the session, which the system destroys with its last handle, so a killed
// holder leaves none; a later start finds the holder's message-only window by the same name and posts to
// it, after letting the holder take the foreground.
class Win32SingleInstance final : public SingleInstance
{
public:
    Win32SingleInstance() = default;
    ~Win32SingleInstance() override;
    Win32SingleInstance(const Win32SingleInstance&) = delete;
    Win32SingleInstance& operator=(const Win32SingleInstance&) = delete;

    // Call it on the thread that runs the message loop: the window that takes the requests is made there.
    bool claim(const std::string& settingsFile) override;
    void whenAskedToFront(std::function<void()> toFront) override;
    bool askHolderToFront(const std::string& settingsFile) override;
    bool isClaimed(const std::string& settingsFile) override;

    // The window procedure's part.
    void askedToFront();

private:
    void* mutex_ = nullptr;
    void* window_ = nullptr;
    std::function<void()> toFront_;
    bool pending_ = false; // a request that came before toFront_
};

} // namespace platform::win32
