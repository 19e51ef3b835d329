// The commands on Windows: the Win32 file, password and publishing backends under the tool.
#include "SignsCommand.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include <windows.h>

namespace signs {
namespace {

namespace fs = std::filesystem;

fs::path fromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

class WindowsCommandTest : public testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-signs"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path() + "/signs folder";
        fs::create_directories(fromUtf8(folder + "/Database"));
    }

    int run(std::vector<std::string> arguments)
    {
        out.str({});
        err.str({});
        std::mt19937 engine(1);
        return runSignsCommand(arguments,
                               {folder, files, clock, out, err, [&engine](std::uint32_t bound) {
                                    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(engine);
                                }});
    }

    std::vector<std::string> databaseFolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fromUtf8(folder + "/Database"))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static PROCESS_INFORMATION startCommand(DWORD flags)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        std::wstring command = L"cmd.exe /c exit";
        EXPECT_NE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, flags | CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process),
                  0);
        return process;
    }

    std::string folder;
    // The tool works on real files and today's date, as it does when run.
    platform::win32::Win32FileStore files;
    const platform::win32::Win32Clock clock;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(WindowsCommandTest, MakesThePasswordAndTheSampleDatabaseAndShowsADay)
{
    ASSERT_EQ(run({"new-password"}), 0) << err.str();
    ASSERT_EQ(run({"new-password"}), 0) << err.str();
    EXPECT_NE(out.str().find("kept the existing password file"), std::string::npos) << out.str();

    const std::string database = folder + "/Database/Velmora.mdb";
    ASSERT_EQ(run({"create", database, LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    ASSERT_EQ(run({"check", database}), 0) << out.str() << err.str();
    ASSERT_EQ(run({"show", "--date", "2024-01-09"}), 0) << err.str();
    EXPECT_EQ(out.str(), "date: 2024-01-09\ncoptic: 30 4 1740 (day 30 of كيهك 1740)\nsign: ٣٠ كيهك   نص "
                         "تجريبي لآية اليوم ٣٠ من شهر كيهك\n");
}

// A CSV saved in the Arabic code page with CR LF, as spreadsheets save it here, and a CSV written back.
TEST_F(WindowsCommandTest, ReadsASpreadsheetsCsvAndWritesOneBack)
{
    ASSERT_EQ(run({"new-password"}), 0) << err.str();
    const std::string source = folder + "/signs.csv";
    std::ofstream(fromUtf8(source), std::ios::binary) << "Month,Day,4,3\r\n1,1,\xCA\xE6\xCA,x\r\n";
    const std::string database = folder + "/Database/Velmora.mdb";

    EXPECT_EQ(run({"create", database, source}), 1);
    EXPECT_NE(err.str().find(source + ":2:5: not valid UTF-8"), std::string::npos) << err.str();
    ASSERT_EQ(run({"create", "--encoding", "windows-1256", database, source}), 0) << err.str();
    const std::string exported = folder + "/export.csv";
    ASSERT_EQ(run({"export", database, exported}), 0) << err.str();
    std::ifstream in(fromUtf8(exported), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xEF\xBB\xBFMonth,Day,4,3\n1,1,توت,x\n");
}

TEST_F(WindowsCommandTest, ReplacesOnlyWithForceAndTidiesWhatAKilledRunLeft)
{
    ASSERT_EQ(run({"new-password"}), 0) << err.str();
    const std::string source = folder + "/s.tsv";
    std::ofstream(fromUtf8(source)) << "Month\tDay\t4\t3\n1\t1\ta\tb\n";
    const std::string database = folder + "/Database/Velmora.mdb";
    ASSERT_EQ(run({"create", database, source}), 0) << err.str();
    const auto firstSize = fs::file_size(fromUtf8(database));

    // A run that has ended left its file; a run that is still going (a suspended process) has its own.
    PROCESS_INFORMATION ended = startCommand(0);
    WaitForSingleObject(ended.hProcess, INFINITE);
    PROCESS_INFORMATION going = startCommand(CREATE_SUSPENDED);
    const std::string prefix = ".Velmora.mdb.lumeno-new-";
    const std::string endedFile = prefix + std::to_string(ended.dwProcessId);
    const std::string goingFile = prefix + std::to_string(going.dwProcessId);
    std::ofstream(fromUtf8(folder + "/Database/" + endedFile)) << "half";
    std::ofstream(fromUtf8(folder + "/Database/" + goingFile)) << "a run still going";

    EXPECT_EQ(run({"create", database, LUMENO_SAMPLE_SIGNS}), 1) << "an existing database needs --force";
    EXPECT_EQ(fs::file_size(fromUtf8(database)), firstSize);
    ASSERT_EQ(run({"create", "--force", database, LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    EXPECT_GT(fs::file_size(fromUtf8(database)), firstSize);
    ASSERT_EQ(run({"check", database}), 0) << out.str() << err.str();

    EXPECT_EQ(databaseFolderNames(), (std::vector<std::string>{goingFile, "Velmora.mdb"}))
        << "the ended run's file is gone, a running one's stays";
    TerminateProcess(going.hProcess, 0);
    for (const PROCESS_INFORMATION& process : {ended, going}) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

} // namespace
} // namespace signs
