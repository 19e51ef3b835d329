#pragma once

#include "SignTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace signs {

// The number of Coptic days a sign table must cover: months 1 to 12 of 30 days, month 13 of 6.
inline constexpr int kCopticDays = 12 * 30 + 6;

// What keeps a sign table from serving every day: a Coptic day without a row or with more than one,
// a Null in column 4 or 3, and rows for days the calendar never yields. Rows are checked one at a time
// and only a count per day is kept, so a table of any size is checked in the same memory.
class SignCheck
{
public:
    using Report = std::function<void(const std::string& problem)>;
    explicit SignCheck(Report report) : report_(std::move(report)) {}

    // Reports the row's own problems at once: a day that does not exist, Nulls in a day's first row.
    void add(const SignRow& row);
    // After the last row: reports, in day order, each day without a row or with more than one.
    void finish();
    // The problems reported so far; none means all is well.
    std::uint64_t problems() const { return problems_; }

private:
    void report(const std::string& problem);

    Report report_;
    std::array<std::uint64_t, 13 * 30> rowsOfDay_{}; // by (month - 1) * 30 + day - 1
    std::uint64_t problems_ = 0;
};

} // namespace signs
