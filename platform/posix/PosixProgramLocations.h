#pragma once

#include "platform/ProgramLocations.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::posix {

// The environment values that decide the user's folders; nothing when unset.
struct LocationEnvironment
{
    std::optional<std::string> xdgConfigHome; // XDG_CONFIG_HOME
    std::optional<std::string> home;          // HOME
    std::string accountHome; // the user's home in the account database; used without an absolute HOME
    std::optional<std::string> xdgDataHome = {}; // XDG_DATA_HOME
};

// This process's environment; the account database is asked only when HOME is not an absolute path.
LocationEnvironment currentLocationEnvironment();

enum class XdgFolder
{
    Config, // $XDG_CONFIG_HOME, else ~/.config
    Data,   // $XDG_DATA_HOME, else ~/.local/share
};

// The user's base folder of that kind, without a trailing '/'. A relative or empty XDG value is ignored,
// as is a relative HOME; nothing when there is no home either.
std::optional<std::string> xdgFolder(XdgFolder folder, const LocationEnvironment& environment);

// An installed program sits in <prefix>/bin beside <prefix>/share/lumeno, whatever may be written there:
// its settings and the user's password go to $XDG_CONFIG_HOME/lumeno (~/.config/lumeno), the
// system-wide password is /etc/lumeno/lumeno.password. Anywhere else the executable's folder holds it all.
ProgramLocations programLocations(const std::string& executableFolder,
                                  const std::function<bool(const std::string&)>& isFolder,
                                  const LocationEnvironment& environment);

} // namespace platform::posix
