/*
 * Formats and parses short dates by the user's regional settings. The constructor gathers what
 * parsing needs to match formatting: a short-date picture (the user's LOCALE_SSHORTDATE by
 * default, "yyyy-MM-dd" when empty), the two-digit-year limit of the Gregorian calendar, and the
 * month and weekday names as GetDateFormatW writes them. formatShortDate formats through the
 * picture, and falls back to ISO when the result is empty or does not parse back to the same date.
 * parseDate tries the picture first, then ISO.
 */
#include "Win32RegionalSettings.h"

#include "WideText.h"

#include <array>
#include <cstdio>

#include <windows.h>

namespace platform::win32 {
namespace {

std::wstring userShortDatePicture()
{
    std::array<wchar_t, 128> buffer{};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer.data(),
                                      static_cast<int>(buffer.size()));
    // The returned length counts the terminating null, hence length - 1. A failure (0) or an empty
    // picture (1) falls back to the ISO picture.
    return length > 1 ? std::wstring(buffer.data(), static_cast<std::size_t>(length - 1)) : L"yyyy-MM-dd";
}

std::wstring formatted(const SYSTEMTIME& time, const wchar_t* picture)
{
    std::array<wchar_t, 128> buffer{};
    const int length = GetDateFormatW(LOCALE_USER_DEFAULT, 0, &time, picture, buffer.data(),
                                      static_cast<int>(buffer.size()));
    // An empty string when formatting fails, for example when the result needs more than 127
    // characters.
    return length > 1 ? std::wstring(buffer.data(), static_cast<std::size_t>(length - 1)) : std::wstring();
}

SYSTEMTIME systemTime(const CivilDate& date)
{
    // The time fields stay zero; only the date fields are set.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.year);
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
    return time;
}

std::wstring lowered(std::wstring text)
{
    if (!text.empty()) {
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    }
    return text;
}

std::string isoDate(const CivilDate& date)
{
    std::array<char, 16> buffer{};
    (void)std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer.data();
}

// Reads up to `maxDigits` digits at `at`; nothing when there is none.
std::optional<int> readNumber(const std::wstring& text, std::size_t& at, std::size_t maxDigits)
{
    const std::size_t start = at;
    int value = 0;
    // maxDigits bounds the run. In "20240101" read with 4, only "2024" is taken and the rest is
    // left for the next field.
    while (at < text.size() && at - start < maxDigits && text[at] >= L'0' && text[at] <= L'9') {
        value = value * 10 + (text[at] - L'0');
        ++at;
    }
    return at > start ? std::optional(value) : std::nullopt;
}

// The longest of `names` that `text` holds at `at`, letter case aside; its index, or nothing.
std::optional<std::size_t> readName(const std::wstring& text, std::size_t& at,
                                    const std::vector<std::wstring>& names)
{
    const std::wstring rest = lowered(text.substr(at));
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::wstring name = lowered(names[i]);
        // The longest match wins, so a full name beats an abbreviation that begins it, such as
        // "June" over "Jun". On equal lengths the earlier index is kept, so full names, which come
        // first, win.
        if (!name.empty() && rest.compare(0, name.size(), name) == 0 &&
            (!best || name.size() > names[*best].size())) {
            best = i;
        }
    }
    if (best) {
        // Moves at past the matched name; at is left alone when nothing matched.
        at += names[*best].size();
    }
    return best;
}

void skipSpaces(const std::wstring& text, std::size_t& at)
{
    while (at < text.size() && text[at] == L' ') {
        ++at;
    }
}

} // namespace

Win32RegionalSettings::Win32RegionalSettings() : Win32RegionalSettings(narrow(userShortDatePicture())) {}

Win32RegionalSettings::Win32RegionalSettings(const std::string& shortDatePicture)
    : picture_(widen(shortDatePicture))
{
    if (picture_.empty()) {
        picture_ = L"yyyy-MM-dd";
    }
    DWORD yearMax = 0;
    // With CAL_RETURN_NUMBER the value is written to yearMax. A failure, or a value outside 99 to
    // 9999, keeps twoDigitYearMax_ as it was.
    if (GetCalendarInfoW(LOCALE_USER_DEFAULT, CAL_GREGORIAN, CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER,
                         nullptr, 0, &yearMax) > 0 &&
        yearMax >= 99 && yearMax <= 9999) {
        twoDigitYearMax_ = static_cast<int>(yearMax);
    }
    // Names as GetDateFormatW writes them: 2001 began on a Monday.
    for (const wchar_t* picture : {L"MMMM", L"MMM"}) {
        for (WORD month = 1; month <= 12; ++month) {
            // monthNames_ holds the 12 full names, then the 12 abbreviations, so index % 12 + 1
            // gives the month for either kind.
            monthNames_.push_back(formatted(systemTime({2001, month, 1}), picture));
        }
    }
    for (const wchar_t* picture : {L"dddd", L"ddd"}) {
        for (WORD day = 1; day <= 7; ++day) {
            // Days 1 to 7 of January 2001 run Monday to Sunday, in order.
            weekdayNames_.push_back(formatted(systemTime({2001, 1, day}), picture));
        }
    }
}

