/*
 * Checks GetCopticDate against worked dates, against its own output range on every day from 1583
 * to 9999, and against ICU's Coptic calendar on every day from 1900-03-01 to 2100-02-28. The
 * parameterised suite GetCopticDateExamples makes one equality check per Example, and three
 * instantiations feed it worked cases, the first of every Gregorian month, and dates beyond the
 * exact span. nextDay steps the two loop tests through the Gregorian calendar one day at a time.
 */
#include "CopticCalendar.h"

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace lumeno {

// GoogleTest prints a CopticDate with this operator when EXPECT_EQ or ASSERT_EQ fails, as
// day/month/year.
std::ostream& operator<<(std::ostream& out, const CopticDate& date)
{
    return out << date.day << "/" << date.month << "/" << date.year;
}

namespace {

using platform::CivilDate;

// One test case: a Gregorian input and the Coptic date GetCopticDate must return for it.
struct Example
{
    CivilDate gregorian;
    CopticDate coptic;
};

// Used in failure messages and in the printed parameter, as "2024-1-9 -> 30/4/1740".
std::ostream& operator<<(std::ostream& out, const Example& example)
{
    const auto& g = example.gregorian;
    return out << g.year << "-" << g.month << "-" << g.day << " -> " << example.coptic;
}

class GetCopticDateExamples : public testing::TestWithParam<Example>
{};

TEST_P(GetCopticDateExamples, ConvertsToTheExpectedCopticDay)
{
    EXPECT_EQ(GetCopticDate(GetParam().gregorian), GetParam().coptic);
}

// Traced through GetCopticDate: for 2024-01-09 the year is 2024 - 284 = 1740, a multiple of 4, so
// K = 12 and January splits at day 10 with offset -9; day 9 lies before the split and gives 9 - 9
// + 30 = 30 of month 4. For 2023-09-11, N = 1740 gives S = 12, so day 11 still lies in month 13 as
// 11 - 5 = 6 of year 1739.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, GetCopticDateExamples,
                         testing::Values(
                             // January shifts when G - 284 is a multiple of 4.
                             Example{{2023, 1, 8}, {30, 4, 1739}}, Example{{2023, 1, 9}, {1, 5, 1739}},
                             Example{{2024, 1, 9}, {30, 4, 1740}}, Example{{2024, 2, 29}, {21, 6, 1740}},
                             Example{{2024, 3, 1}, {22, 6, 1740}}, Example{{2024, 3, 10}, {1, 7, 1740}},
                             // September: end of month 12, month 13 of 5 or 6 days, new year on S.
                             Example{{2023, 9, 5}, {30, 12, 1739}}, Example{{2023, 9, 6}, {1, 13, 1739}},
                             Example{{2023, 9, 10}, {5, 13, 1739}}, Example{{2023, 9, 11}, {6, 13, 1739}},
                             Example{{2023, 9, 12}, {1, 1, 1740}}, Example{{2024, 9, 10}, {5, 13, 1740}},
                             Example{{2024, 9, 11}, {1, 1, 1741}},
                             // October to December shift when G - 283 is a multiple of 4.
                             Example{{2023, 10, 11}, {30, 1, 1740}}, Example{{2024, 12, 31}, {22, 4, 1741}}));

// The first of every Gregorian month, for a year with K = S = 11 and one with K = S = 12.
INSTANTIATE_TEST_SUITE_P(
    FirstOfEachMonth, GetCopticDateExamples,
    testing::Values(Example{{2025, 1, 1}, {23, 4, 1741}}, Example{{2024, 1, 1}, {22, 4, 1740}},
                    Example{{2025, 2, 1}, {24, 5, 1741}}, Example{{2024, 2, 1}, {23, 5, 1740}},
                    Example{{2025, 3, 1}, {22, 6, 1741}}, Example{{2025, 4, 1}, {23, 7, 1741}},
                    Example{{2025, 5, 1}, {23, 8, 1741}}, Example{{2025, 6, 1}, {24, 9, 1741}},
                    Example{{2025, 7, 1}, {24, 10, 1741}}, Example{{2025, 8, 1}, {25, 11, 1741}},
                    Example{{2025, 9, 1}, {26, 12, 1741}}, Example{{2024, 10, 1}, {21, 1, 1741}},
                    Example{{2023, 10, 1}, {20, 1, 1740}}, Example{{2024, 11, 1}, {22, 2, 1741}},
                    Example{{2023, 11, 1}, {21, 2, 1740}}, Example{{2024, 12, 1}, {22, 3, 1741}},
                    Example{{2023, 12, 1}, {21, 3, 1740}}));

// Outside 1900-03-01 .. 2100-02-28 the rule runs on without a century correction.
INSTANTIATE_TEST_SUITE_P(OutsideTheExactSpan, GetCopticDateExamples,
                         testing::Values(Example{{2100, 3, 1}, {22, 6, 1816}},
                                         Example{{1900, 2, 28}, {20, 6, 1616}},
                                         Example{{1583, 1, 1}, {23, 4, 1299}},
                                         Example{{9999, 12, 31}, {21, 4, 9716}}));

// Steps to the following Gregorian day, rolling day past daysInMonth over to the 1st of the next
// month and December over to January of the next year.
CivilDate nextDay(CivilDate date)
{
    if (++date.day > platform::daysInMonth(date.year, date.month)) {
        date.day = 1;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

TEST(GetCopticDate, StaysInRangeForEveryDayFrom1583To9999)
{
    // The loop ends once nextDay rolls 9999-12-31 over into year 10000.
    for (CivilDate date{1583, 1, 1}; date.year <= 9999; date = nextDay(date)) {
        const CopticDate coptic = GetCopticDate(date);
        // Month 13 holds at most 6 days and every other month 30, so a day outside those bounds
        // means a wrong boundary or offset.
        const int lastDay = coptic.month == 13 ? 6 : 30;
        ASSERT_TRUE(coptic.month >= 1 && coptic.month <= 13 && coptic.day >= 1 && coptic.day <= lastDay)
            << Example{date, coptic};
    }
}

// ICU's Coptic calendar is an independent reference for the span where the rule is exact.
TEST(GetCopticDate, AgreesWithIcuForEveryDayFrom1900To2100)
{
    UErrorCode status = U_ZERO_ERROR;
    // Both calendars use UTC so the instant set from the Gregorian date is read back on the same
    // calendar day.
    std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    icu::GregorianCalendar gregorian(*utc, status);
    std::unique_ptr<icu::Calendar> coptic(
        icu::Calendar::createInstance(*utc, icu::Locale("en_US@calendar=coptic"), status));
    // status collects failures from both creations, so one check covers the zone, the Gregorian
    // calendar and the Coptic calendar.
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // Guards against the locale keyword being ignored and a non-Coptic calendar being compared.
    ASSERT_STREQ(coptic->getType(), "coptic");

    int checked = 0;
    // The loop stops at 2100-03-01 itself, so 2100-02-28 is the last day compared.
    for (CivilDate date{1900, 3, 1}; date != CivilDate{2100, 3, 1}; date = nextDay(date)) {
        // Clearing first keeps fields left over from the previous day from affecting the new time.
        gregorian.clear();
        // ICU counts months from 0, hence month - 1; noon keeps the instant well inside the day.
        gregorian.set(date.year, date.month - 1, date.day, 12, 0);
        coptic->setTime(gregorian.getTime(status), status);
        // UCAL_MONTH is zero-based as well, so 1 is added to match CopticDate; UCAL_EXTENDED_YEAR
        // gives a single year count with no era split, as CopticDate holds.
        const CopticDate expected{static_cast<std::int16_t>(coptic->get(UCAL_DATE, status)),
                                  static_cast<std::int16_t>(coptic->get(UCAL_MONTH, status) + 1),
                                  static_cast<std::int16_t>(coptic->get(UCAL_EXTENDED_YEAR, status))};
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        ASSERT_EQ(GetCopticDate(date), expected) << Example{date, expected};
        ++checked;
    }
    // From 1900-03-01 to 2100-03-01 there are 200 × 365 = 73000 days plus the 49 leap days of 1904
    // to 2096, 73049 in all.
    EXPECT_EQ(checked, 73049); // every day of the two hundred years was compared
}

} // namespace
} // namespace lumeno
