/*
 * Checks each RegionalSettings backend against short date pictures. Formatting pads day and month
 * to two digits and writes "yy" as the last two digits of the year. Parsing accepts more than the
 * picture but only real dates. Formatting followed by parsing gives the same date back. operator<<
 * lets gtest print CivilDate values in failure messages.
 */
#include "RegionalSettingsContract.h"

#include <optional>

namespace platform {

std::ostream& operator<<(std::ostream& out, const CivilDate& date)
{
    // Unpadded year-month-day; for example {2026, 1, 9} prints as 2026-1-9.
    return out << date.year << "-" << date.month << "-" << date.day;
}

namespace testing {
namespace {

TEST_P(RegionalSettingsContract, FormatsInTheShortForm)
{
    struct Case
    {
        const char* picture;
        CivilDate date;
        const char* expected;
    };
    for (const Case& c :
         {Case{"MM/dd/yy", {2026, 12, 5}, "12/05/26"}, Case{"dd.MM.yyyy", {2026, 12, 5}, "05.12.2026"},
          Case{"dd/MM/yy", {2026, 12, 5}, "05/12/26"}, Case{"dd.MM.yyyy", {2026, 1, 9}, "09.01.2026"}}) {
        // For example, "dd.MM.yyyy" with {2026, 1, 9} gives "09.01.2026", and "MM/dd/yy" with
        // {2026, 12, 5} gives "12/05/26".
        EXPECT_EQ(make(c.picture)->formatShortDate(c.date), c.expected) << c.picture;
    }
}

TEST_P(RegionalSettingsContract, ParsesLenientlyButTakesOnlyDates)
{
    struct Case
    {
        const char* picture;
        const char* text;
        std::optional<CivilDate> expected;
    };
    // Accepted beyond the picture: one-digit fields, a four-digit year under "yy", the yyyy-MM-dd
    // form under any picture, and surrounding spaces. Refused: 29 February 2023, which is no leap
    // year, 31 April, trailing text, the wrong separator, partial or empty text, and month 13.
    const Case cases[] = {
        {"MM/dd/yy", "12/05/26", CivilDate{2026, 12, 5}},
        {"MM/dd/yy", "12/5/2026", CivilDate{2026, 12, 5}},
        {"MM/dd/yy", "2026-12-05", CivilDate{2026, 12, 5}},
        {"MM/dd/yy", " 12/05/26 ", CivilDate{2026, 12, 5}},
        {"dd/MM/yy", "05/12/2026", CivilDate{2026, 12, 5}},
        {"dd.MM.yyyy", "05.12.2026", CivilDate{2026, 12, 5}},
        {"dd.MM.yyyy", "2024-02-29", CivilDate{2024, 2, 29}},
        {"dd.MM.yyyy", "2023-02-29", std::nullopt},
        {"dd.MM.yyyy", "31.04.2026", std::nullopt},
        {"dd.MM.yyyy", "05.12.2026 trailing", std::nullopt},
        {"dd.MM.yyyy", "05/12/2026", std::nullopt},
        {"MM/dd/yy", "x", std::nullopt},
        {"MM/dd/yy", "", std::nullopt},
        {"MM/dd/yy", "12", std::nullopt},
        {"MM/dd/yy", "13/01/26", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(make(c.picture)->parseDate(c.text), c.expected) << c.picture << " \"" << c.text << '"';
    }
}

TEST_P(RegionalSettingsContract, ReadsBackWhatItWrites)
{
    // Two-digit pictures must bring years 1999, 2000, 2024 and 2026 back into the right century,
    // for example "99" to 1999 and "00" to 2000.
    for (const char* picture : {"MM/dd/yy", "dd/MM/yy", "dd/MM/yyyy", "yyyy-MM-dd", "dd.MM.yy"}) {
        const auto regional = make(picture);
        for (const CivilDate date : {CivilDate{2026, 1, 31}, CivilDate{2026, 12, 5}, CivilDate{2000, 2, 29},
                                     CivilDate{2024, 2, 29}, CivilDate{1999, 9, 30}}) {
            const std::string text = regional->formatShortDate(date);
            EXPECT_EQ(regional->parseDate(text), date) << picture << ": " << text;
        }
    }
}

} // namespace
} // namespace testing
} // namespace platform
