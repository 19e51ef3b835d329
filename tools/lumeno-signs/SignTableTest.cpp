/*
 * Tests that the bytes from makeSignDatabase, opened from memory, read back through SignRowReader
 * row for row, keep their password and creation date, and refuse a value too long for column "4".
 * It also tests that SignRowReader refuses tables that are not a sign table, with a general
 * failure whose description gives the reason and the file name. The helpers open bytes under one
 * fixed file name and drain a reader into a vector, so each test compares whole row lists.
 */
#include "SignTable.h"

#include "platform/Failure.h"
#include "platform/jet/JetWriter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace signs {
namespace {

using namespace platform::jet;
using platform::Failure;
namespace status = platform::status;

// Every database opens under the same file name, so the refusal tests can look for that name in
// each failure description.
Database openSigns(std::vector<std::uint8_t> bytes, std::string_view password)
{
    return Database::openBytes(std::move(bytes), "Velmora.mdb", password);
}

// next() must return true before row() is read; the reader lives only for the loop, and a Failure
// from it leaves this function before anything is returned.
std::vector<SignRow> readSignRows(const Database& database)
{
    std::vector<SignRow> rows;
    for (SignRowReader reader(database); reader.next();) {
        rows.push_back(reader.row());
    }
    return rows;
}

// Builds long texts; for example, repeated("text ", 3) gives "text text text ".
std::string repeated(std::string_view text, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

TEST(SignTable, ReadsBackEveryRowInOrder)
{
    // The rows cover Null in either text column, an empty memo that must stay distinct from Null,
    // a negative month and day, a text at exactly the 255-character limit, and a memo of 2000
    // repetitions.
    std::vector<SignRow> rows = {
        {1, 5, "first part", "second part"},
        {13, 6, "٦ النسيء", std::nullopt},
        {2, 2, std::nullopt, ""},
        {-1, -30, std::string(255, 'x'), repeated("قراءة طويلة ", 2000)}, // a memo over many pages
    };
    // For i = 14 this adds month 2, day 15, "day 14" and "text " 14 times; i = 0 adds an empty
    // memo.
    for (int i = 0; i < 400; ++i) { // more rows than one data page holds
        rows.push_back({i % 13 + 1, i % 30 + 1, "day " + std::to_string(i), repeated("text ", i)});
    }
    const std::string password = "Pa;ss\"wörd";
    const Database database = openSigns(makeSignDatabase(rows, password, 45000.75), password);

    EXPECT_EQ(readSignRows(database), rows);
    // The creation date is stored as given, fraction included, so 45000.75 comes back unchanged.
    EXPECT_EQ(database.header().creationDate, 45000.75);
    EXPECT_EQ(database.table("FLASHSIGN").columns().size(), 4u);
}

TEST(SignTable, TheDatabaseKeepsItsPassword)
{
    // The two passwords differ only in the case of one letter, so the refusal shows that the
    // comparison is case-sensitive.
    const std::vector<std::uint8_t> bytes = makeSignDatabase({{1, 1, "a", "b"}}, "Secret-1", 45000);
    try {
        openSigns(bytes, "secret-1");
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kAuthenticationFailed);
    }
    // The same bytes still open with the exact password, so the refusal came from the password and
    // not from the file.
    EXPECT_EQ(readSignRows(openSigns(bytes, "Secret-1")).size(), 1u);
}

TEST(SignTable, ARowTheColumnsCannotHoldIsRefused)
{
    try {
        // 256 characters is one more than column "4" holds, and makeSignDatabase refuses the row
        // with a general failure.
        makeSignDatabase({{1, 1, std::string(256, 'x'), "b"}}, "", 45000);
        FAIL() << "column 4 holds at most 255 characters";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kGeneralFailure);
    }
}

TEST(SignTable, OtherTablesAreNoSignTable)
{
    const NewColumn month{"Month", ColumnType::LongInteger};
    const NewColumn day{"Day", ColumnType::LongInteger};
    const NewColumn text4{"4", ColumnType::Text};
    const NewColumn memo3{"3", ColumnType::Memo};
    // Each case writes a table that breaks one rule of the sign table. Opening it must work, and
    // reading it must fail with a general failure whose description holds the case's reason.
    const struct
    {
        const char* name;
        NewTable table;
        const char* reason;
    } cases[] = {
        {"another table", {"SIGNS", {month, day, text4, memo3}, {}}, "no table FLASHSIGN"},
        {"no column 3", {"FLASHSIGN", {month, day, text4}, {}}, "no column \"3\""},
        {"no Day", {"FLASHSIGN", {month, text4, memo3}, {}}, "no column \"Day\""},
        {"a text month", {"FLASHSIGN", {{"Month", ColumnType::Text}, day, text4, memo3}, {}}, "\"Month\""},
        {"a number in column 4",
         {"FLASHSIGN", {month, day, {"4", ColumnType::LongInteger}, memo3}, {}},
         "\"4\""},
        {"a row without a month",
         {"FLASHSIGN",
          {month, day, text4, memo3},
          {{std::int64_t{1}, std::int64_t{1}, "a", "b"}, {std::monostate{}, std::int64_t{2}, "a", "b"}}},
         "Row 2"},
    };
    for (const auto& c : cases) {
        // Each table is written without a password, so openSigns is given an empty one.
        const Database database = openSigns(writeJet4Database(c.table, {}), "");
        try {
            // The last case fails only in next(), on its second row, because the first row is
            // whole; the others fail already in the constructor.
            readSignRows(database);
            ADD_FAILURE() << c.name;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.status(), status::kGeneralFailure) << c.name;
            EXPECT_NE(failure.description().find(c.reason), std::string::npos)
                << c.name << ": " << failure.description();
            EXPECT_NE(failure.description().find("Velmora.mdb"), std::string::npos) << c.name;
        }
    }
}

} // namespace
} // namespace signs
