/*
 * Writes a password-protected sign database to a temporary folder, opens it through JetConnection,
 * and checks what DaySign returns or throws for three dates set on a FixedClock: a day with two
 * matching rows, a day whose row holds a null, and a day with no row.
 */
#include "JetConnection.h"
#include "SignTable.h"
#include "lumeno/calendar/DaySign.h"
#include "platform/ConnectionString.h"
#include "platform/Failure.h"
#include "platform/testing/TemporaryFolder.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace platform::jet {
namespace {

class FixedClock : public Clock
{
public:
    CivilDate today() const override { return date; }
    CivilDate date;
};

// The program's lookup of the day's sign, over a sign database this package wrote.
TEST(DaySignOverJet, JoinsTheFirstRowOfTheDayAndFailsAsTheProgramExpects)
{
    const platform::testing::TemporaryFolder temporary("lumeno-jet-sign");
    ASSERT_FALSE(temporary.path().empty());
    const std::string path = temporary.path() + "/Velmora.mdb";
    const std::string password = "Qw3rTy7!uI9oPa1sD2é";
    // The password has 19 characters, within the header's 20 UTF-16 units even though é takes two
    // UTF-8 bytes; the creation date 45291.25 masks it by its whole days, 45291, stored lowest
    // byte first as EB B0 00 00.
    const std::vector<std::uint8_t> bytes = makeSignDatabase(
        {
            {13, 6, "٦ النسيء", "sixth day text"},
            {13, 6, "is never shown", "a second row"},
            {4, 30, std::nullopt, "text"},
        },
        password, 45291.25);
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the connection opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    JetConnection connection;
    connection.setConnectionString(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + quoteConnectionValue(path) +
        ";Persist Security Info=False;Jet OLEDB:Database Password=" + quoteConnectionValue(password));
    connection.open();
    FixedClock clock;
    lumeno::DaySign sign(connection, clock);
    // Returns the status of the Failure the lookup throws, or 0 when it returns normally, so a
    // missing throw fails the expectation.
    const auto failureOf = [&] {
        try {
            sign.Getlumeno();
        } catch (const Failure& failure) {
            return failure.status();
        }
        return std::uint32_t{0};
    };

    clock.date = {2023, 9, 11}; // day 6 of month 13
    EXPECT_EQ(sign.Getlumeno(), "٦ النسيء   sixth day text");
    clock.date = {2024, 1, 9}; // day 30 of month 4: Null in column 4
    EXPECT_EQ(failureOf(), status::kInvalidUseOfNull);
    clock.date = {2024, 1, 10}; // day 1 of month 5: no row
    EXPECT_EQ(failureOf(), status::kNoCurrentRecord);
}

} // namespace
} // namespace platform::jet
