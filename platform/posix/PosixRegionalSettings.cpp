/*
 * Formats dates with the locale's strftime short date format and reads text back by trying
 * strptime with that format, then with the same format using four-digit years, then with ISO
 * %Y-%m-%d. Text passes through the codec in both directions, so callers work in the internal
 * encoding while strftime and strptime see the system one.
 */
#include "PosixRegionalSettings.h"

#include <array>
#include <ctime>

#include <langinfo.h>

namespace platform::posix {
namespace {

std::string withFourDigitYear(std::string format)
{
    // Each %y becomes %Y, so %d.%m.%y gives %d.%m.%Y. The search resumes two characters on, past
    // the pair just replaced.
    for (std::size_t at = format.find("%y"); at != std::string::npos; at = format.find("%y", at + 2)) {
        format[at + 1] = 'Y';
    }
    return format;
}

std::optional<CivilDate> parseWith(const std::string& text, const std::string& format)
{
    std::tm parsed{};
    parsed.tm_mday = 0; // stays 0 when the format has no day
    const char* end = strptime(text.c_str(), format.c_str(), &parsed);
    if (end == nullptr) {
        return std::nullopt;
    }
    // Only trailing spaces may follow the date. Any other leftover rejects the match, such as the
    // 68 left after a two-digit %y has read the 20 of 2068.
    while (*end == ' ') {
        ++end;
    }
    if (*end != '\0') {
        return std::nullopt;
    }
    // tm counts years from 1900 and months from 0. For example, 12/01/68 under %m/%d/%y gives
    // tm_year 168 and tm_mon 11, which becomes 2068-12-01.
    const CivilDate date{parsed.tm_year + 1900, parsed.tm_mon + 1, parsed.tm_mday};
    return isValidDate(date) ? std::optional(date) : std::nullopt;
}

} // namespace

PosixRegionalSettings::PosixRegionalSettings(const TextCodec& codec)
    : PosixRegionalSettings(codec, nl_langinfo(D_FMT))
{}

// An empty format is replaced by ISO %Y-%m-%d.
PosixRegionalSettings::PosixRegionalSettings(const TextCodec& codec, std::string shortDateFormat)
    : codec_(codec), shortDateFormat_(shortDateFormat.empty() ? "%Y-%m-%d" : std::move(shortDateFormat))
{}

std::string PosixRegionalSettings::formatShortDate(const CivilDate& date) const
{
    std::tm fields{};
    fields.tm_year = date.year - 1900;
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    std::array<char, 128> buffer{};
    // strftime returns 0 when the text does not fit in 128 bytes, which gives an empty string.
    // Only year, month and day are filled in.
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), shortDateFormat_.c_str(), &fields);
    return codec_.toInternal(std::string_view(buffer.data(), length));
}

std::optional<CivilDate> PosixRegionalSettings::parseDate(std::string_view text) const
{
    const std::string local = codec_.toSystem(text);
    // Empty or all-space input is refused before any format is tried.
    if (local.find_first_not_of(' ') == std::string::npos) {
        return std::nullopt;
    }
    // The first format that matches the whole text wins. A short form is therefore tried before
    // its four-digit variant, and both before ISO.
    for (const std::string& format :
         {shortDateFormat_, withFourDigitYear(shortDateFormat_), std::string("%Y-%m-%d")}) {
        if (auto date = parseWith(local, format)) {
            return date;
        }
    }
    return std::nullopt;
}

} // namespace platform::posix
