/*
 * Runs the thread's message loop. exec sets loopRunning, which tells runEvent and windowClosed
 * whether posting WM_QUIT would reach a loop; when the loop ends, exec rethrows any failure
 * runEvent kept. Windows marked by handleDialogKeys carry a property, which the loop looks up on
 * each message's root window.
 */
#include "Win32Application.h"

#include <exception>
#include <utility>

#include <windows.h>
// After windows.h.
#include <commctrl.h>

namespace platform::win32 {
namespace {

constexpr const wchar_t* kDialogKeysProperty = L"LumenoDialogKeys";

bool loopRunning = false;
// Only the first failure is kept until rethrowKeptFailure clears it.
std::exception_ptr keptFailure;

BOOL CALLBACK findVisible(HWND window, LPARAM found)
{
    if (IsWindowVisible(window) != FALSE) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

} // namespace

Win32Application::Win32Application()
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

int Win32Application::exec()
{
    loopRunning = true;
    MSG message{};
    int exitCode = 0;
    for (;;) {
        // GetMessageW returns 0 on WM_QUIT, whose wParam is the code given to PostQuitMessage, and
        // -1 on error.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            exitCode = static_cast<int>(message.wParam);
            break;
        }
        if (got == -1) {
            exitCode = 1;
            break;
        }
        // Keys go to child controls, so the mark is looked up on the root window. When
        // IsDialogMessageW handles Tab, arrows or Enter, the message needs no dispatch.
        const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root != nullptr && GetPropW(root, kDialogKeysProperty) != nullptr &&
            IsDialogMessageW(root, &message) != FALSE) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    loopRunning = false;
    rethrowKeptFailure();
    return exitCode;
}

void Win32Application::quit(int exitCode)
{
    PostQuitMessage(exitCode);
}

void Win32Application::runEvent(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        if (!keptFailure) {
            keptFailure = std::current_exception();
        }
        // Outside exec there is no loop to end, and the failure waits for rethrowKeptFailure.
        if (loopRunning) {
            PostQuitMessage(1);
        }
    }
}

void Win32Application::rethrowKeptFailure()
{
    if (keptFailure) {
        std::rethrow_exception(std::exchange(keptFailure, nullptr));
    }
}

void Win32Application::windowClosed()
{
    if (!loopRunning) {
        return;
    }
    bool anyVisible = false;
    EnumThreadWindows(GetCurrentThreadId(), findVisible, reinterpret_cast<LPARAM>(&anyVisible));
    if (!anyVisible) {
        PostQuitMessage(0);
    }
}

void Win32Application::handleDialogKeys(void* window)
{
    SetPropW(static_cast<HWND>(window), kDialogKeysProperty, reinterpret_cast<HANDLE>(1));
}

void Win32Application::stopDialogKeys(void* window)
{
    RemovePropW(static_cast<HWND>(window), kDialogKeysProperty);
}

std::uint32_t colorRefOf(std::uint32_t colour)
{
    // With the top bit set, the low byte is a system colour index, so 0x8000000F gives
    // GetSysColor(15).
    if ((colour & 0x80000000u) != 0) {
        return GetSysColor(static_cast<int>(colour & 0xFFu));
    }
    return colour & 0x00FFFFFFu;
}

} // namespace platform::win32
