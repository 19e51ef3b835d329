// What a start pays for the day's sign: opening the encrypted database (key derivation included) and
// the lookup itself.

#include "DaySign.h"
#include "platform/ConnectionString.h"
#include "platform/sqlcipher/SignDatabaseFile.h"
#include "platform/sqlcipher/SignTable.h"
#include "platform/sqlcipher/SqlCipherConnection.h"

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include <stdlib.h>

namespace {

// The password the sample file is written with and that every benchmark opens it with.
const std::string kPassword = "Bm4!kT7pQ2zR8xW1cع";

// Pins the day so every iteration looks up the same row: 2026-12-12 lies in Coptic year 2026 - 283
// = 1743, which gives K = 11, so December's split is at day 10 and day 12 becomes 12 - 9 = 3 of
// month 4.
class FixedClock : public platform::Clock
{
public:
    platform::CivilDate today() const override { return {2026, 12, 12}; }
};

// A complete sample table of 366 days in a temporary folder.
class SampleDatabase
{
public:
    // Builds a fresh folder from the mkdtemp pattern, whose six X's are replaced in place, and
    // writes 12 × 30 + 6 = 366 rows, one for every Coptic day, so any date's lookup finds its row.
    SampleDatabase()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumeno-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp";
        std::vector<platform::sqlcipher::SignRow> rows;
        for (int month = 1; month <= 13; ++month) {
            for (int day = 1; day <= (month == 13 ? 6 : 30); ++day) {
                rows.push_back({month, day, "اليوم " + std::to_string(day), "نص تجريبي لآية اليوم"});
            }
        }
        // The file exists before any benchmark opens it, and is removed with its folder when the
        // SampleDatabase is destroyed.
        platform::sqlcipher::writeSignDatabase(path(), kPassword, rows);
    }
    ~SampleDatabase() { std::filesystem::remove_all(folder_); }

    std::string path() const { return folder_ + "/Velmora.mdb"; }
    // The same form as DatabaseConnectionString produces, so the SQLCipher connection parses what
    // the application hands it.
    std::string connectionString() const
    {
        return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path() +
               ";Persist Security Info=False;Jet OLEDB:Database Password=" +
               platform::quoteConnectionValue(kPassword);
    }

private:
    std::string folder_;
};

// Each iteration builds a new connection, so the timing includes parsing the string, deriving the
// key and opening the file, along with the lookup; milliseconds are used as the unit because key
// derivation dominates.
void OpenDatabaseAndReadTodaysSign(benchmark::State& state)
{
    const SampleDatabase database;
    const FixedClock clock;
    for (auto _ : state) {
        platform::sqlcipher::SqlCipherConnection connection;
        connection.setConnectionString(database.connectionString());
        connection.open();
        // DaySign holds references to connection and clock, so it is built inside the iteration
        // after both and does not outlive them.
        lumeno::DaySign sign(connection, clock);
        benchmark::DoNotOptimize(sign.Getlumeno());
    }
}
BENCHMARK(OpenDatabaseAndReadTodaysSign)->Unit(benchmark::kMillisecond);

// Opens once before the loop, so only Getlumeno is timed: the query, the reuse of its result set
// and reading the two columns.
void ReadTodaysSignOnAnOpenConnection(benchmark::State& state)
{
    const SampleDatabase database;
    const FixedClock clock;
    platform::sqlcipher::SqlCipherConnection connection;
    connection.setConnectionString(database.connectionString());
    connection.open();
    lumeno::DaySign sign(connection, clock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sign.Getlumeno());
    }
}
BENCHMARK(ReadTodaysSignOnAnOpenConnection)->Unit(benchmark::kMicrosecond);

// The price of other key-derivation settings, for comparison with the one in use.
void OpenWithKdfIterations(benchmark::State& state)
{
    const SampleDatabase database;
    // Takes the iteration count from the Arg values listed at registration, one benchmark run
    // each.
    const int iterations = static_cast<int>(state.range(0));
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(platform::sqlcipher::openSignDatabase(
                database.path(), kPassword, platform::sqlcipher::OpenMode::ReadOnly, iterations));
        } catch (const std::exception&) {
            // Any setting but the one the file was made with fails after the same derivation work.
        }
    }
}
// Runs with 4000, 64000 and 256000 derivation iterations, so the cost can be seen growing with the
// count.
BENCHMARK(OpenWithKdfIterations)->Arg(4000)->Arg(64000)->Arg(256000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
