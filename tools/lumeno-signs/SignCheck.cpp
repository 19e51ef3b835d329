#include "SignCheck.h"

#include <map>
#include <utility>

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

} // namespace

std::vector<std::string> checkSignRows(const std::vector<SignRow>& rows)
{
    std::vector<std::string> problems;
    std::map<std::pair<int, int>, int> count;
    for (const auto& row : rows) {
        const bool known = row.month >= 1 && row.month <= 13 && row.day >= 1 && row.day <= daysIn(row.month);
        if (!known) {
            problems.push_back("no such Coptic day: " + dayName(row.month, row.day));
            continue;
        }
        // Only the first row of a day is ever shown, so only its Nulls matter.
        if (++count[{row.month, row.day}] == 1) {
            if (!row.column4) {
                problems.push_back("Null in column 4: " + dayName(row.month, row.day));
            }
            if (!row.column3) {
                problems.push_back("Null in column 3: " + dayName(row.month, row.day));
            }
        }
    }
    for (int month = 1; month <= 13; ++month) {
        for (int day = 1; day <= daysIn(month); ++day) {
            const auto found = count.find({month, day});
            if (found == count.end()) {
                problems.push_back("missing: " + dayName(month, day));
            } else if (found->second > 1) {
                problems.push_back("duplicate: " + dayName(month, day) + " has " +
                                   std::to_string(found->second) + " rows; the first is shown");
            }
        }
    }
    return problems;
}

} // namespace signs
