#pragma once

#include <functional>
#include <string>

namespace platform::qt {

// What the process's environment names of the desktop.
struct DesktopEnvironment
{
    std::string qtPlatform;     // QT_QPA_PLATFORM
    std::string x11Display;     // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
};

// What of the desktop can be reached; each is asked only when needed.
struct DesktopReach
{
    std::function<bool(const std::string& display)> x11Opens;
    std::function<bool(const std::string& display)> waylandOpens;
    std::function<bool()> qtHasWayland; // Qt's Wayland platform is installed
};

struct DesktopSession
{
    bool usable = false;
    std::string qtPlatform; // for QT_QPA_PLATFORM; empty leaves it as it is
    std::string tried;      // when not usable: what could not be opened, in a few words
};

// Qt ends the process when its platform cannot open its display, so the choice is made before Qt loads.
// An explicit QT_QPA_PLATFORM stands.
DesktopSession chooseDesktopSession(const DesktopEnvironment& environment, const DesktopReach& reach);

// The same for this process, its environment and the display servers it can reach.
DesktopSession probeDesktopSession();

} // namespace platform::qt
