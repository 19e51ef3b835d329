/*
 * Builds a password from single characters chosen through an injected RandomBelow, then shuffles
 * them; each character is its own string so the two-byte Arabic letter moves as one unit.
 */
#include "Password.h"

#include <memory>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace signs {
namespace {

constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kSmall = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// U+0628 to U+063A and U+0641 to U+064A: the Arabic letters from BEH to GHAIN and FEH to YEH.
std::string arabicLetter(std::uint32_t index)
{
    const std::uint32_t first = 0x28 + index;
    // Index 0 gives 0x628; index 19 passes 0x3A, so 0x3B maps to 0x641; index 28 gives 0x64A.
    const std::uint32_t codePoint = 0x0600 + (first <= 0x3A ? first : first - 0x3B + 0x41);
    // Two-byte UTF-8: 0x628 becomes 0xD8 0xA8.
    return {static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))};
}
// 19 + 10 = 29 letters.
constexpr std::uint32_t kArabicLetters = (0x3A - 0x28 + 1) + (0x4A - 0x41 + 1);

} // namespace

std::string generatePassword(const RandomBelow& randomBelow)
{
    std::vector<std::string> characters;
    const auto pick = [&](std::string_view from, int count) {
        for (int i = 0; i < count; ++i) {
            characters.emplace_back(1, from[randomBelow(static_cast<std::uint32_t>(from.size()))]);
        }
    };
    pick(kCapitals, 4);
    pick(kSmall, 4);
    pick(kDigits, 8);
    pick(kPunctuation, 1);
    characters.push_back(arabicLetter(randomBelow(kArabicLetters)));

    // Each position from the last down to 1 swaps with one at or below it, so with a uniform
    // randomBelow every order is equally likely; every bound passed is at least 2.
    for (std::size_t i = characters.size() - 1; i > 0; --i) {
        std::swap(characters[i], characters[randomBelow(static_cast<std::uint32_t>(i + 1))]);
    }
    std::string password;
    for (const std::string& character : characters) {
        password += character;
    }
    return password;
}

RandomBelow systemRandom()
{
    // std::function needs a copyable target and random_device cannot be copied, so all copies of
    // the lambda share one device through the shared_ptr.
    auto device = std::make_shared<std::random_device>();
    return [device](std::uint32_t bound) {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(*device);
    };
}

} // namespace signs
