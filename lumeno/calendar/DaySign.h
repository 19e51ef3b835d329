#pragma once

#include "CopticCalendar.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include <memory>
#include <string>

namespace lumeno {

// The query for one Coptic day's sign, e.g. "SELECT * FROM  FLASHSIGN WHERE [Month] = 13 and [Day] = 6".
std::string SignQuery(const CopticDate& date);

// Looks up today's sign. Keeps the result set of the latest lookup, SignRecords, open until the next.
class DaySign
{
public:
    DaySign(platform::Connection& DatabaseConnection, const platform::Clock& clock)
        : DatabaseConnection_(DatabaseConnection), clock_(clock)
    {}

    // Columns "4" and "3" of the first row for today's Coptic month and day, joined by three spaces.
    // Handles no failure: a missing row or column, a Null in either column, or a query that cannot run
    // passes to the caller as platform::Failure.
    std::string Getlumeno();

private:
    platform::Connection& DatabaseConnection_;
    const platform::Clock& clock_;
    std::unique_ptr<platform::Recordset> SignRecords;
};

} // namespace lumeno
