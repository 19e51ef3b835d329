/*
 * Runs the shared regional-settings contract against PosixRegionalSettings, built from strftime
 * formats translated from the contract's date pictures. It also checks that years at the top of
 * strptime's two-digit range read back correctly.
 */
#include "PosixRegionalSettings.h"

#include "PosixTextCodec.h"
#include "platform/testing/RegionalSettingsContract.h"

#include <cstring>
#include <utility>

#include <gtest/gtest.h>

namespace platform::posix {
namespace {

using platform::testing::RegionalSettingsContract;

const PosixTextCodec kUtf8("UTF-8");

// The contract's pictures in strftime's words.
std::string strftimeFormat(std::string picture)
{
    // yyyy must be replaced before yy; otherwise dd.MM.yyyy would become %d.%m.%y%y instead of
    // %d.%m.%Y.
    for (const auto& [from, to] : {std::pair{"yyyy", "%Y"}, {"yy", "%y"}, {"MM", "%m"}, {"dd", "%d"}}) {
        for (auto at = picture.find(from); at != std::string::npos; at = picture.find(from, at)) {
            picture.replace(at, std::strlen(from), to);
        }
    }
    return picture;
}

INSTANTIATE_TEST_SUITE_P(Posix, RegionalSettingsContract,
                         ::testing::Values(RegionalSettingsContract::ParamType{
                             "PosixRegionalSettings",
                             [](const std::string& picture) -> std::unique_ptr<RegionalSettings> {
                                 return std::make_unique<PosixRegionalSettings>(kUtf8,
                                                                                strftimeFormat(picture));
                             }}));

// Two-digit years run from 1969 to 2068, as strptime reads them.
TEST(PosixRegionalSettings, ReadsBackTwoDigitYearsUpTo2068)
{
    // Covers both two-digit and four-digit formats. Under %m/%d/%y the date is written as
    // 12/01/68, which strptime maps back to 2068.
    for (const char* format : {"%m/%d/%y", "%d/%m/%Y", "%Y-%m-%d", "%d.%m.%y"}) {
        const PosixRegionalSettings regional(kUtf8, format);
        EXPECT_EQ(regional.parseDate(regional.formatShortDate({2068, 12, 1})), (CivilDate{2068, 12, 1}))
            << format;
    }
}

} // namespace
} // namespace platform::posix
