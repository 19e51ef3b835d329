/*
 * Builds a small password-protected Jet 4 sign table in memory, writes it to a temporary folder,
 * and checks JetConnection and its Recordset against it and against fixture files from the test
 * data folder. Each test composes a connection string, opens the connection and runs SELECT
 * queries through a Recordset. It then checks field values, or the Failure status and description
 * that failureOf catches. The tests also fix the state rules: an open connection refuses a new
 * connection string or a second open, a recordset must be closed before it is reopened, and
 * closing or destroying the connection closes its recordsets.
 */
#include "JetConnection.h"

#include "JetWriter.h"
#include "platform/ConnectionString.h"
#include "platform/Failure.h"
#include "platform/Utf8Path.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::jet {
namespace {

namespace fs = std::filesystem;

// Fixture files are looked up beneath this folder, which comes from a compile-time macro.
const std::string kTestData = LUMENO_JET_TESTDATA;
const std::string kSignPassword = "Ab3;d\"E5f6G7h8ث"; // a ';', a '"' and a non-ASCII letter

// Both values go through quoteConnectionValue, so the ';' and '"' in kSignPassword, and a folder
// such as "signs;2024", survive parsing; cases that must omit a key build their strings by hand.
std::string connectionString(const std::string& path, const std::string& password)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + quoteConnectionValue(path) +
           ";Persist Security Info=False;Jet OLEDB:Database Password=" + quoteConnectionValue(password);
}

// Other exception types propagate; when nothing is thrown, a nonfatal gtest failure is recorded
// and Failure(0, "") comes back, so the caller's status check fails as well.
Failure failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "the action should have failed";
    return Failure(0, "");
}

// A sign table as lumeno reads it: Month, Day, "4" (Text) and "3" (Memo), with a day given twice and a Null.
std::vector<std::uint8_t> signDatabase()
{
    // Values go in table column order: Month, Day, "4", "3".
    const auto row = [](std::int64_t month, std::int64_t day, NewValue column4, std::string column3) {
        return std::vector<NewValue>{month, day, std::move(column4), std::move(column3)};
    };
    // (13, 6) appears twice, so first-match tests expect "first of two"; (2, 2) holds a Null in
    // column "4"; (-3, 7) holds non-ASCII text and an empty Memo.
    const NewTable table{"FLASHSIGN",
                         {{"Month", ColumnType::LongInteger},
                          {"Day", ColumnType::LongInteger},
                          {"4", ColumnType::Text, 255},
                          {"3", ColumnType::Memo}},
                         {row(1, 5, "first part", "second part"), row(13, 6, "first of two", "a"),
                          row(13, 6, "second of two", "b"), row(2, 2, std::monostate{}, "x"),
                          row(-3, 7, "ÉCOLE Ωμέγα Дом", "")}};
    // With a password set, every open of this file needs kSignPassword.
    NewDatabaseOptions options;
    options.password = kSignPassword;
    options.creationDate = 45000.5;
    return writeJet4Database(table, options);
}

