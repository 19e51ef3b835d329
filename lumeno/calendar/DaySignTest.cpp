/*
 * Tests DaySign and SignQuery at two levels: a recording fake of the data layer shows which calls
 * Getlumeno makes and in what order, and a real Jet 4 file written in a temporary folder shows the
 * row and column choice and the failure status for each broken case. The GetlumenoOnADatabase
 * fixture writes a table through useTable, opens its connection to it, and the tests then move
 * FixedClock's date to choose the Coptic day.
 */
#include "DaySign.h"

#include "platform/ConnectionString.h"
#include "platform/Failure.h"
#include "platform/jet/JetConnection.h"
#include "platform/jet/JetWriter.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace lumeno {
namespace {

using platform::CivilDate;
using platform::Failure;

// A clock whose date the tests set directly; its default, 2024-01-09, is day 30 of Coptic month 4.
class FixedClock : public platform::Clock
{
public:
    CivilDate today() const override { return date; }
    CivilDate date{2024, 1, 9};
};

// signedNumber puts a space before a non-negative number, so a single-digit month or day still
// gets the space after the equals sign.
TEST(SignQuery, KeepsTheSignPlaceOfEachNumber)
{
    EXPECT_EQ(SignQuery({5, 1, 1740}), "SELECT * FROM  FLASHSIGN WHERE [Month] = 1 and [Day] = 5");
    EXPECT_EQ(SignQuery({6, 13, 1739}), "SELECT * FROM  FLASHSIGN WHERE [Month] = 13 and [Day] = 6");
    EXPECT_EQ(SignQuery({30, 12, 1739}), "SELECT * FROM  FLASHSIGN WHERE [Month] = 12 and [Day] = 30");
}

// Records what the lookup asks of the data layer.
struct Calls
{
    std::vector<std::string> log;
    int recordsetsCreated = 0;
};

// Records each open, close and field read in the shared Calls, returns "first" for column "4" and
// "second" for any other column, and reports as open from its first open until a close.
class RecordingRecordset : public platform::Recordset
{
public:
    explicit RecordingRecordset(Calls& calls) : calls_(calls) {}
    bool isOpen() const override { return open_; }
    void close() override
    {
        calls_.log.push_back("close");
        open_ = false;
    }
    void open(const std::string& source) override
    {
        calls_.log.push_back("open " + source);
        open_ = true;
    }
    platform::FieldValue field(std::string_view name) const override
    {
        calls_.log.push_back("field " + std::string(name));
        return std::string(name == "4" ? "first" : "second");
    }

private:
    Calls& calls_;
    bool open_ = false;
};

// Hands out RecordingRecordsets that all log to one Calls and counts them, so a test can see
// whether DaySign makes a new result set for each lookup.
class RecordingConnection : public platform::Connection
{
public:
    void setConnectionString(const std::string&) override {}
    void open() override {}
    bool isOpen() const override { return true; }
    void close() override {}
    std::unique_ptr<platform::Recordset> createRecordset() override
    {
        ++calls.recordsetsCreated;
        return std::make_unique<RecordingRecordset>(calls);
    }
    Calls calls;
};

// A single created recordset, with "close" logged only before the second open, shows that
// Getlumeno keeps its result set and closes it only once it is open.
TEST(Getlumeno, QueriesTodayAndReusesItsResultSet)
{
    RecordingConnection connection;
    FixedClock clock; // 2024-01-09 is day 30 of month 4
    DaySign sign(connection, clock);

    // The two parts are joined as column "4", three spaces, then column "3".
    EXPECT_EQ(sign.Getlumeno(), "first   second");
    clock.date = {2023, 9, 11}; // day 6 of month 13
    EXPECT_EQ(sign.Getlumeno(), "first   second");

    EXPECT_EQ(connection.calls.recordsetsCreated, 1);
    EXPECT_EQ(connection.calls.log,
              (std::vector<std::string>{"open SELECT * FROM  FLASHSIGN WHERE [Month] = 4 and [Day] = 30",
                                        "field 4", "field 3", "close",
                                        "open SELECT * FROM  FLASHSIGN WHERE [Month] = 13 and [Day] = 6",
                                        "field 4", "field 3"}));
}

// The lookup against a real Access file.
class GetlumenoOnADatabase : public testing::Test
{
protected:
    // Removed when the fixture is destroyed; SetUp stops the test when the folder could not be
    // made.
    platform::testing::TemporaryFolder temporary{"lumeno-sign"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
    }

