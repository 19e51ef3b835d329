/*
 * Checks decodeText on each supported form and on each kind of failure. Both the UTF-8 and the
 * error message are compared exactly. It also checks which encoding names encodingNamed accepts
 * and which it refuses.
 */
#include "TextEncoding.h"

#include <gtest/gtest.h>

namespace signs {
namespace {

// The default TextEncoding, code page 0, which decodeText reads as UTF-8.
const TextEncoding kUtf8;
// Dereferenced at once: every case below that uses it relies on windows-1256 having a table.
const TextEncoding kArabic = *encodingNamed("windows-1256");

// One case: the input bytes and encoding, and the expected utf8 and error, of which one is empty
// in each entry of kDecodings.
struct Decoding
{
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string utf8;
    std::string error;
};

// "سن" in each form: UTF-8 D8 B3 D9 86, UTF-16 U+0633 U+0646, code page 1256 D3 E4.
const Decoding kDecodings[] = {
    {"UTF-8", "a\xD8\xB3\xD9\x86", kUtf8, "a\xD8\xB3\xD9\x86", ""},
    {"UTF-8 with a byte order mark",
     "\xEF\xBB\xBF"
     "a\xD8\xB3",
     kUtf8, "a\xD8\xB3", ""},
    {"UTF-16LE",
     std::string("\xFF\xFE"
                 "a\0\x33\x06\x46\x06",
                 8),
     kUtf8, "a\xD8\xB3\xD9\x86", ""},
    {"UTF-16BE", std::string("\xFE\xFF\0a\x06\x33", 6), kUtf8, "a\xD8\xB3", ""},
    {"UTF-16 outside the BMP", std::string("\xFF\xFE\x3D\xD8\x19\xDE", 6), kUtf8, "\xF0\x9F\x98\x99", ""},
    {"code page 1256", "a\xD3\xE4\r\n", kArabic, "a\xD8\xB3\xD9\x86\r\n", ""},
    {"a byte order mark outweighs the code page", "\xEF\xBB\xBF\xD8\xB3", kArabic, "\xD8\xB3", ""},

    {"code page 1256 read as UTF-8", "Month\r\n1,\xD3\xE4", kUtf8, "",
     "2:3: not valid UTF-8; a spreadsheet's CSV may need --encoding windows-1256"},
    {"Latin-1 read as UTF-8", "caf\xE9", kUtf8, "",
     "1:4: not valid UTF-8; a spreadsheet's CSV may need "
     "--encoding windows-1256"},
    {"columns count characters, after a byte order mark", "\xEF\xBB\xBF\xD8\xB3\xD8\xB3\x80", kUtf8, "",
     "1:3: not valid UTF-8; a spreadsheet's CSV may need --encoding windows-1256"},
    {"a CR alone ends a line", "a\rb\n\xFF", kUtf8, "",
     "3:1: not valid UTF-8; a spreadsheet's CSV may need --encoding windows-1256"},
    {"a byte code page 874 leaves undefined", "\r\nab\x81", *encodingNamed("windows-874"), "",
     "2:3: byte 0x81 stands for no character in windows-874"},
    {"an unpaired surrogate",
     std::string("\xFF\xFE"
                 "a\0\n\0b\0\x3D\xD8"
                 "c\0",
                 12),
     kUtf8, "", "2:2: not valid UTF-16: a surrogate without its pair"},
    {"an odd byte at the end",
     std::string("\xFF\xFE"
                 "a\0b",
                 5),
     kUtf8, "", "1:2: not valid UTF-16: the last character is cut short"},
};

// Both fields are checked for each case and labelled with its name, so one failing case neither
// hides the others nor goes unnamed.
TEST(TextEncoding, DecodesEachFormOrSaysWhereItFails)
{
    for (const Decoding& decoding : kDecodings) {
        const DecodedText decoded = decodeText(decoding.bytes, decoding.encoding);
        EXPECT_EQ(decoded.error, decoding.error) << decoding.name;
        EXPECT_EQ(decoded.utf8, decoding.utf8) << decoding.name;
    }
}

TEST(TextEncoding, KnowsTheWindowsCodePagesWithTables)
{
    for (const char* name :
         {"utf-8", "UTF-8", "windows-874", "windows-1250", "Windows-1256", "windows-1258"}) {
        EXPECT_TRUE(encodingNamed(name)) << name;
    }
    // 1252 is what the tables read unknown code pages as; these must not quietly become it.
    for (const char* name :
         {"windows-1259", "windows-65001", "windows-", "windows-1256x", "cp1256", "latin1", ""}) {
        EXPECT_FALSE(encodingNamed(name)) << name;
    }
    // The stored code page is the parsed number, whatever the letter case of the name.
    EXPECT_EQ(encodingNamed("WINDOWS-1256")->codePage, 1256);
}

} // namespace
} // namespace signs
