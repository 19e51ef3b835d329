#pragma once

#include "platform/RegionalSettings.h"

#include <string>
#include <vector>

namespace platform::win32 {

// Dates in the user's short date format (GetDateFormatW), read back leniently by the same picture.
class Win32RegionalSettings final : public RegionalSettings
{
public:
    // The user's short date picture (LOCALE_SSHORTDATE).
    Win32RegionalSettings();
    // A given picture such as "dd/MM/yyyy" (UTF-8), for tests and for locales the machine lacks.
    explicit Win32RegionalSettings(const std::string& shortDatePicture);

    // A date that the picture cannot carry back whole (a year before 1601, a calendar other than the
    // Gregorian one) is written as ISO yyyy-mm-dd instead, which parseDate always takes.
    std::string formatShortDate(const CivilDate& date) const override;
    // The picture with day and month of one or two digits, a year of one to four digits (one or two
    // digits by the user's two-digit-year window), any of the locale's month or day names where the
    // picture has names, and ISO yyyy-mm-dd; spaces around the date and where the picture has one
    // are optional.
    std::optional<CivilDate> parseDate(std::string_view text) const override;

private:
    std::optional<CivilDate> parseWithPicture(const std::wstring& text) const;
    std::optional<CivilDate> parseIso(const std::wstring& text) const;

    std::wstring picture_;
    int twoDigitYearMax_ = 2029;
    std::vector<std::wstring> monthNames_;   // 12 long, then 12 short
    std::vector<std::wstring> weekdayNames_; // long and short, any order
};

} // namespace platform::win32
