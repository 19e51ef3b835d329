#include "CopticCalendar.h"

#include <array>
#include <cmath>

namespace lumeno {
namespace {

using i16 = std::int16_t;

// Division in floating point, as the stored rule decides it; equal to x % 4 == 0 for every year.
bool isMultipleOf4(i16 x)
{
    return 4 * std::floor(x / 4.0) == x;
}

i16 narrow(int value)
{
    return static_cast<i16>(value);
}

} // namespace

CopticDate GetCopticDate(const platform::CivilDate& date)
{
    const i16 G = narrow(date.year);
    const i16 M = narrow(date.month);
    const i16 D = narrow(date.day);

    // N is the Coptic year that begins in September of G, on day S.
    const i16 N = narrow(G - 283);
    const i16 S = isMultipleOf4(N) ? 12 : 11;
    const i16 Y = (M > 9 || (M == 9 && D >= S)) ? N : narrow(G - 284);
    const i16 K = isMultipleOf4(Y) ? 12 : 11;

    // Each Gregorian month holds the end of one Coptic month and the start of the next; `boundary`
    // is the Gregorian day on which the next one starts.
    struct Split
    {
        int boundary;
        int month;     // Coptic month that starts on `boundary`
        int dayOffset; // Coptic day = D + dayOffset from `boundary` on; D + dayOffset + 30 before it
    };
    Split split{};
    switch (M) {
    case 1:
        split = {K - 2, 5, 3 - K};
        break;
    case 2:
        split = {K - 3, 6, 4 - K};
        break;
    case 3:
        split = {10, 7, -9};
        break;
    case 4:
        split = {9, 8, -8};
        break;
    case 5:
        split = {9, 9, -8};
        break;
    case 6:
        split = {8, 10, -7};
        break;
    case 7:
        split = {8, 11, -7};
        break;
    case 8:
        split = {7, 12, -6};
        break;
    case 9:
        // September ends month 12, holds the short month 13 and starts the new year on day S.
        if (D < 6) {
            return {narrow(D + 25), 12, Y};
        }
        if (D < S) {
            return {narrow(D - 5), 13, Y};
        }
        return {narrow(D - S + 1), 1, Y};
    case 10:
        split = {K, 2, 1 - K};
        break;
    case 11:
        split = {K - 1, 3, 2 - K};
        break;
    case 12:
        split = {K - 1, 4, 2 - K};
        break;
    default:
        return {0, 0, Y};
    }

    if (D >= split.boundary) {
        return {narrow(D + split.dayOffset), narrow(split.month), Y};
    }
    return {narrow(D + split.dayOffset + 30), narrow(split.month - 1), Y};
}

std::string_view copticMonthName(int month)
{
    static constexpr std::array<std::string_view, 13> kNames = {
        "توت",    "بابه", "هاتور", "كيهك", "طوبه", "أمشير",  "برمهات",
        "برموده", "بشنس", "بؤونه", "أبيب", "مسرى", "النسيء",
    };
    return month >= 1 && month <= 13 ? kNames[static_cast<std::size_t>(month - 1)] : std::string_view();
}

} // namespace lumeno
