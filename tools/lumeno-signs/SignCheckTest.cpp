#include "SignCheck.h"

#include <gtest/gtest.h>

namespace signs {
namespace {

// One row per Coptic day in day order, 366 in all, with both texts present.
std::vector<SignRow> completeTable()
{
    std::vector<SignRow> rows;
    for (int month = 1; month <= 13; ++month) {
        for (int day = 1; day <= (month == 13 ? 6 : 30); ++day) {
            rows.push_back({month, day, "name", "text"});
        }
    }
    return rows;
}

// Runs rows through add and then finish, collecting the reported texts in order.
std::vector<std::string> checkSignRows(const std::vector<SignRow>& rows)
{
    std::vector<std::string> problems;
    SignCheck check([&problems](const std::string& problem) { problems.push_back(problem); });
    for (const SignRow& row : rows) {
        check.add(row);
    }
    check.finish();
    // The count problems() keeps must match the texts actually reported.
    EXPECT_EQ(check.problems(), problems.size());
    return problems;
}

TEST(CheckSignRows, ACompleteTablePasses)
{
    EXPECT_EQ(completeTable().size(), static_cast<std::size_t>(kCopticDays));
    EXPECT_TRUE(checkSignRows(completeTable()).empty());
}

TEST(CheckSignRows, ReportsEveryKindOfGap)
{
    std::vector<SignRow> rows = completeTable();
    // Index 365 is the last row, month 13 day 6.
    rows.erase(rows.begin() + 365);                 // month 13 day 6
    rows[0].column4 = std::nullopt;                 // month 1 day 1
    // Index 31 is past month 1's 30 days plus one: month 2 day 2.
    rows[31].column3 = std::nullopt;                // month 2 day 2
    rows.push_back({4, 10, "again", std::nullopt}); // a second row: its Null is never shown
    // Neither month 13 day 7 nor month 0 exists; both are reported at once and never counted.
    rows.push_back({13, 7, "x", "y"});
    rows.push_back({0, 1, "x", "y"});

    // Problems from add come first, in row order; those from finish follow in day order, so the
    // month 4 duplicate precedes the month 13 gap.
    EXPECT_EQ(checkSignRows(rows), (std::vector<std::string>{
                                       "Null in column 4: month 1 day 1",
                                       "Null in column 3: month 2 day 2",
                                       "no such Coptic day: month 13 day 7",
                                       "no such Coptic day: month 0 day 1",
                                       "duplicate: month 4 day 10 has 2 rows; the first is shown",
                                       "missing: month 13 day 6",
                                   }));
}

} // namespace
} // namespace signs
