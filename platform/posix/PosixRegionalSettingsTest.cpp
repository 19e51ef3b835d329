#include "PosixRegionalSettings.h"

#include "PosixTextCodec.h"

#include <ostream>

#include <gtest/gtest.h>

namespace platform {

std::ostream& operator<<(std::ostream& out, const CivilDate& date)
{
    return out << date.year << "-" << date.month << "-" << date.day;
}

namespace posix {
namespace {

const PosixTextCodec kUtf8("UTF-8");

TEST(PosixRegionalSettings, FormatsInTheShortForm)
{
    EXPECT_EQ(PosixRegionalSettings(kUtf8, "%m/%d/%y").formatShortDate({2026, 12, 5}), "12/05/26");
    EXPECT_EQ(PosixRegionalSettings(kUtf8, "%d.%m.%Y").formatShortDate({2026, 12, 5}), "05.12.2026");
}

struct ParseCase
{
    const char* format;
    const char* text;
    std::optional<CivilDate> expected;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return out << c.format << " \"" << c.text << '"';
}

class ParseDate : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(ParseDate, IsLenientButTakesOnlyDates)
{
    const PosixRegionalSettings regional(kUtf8, GetParam().format);
    EXPECT_EQ(regional.parseDate(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Forms, ParseDate,
                         ::testing::Values(ParseCase{"%m/%d/%y", "12/05/26", CivilDate{2026, 12, 5}},
                                         ParseCase{"%m/%d/%y", "12/5/2026", CivilDate{2026, 12, 5}},
                                         ParseCase{"%m/%d/%y", "2026-12-05", CivilDate{2026, 12, 5}},
                                         ParseCase{"%m/%d/%y", " 12/05/26 ", CivilDate{2026, 12, 5}},
                                         ParseCase{"%d.%m.%Y", "05.12.2026", CivilDate{2026, 12, 5}},
                                         ParseCase{"%d.%m.%Y", "2024-02-29", CivilDate{2024, 2, 29}},
                                         ParseCase{"%d.%m.%Y", "2023-02-29", std::nullopt},
                                         ParseCase{"%d.%m.%Y", "31.04.2026", std::nullopt},
                                         ParseCase{"%d.%m.%Y", "05.12.2026 trailing", std::nullopt},
                                         ParseCase{"%m/%d/%y", "x", std::nullopt},
                                         ParseCase{"%m/%d/%y", "", std::nullopt},
                                         ParseCase{"%m/%d/%y", "12", std::nullopt},
                                         ParseCase{"%m/%d/%y", "13/01/26", std::nullopt}));

TEST(PosixRegionalSettings, ReadsBackWhatItWrites)
{
    for (const char* format : {"%m/%d/%y", "%d/%m/%Y", "%Y-%m-%d", "%d.%m.%y"}) {
        const PosixRegionalSettings regional(kUtf8, format);
        for (const CivilDate date :
             {CivilDate{2026, 1, 31}, CivilDate{2000, 2, 29}, CivilDate{2068, 12, 1}}) {
            EXPECT_EQ(regional.parseDate(regional.formatShortDate(date)), date) << format;
        }
    }
}

} // namespace
} // namespace posix
} // namespace platform
