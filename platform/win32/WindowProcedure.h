#pragma once

#include <windows.h>

namespace platform::win32 {

// The window procedure of a class whose objects handle their own window's messages: the object comes as
// CreateWindowExW's last argument, is kept in GWLP_USERDATA, learns its `window` handle at WM_NCCREATE and
// gets every later message through `handle`. Messages before WM_NCCREATE, or after the object let its
// window go, get the default handling.
template <typename Owner>
LRESULT CALLBACK forwardToOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr || owner->window != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return owner->handle(message, wParam, lParam);
}

} // namespace platform::win32
