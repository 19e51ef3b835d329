#pragma once

#include "platform/ProgramLocations.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The environment values that decide the settings folder; nothing when unset.
struct LocationEnvironment
{
    std::optional<std::string> xdgConfigHome; // XDG_CONFIG_HOME
    std::optional<std::string> home;          // HOME
    std::string accountHome;                  // the user's home in the account database; used without HOME
};

// An installed program sits in <prefix>/bin beside <prefix>/share/lumeno, whatever may be written there:
// its settings and the user's password go to $XDG_CONFIG_HOME/lumeno (~/.config/lumeno), the
// system-wide password is /etc/lumeno/lumeno.password. Anywhere else the executable's folder holds it all.
ProgramLocations programLocations(const std::string& executableFolder,
                                  const std::function<bool(const std::string&)>& isFolder,
                                  const LocationEnvironment& environment);

} // namespace platform
