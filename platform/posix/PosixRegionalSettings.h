#pragma once

#include "platform/RegionalSettings.h"
#include "platform/TextCodec.h"

#include <string>

namespace platform::posix {

// Dates in the locale's short form (LC_TIME's D_FMT), read back leniently.
class PosixRegionalSettings final : public RegionalSettings
{
public:
    // The short date format of the current LC_TIME locale.
    explicit PosixRegionalSettings(const TextCodec& codec);
    // A given strftime format, for tests and for locales the machine lacks.
    PosixRegionalSettings(const TextCodec& codec, std::string shortDateFormat);

    std::string formatShortDate(const CivilDate& date) const override;
    // The short form, the short form with a four-digit year in place of a two-digit one, and ISO
    // yyyy-mm-dd; spaces around the date are ignored.
    std::optional<CivilDate> parseDate(std::string_view text) const override;

private:
    const TextCodec& codec_;
    std::string shortDateFormat_;
};

} // namespace platform::posix
