#pragma once

#include "platform/CivilDate.h"

#include <cstdint>
#include <string_view>

namespace lumeno {

struct CopticDate
{
    std::int16_t day = 0;   // 1 to 30; 1 to 6 in month 13
    std::int16_t month = 0; // 1 to 13
    std::int16_t year = 0;  // Anno Martyrum; 2024-01-01 lies in 1740

    friend bool operator==(const CopticDate&, const CopticDate&) = default;
};

// Converts a Gregorian date by a fixed table of month boundaries and a four-year shift rule.
// The rule has no century correction: it matches the Coptic calendar from 1900-03-01 to
// 2100-02-28 and is applied unchanged outside that span. Defined for years 100 to 9999.
CopticDate GetCopticDate(const platform::CivilDate& date);

// The month's Arabic name as the signs spell it, from توت (1) to النسيء (13); empty outside 1 to 13.
std::string_view copticMonthName(int month);

} // namespace lumeno
