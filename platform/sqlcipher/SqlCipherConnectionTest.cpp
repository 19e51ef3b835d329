/*
 * Tests SqlCipherConnection against databases built directly with the SQLite engine, so a fault in
 * the code under test cannot also shape the file it reads. Each test gets a fresh folder. The sign
 * table has two rows sharing a month and day and one NULL column. The cases cover reading by
 * column name, the code each failure carries, passwords and paths that need quoting, and the order
 * in which opens and closes are allowed.
 */
#include "SqlCipherConnection.h"

#include "platform/ConnectionString.h"
#include "platform/Failure.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

namespace platform::sqlcipher {
namespace {

namespace fs = std::filesystem;

const std::string kPassword = "Ab3;d\"E5f6G7h8ij9k0Lm1-ث"; // a ';', a '"' and a non-ASCII letter

// Both values go through quoteConnectionValue, so the ';' and '"' in the password, or a ';' in a
// path, do not split the string.
std::string connectionString(const std::string& path, const std::string& password)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + quoteConnectionValue(path) +
           ";Persist Security Info=False;Jet OLEDB:Database Password=" + quoteConnectionValue(password);
}

// Builds a database with the engine's own calls, independent of the code under test.
void makeDatabase(const std::string& path, const std::string& key, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, key.data(), static_cast<int>(key.size())), SQLITE_OK);
    // Uses the same iteration count that openSignDatabase applies; another count would derive a
    // different key.
    const std::string setup = "PRAGMA kdf_iter = " + std::to_string(kKdfIterations) + ";" + sql;
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Month 13, day 6 has two rows so a test can tell which one field returns, and the last row has a
// NULL first part.
constexpr const char* kSignTable = R"(CREATE TABLE FLASHSIGN (Month INTEGER, Day INTEGER, "4" TEXT, "3" TEXT);
    INSERT INTO FLASHSIGN VALUES (1, 5, 'first part', 'second part');
    INSERT INTO FLASHSIGN VALUES (13, 6, 'first of two', 'a');
    INSERT INTO FLASHSIGN VALUES (13, 6, 'second of two', 'b');
    INSERT INTO FLASHSIGN VALUES (2, 2, NULL, 'x');)";

class SqlCipherTest : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-db"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        path = folder + "/Velmora.mdb";
    }

    // Opens a fresh connection on the given text, expects the open to throw, and returns its
    // Failure after checking that the connection stayed closed.
    Failure openFailure(const std::string& text)
    {
        SqlCipherConnection connection;
        connection.setConnectionString(text);
        try {
            connection.open();
        } catch (const Failure& failure) {
            EXPECT_FALSE(connection.isOpen());
            return failure;
        }
        // A zero status then also fails the caller's comparison of codes.
        ADD_FAILURE() << "the open should have failed";
        return Failure(0, "");
    }

    void openSigns()
    {
        makeDatabase(path, kPassword, kSignTable);
        connection.setConnectionString(connectionString(path, kPassword));
        connection.open();
    }

    std::string folder;
    std::string path;
    SqlCipherConnection connection;
};

TEST_F(SqlCipherTest, ReadsTheFirstMatchingRowByColumnName)
{
    openSigns();
    const auto records = connection.createRecordset();
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] = 13 and [Day] = 6");
    // Two rows match; only the first, in stored order, is visible.
    EXPECT_EQ(records->field("4"), FieldValue(std::string("first of two")));
    EXPECT_EQ(records->field("3"), FieldValue(std::string("a")));
    EXPECT_EQ(records->field("month"), FieldValue(std::int64_t{13})) << "names match without regard to case";

    records->close();
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] = 2 and [Day] = 2");
    EXPECT_TRUE(isNull(records->field("4")));
}

TEST_F(SqlCipherTest, ReadingWithoutARowOrColumnFailsWithItsOwnCode)
{
    openSigns();
    const auto records = connection.createRecordset();
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] = 7 and [Day] = 7");
    try {
        // No row matched, so reading a known column gives kNoCurrentRecord.
        records->field("4");
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kNoCurrentRecord);
    }
    try {
        // An unknown column is reported as such even with no row, because the name is checked
        // first.
        records->field("5");
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kNoSuchField);
    }
}

