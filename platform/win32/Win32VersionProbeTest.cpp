/*
 * Checks Win32VersionProbe, in both text forms and with both record sizes, against the numbers the
 * kernel reports through RtlGetVersion, which the probe's answers must equal.
 */
#include "Win32VersionProbe.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

// The kernel's own numbers, which no compatibility setting changes.
RTL_OSVERSIONINFOW kernelVersion()
{
    RTL_OSVERSIONINFOW version{};
    // The size field must be set before the call, as with the GetVersionEx records.
    version.dwOSVersionInfoSize = sizeof version;
    using RtlGetVersion = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    // Looked up by name at run time; if it is not found, the record stays zeroed and the
    // major-version assertion below stops the test.
    const auto get = reinterpret_cast<RtlGetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    if (get != nullptr) {
        get(&version);
    }
    return version;
}

TEST(Win32VersionProbeTest, BothFormsAndBothRecordsTellTheSameVersion)
{
    const RTL_OSVERSIONINFOW kernel = kernelVersion();
    ASSERT_NE(kernel.dwMajorVersion, 0u);
    for (const TextForm form : {TextForm::Wide, TextForm::Ansi}) {
        for (const bool extended : {true, false}) {
            SCOPED_TRACE(std::string(form == TextForm::Wide ? "W" : "A") +
                         (extended ? " extended" : " basic"));
            const auto info = Win32VersionProbe(form).getVersion(extended);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->platformId, 2u);
            // The test program's manifest names every version up to 10: the system does not pretend.
            EXPECT_EQ(info->majorVersion, kernel.dwMajorVersion);
            EXPECT_EQ(info->minorVersion, kernel.dwMinorVersion);
            EXPECT_EQ(info->buildNumber, kernel.dwBuildNumber);
            // servicePackField pads the text to 128 bytes ending in NUL, whichever form read it.
            ASSERT_EQ(info->csdVersion.size(), 128u);
            EXPECT_EQ(info->csdVersion.back(), '\0');
            if (extended) {
                EXPECT_GE(info->productType, 1);
                EXPECT_LE(info->productType, 3);
            } else {
                // The probe fills productType only from the extended record, so here it keeps the
                // value OsVersionInfo starts with.
                EXPECT_EQ(info->productType, 0) << "the basic record has no product type";
            }
        }
    }
}

} // namespace
} // namespace platform::win32
