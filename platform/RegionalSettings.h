#pragma once

#include "CivilDate.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The user's regional date conventions. Texts are in the program's internal encoding (UTF-8).
class RegionalSettings
{
public:
    virtual ~RegionalSettings() = default;

    // The date in the user's short date format, without a time part.
    virtual std::string formatShortDate(const CivilDate& date) const = 0;

    // Reads a date leniently, as a conversion by the regional settings would: at least the user's
    // short form and ISO yyyy-mm-dd. Anything that is not a valid date gives nothing.
    virtual std::optional<CivilDate> parseDate(std::string_view text) const = 0;
};

} // namespace platform