class JetConnectionTest : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-jet"};

    // An empty path means the temporary folder could not be created; the assertion stops the test
    // before any file is written.
    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        signPath = folder + "/Velmora.mdb";
    }

    // The bytes are regenerated on each call; utf8Path lets non-ASCII folder names work, and
    // binary mode keeps the bytes unchanged.
    void writeSigns(const std::string& path)
    {
        const std::vector<std::uint8_t> bytes = signDatabase();
        std::ofstream(utf8Path(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void openSigns()
    {
        writeSigns(signPath);
        connection.setConnectionString(connectionString(signPath, kSignPassword));
        connection.open();
    }

    // The default "password" matches the protected fixtures; unprotected fixtures pass "" or any
    // other value.
    void openFixture(const std::string& name, const std::string& password = "password")
    {
        connection.setConnectionString(connectionString(kTestData + "/" + name, password));
        connection.open();
    }

    // A separate connection leaves the fixture's connection untouched, and the check confirms a
    // failed open leaves it closed.
    Failure openFailure(const std::string& text)
    {
        JetConnection other;
        other.setConnectionString(text);
        Failure failure = failureOf([&] { other.open(); });
        EXPECT_FALSE(other.isOpen());
        return failure;
    }

    std::string folder;
    std::string signPath;
    JetConnection connection;
};

// With several rows matching, the first in stored order is returned.
TEST_F(JetConnectionTest, ReadsTheFirstMatchingRowByColumnName)
{
    openSigns();
    const auto records = connection.createRecordset();
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] = 13 and [Day] = 6");
    EXPECT_EQ(records->field("4"), FieldValue(std::string("first of two")));
    EXPECT_EQ(records->field("3"), FieldValue(std::string("a")));
    EXPECT_EQ(records->field("month"), FieldValue(std::int64_t{13})) << "names match without regard to case";

    // A recordset is closed before each reopen, because opening an open one fails with
    // kObjectOpen.
    records->close();
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] = 2 and [Day] = 2");
    EXPECT_TRUE(isNull(records->field("4")));
    EXPECT_EQ(records->field("3"), FieldValue(std::string("x")));

    records->close();
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] =-3 and [Day] = 7");
    EXPECT_EQ(records->field("3"), FieldValue(std::string())) << "an empty text is no Null";

    records->close();
    // The lowercase table name still finds FLASHSIGN.
    records->open("select [3] from flashsign");
    EXPECT_EQ(records->field("3"), FieldValue(std::string("second part"))) << "without WHERE, the first row";
}

TEST_F(JetConnectionTest, TextConditionsMatchWithoutRegardToCase)
{
    openSigns();
    const auto records = connection.createRecordset();
    // The month is the expected first match, and nullopt means no row matches. The trailing-space
    // and prefix cases show that text comparison is whole-string, and the non-ASCII case shows
    // that letter case is ignored beyond ASCII too.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"SELECT * FROM FLASHSIGN WHERE [4] = 'FIRST PART'", 1},
        {"SELECT * FROM FLASHSIGN WHERE [4] = 'école ωμέγα дом'", -3},
        {"SELECT * FROM FLASHSIGN WHERE [3] = 'B' AND [4] = 'Second of Two'", 13},
        {"SELECT * FROM FLASHSIGN WHERE [4] = 'first part '", std::nullopt},
        {"SELECT * FROM FLASHSIGN WHERE [4] = 'first'", std::nullopt},
        {"SELECT * FROM FLASHSIGN WHERE [3] = ''", -3},
    };
    // The first close() acts on a never-opened recordset, so closing a closed recordset must not
    // throw.
    for (const auto& [query, month] : cases) {
        records->close();
        records->open(query);
        if (month) {
            EXPECT_EQ(records->field("Month"), FieldValue(*month)) << query;
        } else {
            EXPECT_EQ(failureOf([&] { records->field("Month"); }).status(), status::kNoCurrentRecord)
                << query;
        }
    }
}

// Each column of the fixture's Table1 is compared with the FieldValue alternative its type maps
// to: whole numbers and Yes/No as int64, the others as double.
TEST_F(JetConnectionTest, MapsEveryReadTypeToTheProgramsValues)
{
    openFixture("types-V2003.mdb");
    const auto records = connection.createRecordset();
    records->open("SELECT * FROM Table1 WHERE A = 'abcdefg'");
    const std::pair<const char*, FieldValue> expected[] = {
        {"B", std::string("hijklmnop")},
        {"C", std::int64_t{2}},
        {"D", std::int64_t{222}},
        {"E", std::int64_t{333333333}},
        {"F", 444.555},
        {"G", 27293.0}, // 1974-09-21
        {"H", 3.5},
        {"I", std::int64_t{-1}}, // Yes is -1
    };
    for (const auto& [column, value] : expected) {
        EXPECT_EQ(records->field(column), value) << column;
    }
}

