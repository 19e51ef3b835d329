#include "Win32VersionProbe.h"

#include "WideText.h"

#include <cstring>
#include <cwchar>

#include <windows.h>

namespace platform::win32 {
namespace {

// The port keeps the service pack as a 128-character field with its NUL inside, as the record does.
std::string servicePackField(std::string text)
{
    text.resize(127, '\0');
    text.push_back('\0');
    return text;
}

// The extended record is passed in both cases; a size field of the basic record's size makes the system
// fill only that part.
template <typename Basic, typename Extended, typename Call, typename Text>
std::optional<OsVersionInfo> probe(bool extended, Call getVersionEx, Text servicePackOf)
{
    Extended record{};
    record.dwOSVersionInfoSize = extended ? sizeof(Extended) : sizeof(Basic);
    if (getVersionEx(reinterpret_cast<Basic*>(&record)) == 0) {
        return std::nullopt;
    }
    OsVersionInfo info;
    info.majorVersion = record.dwMajorVersion;
    info.minorVersion = record.dwMinorVersion;
    info.buildNumber = record.dwBuildNumber;
    info.platformId = record.dwPlatformId;
    info.csdVersion = servicePackField(servicePackOf(record.szCSDVersion));
    if (extended) {
        info.servicePackMajor = record.wServicePackMajor;
        info.servicePackMinor = record.wServicePackMinor;
        info.suiteMask = record.wSuiteMask;
        info.productType = record.wProductType;
    }
    return info;
}

} // namespace

std::optional<OsVersionInfo> Win32VersionProbe::getVersion(bool extended) const
{
    if (form_ == TextForm::Ansi) {
        return probe<OSVERSIONINFOA, OSVERSIONINFOEXA>(
            extended, [](OSVERSIONINFOA* record) { return GetVersionExA(record); },
            [](const char* text) { return std::string(text, strnlen(text, 128)); });
    }
    return probe<OSVERSIONINFOW, OSVERSIONINFOEXW>(
        extended, [](OSVERSIONINFOW* record) { return GetVersionExW(record); },
        [](const wchar_t* text) { return narrow(std::wstring(text, wcsnlen(text, 128))); });
}

} // namespace platform::win32
