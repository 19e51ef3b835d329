// What a start pays for the day's sign: opening the database, checking its password and finding the day's
// row, on the bundled sample and on generated tables of up to 100,000 rows where the day's row comes last
// (so the lookup scans them all). Beside it, Debian's libmdb opens the same files (it checks no password)
// and scans the same rows reading Month and Day only: less than our lookup does, so a fair upper bound.

#include "lumeno/calendar/DatabaseConnectionString.h"
#include "lumeno/calendar/DaySign.h"
#include "platform/SecretFile.h"
#include "platform/jet/JetConnection.h"
#include "tools/lumeno-signs/SignTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <mdbtools.h>

namespace {

namespace fs = std::filesystem;

const std::string kPassword = "Bm4!kT7pQ2zR8xW1cع";
constexpr platform::CivilDate kToday{2026, 12, 12};

class FixedClock : public platform::Clock
{
public:
    platform::CivilDate today() const override { return kToday; }
};

struct SignFile
{
    std::string path;
    std::string password;
};

// Generated sign tables, made once per run in a temporary folder.
class GeneratedFiles
{
public:
    ~GeneratedFiles()
    {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    SignFile withRows(int count)
    {
        if (folder_.empty()) {
            std::string pattern = (fs::temp_directory_path() / "lumeno-bench-XXXXXX").string();
            folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp";
        }
        const std::string path = folder_ + "/signs-" + std::to_string(count) + ".mdb";
        if (!fs::exists(path)) {
            write(path, count);
        }
        return {path, kPassword};
    }

private:
    static void write(const std::string& path, int count)
    {
        const lumeno::CopticDate today = lumeno::GetCopticDate(kToday);
        std::vector<signs::SignRow> rows;
        rows.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count - 1; ++i) {
            // Every day but today's; memos long enough to live on long-value pages, as real signs do.
            int month = 1 + i % 13;
            if (month == today.month) {
                month = month % 13 + 1;
            }
            rows.push_back({month, 1 + i % 30, "اليوم " + std::to_string(i),
                            "نص تجريبي طويل لآية اليوم رقم " + std::to_string(i) + " من السنة القبطية"});
        }
        rows.push_back({today.month, today.day, "آية اليوم", "نص آية اليوم"});
        const auto bytes = signs::makeSignDatabase(rows, kPassword, 46000);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder_;
};

GeneratedFiles generated;

SignFile fileFor(const benchmark::State& state)
{
    if (state.range(0) == 0) {
        const std::string folder = LUMENO_PROGRAM_DIR;
        return {folder + "/Database/Velmora.mdb",
                platform::readSecretFile(folder + "/lumeno.password").secret.value_or(std::string())};
    }
    return generated.withRows(static_cast<int>(state.range(0)));
}

void Ours_OpenCheckPasswordAndLookUp(benchmark::State& state)
{
    const SignFile file = fileFor(state);
    const FixedClock clock;
    for (auto _ : state) {
        platform::jet::JetConnection connection;
        connection.setConnectionString(lumeno::DatabaseConnectionString(file.path, file.password));
        connection.open();
        lumeno::DaySign sign(connection, clock);
        benchmark::DoNotOptimize(sign.Getlumeno());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file.path));
}

void Libmdb_OpenAndScanMonthAndDay(benchmark::State& state)
{
    const SignFile file = fileFor(state);
    const lumeno::CopticDate today = lumeno::GetCopticDate(kToday);
    for (auto _ : state) {
        MdbHandle* mdb = mdb_open(file.path.c_str(), MDB_NOFLAGS);
        if (mdb == nullptr) {
            state.SkipWithError("libmdb cannot open the file");
            return;
        }
        mdb_read_catalog(mdb, MDB_TABLE);
        char tableName[] = "FLASHSIGN";
        MdbTableDef* table = mdb_read_table_by_name(mdb, tableName, MDB_TABLE);
        mdb_read_columns(table);
        mdb_rewind_table(table);
        std::vector<char> month(MDB_BIND_SIZE);
        std::vector<char> day(MDB_BIND_SIZE);
        char monthName[] = "Month";
        char dayName[] = "Day";
        mdb_bind_column_by_name(table, monthName, month.data(), nullptr);
        mdb_bind_column_by_name(table, dayName, day.data(), nullptr);
        bool found = false;
        while (!found && mdb_fetch_row(table)) {
            found = std::atoi(month.data()) == today.month && std::atoi(day.data()) == today.day;
        }
        benchmark::DoNotOptimize(found);
        mdb_free_tabledef(table);
        mdb_close(mdb);
    }
}

// 0 is the bundled sample database; the others are generated tables of that many rows.
BENCHMARK(Ours_OpenCheckPasswordAndLookUp)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Libmdb_OpenAndScanMonthAndDay)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