// Integer literals must match floating columns only on exact value: "F = 444" finds nothing
// against 444.555, and "I = 1" finds nothing because Yes is -1.
TEST_F(JetConnectionTest, NumberConditionsCompareWithEveryNumberType)
{
    const struct
    {
        const char* file;
        const char* condition;
        const char* firstA; // nullptr: no row matches
    } cases[] = {
        {"types-V2003.mdb", "C = 2", "abcdefg"},
        {"types-V2003.mdb", "C = 2.0", "abcdefg"},
        {"types-V2003.mdb", "D = 222 AND E = 333333333", "abcdefg"},
        {"types-V2003.mdb", "F = 444.555", "abcdefg"},
        {"types-V2003.mdb", "F = 444", nullptr},
        {"types-V2003.mdb", "G = 29932", "a"},
        {"types-V2003.mdb", "H = 3.5", "abcdefg"},
        {"types-V2003.mdb", "H = 3", nullptr},
        {"types-V2003.mdb", "H = 0", "a"},
        {"types-V2003.mdb", "I = -1", "abcdefg"},
        {"types-V2003.mdb", "I = 1", nullptr},
        {"types-V2003.mdb", "I = 0", "a"},
        // The same table in an Access 97 file, its rows in the other order.
        {"V1997-no-password.mdb", "C = 0", "a"},
        {"V1997-no-password.mdb", "B = 'HIJKLMNOP'", "abcdefg"},
    };
    // Each case gets its own connection with an empty password, which opens these unprotected
    // files. `records` is declared after `fixture`, so it is destroyed first and never outlives
    // its connection.
    for (const auto& c : cases) {
        JetConnection fixture;
        fixture.setConnectionString(connectionString(kTestData + "/" + c.file, ""));
        fixture.open();
        const auto records = fixture.createRecordset();
        const std::string query = std::string("SELECT A FROM Table1 WHERE ") + c.condition;
        records->open(query);
        if (c.firstA != nullptr) {
            EXPECT_EQ(records->field("A"), FieldValue(std::string(c.firstA))) << c.file << ": " << query;
        } else {
            EXPECT_EQ(failureOf([&] { records->field("A"); }).status(), status::kNoCurrentRecord)
                << c.file << ": " << query;
        }
    }
}

// col2 has a type the reader does not read; both reading it and filtering on it fail with
// kUnsupportedConversion.
TEST_F(JetConnectionTest, AColumnOfATypeNotReadFailsNamingIt)
{
    openFixture("memo-V2003.mdb", "");
    const auto records = connection.createRecordset();
    records->open("SELECT * FROM test");
    EXPECT_EQ(records->field("col1"), FieldValue(std::string("some data")));
    const Failure failure = failureOf([&] { records->field("col2"); });
    EXPECT_EQ(failure.status(), status::kUnsupportedConversion);
    // The description names the column in quotes so the user can tell which one is at fault.
    EXPECT_NE(failure.description().find("\"col2\""), std::string::npos) << failure.description();
    EXPECT_NE(failure.description().find("not supported"), std::string::npos) << failure.description();

    records->close();
    EXPECT_EQ(failureOf([&] { records->open("SELECT * FROM test WHERE col2 = 1"); }).status(),
              status::kUnsupportedConversion);
    // A failed open leaves the recordset closed.
    EXPECT_FALSE(records->isOpen());
}

