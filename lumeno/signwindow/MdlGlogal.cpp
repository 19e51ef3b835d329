/*
 * Builds a text describing the running system from a VersionProbe, asking first for the extended
 * record and then for the basic one, and cuts the NUL-padded service-pack field with CutAtNull.
 */
#include "MdlGlogal.h"

namespace lumeno {

std::string CutAtNull(std::string_view text)
{
    return std::string(text.substr(0, text.find('\0')));
}

std::string GetWindowsVersion(const platform::VersionProbe& probe)
{
    // Stays true only when the extended record came back; only then is the product type read.
    bool extended = true;
    std::optional<platform::OsVersionInfo> info = probe.getVersion(true);
    if (!info) {
        extended = false;
        info = probe.getVersion(false);
        if (!info) {
            return "Microsoft Windows (Unknown)";
        }
    }
    switch (info->platformId) {
    case 1:
        return "no";
    case 2:
        break;
    default:
        return "";
    }
    if (info->majorVersion < 5) {
        return "no";
    }

    // Only major version 5 gets a name. Later versions start from an empty text, so the result
    // begins with the product type or " Version".
    std::string text = info->majorVersion == 5 ? "Microsoft Windows 2000" : "";
    if (extended) {
        switch (info->productType) {
        case 1:
            text += " Workstation";
            break;
        case 2:
            text += " Domain Controller";
            break;
        case 3:
            text += " Server";
            break;
        default:
            break;
        }
    }
    text += " Version " + std::to_string(info->majorVersion) + "." + std::to_string(info->minorVersion) + " ";
    text += CutAtNull(info->csdVersion);
    text += " (Build " + std::to_string(info->buildNumber) + ")";
    return text;
}

} // namespace lumeno
