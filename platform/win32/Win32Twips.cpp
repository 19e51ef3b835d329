/*
 * Reads the screen's dots per inch and turns a point size into the font height CreateFontW takes.
 */
#include "Win32Twips.h"

#include <windows.h>

namespace platform::win32 {

TwipsScale screenTwipsScale()
{
    const HDC screen = GetDC(nullptr);
    const int dpiX = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    const int dpiY = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    // With no screen device, or no positive reading, each axis falls back to 96.
    return {dpiX > 0 ? dpiX : 96.0, dpiY > 0 ? dpiY : 96.0};
}

int fontHeight(const TwipsScale& scale, double points)
{
    return -scale.pointsToPixels(points);
}

} // namespace platform::win32