// Each failing open leaves the recordset closed, so the next case's open is not refused with
// kObjectOpen. The description must quote the table or column at fault.
TEST_F(JetConnectionTest, AQueryThatCannotRunFailsTheOpen)
{
    openSigns();
    const auto records = connection.createRecordset();
    const struct
    {
        const char* query;
        std::uint32_t expected;
        const char* named; // what the description must name
    } cases[] = {
        {"SELECT * FROM  SIGNS WHERE [Month] = 1 and [Day] = 1", status::kNoSuchTable, "\"SIGNS\""},
        {"SELECT * FROM  FLASHSIGN WHERE [Month] = 1 and [Days] = 1", status::kNoSuchQueryColumn, "\"Days\""},
        {"SELECT [5] FROM  FLASHSIGN", status::kNoSuchQueryColumn, "\"5\""},
        {"DELETE FROM FLASHSIGN", status::kQueryError, "expected SELECT"},
        {"SELECT * FROM FLASHSIGN WHERE [4] = 1", status::kDataTypeMismatch, "\"4\""},
        {"SELECT * FROM FLASHSIGN WHERE [3] = 1.5", status::kDataTypeMismatch, "\"3\""},
        {"SELECT * FROM FLASHSIGN WHERE [Month] = '1'", status::kDataTypeMismatch, "\"Month\""},
    };
    for (const auto& c : cases) {
        const Failure failure = failureOf([&] { records->open(c.query); });
        EXPECT_EQ(failure.status(), c.expected) << c.query << ": " << failure.description();
        EXPECT_NE(failure.description().find(c.named), std::string::npos) << failure.description();
        EXPECT_FALSE(records->isOpen()) << c.query;
    }
    // A type mismatch also carries Jet's own wording.
    EXPECT_NE(failureOf([&] { records->open("SELECT * FROM FLASHSIGN WHERE [4] = 1"); })
                  .description()
                  .find("Data type mismatch in criteria expression"),
              std::string::npos);
}

// With no matching row, an unknown column and a column the query did not select still report
// kNoSuchField, so the field name is checked before the current row.
TEST_F(JetConnectionTest, ReadingWithoutARowOrColumnFailsWithItsOwnCode)
{
    openSigns();
    const auto records = connection.createRecordset();
    records->open("SELECT [4] FROM  FLASHSIGN WHERE [Month] = 7 and [Day] = 7");
    EXPECT_EQ(failureOf([&] { records->field("4"); }).status(), status::kNoCurrentRecord);
    EXPECT_EQ(failureOf([&] { records->field("5"); }).status(), status::kNoSuchField);
    EXPECT_EQ(failureOf([&] { records->field("3"); }).status(), status::kNoSuchField)
        << "a column of the table that the query did not select";
}

// Every failure must carry the status the caller expects, and no description may echo the
// connection string's password key or either password.
TEST_F(JetConnectionTest, OpenFailuresCarryTheCodesStartUpExpects)
{
    writeSigns(signPath);
    // 4096 'x' bytes give a file large enough to read that holds no Jet header.
    std::ofstream(folder + "/text.mdb") << std::string(4096, 'x');
    const std::string protectedFixture = kTestData + "/V2003-with-password.mdb";

    const struct
    {
        const char* name;
        std::string connection;
        std::uint32_t expected;
    } cases[] = {
        {"wrong password", connectionString(signPath, "Wrong-Password-123"), status::kAuthenticationFailed},
        {"password of another case", connectionString(protectedFixture, "Password"),
         status::kAuthenticationFailed},
        {"no password", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + signPath,
         status::kAuthenticationFailed},
        {"not a database", connectionString(folder + "/text.mdb", kSignPassword), status::kGeneralFailure},
        {"a newer format", connectionString(kTestData + "/V2010-with-password.accdb", "password"),
         status::kGeneralFailure},
        {"missing file", connectionString(folder + "/missing.mdb", kSignPassword), status::kGeneralFailure},
        {"a folder", connectionString(folder, kSignPassword), status::kGeneralFailure},
        {"no file named", "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=x",
         status::kGeneralFailure},
        {"other provider", "Provider=SQLOLEDB;Data Source=" + signPath, status::kProviderNotFound},
        {"no provider", "Data Source=" + signPath, status::kProviderNotFound},
        {"malformed", "Provider=\"Microsoft.Jet.OLEDB.4.0", status::kBadConnectionString},
    };
    for (const auto& c : cases) {
        const Failure failure = openFailure(c.connection);
        EXPECT_EQ(failure.status(), c.expected) << c.name << ": " << failure.description();
        EXPECT_EQ(failure.description().find("Jet OLEDB"), std::string::npos) << c.name;
        EXPECT_EQ(failure.description().find(kSignPassword), std::string::npos) << c.name;
        EXPECT_EQ(failure.description().find("Wrong-Password"), std::string::npos) << c.name;
    }
}

