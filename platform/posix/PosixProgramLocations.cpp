/*
 * Works out where the program keeps its settings, data and password files. The environment is
 * gathered once, xdgFolder turns it into a base folder, and programLocations uses that only when
 * the executable sits in a bin folder beside share/lumeno. currentProgramLocations joins them with
 * a real stat check, and makePrivateFolders creates a folder path for its owner.
 */
#include "PosixProgramLocations.h"

#include "PosixFileStore.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {
namespace {

constexpr const char* kSystemPasswordFile = "/etc/lumeno/lumeno.password";

bool isAbsolute(const std::optional<std::string>& path)
{
    // An unset, empty or relative value all count as absent.
    return path && !path->empty() && path->front() == '/';
}

// The folder's parent and its last name: "/usr/bin" gives "/usr" and "bin", "/bin" gives "" and "bin".
std::pair<std::string, std::string> splitLast(const std::string& folder)
{
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) {
        return {std::string(), folder};
    }
    return {folder.substr(0, slash), folder.substr(slash + 1)};
}

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable gives nothing, while one set to "" gives an empty string, which isAbsolute
    // then rejects.
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

LocationEnvironment currentLocationEnvironment()
{
    LocationEnvironment environment{
        environmentValue("XDG_CONFIG_HOME"), environmentValue("HOME"), {}, environmentValue("XDG_DATA_HOME")};
    if (!isAbsolute(environment.home)) {
        if (const passwd* account = getpwuid(getuid()); account != nullptr && account->pw_dir != nullptr) {
            environment.accountHome = account->pw_dir;
        }
    }
    return environment;
}

std::optional<std::string> xdgFolder(XdgFolder folder, const LocationEnvironment& environment)
{
    const bool config = folder == XdgFolder::Config;
    const std::optional<std::string>& value = config ? environment.xdgConfigHome : environment.xdgDataHome;
    const char* underHome = config ? "/.config" : "/.local/share";
    std::optional<std::string> found;
    // The XDG value is preferred, then HOME plus "/.config" or "/.local/share", then the account's
    // home plus the same.
    if (isAbsolute(value)) {
        found = *value;
    } else if (isAbsolute(environment.home)) {
        found = *environment.home + underHome;
    } else if (isAbsolute(environment.accountHome)) {
        found = environment.accountHome + underHome;
    }
    // "/c//" becomes "/c", so appending "/lumeno" makes no double slash.
    while (found && !found->empty() && found->back() == '/') {
        found->pop_back();
    }
    return found;
}

ProgramLocations programLocations(const std::string& executableFolder,
                                  const std::function<bool(const std::string&)>& isFolder,
                                  const LocationEnvironment& environment)
{
    // "/usr/bin" gives "/usr" and "bin", so shared is "/usr/share/lumeno"; "/bin" gives "" and
    // "/share/lumeno".
    const auto [prefix, last] = splitLast(executableFolder);
    const std::string shared = prefix + "/share/lumeno";
    if (last != "bin" || !isFolder(shared)) {
        return {false, executableFolder, executableFolder, {executableFolder + "/lumeno.password"}};
    }

    // Without any home the settings folder stays empty and only the system password file is
    // listed.
    ProgramLocations locations{true, std::string(), shared, {}};
    if (const std::optional<std::string> configHome = xdgFolder(XdgFolder::Config, environment)) {
        locations.settingsFolder = *configHome + "/lumeno";
        locations.passwordFiles.push_back(locations.settingsFolder + "/lumeno.password");
    }
    // The user's password file, when there is one, comes before the system one.
    locations.passwordFiles.emplace_back(kSystemPasswordFile);
    return locations;
}

} // namespace platform::posix

namespace platform {

ProgramLocations currentProgramLocations()
{
    return posix::programLocations(
        posix::executableFolder(),
        [](const std::string& path) {
            struct stat info
            {};
            return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        },
        posix::currentLocationEnvironment());
}

bool makePrivateFolders(const std::string& folder)
{
    struct stat info
    {};
    // An existing path succeeds only if it is a folder; an empty path fails.
    if (folder.empty() || stat(folder.c_str(), &info) == 0) {
        return !folder.empty() && S_ISDIR(info.st_mode);
    }
    const std::size_t slash = folder.rfind('/');
    // Parents are made first. The check slash > 0 stops at the root, so "/a" tries no empty
    // parent.
    if (slash != std::string::npos && slash > 0 && !makePrivateFolders(folder.substr(0, slash))) {
        return false;
    }
    // EEXIST is accepted for a folder made by someone else between the stat and the mkdir.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace platform
