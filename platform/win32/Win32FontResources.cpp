#include "Win32FontResources.h"

#include <windows.h>

namespace platform::win32 {

int Win32FontResources::addFontResource(const std::string& path)
{
    return AddFontResourceA(path.c_str());
}

void Win32FontResources::postFontChange()
{
    // Posted, not sent: a program that does not answer cannot hold the installer up.
    PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

} // namespace platform::win32
