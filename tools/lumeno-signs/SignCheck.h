#pragma once

#include "SignTable.h"

#include <string>
#include <vector>

namespace signs {

// What keeps a sign table from serving every day: a Coptic day without a row or with more than one,
// a Null in column 4 or 3, and rows for days the calendar never yields. Empty when all is well.
std::vector<std::string> checkSignRows(const std::vector<SignRow>& rows);

// The number of Coptic days a sign table must cover: months 1 to 12 of 30 days, month 13 of 6.
inline constexpr int kCopticDays = 12 * 30 + 6;

} // namespace signs
