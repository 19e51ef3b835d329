/*
 * Keeps one running instance per settings file. claim creates a session-local named mutex from a
 * normalised form of the file's path, and the holder also makes a message-only window of its own
 * class bearing the same name. A later start uses isClaimed to see the mutex and askHolderToFront
 * to find that window and post it a request. requestProcedure passes the request to the holder's
 * askedToFront, and whenAskedToFront sets the callback and runs a request that came before it. The
 * destructor destroys the window and closes the mutex, which frees the claim.
 */
#include "Win32SingleInstance.h"

#include "WideText.h"

#include <utility>

#include <windows.h>

namespace platform::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"lumeno.SingleInstance";
constexpr UINT kAskedToFront = WM_APP + 1;

// The same file reached through another spelling, a short name or another case is the same claim.
std::wstring claimName(const std::string& settingsFile)
{
    // Makes the path full, expands short names and upper-cases the result before
    // singleInstanceName, so different spellings give one name.
    const std::wstring given = widen(settingsFile);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            full = given;
            break;
        }
        // GetFullPathNameW returns the length without NUL when the buffer sufficed, or the size
        // needed with its NUL when it did not; in that case the loop grows the buffer and tries
        // again.
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    std::wstring longer(full.size() + MAX_PATH, L'\0');
    // Expanding short names needs the path to exist; when that fails or the buffer is short, the
    // full path is kept.
    const DWORD length = GetLongPathNameW(full.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
    if (length > 0 && length < longer.size()) {
        full = longer.substr(0, length);
    }
    CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    return widen(singleInstanceName(narrow(full)));
}

LRESULT CALLBACK requestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAskedToFront) {
        // The instance pointer is set in the window only after creation; before that it reads as
        // null and the request is dropped.
        if (auto* instance =
                reinterpret_cast<Win32SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            instance->askedToFront();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerWindowClass()
{
    // Registered once per process; a failed registration is remembered and not tried again.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = requestProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

Win32SingleInstance::~Win32SingleInstance()
{
    if (window_ != nullptr) {
        DestroyWindow(static_cast<HWND>(window_));
    }
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

bool Win32SingleInstance::claim(const std::string& settingsFile)
{
    const std::wstring name = claimName(settingsFile);
    // With FALSE the mutex is created unowned: holding any handle to it is the claim.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    if (mutex == nullptr) {
        return true; // no claim to keep: run as before, rather than never
    }
    // The name already existed, so the handle is to another holder's mutex; closing it leaves that
    // claim in place.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    mutex_ = mutex;
    if (registerWindowClass()) {
        // The window bears the claim name so askHolderToFront can find it among message-only
        // windows; if it cannot be made, the claim still holds but no request reaches it.
        HWND window = CreateWindowExW(0, kWindowClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        if (window != nullptr) {
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            window_ = window;
        }
    }
    return true;
}

void Win32SingleInstance::whenAskedToFront(std::function<void()> toFront)
{
    toFront_ = std::move(toFront);
    // A request that came before the callback runs once here; exchange clears it.
    if (std::exchange(pending_, false) && toFront_) {
        toFront_();
    }
}

void Win32SingleInstance::askedToFront()
{
    if (toFront_) {
        toFront_();
    } else {
        pending_ = true;
    }
}

bool Win32SingleInstance::askHolderToFront(const std::string& settingsFile)
{
    HWND holder = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, claimName(settingsFile).c_str());
    if (holder == nullptr) {
        return false;
    }
    // This start was the user's, so it may hand the foreground on: Windows refuses it to a process that
    // merely asks for it.
    DWORD process = 0;
    GetWindowThreadProcessId(holder, &process);
    AllowSetForegroundWindow(process);
    // Posting returns before the holder handles the request, so true means only that it was
    // queued.
    return PostMessageW(holder, kAskedToFront, 0, 0) != 0;
}

bool Win32SingleInstance::isClaimed(const std::string& settingsFile)
{
    // Opening fails when no mutex has the name, which is when nothing holds the claim.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, (L"Local\\" + claimName(settingsFile)).c_str());
    if (mutex == nullptr) {
        return false;
    }
    CloseHandle(mutex);
    return true;
}

} // namespace platform::win32
