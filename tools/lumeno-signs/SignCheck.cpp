/*
 * Checks a sign table row by row: add reports days that do not exist and Nulls in a day's first
 * row while counting rows per day, and finish then walks every day for missing and repeated ones.
 * Every problem goes through report, which counts it before passing it on.
 */
#include "SignCheck.h"

namespace signs {
namespace {

int daysIn(int month)
{
    return month == 13 ? 6 : 30;
}

std::string dayName(int month, int day)
{
    return "month " + std::to_string(month) + " day " + std::to_string(day);
}

// Month 13 day 6 gives 12 * 30 + 5 = 365, within the 390 slots.
std::size_t dayIndex(int month, int day)
{
    return static_cast<std::size_t>((month - 1) * 30 + day - 1);
}

} // namespace

void SignCheck::add(const SignRow& row)
{
    // Checked before indexing so rowsOfDay_ is never read outside its range.
    const bool known = row.month >= 1 && row.month <= 13 && row.day >= 1 && row.day <= daysIn(row.month);
    if (!known) {
        report("no such Coptic day: " + dayName(row.month, row.day));
        return;
    }
    // Only the first row of a day is ever shown, so only its Nulls matter.
    if (++rowsOfDay_[dayIndex(row.month, row.day)] == 1) {
        if (!row.column4) {
            report("Null in column 4: " + dayName(row.month, row.day));
        }
        if (!row.column3) {
            report("Null in column 3: " + dayName(row.month, row.day));
        }
    }
}

void SignCheck::finish()
{
    for (int month = 1; month <= 13; ++month) {
        for (int day = 1; day <= daysIn(month); ++day) {
            const std::uint64_t rows = rowsOfDay_[dayIndex(month, day)];
            if (rows == 0) {
                report("missing: " + dayName(month, day));
            } else if (rows > 1) {
                report("duplicate: " + dayName(month, day) + " has " + std::to_string(rows) +
                       " rows; the first is shown");
            }
        }
    }
}

void SignCheck::report(const std::string& problem)
{
    ++problems_;
    report_(problem);
}

} // namespace signs