// The protected Access 2003 and 2000 fixtures both open with "password".
TEST_F(JetConnectionTest, OpensProtectedAccessFilesWithTheirPassword)
{
    for (const char* file : {"V2003-with-password.mdb", "V2000-with-password.mdb"}) {
        JetConnection fixture;
        fixture.setConnectionString(connectionString(kTestData + "/" + file, "password"));
        fixture.open();
        const auto records = fixture.createRecordset();
        records->open("SELECT Data FROM Table1 WHERE ID = 2");
        EXPECT_EQ(records->field("Data"), FieldValue(std::string("Two"))) << file;
    }
}

// The ';' checks value quoting and the Arabic name checks UTF-8 paths. close() first, also on the
// unopened first pass, because open() on an open connection fails with kObjectOpen.
TEST_F(JetConnectionTest, FoldersWithASemicolonOrOtherScriptsOpen)
{
    for (const std::string name : {"signs;2024", "إشارات اليوم"}) {
        fs::create_directory(utf8Path(folder + "/" + name));
        signPath = folder + "/" + name + "/Velmora.mdb";
        connection.close();
        openSigns();
        EXPECT_TRUE(connection.isOpen()) << name;
    }
}

// A failed open on an open recordset must leave its current row readable. After the connection
// closes, the same recordset reports closed, and it serves again once the connection reopens.
TEST_F(JetConnectionTest, StateRulesOfConnectionAndResultSet)
{
    openSigns();
    EXPECT_EQ(failureOf([&] { connection.setConnectionString("Provider=x"); }).status(), status::kObjectOpen);
    EXPECT_EQ(failureOf([&] { connection.open(); }).status(), status::kObjectOpen);

    const auto records = connection.createRecordset();
    EXPECT_FALSE(records->isOpen());
    EXPECT_EQ(failureOf([&] { records->field("4"); }).status(), status::kObjectClosed);
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] = 1 and [Day] = 5");
    EXPECT_EQ(failureOf([&] { records->open("SELECT * FROM FLASHSIGN"); }).status(), status::kObjectOpen);
    EXPECT_EQ(records->field("4"), FieldValue(std::string("first part")))
        << "the failed open changed nothing";

    connection.close();
    EXPECT_FALSE(records->isOpen()) << "closing the connection closes its result sets";
    EXPECT_EQ(failureOf([&] { records->field("4"); }).status(), status::kObjectClosed);
    EXPECT_EQ(failureOf([&] { records->open("SELECT * FROM FLASHSIGN"); }).status(), status::kObjectClosed);

    connection.open();
    records->open("SELECT * FROM  FLASHSIGN WHERE [Month] = 2 and [Day] = 2");
    EXPECT_EQ(records->field("3"), FieldValue(std::string("x")))
        << "a result set serves the reopened connection";
}

// The connection is destroyed while its recordset is open; its destructor must close the
// recordset, so the recordset then reports closed and refuses to open.
TEST_F(JetConnectionTest, AResultSetLeftBehindByItsConnectionStaysClosed)
{
    writeSigns(signPath);
    std::unique_ptr<Recordset> records;
    {
        JetConnection shortLived;
        shortLived.setConnectionString(connectionString(signPath, kSignPassword));
        shortLived.open();
        records = shortLived.createRecordset();
        records->open("SELECT * FROM FLASHSIGN");
    }
    EXPECT_FALSE(records->isOpen());
    EXPECT_EQ(failureOf([&] { records->open("SELECT * FROM FLASHSIGN"); }).status(), status::kObjectClosed);
}

} // namespace
} // namespace platform::jet
