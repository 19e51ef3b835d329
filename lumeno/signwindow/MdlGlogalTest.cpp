/*
 * Feeds GetWindowsVersion scripted records, each call answering with its own record or failing,
 * and checks the text for each branch. The branches are the "no" families, named and unnamed NT
 * versions with and without a product type, another platform, and both calls failing. CutAtNull is
 * checked on padded text, a leading NUL, text without a NUL, and empty text.
 */
#include "MdlGlogal.h"

#include <optional>
#include <ostream>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

using platform::OsVersionInfo;

class ScriptedProbe : public platform::VersionProbe
{
public:
    std::optional<OsVersionInfo> getVersion(bool extended) const override
    {
        // `extended` picks which record answers; an empty optional makes that call fail.
        return extended ? extendedRecord : basicRecord;
    }
    std::optional<OsVersionInfo> extendedRecord;
    std::optional<OsVersionInfo> basicRecord;
};

OsVersionInfo record(std::uint32_t platform, std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                     const std::string& servicePack, std::uint8_t productType = 0)
{
    OsVersionInfo info;
    info.platformId = platform;
    info.majorVersion = major;
    info.minorVersion = minor;
    info.buildNumber = build;
    // Pads the service pack with NULs to 128 characters, so the expected texts match only if the
    // field is cut at the first NUL; servicePack must be at most 128 characters long.
    info.csdVersion = servicePack + std::string(128 - servicePack.size(), '\0');
    info.productType = productType;
    return info;
}

struct VersionCase
{
    const char* name;
    std::optional<OsVersionInfo> extended;
    std::optional<OsVersionInfo> basic;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const VersionCase& c)
{
    return out << c.name;
}

class GetWindowsVersionBranches : public testing::TestWithParam<VersionCase>
{};

TEST_P(GetWindowsVersionBranches, DescribeTheSystem)
{
    ScriptedProbe probe;
    probe.extendedRecord = GetParam().extended;
    probe.basicRecord = GetParam().basic;
    // Nt50Basic carries product type 1, but through the basic record it adds no " Workstation". An
    // empty service pack leaves two spaces before "(Build". Nt51 still reads "Windows 2000", since
    // only the major version is tested. Nt6HasNoName begins with a space because its name part is
    // empty.
    EXPECT_EQ(GetWindowsVersion(probe), GetParam().expected);
}

// Product types reach the text only through the extended record.
INSTANTIATE_TEST_SUITE_P(
    Records, GetWindowsVersionBranches,
    testing::Values(VersionCase{"Windows98", record(1, 4, 10, 2222, " A"), std::nullopt, "no"},
                    VersionCase{"WindowsMeBasicOnly", std::nullopt, record(1, 4, 90, 3000, ""), "no"},
                    VersionCase{"Nt4", std::nullopt, record(2, 4, 0, 1381, "Service Pack 6"), "no"},
                    VersionCase{"Nt50Basic", std::nullopt, record(2, 5, 0, 2195, "Service Pack 4", 1),
                                "Microsoft Windows 2000 Version 5.0 Service Pack 4 (Build 2195)"},
                    VersionCase{"Nt50Server", record(2, 5, 0, 2195, "", 3), std::nullopt,
                                "Microsoft Windows 2000 Server Version 5.0  (Build 2195)"},
                    VersionCase{"Nt51Workstation", record(2, 5, 1, 2600, "Service Pack 2", 1), std::nullopt,
                                "Microsoft Windows 2000 Workstation Version 5.1 Service Pack 2 (Build 2600)"},
                    VersionCase{
                        "Nt51DomainController", record(2, 5, 1, 2600, "Service Pack 1", 2), std::nullopt,
                        "Microsoft Windows 2000 Domain Controller Version 5.1 Service Pack 1 (Build 2600)"},
                    VersionCase{"Nt51UnknownProduct", record(2, 5, 1, 2600, "", 9), std::nullopt,
                                "Microsoft Windows 2000 Version 5.1  (Build 2600)"},
                    VersionCase{"Nt6HasNoName", record(2, 6, 1, 7601, "Service Pack 1", 1), std::nullopt,
                                " Workstation Version 6.1 Service Pack 1 (Build 7601)"},
                    VersionCase{"Nt10", record(2, 10, 0, 19045, "", 3), std::nullopt,
                                " Server Version 10.0  (Build 19045)"},
                    VersionCase{"OtherPlatform", record(3, 6, 0, 1, ""), std::nullopt, ""},
                    VersionCase{"BothCallsFail", std::nullopt, std::nullopt, "Microsoft Windows (Unknown)"}),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

TEST(CutAtNull, EndsAtTheFirstNul)
{
    using namespace std::string_literals;
    // Everything from the first NUL on goes, including later text; a leading NUL gives an empty
    // result.
    EXPECT_EQ(CutAtNull("Service Pack 2\0\0junk"s), "Service Pack 2");
    EXPECT_EQ(CutAtNull("\0Service"s), "");
    EXPECT_EQ(CutAtNull("no terminator"), "no terminator");
    EXPECT_EQ(CutAtNull(""), "");
}

} // namespace
} // namespace lumeno
