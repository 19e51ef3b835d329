/*
 * Tests parseSignText in both formats: Null markers, escapes and quoting, round trips of the
 * header and sign lines as an export writes them, every kind of line end, and the exact error
 * text, with its line number, for each kind of malformed input. It also tests formatOfFileName.
 */
#include "SignText.h"

#include <ostream>

#include <gtest/gtest.h>

namespace signs {
namespace {

TEST(SignText, ReadsTsvWithNullsAndEscapes)
{
    // The header ends in CR LF and a blank line is skipped. Raw a\\tb\\\\c unescapes to a, TAB, b,
    // backslash, c; the bare \N makes column "4" Null, and the trailing tab leaves column "3"
    // empty.
    const ParseResult parsed =
        parseSignText("Month\tDay\t4\t3\r\n1\t1\t١ توت\ta\\tb\\\\c\n\n13\t6\t\\N\t\n", TextFormat::Tsv);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.rows, (std::vector<SignRow>{{1, 1, "١ توت", "a\tb\\c"}, {13, 6, std::nullopt, ""}}));
}

TEST(SignText, ReadsCsvWithQuotedFields)
{
    // The quoted field holds a comma, doubled quotes and a line break; the unquoted \N is Null,
    // while the quoted "\N" stays text.
    const ParseResult parsed =
        parseSignText("Month,Day,4,3\n1,2,\"a, \"\"quoted\"\"\nline\",\\N\n3,4,\"\\N\",\n", TextFormat::Csv);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.rows,
              (std::vector<SignRow>{{1, 2, "a, \"quoted\"\nline", std::nullopt}, {3, 4, "\\N", ""}}));
}

// Builds text the way an export does: the header, then one line per row.
std::string formatSignText(const std::vector<SignRow>& rows, TextFormat format)
{
    std::string text = formatSignHeader(format);
    for (const SignRow& row : rows) {
        text += formatSignLine(row, format);
    }
    return text;
}

TEST(SignText, EveryFormatReadsBackWhatItWrites)
{
    // The rows use every path of escaping and quoting: tab, comma, quote, CR LF inside a field,
    // the literal text \N and a backslash.
    const std::vector<SignRow> rows = {{1, 1, "tab\there", "comma, \"quote\""},
                                       {2, 3, std::nullopt, "line\r\nend"},
                                       {13, 6, "\\N", "back\\slash"}};
    for (const TextFormat format : {TextFormat::Tsv, TextFormat::Csv}) {
        const ParseResult parsed = parseSignText(formatSignText(rows, format), format);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.rows, rows);
    }
}

TEST(SignText, EveryFormatTakesEveryLineEnd)
{
    const std::vector<SignRow> rows = {{1, 2, "a", "b"}, {3, 4, "c", ""}};
    for (const TextFormat format : {TextFormat::Tsv, TextFormat::Csv}) {
        const std::string sep = format == TextFormat::Tsv ? "\t" : ",";
        for (const std::string end : {"\n", "\r\n", "\r"}) {
            // The label tells CR from the other line ends; CR LF is labelled LF like LF.
            SCOPED_TRACE(sep + (end == "\r" ? "CR" : "LF"));
            // A blank line follows the header, and the last line ends in a separator, so its
            // column "3" is empty and not Null.
            const std::string text = "Month" + sep + "Day" + sep + "4" + sep + "3" + end + end + "1" + sep +
                                     "2" + sep + "a" + sep + "b" + end + "3" + sep + "4" + sep + "c" + sep +
                                     end;
            const ParseResult parsed = parseSignText(text, format);
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.rows, rows);
        }
    }
    // A line number counts CR LF once and CR alone once.
    EXPECT_EQ(parseSignText("Month\tDay\t4\t3\r\r\n1\tx\ta\tb\r", TextFormat::Tsv).error.substr(0, 7),
              "line 3:");
}

// One malformed input, its format and the exact error parseSignText must give.
struct BadText
{
    const char* text;
    TextFormat format;
    const char* error;
};

// Lets the test framework print a case by its expected error when it fails.
std::ostream& operator<<(std::ostream& out, const BadText& bad)
{
    return out << bad.error;
}

class MalformedSignText : public testing::TestWithParam<BadText>
{};

TEST_P(MalformedSignText, NamesTheLine)
{
    EXPECT_EQ(parseSignText(GetParam().text, GetParam().format).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSignText,
    testing::Values(
        BadText{"", TextFormat::Tsv, "line 1: the header \"Month, Day, 4, 3\" is missing"},
        BadText{"Month\tDay\t3\t4\n", TextFormat::Tsv, "line 1: the header must be \"Month, Day, 4, 3\""},
        BadText{"Month\tDay\t4\t3\n1\t1\tx\n", TextFormat::Tsv, "line 2: expected 4 fields, found 3"},
        BadText{"Month\tDay\t4\t3\n\n1\tone\tx\ty\n", TextFormat::Tsv,
                "line 3: Month and Day must be whole numbers"},
        BadText{"Month\tDay\t4\t3\n1\t1\tx\\q\ty\n", TextFormat::Tsv,
                "line 2: a backslash starts no known escape"},
        BadText{"Month,Day,4,3\n1,1,\"open,y\n", TextFormat::Csv, "line 2: a quoted field is not closed"},
        BadText{"Month,Day,4,3\n1,1,\"a\"b,y\n", TextFormat::Csv, "line 2: text follows a closing quote"}),
    [](const testing::TestParamInfo<BadText>& info) { return "Case" + std::to_string(info.index); });

// The extension is compared without regard to case, and a name without one is read as TSV.
TEST(SignText, FormatFollowsTheFileName)
{
    EXPECT_EQ(formatOfFileName("signs.CSV"), TextFormat::Csv);
    EXPECT_EQ(formatOfFileName("signs.tsv"), TextFormat::Tsv);
    EXPECT_EQ(formatOfFileName("signs"), TextFormat::Tsv);
}

} // namespace
} // namespace signs
