#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The operating system's version record, with the fields the program looks at.
struct OsVersionInfo
{
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::uint32_t platformId = 0; // 1: the 95/98/Me family, 2: the NT family
    std::string csdVersion;       // 128 characters, the service pack, NUL-terminated inside
    // Valid only in the extended record:
    std::uint16_t servicePackMajor = 0;
    std::uint16_t servicePackMinor = 0;
    std::uint16_t suiteMask = 0;
    std::uint8_t productType = 0; // 1 workstation, 2 domain controller, 3 server
};

class VersionProbe
{
public:
    virtual ~VersionProbe() = default;

    // The version record, extended or basic; nothing when the system refuses that kind of record.
    virtual std::optional<OsVersionInfo> getVersion(bool extended) const = 0;
};

} // namespace platform
