/*
 * Checks cutToFit with fits predicates that allow a number of bytes or of characters, and with a
 * sign of two megabytes that records which starts are tried. The table covers where the cut lands:
 * the whole text, spaces and line breaks dropped before the ellipsis, UTF-8 sequences and
 * combining marks kept with their letter, and only the ellipsis when nothing fits.
 */
#include "LongSign.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

std::size_t codePoints(const std::string& text)
{
    std::size_t count = 0;
    for (const char byte : text) {
        // Counts each byte that is not a continuation byte, 10xxxxxx, so each UTF-8 character
        // counts once and the ellipsis counts as one.
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

struct CutCase
{
    const char* name;
    std::string text;
    std::size_t most; // of what fits
    bool inBytes;     // else in characters
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const CutCase& c)
{
    return out << c.name;
}

class Cut : public ::testing::TestWithParam<CutCase>
{};

TEST_P(Cut, KeepsTheLongestStartThatFitsWithItsEllipsis)
{
    const CutCase& c = GetParam();
    const auto fits = [&c](const std::string& text) {
        return (c.inBytes ? text.size() : codePoints(text)) <= c.most;
    };
    EXPECT_EQ(cutToFit(c.text, fits), c.shown);
}

// For "one two three" with 9 characters allowed, "one two t" plus the ellipsis makes 10 and fails.
// "one two " passes, and its space is dropped, giving the 8 characters "one two…".
INSTANTIATE_TEST_SUITE_P(
    Signs, Cut,
    ::testing::Values(CutCase{"WholeWhenItFits", "one two three", 13, false, "one two three"},
                      CutCase{"WithoutTheSpaceBeforeTheCut", "one two three", 9, false, "one two\u2026"},
                      CutCase{"WithoutTheLineBreakBeforeTheCut", "one\r\ntwo", 6, false, "one\u2026"},
                      // ن and ص take two bytes each, the ellipsis three.
                      CutCase{"NeverInsideACharacter", "نص طويل", 6, true, "ن\u2026"},
                      CutCase{"ArabicByCharacters", "نص طويل جدا", 8, false, "نص طويل\u2026"},
                      CutCase{"NeverBetweenALetterAndItsMark", "ab\u0301c", 3, false, "a\u2026"},
                      CutCase{"NeverBetweenALetterAndItsArabicVowel", "نصَ طويل", 3, false, "ن\u2026"},
                      CutCase{"OnlyTheEllipsisWhenNothingFits", "one", 0, false, "\u2026"}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// A sign of two megabytes is laid out whole once; every other try is about as long as what is shown.
TEST(CutLongSign, TriesOnlyStartsNearTheAnswer)
{
    std::string text;
    // 2u << 20 is 2097152 bytes.
    while (text.size() < 2u << 20) {
        text += "نص تجريبي طويل ";
    }
    std::size_t longestTry = 0;
    // Records the longest text asked about other than the whole sign, which is asked about first.
    const auto fits = [&](const std::string& shown) {
        if (shown.size() != text.size()) {
            longestTry = std::max(longestTry, shown.size());
        }
        return codePoints(shown) <= 300;
    };
    const std::string shown = cutToFit(text, fits);
    EXPECT_EQ(codePoints(shown), 300u);
    // All but the last three bytes, the ellipsis, must equal the start of the sign.
    EXPECT_EQ(shown.compare(0, shown.size() - 3, text, 0, shown.size() - 3), 0);
    EXPECT_LE(longestTry, 4 * shown.size());
}

} // namespace
} // namespace lumeno