TEST_F(SqlCipherTest, AQueryOnMissingTablesOrColumnsFailsTheOpen)
{
    makeDatabase(path, kPassword, R"(CREATE TABLE FLASHSIGN (Month INTEGER, "4" TEXT, "3" TEXT);)");
    connection.setConnectionString(connectionString(path, kPassword));
    connection.open();
    const auto records = connection.createRecordset();
    // The table lacks Day, so the second query fails on the column, and DELETE is refused as a
    // write.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"SELECT * FROM  SIGNS WHERE [Month] = 1 and [Day] = 1", status::kNoSuchTable},
        {"SELECT * FROM  FLASHSIGN WHERE [Month] = 1 and [Day] = 1", status::kNoSuchQueryColumn},
        {"DELETE FROM FLASHSIGN", status::kQueryError},
    };
    for (const auto& [query, expected] : cases) {
        try {
            records->open(query);
            ADD_FAILURE() << query;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.status(), expected) << query;
            EXPECT_NE(failure.description().find(path), std::string::npos) << failure.description();
        }
        // Every failed open must leave the result set closed, so the next case can open it.
        EXPECT_FALSE(records->isOpen());
    }
}

TEST_F(SqlCipherTest, ANonAsciiPasswordReachesTheEngineUnchanged)
{
    makeDatabase(path, kPassword, kSignTable);
    // The same password with its last letter folded to a single byte must not open the file.
    std::string folded = kPassword.substr(0, kPassword.size() - 2) + "\xab";
    // kAuthenticationFailed shows that the engine received different bytes and tried them as a
    // key, rather than the string failing to parse.
    EXPECT_EQ(openFailure(connectionString(path, folded)).status(), status::kAuthenticationFailed);

    connection.setConnectionString(connectionString(path, kPassword));
    connection.open();
    EXPECT_TRUE(connection.isOpen());
}

TEST_F(SqlCipherTest, OpenFailuresCarryTheCodesStartUpExpects)
{
    makeDatabase(path, kPassword, kSignTable);
    std::ofstream(folder + "/text.mdb") << "this is no database, but it is long enough to look like one\n";

    // A missing file and a folder give general failure, since read-only opening creates nothing.
    const struct
    {
        const char* name;
        std::string connection;
        std::uint32_t expected;
    } cases[] = {
        {"wrong password", connectionString(path, "Wrong-Password-123"), status::kAuthenticationFailed},
        {"no password", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path,
         status::kAuthenticationFailed},
        {"not a database", connectionString(folder + "/text.mdb", kPassword), status::kAuthenticationFailed},
        {"missing file", connectionString(folder + "/missing.mdb", kPassword), status::kGeneralFailure},
        {"a folder", connectionString(folder, kPassword), status::kGeneralFailure},
        {"other provider", "Provider=SQLOLEDB;Data Source=" + path, status::kProviderNotFound},
        {"malformed", "Provider=\"Microsoft.Jet.OLEDB.4.0", status::kBadConnectionString},
    };
    for (const auto& c : cases) {
        const Failure failure = openFailure(c.connection);
        EXPECT_EQ(failure.status(), c.expected) << c.name << ": " << failure.description();
        // find is case-sensitive, so the lower-case "password" in the authentication messages
        // passes, while the connection string's key name or the password itself would not.
        EXPECT_EQ(failure.description().find("Password"), std::string::npos) << c.name;
        EXPECT_EQ(failure.description().find(kPassword), std::string::npos) << c.name;
    }
}

TEST_F(SqlCipherTest, APathWithASemicolonOpensWhenQuoted)
{
    fs::create_directory(folder + "/signs;2024");
    // The semicolon in the folder name would end the Data Source value if it were not quoted.
    path = folder + "/signs;2024/Velmora.mdb";
    openSigns();
    EXPECT_TRUE(connection.isOpen());
}

TEST_F(SqlCipherTest, StateRulesOfConnectionAndResultSet)
{
    openSigns();
    // While the connection is open, both changing the string and opening again throw.
    EXPECT_THROW(connection.setConnectionString("Provider=x"), Failure);
    EXPECT_THROW(connection.open(), Failure);

    const auto records = connection.createRecordset();
    EXPECT_FALSE(records->isOpen());
    EXPECT_THROW(records->field("4"), Failure);
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] = 1 and [Day] = 5");
    EXPECT_THROW(records->open("SELECT 1"), Failure) << "an open result set must be closed first";

    // Closing the connection first leaves the result set's statement alive until records->close().
    // The next open then fails because the connection is closed, not because the set is open.
    connection.close();
    records->close();
    try {
        records->open("SELECT 1");
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kObjectClosed);
    }
}

} // namespace
} // namespace platform::sqlcipher
