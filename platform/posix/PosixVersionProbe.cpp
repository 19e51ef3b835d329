/*
 * Fills an OsVersionInfo with fixed values, and takes the kernel's major, minor and patch numbers
 * from uname's release when its major is at least 6.
 */
#include "PosixVersionProbe.h"

#include <algorithm>
#include <cstdio>

#include <sys/utsname.h>

namespace platform::posix {

std::optional<OsVersionInfo> PosixVersionProbe::getVersion(bool extended) const
{
    OsVersionInfo info;
    info.platformId = 2;
    info.majorVersion = 6;
    info.csdVersion = std::string(128, '\0');
    if (utsname name{}; uname(&name) == 0) {
        unsigned major = 0, minor = 0, patch = 0;
        // "6.8.0-generic" gives 6, 8 and 0; "5.15.0", or a release with a single number, keeps the
        // defaults.
        if (std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch) >= 2 && major >= 6) {
            info.majorVersion = major;
            info.minorVersion = minor;
            info.buildNumber = patch;
        }
    }
    if (extended) {
        info.productType = 1;
    }
    return info;
}

} // namespace platform::posix
