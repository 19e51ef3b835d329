/*
 * Checks parseConnectionString for case-free keys, quoting and rejected input, and
 * quoteConnectionValue for quoting only where a parser needs it, including that a quoted path
 * cannot add properties.
 */
#include "ConnectionString.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Pairs = std::map<std::string, std::string>;

TEST(ConnectionString, ParsesKeysWithoutRegardToCase)
{
    EXPECT_EQ(
        parseConnectionString("Provider=P;DATA SOURCE= /a b/c.mdb ;jet oledb:database password=x=y"),
        (Pairs{{"provider", "P"}, {"data source", "/a b/c.mdb"}, {"jet oledb:database password", "x=y"}}));
    // Empty pieces between semicolons are skipped, and an empty string parses to no pairs rather
    // than nothing.
    EXPECT_EQ(parseConnectionString(";;a=1;"), (Pairs{{"a", "1"}}));
    EXPECT_EQ(parseConnectionString(""), Pairs{});
}

TEST(ConnectionString, QuotedValuesHoldSemicolonsAndDoubledQuotes)
{
    // A quote that does not start the value is an ordinary character.
    EXPECT_EQ(parseConnectionString(R"(a="x;y""z";b='it''s';c=plain"quote)"),
              (Pairs{{"a", "x;y\"z"}, {"b", "it's"}, {"c", "plain\"quote"}}));
}

TEST(ConnectionString, RejectsWhatItCannotReadSafely)
{
    // In order: an unclosed quote, a piece without '=', an empty key, text after a closing quote
    // and a key repeated in another case.
    for (const char* text : {"a=\"unclosed", "novalue;b=1", "=1", "a=\"x\"junk", "a=1;A=2"}) {
        EXPECT_EQ(parseConnectionString(text), std::nullopt) << text;
    }
}

TEST(ConnectionString, QuotesOnlyValuesThatNeedIt)
{
    EXPECT_EQ(quoteConnectionValue("/opt/lumeno/Database/Velmora.mdb"), "/opt/lumeno/Database/Velmora.mdb");
    // A single quote inside the value and an '=' need no quoting.
    EXPECT_EQ(quoteConnectionValue("/srv/it's/a=b"), "/srv/it's/a=b");
    EXPECT_EQ(quoteConnectionValue("/srv/a;b/V.mdb"), "\"/srv/a;b/V.mdb\"");
    EXPECT_EQ(quoteConnectionValue("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(quoteConnectionValue("'lead"), "\"'lead\"");
    EXPECT_EQ(quoteConnectionValue(" padded "), "\" padded \"");
}

TEST(ConnectionString, AQuotedValueCannotAddProperties)
{
    // The value tries to close Data Source early and add a password; quoting keeps it one value.
    const std::string hostile = "/tmp/x.mdb\";Provider=Other;Jet OLEDB:Database Password=\"guess";
    const auto pairs =
        parseConnectionString("Provider=P;Data Source=" + quoteConnectionValue(hostile) + ";Persist=1");
    ASSERT_TRUE(pairs.has_value());
    EXPECT_EQ(pairs->at("data source"), hostile);
    EXPECT_EQ(pairs->at("provider"), "P");
    EXPECT_EQ(pairs->count("jet oledb:database password"), 0u);
}

} // namespace
} // namespace platform