    // Writes the table as a password-protected Jet 4 file in the fixture's folder and opens the
    // fixture's connection to it, so it must run before a DaySign is made on that connection.
    void useTable(const platform::jet::NewTable& table)
    {
        const std::string path = folder + "/Velmora.mdb";
        const auto bytes = platform::jet::writeJet4Database(table, {kPassword, 45000.5, {}, {}});
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        connection.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
                                       ";Persist Security Info=False;Jet OLEDB:Database Password=" +
                                       platform::quoteConnectionValue(kPassword));
        connection.open();
    }

    // Returns the status of the platform::Failure that Getlumeno throws, or 0 when it returns
    // normally, so a test that expected a failure reports 0.
    std::uint32_t failureOf(DaySign& sign)
    {
        try {
            sign.Getlumeno();
        } catch (const Failure& failure) {
            return failure.status();
        }
        return 0;
    }

    static constexpr const char* kPassword = "Qw3rTy7!uI9oPa1sD2é";
    std::string folder;
    platform::jet::JetConnection connection;
    FixedClock clock;
};

using platform::jet::ColumnType;
using Row = std::vector<platform::jet::NewValue>;
const platform::jet::NewColumn kId{"ID", ColumnType::LongInteger};
const platform::jet::NewColumn kMonth{"Month", ColumnType::LongInteger};
const platform::jet::NewColumn kDay{"Day", ColumnType::LongInteger};
const platform::jet::NewColumn kFirstPart{"4", ColumnType::Text, 255};
const platform::jet::NewColumn kSecondPart{"3", ColumnType::Memo};

// The columns are stored as "3" before "4" to show that the parts are read by name, and two rows
// share day 6 of month 13 to show that only the first one is used.
TEST_F(GetlumenoOnADatabase, JoinsTheFirstRowOfTheDay)
{
    const std::monostate null;
    useTable({"FLASHSIGN",
              {kId, kMonth, kDay, kSecondPart, kFirstPart},
              {
                  Row{std::int64_t{1}, std::int64_t{13}, std::int64_t{6}, "sixth day text", "٦ النسيء"},
                  Row{std::int64_t{2}, std::int64_t{13}, std::int64_t{6}, "a second row", "is never shown"},
                  Row{std::int64_t{3}, std::int64_t{4}, std::int64_t{30}, "text", null},
                  Row{std::int64_t{4}, std::int64_t{4}, std::int64_t{29}, null, "name"},
              }});
    DaySign sign(connection, clock);

    // 2023-09-11 is day 6 of month 13 of 1739, since Coptic year 1740 starts on September 12 that
    // year.
    clock.date = {2023, 9, 11};
    EXPECT_EQ(sign.Getlumeno(), "٦ النسيء   sixth day text");

    clock.date = {2024, 1, 9}; // day 30 of month 4: Null in column 4
    EXPECT_EQ(failureOf(sign), platform::status::kInvalidUseOfNull);
    clock.date = {2024, 1, 8}; // day 29 of month 4: Null in column 3
    EXPECT_EQ(failureOf(sign), platform::status::kInvalidUseOfNull);
    // 2024-01-10 reaches January's split at day 10, so it is 10 - 9 = 1 of month 5, for which the
    // table has no row.
    clock.date = {2024, 1, 10}; // day 1 of month 5: no row
    EXPECT_EQ(failureOf(sign), platform::status::kNoCurrentRecord);
}

// The query can still run with Month and Day present; the failure appears only when column "3" is
// read.
TEST_F(GetlumenoOnADatabase, MissingPartsOfTheTableFail)
{
    useTable({"FLASHSIGN", {kMonth, kDay, kFirstPart}, {Row{std::int64_t{4}, std::int64_t{30}, "name"}}});
    DaySign sign(connection, clock);
    EXPECT_EQ(failureOf(sign), platform::status::kNoSuchField) << "column 3 is missing";
}

// Without a Day column the WHERE clause itself cannot be evaluated, so the open fails before any
// field is read.
TEST_F(GetlumenoOnADatabase, ATableWithoutDaysFailsTheQuery)
{
    useTable({"FLASHSIGN", {kMonth, kFirstPart, kSecondPart}, {}});
    DaySign sign(connection, clock);
    EXPECT_EQ(failureOf(sign), platform::status::kNoSuchQueryColumn);
}

} // namespace
} // namespace lumeno
