/*
 * Tests the settings-file field reader and writer: where texts end, how quoted texts read and are
 * written, how numbers round into 16- and 32-bit fields or fail when too large, which kind a
 * variant takes from its text, and round trips of texts and floats. Each test builds its own
 * reader over a literal text and reads the fields in order, so each read starts where the last one
 * stopped.
 */
#include "SettingsFields.h"

#include <cfloat>
#include <cstring>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

TEST(SettingsFieldReader, TextsEndAtCommaOrLineEndUnlessQuoted)
{
    // Leading spaces are skipped before a field, but trailing ones stay up to the comma or line
    // end. After a closing quote, the rest of that line is dropped.
    SettingsFieldReader in("  leading spaces go, trailing stay  \r\n"
                           "\"C:\\a, b\\c\"\r\n"
                           "\"quoted\" and the rest of the line is dropped\r\n"
                           "\r\n"
                           "unix line\n"
                           "old mac line\r"
                           "last line without an end");
    EXPECT_EQ(in.readText(), "leading spaces go");
    EXPECT_EQ(in.readText(), "trailing stay  ")
        << "a comma ends an unquoted text; the rest is the next field";
    EXPECT_EQ(in.readText(), "C:\\a, b\\c");
    EXPECT_EQ(in.readText(), "quoted");
    // The empty line between two CR LF pairs is a field of its own and reads as "".
    EXPECT_EQ(in.readText(), "");
    EXPECT_EQ(in.readText(), "unix line");
    EXPECT_EQ(in.readText(), "old mac line");
    EXPECT_EQ(in.readText(), "last line without an end");
    // Once the last field has been taken, nothing is left, and the next read throws.
    EXPECT_THROW(in.readText(), SettingsReadFailure);
}

TEST(SettingsFieldReader, EndOfFileBeforeAFieldIsAFailure)
{
    EXPECT_THROW(SettingsFieldReader("").readText(), SettingsReadFailure);
    // A text of only spaces still ends before any field starts.
    EXPECT_THROW(SettingsFieldReader("   ").readInt16(), SettingsReadFailure);
    SettingsFieldReader in(" 1 \r\n");
    EXPECT_EQ(in.readInt16(), 1);
    // Reading 1 also consumed its CR LF, so the reader is at the end and the variant read throws.
    EXPECT_THROW(in.readVariant(), SettingsReadFailure);
}

// One parameter row: a number line and the value readInt16 must give for it.
struct Int16Case
{
    const char* line;
    std::int16_t expected;
};

// Lets a failing row print its line and expected value, instead of bytes.
std::ostream& operator<<(std::ostream& out, const Int16Case& c)
{
    return out << '"' << c.line << "\" -> " << c.expected;
}

class ReadInt16 : public testing::TestWithParam<Int16Case>
{};

TEST_P(ReadInt16, ReadsTheNumberOrZero)
{
    // A second line follows each case, so every row also checks that the number took its line end
    // with it.
    SettingsFieldReader in(std::string(GetParam().line) + "\r\nnext\r\n");
    EXPECT_EQ(in.readInt16(), GetParam().expected);
    EXPECT_EQ(in.readText(), "next") << "the number's line end must be consumed with it";
}

// "2.5" gives 2 and "3.5" gives 4, so halves round to the even neighbour. "1E+3" shows the
// exponent is applied. Texts that are not wholly a decimal number, such as "12abc", "inf" and
// "0x10", read as 0 and do not fail.
INSTANTIATE_TEST_SUITE_P(Forms, ReadInt16,
                         testing::Values(Int16Case{" 1 ", 1}, Int16Case{"-1 ", -1}, Int16Case{"+7", 7},
                                         Int16Case{"32767", 32767}, Int16Case{"-32768", -32768},
                                         Int16Case{"1E+3", 1000}, Int16Case{"2.5", 2}, Int16Case{"3.5", 4},
                                         Int16Case{"", 0}, Int16Case{"abc", 0}, Int16Case{"12abc", 0},
                                         Int16Case{"inf", 0}, Int16Case{"0x10", 0}));

