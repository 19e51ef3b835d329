/*
 * Table-driven tests for parseSelectQuery. Each accepted text must parse to exactly the expected
 * SelectQuery under its defaulted ==. Each refused text must throw a Failure with status
 * kQueryError whose description contains the expected phrase. A Failure thrown for an accepted
 * text is recorded with ADD_FAILURE rather than ending the test, so one bad case does not hide the
 * rest.
 */
#include "SelectQuery.h"

#include "platform/Failure.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace platform::jet {
namespace {

struct Accepted
{
    const char* text;
    SelectQuery expected;
};

// Cases cover mixed keyword case, a '+' or '-' sign with or without a following space, and
// bracketed names holding spaces or reserved words. They also cover bare non-ASCII names, doubled
// quotes, decimal and exponent forms, and the int64 edges: 9223372036854775808 has no int64 form
// and becomes a double.
const Accepted kAccepted[] = {
    {"SELECT * FROM  FLASHSIGN WHERE [Month] = 13 and [Day] = 6",
     {{}, "FLASHSIGN", {{"Month", std::int64_t{13}}, {"Day", std::int64_t{6}}}}},
    {"SELECT * FROM  FLASHSIGN WHERE [Month] =-1 and [Day] =-30",
     {{}, "FLASHSIGN", {{"Month", std::int64_t{-1}}, {"Day", std::int64_t{-30}}}}},
    {"select [4],[3] from FlashSign where Month=+4 AnD Day = - 30;",
     {{"4", "3"}, "FlashSign", {{"Month", std::int64_t{4}}, {"Day", std::int64_t{-30}}}}},
    {"\tSELECT\n*\r\nFROM\tT\nWHERE\n[a b 1]\n=\n'x'\n;\n", {{}, "T", {{"a b 1", std::string("x")}}}},
    {"SELECT*FROM[My Table]WHERE[Name]='it''s ''ok'''",
     {{}, "My Table", {{"Name", std::string("it's 'ok'")}}}},
    {"SELECT a, b_2 ,ج FROM t WHERE a = '' AND b_2 = 'and [x] = 1'",
     {{"a", "b_2", "ج"}, "t", {{"a", std::string()}, {"b_2", std::string("and [x] = 1")}}}},
    {"SELECT * FROM t WHERE a = 1.5 AND b = -.25 AND c = 2. AND d = 1e3 AND e = 2.5E-2",
     {{}, "t", {{"a", 1.5}, {"b", -0.25}, {"c", 2.0}, {"d", 1000.0}, {"e", 0.025}}}},
    {"SELECT * FROM t WHERE a = -9223372036854775808 AND b = 9223372036854775807 AND c = 9223372036854775808",
     {{},
      "t",
      {{"a", std::numeric_limits<std::int64_t>::min()},
       {"b", std::numeric_limits<std::int64_t>::max()},
       {"c", 9223372036854775808.0}}}},
    {"SELECT * FROM selections WHERE fromage = 1 AND andes = 2",
     {{}, "selections", {{"fromage", std::int64_t{1}}, {"andes", std::int64_t{2}}}}},
    {"SELECT [from] FROM [select] WHERE [and] = 0", {{"from"}, "select", {{"and", std::int64_t{0}}}}},
};

TEST(ParseSelectQuery, AcceptsTheQueriesOfTheProgram)
{
    for (const Accepted& c : kAccepted) {
        try {
            EXPECT_EQ(parseSelectQuery(c.text), c.expected) << c.text;
        } catch (const Failure& failure) {
            ADD_FAILURE() << c.text << ": " << failure.description();
        }
    }
}

struct Refused
{
    const char* text;
    const char* description;
};

// Each phrase is matched as a substring because the description also begins with "Syntax error in
// query:". Where a token is bad, the quoted rest starts at the token's first character, for
// example at -'x' for a sign with no digits.
const Refused kRefused[] = {
    {"", "expected SELECT at the end of the query"},
    {"DELETE FROM FLASHSIGN", "expected SELECT at \"DELETE FROM FLASHSIGN\""},
    {"SELECTED * FROM t", "expected SELECT at \"SELECTED * FROM t\""},
    {"SELECT FROM t", "expected a column name or * at \"FROM t\""},
    {"SELECT a, FROM t", "expected a column name or * at \"FROM t\""},
    {"SELECT *, a FROM t", "expected FROM at \", a FROM t\""},
    {"SELECT 1", "expected a column name or * at \"1\""},
    {"SELECT * t", "expected FROM at \"t\""},
    {"SELECT * FROM", "expected a table name at the end of the query"},
    {"SELECT * FROM []", "expected a table name at \"[]\""},
    {"SELECT * FROM [t", "expected ] to close the name at \"[t\""},
    {"SELECT * FROM a, b", "expected WHERE or the end of the query at \", b\""},
    {"SELECT * FROM t ORDER BY a", "expected WHERE or the end of the query at \"ORDER BY a\""},
    {"SELECT * FROM t WHERE", "expected a column name at the end of the query"},
    {"SELECT * FROM t WHERE a", "expected = at the end of the query"},
    {"SELECT * FROM t WHERE a > 1", "expected = at \"> 1\""},
    {"SELECT * FROM t WHERE a =", "expected a number or a 'text' at the end of the query"},
    {"SELECT * FROM t WHERE a = b", "expected a number or a 'text' at \"b\""},
    {"SELECT * FROM t WHERE a = -'x'", "expected a number or a 'text' at \"-'x'\""},
    {"SELECT * FROM t WHERE a = 12abc", "expected a number or a 'text' at \"12abc\""},
    {"SELECT * FROM t WHERE a = 'x", "expected ' to close the text at \"'x\""},
    {"SELECT * FROM t WHERE a = 1e999", "expected a number in range at \"1e999\""},
    {"SELECT * FROM t WHERE a = 1 OR b = 2", "expected AND or the end of the query at \"OR b = 2\""},
    {"SELECT * FROM t WHERE a = 1 AND", "expected a column name at the end of the query"},
    {"SELECT * FROM t; SELECT * FROM u", "expected WHERE or the end of the query at \"SELECT * FROM u\""},
    {"SELECT * FROM t WHERE a = 1;;", "expected AND or the end of the query at \";\""},
};

TEST(ParseSelectQuery, RefusesOtherQueriesNamingWhatItExpectedAndWhere)
{
    for (const Refused& c : kRefused) {
        try {
            const SelectQuery query = parseSelectQuery(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.status(), status::kQueryError) << c.text;
            EXPECT_NE(failure.description().find(c.description), std::string::npos)
                << c.text << ": " << failure.description();
        }
    }
}

// After the last condition the parser meets an unexpected word and quotes the rest. That rest is
// 39 x's plus four two-byte letters, 47 bytes in all, so it is shortened. Byte 40 is a
// continuation byte, so the cut moves back to 39.
TEST(ParseSelectQuery, ShortensTheQuotedRestWithoutSplittingACharacter)
{
    // 39 ASCII bytes, then letters of two bytes each: a cut at 40 bytes would fall inside the first.
    const std::string rest = std::string(39, 'x') + "عربي";
    try {
        (void)parseSelectQuery("SELECT * FROM t WHERE a = 1 " + rest);
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_NE(failure.description().find("at \"" + std::string(39, 'x') + "...\""), std::string::npos)
            << failure.description();
    }
}

} // namespace
} // namespace platform::jet
