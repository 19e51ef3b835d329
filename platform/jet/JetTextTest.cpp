/*
 * Tests the Jet text conversions with table-driven cases: stored Jet 4 byte forms against the
 * texts they read as, round trips through jet4TextBytes and jet4TextToUtf8, the one text the
 * writer refuses, the positions firstInvalidUtf8 reports, and code page lookup with an undefined
 * byte. Each case streams its name or text into the failure message, so a failing entry can be
 * told from the others in its loop.
 */
#include "JetText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::jet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What Access stores, compressed or not, and the text it means.
struct StoredText
{
    const char* name;
    Bytes stored;
    std::string text;
};

// Each entry is only read here; the round trip test below checks the writing side.
const StoredText kStoredTexts[] = {
    {"empty", {}, ""},
    {"UTF-16LE", {'T', 0, 'w', 0, 'o', 0}, "Two"},
    {"compressed ASCII", {0xFF, 0xFE, 'T', 'h', 'r', 'e', 'e'}, "Three"},
    {"compressed, nothing after the mark", {0xFF, 0xFE}, ""},
    {"switched to two bytes for Arabic and back",
     {0xFF, 0xFE, 'a', 0x00, 0x33, 0x06, 0x46, 0x06, 0x00, 'b'},
     "a\xd8\xb3\xd9\x86"
     "b"},
    {"two switches in a row change nothing", {0xFF, 0xFE, 'a', 0x00, 0x00, 'b'}, "ab"},
    {"switched at once, as a text starting with U+FEFF is stored",
     {0xFF, 0xFE, 0x00, 0xFF, 0xFE, 'x', 0},
     "\xef\xbb\xbfx"},
    {"an odd byte left in two-byte mode is dropped", {0xFF, 0xFE, 'a', 0x00, 'b'}, "a"},
};

TEST(Jet4Text, ReadsStoredTexts)
{
    for (const StoredText& stored : kStoredTexts) {
        EXPECT_EQ(jet4TextToUtf8(stored.stored), stored.text) << stored.name;
    }
}

TEST(Jet4Text, WhatIsWrittenReadsBack)
{
    // Equality after writing and reading shows the writer always picks a form the reader decodes
    // back unchanged, the marked form for a leading U+FEFF included.
    const std::string texts[] = {
        "",
        "Sunny",
        "\xd9\x86\xd8\xac\xd9\x85",        // Arabic
        "day \xd9\x86\xd8\xac\xd9\x85 42", // mixed
        "\xf0\x9f\x8c\x99",                // outside the BMP
        "\xef\xbb\xbf",                    // U+FEFF alone
        "\xef\xbb\xbf"
        "abc \xd8\xb3",     // U+FEFF first: stored in the compressed form
        "\xc3\xbf\xc3\xbe", // U+00FF U+00FE: the mark's bytes, but two bytes each
    };
    for (const std::string& text : texts) {
        const auto stored = jet4TextBytes(text);
        // ASSERT ends this test on a refusal, since the next line dereferences the optional.
        ASSERT_TRUE(stored) << text;
        EXPECT_EQ(jet4TextToUtf8(*stored), text) << text;
    }
}

TEST(Jet4Text, RefusesATextItCannotStore)
{
    // After U+FEFF the text is in the compressed form, where U+0100's low byte would read as a switch.
    EXPECT_FALSE(jet4TextBytes("\xef\xbb\xbf"
                               "a\xc4\x80"));
    EXPECT_TRUE(jet4TextBytes("a\xc4\x80")); // without U+FEFF first it is plain UTF-16LE
}

TEST(Utf8Text, FindsTheFirstInvalidByte)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::optional<std::size_t> invalidAt;
    };
    // invalidAt is the lead byte's offset, so a sequence that breaks after its lead still reports
    // where it began.
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"Arabic and a character outside the BMP", "a \xd8\xb3 \xf0\x9f\x8c\x99", std::nullopt},
        {"U+FFFD written out is valid", "\xef\xbf\xbd", std::nullopt},
        {"a code page 1256 byte", "ab\xe1", 2},
        {"a continuation byte alone", "a\x80", 1},
        {"a sequence cut short", "a\xd8", 1},
        {"a sequence broken by ASCII", "\xe2\x82x", 0},
        {"overlong", "\xc0\x80", 0},
        {"a surrogate", "x\xed\xa0\x80", 1},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0},
        {"after valid text", "\xd8\xb3\xff", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstInvalidUtf8(c.text), c.invalidAt) << c.name;
    }
}

TEST(CodePageText, UndefinedBytesAndUnknownCodePagesAreTold)
{
    EXPECT_TRUE(hasCodePageTable(1256));
    EXPECT_TRUE(hasCodePageTable(874));
    // These two have no table and would be read with the 1252 table.
    EXPECT_FALSE(hasCodePageTable(1259));
    EXPECT_FALSE(hasCodePageTable(65001));
    // 0x81 becomes U+FFFD while 'a' and 0xA1 around it still decode, so one undefined byte spoils
    // nothing else.
    const Bytes undefinedIn874 = {'a', 0x81, 0xA1};
    EXPECT_EQ(codePageToUtf8(undefinedIn874, 874), "a\xef\xbf\xbd\xe0\xb8\x81");
}

} // namespace
} // namespace platform::jet