TEST(SettingsFieldReader, NumbersThatDoNotFitTheirFieldFail)
{
    for (const char* line :
         {"32768", "-32769", "1e5", "1e400", "-1e400", "12345678901234567890e99999999999999999999"}) {
        EXPECT_THROW(SettingsFieldReader(line).readInt16(), SettingsReadFailure) << line;
    }
    // The 32-bit limits are exact: -2147483648 fits, and 2147483648, one past the maximum, fails.
    EXPECT_EQ(SettingsFieldReader("-2147483648").readInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_THROW(SettingsFieldReader("2147483648").readInt32(), SettingsReadFailure);
    // 1e39 is above the largest float (about 3.4e38), so it fails rather than becoming infinity.
    EXPECT_THROW(SettingsFieldReader("1e39").readSingle(), SettingsReadFailure);
    EXPECT_EQ(SettingsFieldReader("1e-50").readSingle(), 0.0f) << "underflow is a tiny number, not a failure";
    EXPECT_EQ(SettingsFieldReader("1e-400").readInt16(), 0);
    // A zero mantissa stays 0 whatever the exponent, so a huge exponent alone is not TooLarge.
    EXPECT_EQ(SettingsFieldReader("0.0000e999999999999999999999").readInt16(), 0);
}

TEST(SettingsFieldReader, NumberFieldsStopAtSpaceOrComma)
{
    // A space alone separates two numbers, so "5 6" yields 5 and then 6. The space before the
    // comma after 12 is skipped.
    SettingsFieldReader in(" 12 ,34\r\n5 6\r\n");
    EXPECT_EQ(in.readInt16(), 12);
    EXPECT_EQ(in.readInt16(), 34);
    EXPECT_EQ(in.readInt16(), 5);
    EXPECT_EQ(in.readInt16(), 6);
}

TEST(SettingsFieldReader, VariantsTakeTheKindOfTheirText)
{
    // 3 and 5 fit 16 bits. 40000 is past 32767, so it becomes 32-bit. 1.5 has a fraction and
    // 3000000000 is past the 32-bit range, so both become doubles. Empty and all-space lines hold
    // nothing.
    SettingsFieldReader in(" 3 \r\n5\r\n40000\r\n1.5\r\n3000000000\r\nabc\r\n\"12\"\r\n\r\n   \r\n");
    EXPECT_EQ(in.readVariant(), Variant(std::int16_t{3}));
    EXPECT_EQ(in.readVariant(), Variant(std::int16_t{5}));
    EXPECT_EQ(in.readVariant(), Variant(std::int32_t{40000}));
    EXPECT_EQ(in.readVariant(), Variant(1.5));
    EXPECT_EQ(in.readVariant(), Variant(3000000000.0));
    EXPECT_EQ(in.readVariant(), Variant(std::string("abc")));
    EXPECT_EQ(in.readVariant(), Variant(std::string("12"))) << "a quoted field stays a text";
    EXPECT_EQ(in.readVariant(), Variant(std::monostate{}));
    EXPECT_EQ(in.readVariant(), Variant(std::monostate{}));
}

TEST(SettingsFieldWriter, WritesEachKindInItsForm)
{
    // Numbers of every kind end in a space, and non-negative ones also start with one. A monostate
    // writes an empty line, and the text "5" is written bare, without the spaces a number gets.
    SettingsFieldWriter out;
    out.writeInteger(1);
    out.writeInteger(-1);
    out.writeInteger(-2147483640);
    out.writeSingle(0);
    out.writeSingle(16777215);
    out.writeSingle(-0.5f);
    out.writeVariant(std::monostate{});
    out.writeVariant(std::string("5"));
    out.writeVariant(std::int32_t{16777215});
    out.writeVariant(2.25);
    out.writeText("Simplified Arabic");
    EXPECT_EQ(out.text(),
              " 1 \r\n-1 \r\n-2147483640 \r\n 0 \r\n 16777215 \r\n-0.5 \r\n\r\n5\r\n 16777215 \r\n"
              " 2.25 \r\nSimplified Arabic\r\n");
}

class TextRoundTrip : public testing::TestWithParam<std::string>
{};

TEST_P(TextRoundTrip, ReadsBackWholeAndKeepsTheNextLineInPlace)
{
    // "after" is written last, so a quoted text that ran on past its own line would show up as a
    // wrong second read.
    SettingsFieldWriter out;
    out.writeText(GetParam());
    out.writeText("after");
    SettingsFieldReader in(out.text());
    EXPECT_EQ(in.readText(), GetParam()) << out.text();
    EXPECT_EQ(in.readText(), "after");
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRoundTrip,
                         testing::Values("/data/a,b/Velmora.mdb", " starts with a space",
                                         "\"starts with a quote", "two\nlines", "plain \"inner\" quotes",
                                         "/media/My \"best\", signs.mdb", "ends in a quote, \"", "\"", "\"\"",
                                         ",\"\",", "\" , \""));

TEST(SettingsFieldWriter, DoublesTheQuotesInsideAQuotedText)
{
    SettingsFieldWriter out;
    out.writeText("/media/My \"best\", signs.mdb");
    out.writeText("plain \"inner\" quotes");
    // Only the first text has a comma, so only it is quoted with its inner quotes doubled. The
    // second keeps its quotes single.
    EXPECT_EQ(out.text(), "\"/media/My \"\"best\"\", signs.mdb\"\r\nplain \"inner\" quotes\r\n")
        << "a text that needs no quotes is written as before";
}

TEST(SettingsFieldReader, AQuotedTextEndsItsLine)
{
    SettingsFieldReader in("\"quoted\" and, after a comma, the rest of the line\r\n"
                           "\"a \"\"b\"\"\"x, y\r\n"
                           "next\r\n");
    EXPECT_EQ(in.readText(), "quoted");
    // The doubled quotes inside read as single quotes. The trailing "x, y" after the closing quote
    // is dropped with the rest of that line.
    EXPECT_EQ(in.readText(), "a \"b\"");
    EXPECT_EQ(in.readText(), "next");
}

// Quoted texts as the writer wrote them before quotes were doubled.
TEST(SettingsFieldReader, ReadsTheQuotedTextsOfEarlierFiles)
{
    SettingsFieldReader in("\"/data/a,b/Velmora.mdb\"\r\n"
                           "\" starts with a space\"\r\n"
                           "\"two\nlines\"\r\n"
                           "\"\"starts with a quote\"\r\n"
                           "after\r\n");
    EXPECT_EQ(in.readText(), "/data/a,b/Velmora.mdb");
    EXPECT_EQ(in.readText(), " starts with a space");
    EXPECT_EQ(in.readText(), "two\nlines");
    // At the second quote the next character is not a quote, so the text closes empty and the rest
    // of that line is dropped.
    EXPECT_EQ(in.readText(), "") << "its own quote closed it, as it always did";
    EXPECT_EQ(in.readText(), "after");
}

TEST(SettingsFields, FloatsReadBackBitForBit)
{
    // FLT_TRUE_MIN is the smallest subnormal. 16777215 is 2^24 - 1 and uses all 24 significand
    // bits. 1e9f + 64 is the next float above 1e9, since floats there lie 64 apart.
    const float values[] = {0.1f,    20.25f,   16777215.0f, -123.456f,    1e20f,   3.0e-5f,
                            FLT_MAX, -FLT_MAX, FLT_MIN,     FLT_TRUE_MIN, 8850.0f, 1e9f + 64};
    SettingsFieldWriter out;
    for (const float value : values) {
        out.writeSingle(value);
    }
    SettingsFieldReader in(out.text());
    for (const float value : values) {
        const float read = in.readSingle();
        // memcmp compares the stored bits, so a last-bit difference fails.
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << value << " came back as " << read;
    }
}

TEST(SettingsFields, FontSizesAreShortDecimals)
{
    // These sizes are exact binary fractions, so the shortest form is their plain decimal, with no
    // exponent or trailing zeros.
    EXPECT_EQ(formatFloat(12.0f), "12");
    EXPECT_EQ(formatFloat(20.25f), "20.25");
    EXPECT_EQ(formatFloat(15.75f), "15.75");
    EXPECT_EQ(formatFloat(11.25f), "11.25");
}

} // namespace
} // namespace lumeno
