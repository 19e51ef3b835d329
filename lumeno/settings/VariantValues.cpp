/*
 * Turns stored variant settings into the numbers, colours, bytes and list text the rest of the
 * program uses. numberOf reads text through the same parseNumber as the settings file reader, so a
 * number converts the same way in either place. colourOf and byteOf round with nearbyint, which
 * under the default rounding mode sends halves to even, and they give nothing when the value is
 * out of range or NaN.
 */
#include "VariantValues.h"

#include "SettingsFields.h"
#include "platform/VariantText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

namespace lumeno {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator form of equal is false when the lengths differ, so "Truth" never matches
    // "True".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

std::optional<double> numberOf(const Variant& value)
{
    struct Visitor
    {
        // An empty setting counts as 0.
        std::optional<double> operator()(std::monostate) const { return 0.0; }
        std::optional<double> operator()(std::int16_t number) const { return number; }
        std::optional<double> operator()(std::int32_t number) const { return number; }
        std::optional<double> operator()(double number) const { return number; }
        std::optional<double> operator()(const std::string& text) const
        {
            // Only spaces are trimmed, so " 150 " becomes "150". An all-space text trims to empty,
            // because find_last_not_of gives npos and npos + 1 wraps to 0.
            std::string_view trimmed = text;
            trimmed.remove_prefix(std::min(trimmed.find_first_not_of(' '), trimmed.size()));
            trimmed = trimmed.substr(0, trimmed.find_last_not_of(' ') + 1);
            // The words of a flag, as a hand-edited file may hold them, convert as a variant's text does.
            if (equalsIgnoringCase(trimmed, "True")) {
                return -1.0;
            }
            if (equalsIgnoringCase(trimmed, "False")) {
                return 0.0;
            }
            const NumberText number = parseNumber(trimmed);
            // Both NotANumber and TooLarge give nothing, and so does an empty text.
            if (number.kind != NumberText::Kind::Number) {
                return std::nullopt;
            }
            return number.value;
        }
    };
    return std::visit(Visitor{}, value);
}

std::optional<std::uint32_t> colourOf(double value)
{
    const double rounded = std::nearbyint(value);
    // The negated test also rejects NaN, since every comparison with NaN is false.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    // The int32-to-uint32 cast wraps, so -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(rounded));
}

std::optional<std::uint8_t> byteOf(double value)
{
    const double rounded = std::nearbyint(value);
    // 255.5 rounds to 256 and is rejected. -0.4 rounds to -0, which passes >= 0 and gives 0.
    if (!(rounded >= 0 && rounded <= 255)) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(rounded);
}

std::string textOf(const Variant& value)
{
    return platform::variantText(value);
}

} // namespace lumeno
