/*
 * Decides, before Qt loads, whether a desktop can be reached and which Qt platform to ask for.
 * chooseDesktopSession walks an explicit QT_QPA_PLATFORM list, or else tries X and then Wayland,
 * asking the DesktopReach checks only as it needs them; whatFailed turns the failed tries into a
 * message. probeDesktopSession feeds it this process's environment and the real checks: an xcb
 * connection, a connect on the Wayland socket and a search for Qt's Wayland plugin.
 */
#include "QtDesktopSession.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform::qt {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// In a few words, for the display servers Qt was to use.
std::string whatFailed(const DesktopEnvironment& environment, const DesktopReach& reach, bool x11,
                       bool wayland)
{
    // A single sentence is given only when both servers were wanted and neither variable is set;
    // otherwise there is one part per server, joined by "; ".
    if (x11 && wayland && environment.x11Display.empty() && environment.waylandDisplay.empty()) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    std::string parts;
    if (x11) {
        parts = environment.x11Display.empty() ? "DISPLAY is not set"
                                               : "cannot open the X display " + environment.x11Display;
    }
    if (wayland) {
        parts += parts.empty() ? "" : "; ";
        if (environment.waylandDisplay.empty()) {
            parts += "WAYLAND_DISPLAY is not set";
        } else if (reach.waylandOpens(environment.waylandDisplay)) {
            parts += "the Wayland display " + environment.waylandDisplay +
                     " is there but Qt's Wayland platform (qt6-wayland) is not installed";
        } else {
            parts += "cannot open the Wayland display " + environment.waylandDisplay;
        }
    }
    return parts;
}

bool x11Opens(const std::string& display)
{
    // xcb_connect returns a connection object even on failure, so it is checked for an error and
    // always disconnected.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// A Wayland display is a socket in the runtime folder, or at the absolute path it names.
bool waylandOpens(const std::string& display)
{
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    // Both callers pass only a non-empty display. "wayland-0" with XDG_RUNTIME_DIR at
    // /run/user/1000 gives /run/user/1000/wayland-0; a relative name without a runtime folder
    // gives no path, and so false.
    const std::string path = display.front() == '/' ? display
                             : runtime.empty()      ? ""
                                                    : runtime + "/" + display;
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        return false;
    }
    const bool opened = connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(socketFd);
    return opened;
}

bool qtHasWayland()
{
    QStringList folders =
        QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // The QT_PLUGIN_PATH folders are searched before Qt's own plugins folder; any libqwayland-*.so
    // in a platforms subfolder counts.
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files)
                 .isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

DesktopSession chooseDesktopSession(const DesktopEnvironment& environment, const DesktopReach& reach)
{
    // The tries are lambdas so that a display server is probed only when the order below reaches
    // it.
    const auto x11 = [&] {
        return !environment.x11Display.empty() && reach.x11Opens(environment.x11Display);
    };
    const auto wayland = [&] {
        return !environment.waylandDisplay.empty() && reach.waylandOpens(environment.waylandDisplay) &&
               reach.qtHasWayland();
    };
    if (!environment.qtPlatform.empty()) {
        // Qt tries the platforms of the list in turn; only its two desktop ones need a display server.
        bool wantsX11 = false;
        bool wantsWayland = false;
        std::istringstream platforms(environment.qtPlatform);
        for (std::string entry; std::getline(platforms, entry, ';');) {
            // A platform may carry options after a colon; "wayland-egl:x" is checked as
            // wayland-egl, which the prefix test takes as Wayland.
            const std::string name = entry.substr(0, entry.find(':'));
            if (name == "xcb") {
                wantsX11 = true;
                if (x11()) {
                    return {true, "", ""};
                }
            } else if (name.rfind("wayland", 0) == 0) {
                wantsWayland = true;
                if (wayland()) {
                    return {true, "", ""};
                }
            } else {
                // Any other platform, such as offscreen, needs no display server and is taken at
                // once.
                return {true, "", ""};
            }
        }
        // Every listed desktop platform failed; the message names only the servers the list asked
        // for.
        return {false, "",
                "QT_QPA_PLATFORM is " + environment.qtPlatform + ", and " +
                    whatFailed(environment, reach, wantsX11, wantsWayland)};
    }
    // X first: the sign places itself where it was left, which Wayland does not let a program do.
    if (x11()) {
        return {true, "xcb", ""};
    }
    if (wayland()) {
        return {true, "wayland", ""};
    }
    return {false, "", whatFailed(environment, reach, true, true)};
}

DesktopSession probeDesktopSession()
{
    return chooseDesktopSession(
        {environment("QT_QPA_PLATFORM"), environment("DISPLAY"), environment("WAYLAND_DISPLAY")},
        {x11Opens, waylandOpens, qtHasWayland});
}

} // namespace platform::qt
