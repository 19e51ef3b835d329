#include "DaySign.h"

#include "platform/ConnectionString.h"
#include "platform/Failure.h"
#include "platform/sqlcipher/SignDatabaseFile.h"
#include "platform/sqlcipher/SqlCipherConnection.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace lumeno {
namespace {

using platform::CivilDate;
using platform::Failure;

class FixedClock : public platform::Clock
{
public:
    CivilDate today() const override { return date; }
    CivilDate date{2024, 1, 9};
};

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

TEST(Getlumeno, QueriesTodayAndReusesItsResultSet)
{
    RecordingConnection connection;
    FixedClock clock; // 2024-01-09 is day 30 of month 4
    DaySign sign(connection, clock);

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

// The lookup against a real encrypted database.
class GetlumenoOnADatabase : public testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-sign"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
    }

    void useTable(const char* sql)
    {
        const std::string path = folder + "/Velmora.mdb";
        {
            const auto db = platform::sqlcipher::openSignDatabase(path, kPassword,
                                                                  platform::sqlcipher::OpenMode::ReadWrite);
            platform::sqlcipher::execute(db.get(), path, sql);
        }
        connection.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
                                       ";Persist Security Info=False;Jet OLEDB:Database Password=" +
                                       platform::quoteConnectionValue(kPassword));
        connection.open();
    }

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
    platform::sqlcipher::SqlCipherConnection connection;
    FixedClock clock;
};

TEST_F(GetlumenoOnADatabase, JoinsTheFirstRowOfTheDay)
{
    useTable(R"(CREATE TABLE FLASHSIGN (ID INTEGER, Month INTEGER, Day INTEGER, "3" TEXT, "4" TEXT);
        INSERT INTO FLASHSIGN VALUES (1, 13, 6, 'sixth day text', '٦ النسيء');
        INSERT INTO FLASHSIGN VALUES (2, 13, 6, 'a second row', 'is never shown');
        INSERT INTO FLASHSIGN VALUES (3, 4, 30, 'text', NULL);
        INSERT INTO FLASHSIGN VALUES (4, 4, 29, NULL, 'name');)");
    DaySign sign(connection, clock);

    clock.date = {2023, 9, 11};
    EXPECT_EQ(sign.Getlumeno(), "٦ النسيء   sixth day text");

    clock.date = {2024, 1, 9}; // day 30 of month 4: Null in column 4
    EXPECT_EQ(failureOf(sign), platform::status::kInvalidUseOfNull);
    clock.date = {2024, 1, 8}; // day 29 of month 4: Null in column 3
    EXPECT_EQ(failureOf(sign), platform::status::kInvalidUseOfNull);
    clock.date = {2024, 1, 10}; // day 1 of month 5: no row
    EXPECT_EQ(failureOf(sign), platform::status::kNoCurrentRecord);
}

TEST_F(GetlumenoOnADatabase, MissingPartsOfTheTableFail)
{
    useTable(R"(CREATE TABLE FLASHSIGN (Month INTEGER, Day INTEGER, "4" TEXT);
        INSERT INTO FLASHSIGN VALUES (4, 30, 'name');)");
    DaySign sign(connection, clock);
    EXPECT_EQ(failureOf(sign), platform::status::kNoSuchField) << "column 3 is missing";
}

TEST_F(GetlumenoOnADatabase, ATableWithoutDaysFailsTheQuery)
{
    useTable(R"(CREATE TABLE FLASHSIGN (Month INTEGER, "4" TEXT, "3" TEXT);)");
    DaySign sign(connection, clock);
    EXPECT_EQ(failureOf(sign), platform::status::kNoSuchQueryColumn);
}

} // namespace
} // namespace lumeno