std::string Win32RegionalSettings::formatShortDate(const CivilDate& date) const
{
    const std::string text =
        date.year >= 1601 ? narrow(formatted(systemTime(date), picture_.c_str())) : std::string();
    // The round trip catches a picture that loses information, such as a two-digit year outside
    // the window. Such a date is written in ISO so that parsing gives it back unchanged.
    return !text.empty() && parseDate(text) == date ? text : isoDate(date);
}

std::optional<CivilDate> Win32RegionalSettings::parseDate(std::string_view text) const
{
    const std::wstring wide = widen(std::string(text));
    // A blank or empty text is no date.
    if (wide.find_first_not_of(L' ') == std::wstring::npos) {
        return std::nullopt;
    }
    if (auto date = parseWithPicture(wide)) {
        return date;
    }
    return parseIso(wide);
}

std::optional<CivilDate> Win32RegionalSettings::parseWithPicture(const std::wstring& text) const
{
    std::size_t at = 0;
    skipSpaces(text, at);
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    // The picture is read in runs of one symbol: "dd.MM.yyyy" gives the runs "dd", ".", "MM", "."
    // and "yyyy".
    for (std::size_t p = 0; p < picture_.size();) {
        const wchar_t symbol = picture_[p];
        std::size_t run = 1;
        while (p + run < picture_.size() && picture_[p + run] == symbol) {
            ++run;
        }
        // "d" or "dd" is a number of up to two digits. Three or more is a weekday name, which must
        // be present but is not checked against the date.
        if (symbol == L'd' && run <= 2) {
            day = readNumber(text, at, 2);
            if (!day) {
                return std::nullopt;
            }
        } else if (symbol == L'd') {
            if (!readName(text, at, weekdayNames_)) {
                return std::nullopt;
            }
        } else if (symbol == L'M' && run <= 2) {
            month = readNumber(text, at, 2);
            if (!month) {
                return std::nullopt;
            }
        } else if (symbol == L'M') {
            const std::optional<std::size_t> index = readName(text, at, monthNames_);
            if (!index) {
                return std::nullopt;
            }
            // For example, the abbreviation at index 14 gives month 14 % 12 + 1 = 3.
            month = static_cast<int>(*index % 12) + 1;
        } else if (symbol == L'y') {
            const std::size_t start = at;
            year = readNumber(text, at, 4);
            if (!year) {
                return std::nullopt;
            }
            // With a limit of 2029, "30" becomes 30 + 2000 = 2030, which is above 2029, so the
            // year is 1930. "29" stays 2029.
            if (at - start <= 2) {
                // The century that puts the year in the user's window, e.g. 1930 to 2029.
                *year += (twoDigitYearMax_ / 100) * 100;
                if (*year > twoDigitYearMax_) {
                    *year -= 100;
                }
            }
        } else if (symbol == L'g') {
            // The era's name: whatever letters stand there.
            while (at < text.size() && text[at] != L' ' && !(text[at] >= L'0' && text[at] <= L'9')) {
                ++at;
            }
        } else if (symbol == L'\'') {
            // A quoted literal; two quotes stand for one.
            std::size_t q = p + 1;
            std::wstring literal;
            for (; q < picture_.size(); ++q) {
                if (picture_[q] == L'\'') {
                    if (q + 1 < picture_.size() && picture_[q + 1] == L'\'') {
                        literal += L'\'';
                        ++q;
                        continue;
                    }
                    break;
                }
                literal += picture_[q];
            }
            if (text.compare(at, literal.size(), literal) != 0) {
                return std::nullopt;
            }
            at += literal.size();
            // q sits on the closing quote, so the loop continues past it and skips the p += run
            // below.
            p = q + 1;
            continue;
        } else {
            for (std::size_t i = 0; i < run; ++i) {
                // A space in the picture matches any number of spaces, none included. Any other
                // character must appear once for each repetition.
                if (symbol == L' ') {
                    skipSpaces(text, at);
                } else if (at < text.size() && text[at] == symbol) {
                    ++at;
                } else {
                    return std::nullopt;
                }
            }
        }
        p += run;
    }
    skipSpaces(text, at);
    // Leftover text, or a field the picture never had (for example, no day in "MM/yyyy"), gives
    // nothing.
    if (at != text.size() || !year || !month || !day) {
        return std::nullopt;
    }
    const CivilDate date{*year, *month, *day};
    // The assembled fields are accepted only when isValidDate passes them.
    return isValidDate(date) ? std::optional(date) : std::nullopt;
}

std::optional<CivilDate> Win32RegionalSettings::parseIso(const std::wstring& text) const
{
    std::size_t at = 0;
    skipSpaces(text, at);
    const std::size_t start = at;
    const std::optional<int> year = readNumber(text, at, 4);
    // The year needs exactly four digits followed by '-'. The month and day may have one or two
    // digits, so "2024-3-5" is accepted.
    if (!year || at - start != 4 || at >= text.size() || text[at++] != L'-') {
        return std::nullopt;
    }
    const std::optional<int> month = readNumber(text, at, 2);
    if (!month || at >= text.size() || text[at++] != L'-') {
        return std::nullopt;
    }
    const std::optional<int> day = readNumber(text, at, 2);
    skipSpaces(text, at);
    if (!day || at != text.size()) {
        return std::nullopt;
    }
    const CivilDate date{*year, *month, *day};
    return isValidDate(date) ? std::optional(date) : std::nullopt;
}

} // namespace platform::win32
