/*
 * Writes a Jet value as text for an export. exportText visits the value's variant with ToText,
 * which sends Single and Double to shortestDecimal, Currency to currencyText and Date/Time to
 * dateTimeText. Null and unsupported columns give no text. Currency and dates are built from whole
 * numbers, so their text is exact.
 */
#include "ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace signs {
namespace {

template <typename Number>
std::string shortestDecimal(Number value)
{
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    char text[400];
    // Without a precision, to_chars writes the shortest fixed form that reads back to the same
    // value: a float 0.1f gives "0.1", and 1e20 gives all 21 digits. The 400 bytes hold the
    // longest double in fixed form; a failure would give an empty string.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc{} ? std::string(text, end) : std::string();
}

// Currency is a whole count of 1/10000: written exactly, without trailing zeros.
std::string currencyText(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // Through unsigned so the most negative value has a magnitude too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                             : static_cast<std::uint64_t>(tenThousandths);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
    // Adding 10000 and dropping the leading 1 pads the fraction to four digits. For example, 35000
    // gives 3 and "5000", trimmed to "3.5"; INT64_MIN gives -922337203685477.5808.
    std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + "." + fraction;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    // Moves the start of each year to March and splits the count into 400-year eras of 146097
    // days, so a leap day falls at the end of its shifted year.
    days += 719468;
    // For negative days the era is floored rather than truncated toward zero.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // In the March-based count, January and February belong to the next civil year.
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// Jet's dates count days from 1899-12-30; the fraction's size is the time of day, also before that date
// (-1.25 is 1899-12-29 06:00).
std::string dateTimeText(double days)
{
    // Values that are not finite, or that lie beyond 3e6 days, are written as plain numbers
    // instead of dates.
    if (!std::isfinite(days) || std::fabs(days) > 3e6) {
        return shortestDecimal(days);
    }
    double whole = std::trunc(days);
    // The fraction's magnitude is the time even for negative days: -1.25 keeps whole -1 and 0.25
    // of a day, 06:00.
    auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400.0));
    // Rounding can reach a full day: 1.9999999999 gives 86400 seconds, so the time becomes
    // 00:00:00 and whole moves one day away from zero, to 2, 1900-01-01.
    if (seconds == 86400) {
        seconds = 0;
        whole += days < 0 ? -1 : 1;
    }
    constexpr std::int64_t kUnixEpochInJetDays = 25569;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // DateTime{0} becomes -25569 days from 1970-01-01, which is 1899-12-30.
    civilFromDays(static_cast<std::int64_t>(whole) - kUnixEpochInJetDays, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(year), month,
                  day, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

struct ToText
{
    // Null and Unsupported give nullopt, which an export keeps apart from an empty text.
    std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
    std::optional<std::string> operator()(bool value) const { return value ? "1" : "0"; }
    std::optional<std::string> operator()(std::int64_t value) const { return std::to_string(value); }
    std::optional<std::string> operator()(float value) const { return shortestDecimal(value); }
    std::optional<std::string> operator()(double value) const { return shortestDecimal(value); }
    std::optional<std::string> operator()(platform::jet::Currency value) const
    {
        return currencyText(value.tenThousandths);
    }
    std::optional<std::string> operator()(platform::jet::DateTime value) const
    {
        return dateTimeText(value.days);
    }
    std::optional<std::string> operator()(const std::string& value) const { return value; }
    std::optional<std::string> operator()(platform::jet::Unsupported) const { return std::nullopt; }
};

} // namespace

std::optional<std::string> exportText(const platform::jet::Value& value)
{
    return std::visit(ToText{}, value);
}

} // namespace signs
