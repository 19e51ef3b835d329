/*
 * Tests the picture-driven date settings. The shared regional-settings contract runs against
 * instances built from a given picture. Win32-specific cases then check one-digit fields, the ISO
 * fallback, round trips over several pictures, and a table of lenient and rejected inputs.
 */
#include "Win32RegionalSettings.h"

#include "platform/testing/RegionalSettingsContract.h"

#include <ostream>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

using platform::testing::RegionalSettingsContract;

INSTANTIATE_TEST_SUITE_P(Win32, RegionalSettingsContract,
                         ::testing::Values(RegionalSettingsContract::ParamType{
                             "Win32RegionalSettings",
                             [](const std::string& picture) -> std::unique_ptr<RegionalSettings> {
                                 // Each contract case gets settings built from the picture it
                                 // names, not the user's own short date picture, so results do not
                                 // hang on the machine's settings.
                                 return std::make_unique<Win32RegionalSettings>(picture);
                             }}));

TEST(Win32RegionalSettings, FormatsOneDigitFieldsByThePicture)
{
    // M and d write no leading zero: month 12 stays 12, day 5 is written as 5.
    EXPECT_EQ(Win32RegionalSettings("M/d/yyyy").formatShortDate({2026, 12, 5}), "12/5/2026");
}

TEST(Win32RegionalSettings, WritesIsoWhatThePictureCannotCarryBack)
{
    // Before the system's calendar begins, and outside the two-digit-year window.
    EXPECT_EQ(Win32RegionalSettings("dd/MM/yyyy").formatShortDate({1500, 6, 1}), "1500-06-01");
    // Under yy, 1901 would read back as a year inside the two-digit window (with a window ending
    // at 2029, 01 reads as 2001), so ISO is written instead.
    EXPECT_EQ(Win32RegionalSettings("dd/MM/yy").formatShortDate({1901, 3, 1}), "1901-03-01");
}

TEST(Win32RegionalSettings, ReadsBackWhatItWrites)
{
    for (const char* picture :
         {"M/d/yyyy", "d MMM yyyy", "dddd, MMMM d, yyyy", "'Day' d 'of' M, yyyy", "dd-MMM-yy"}) {
        const Win32RegionalSettings regional(picture);
        for (const CivilDate date :
             {CivilDate{2026, 12, 5}, CivilDate{2024, 2, 29}, CivilDate{1999, 9, 30}}) {
            const std::string text = regional.formatShortDate(date);
            // The picture and the written text go into the failure message, so a broken round trip
            // shows which form lost the date.
            EXPECT_EQ(regional.parseDate(text), date) << picture << ": " << text;
        }
    }
}

struct ParseCase
{
    const char* picture;
    const char* text;
    std::optional<CivilDate> expected;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return out << c.picture << " \"" << c.text << '"';
}

class Win32ParseDate : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(Win32ParseDate, IsLenientButTakesOnlyDates)
{
    const Win32RegionalSettings regional(GetParam().picture);
    EXPECT_EQ(regional.parseDate(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Forms, Win32ParseDate,
                         ::testing::Values(ParseCase{"M/d/yyyy", "12/5/2026", CivilDate{2026, 12, 5}},
                                           ParseCase{"M/d/yyyy", "12/05/26", CivilDate{2026, 12, 5}},
                                           ParseCase{"M/d/yyyy", "2026-12-05", CivilDate{2026, 12, 5}},
                                           ParseCase{"M/d/yyyy", " 12/5/2026 ", CivilDate{2026, 12, 5}},
                                           ParseCase{"M/d/yyyy", "x", std::nullopt},
                                           ParseCase{"M/d/yyyy", "", std::nullopt},
                                           ParseCase{"M/d/yyyy", "12", std::nullopt},
                                           ParseCase{"M/d/yyyy", "13/1/2026", std::nullopt},
                                           ParseCase{"M/d/yyyy", "1/123/2026", std::nullopt}));

} // namespace
} // namespace platform::win32
