// The commands on Windows: the Win32 file, password and publishing backends under the tool.
#include "SignsCommand.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileStore.h"
#include "platform/win32/Win32RegionalSettings.h"
#include "platform/win32/Win32SingleInstance.h"
#include "platform/win32/Win32TextCodec.h"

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

// A u8string makes the path take the text as UTF-8. On Windows a plain std::string would be read
// in the system code page, and the Arabic and Greek folder names below would break.
fs::path fromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

class WindowsCommandTest : public testing::Test
{
protected:
    // Each test works in its own temporary folder.
    platform::testing::TemporaryFolder temporary{"lumeno-signs"};

    // The data folder has a space in its name and holds the Database folder that the commands
    // write into.
    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path() + "/signs folder";
        fs::create_directories(fromUtf8(folder + "/Database"));
    }

    int run(std::vector<std::string> arguments)
    {
        // Both streams are cleared, so out and err show only this run's output.
        out.str({});
        err.str({});
        // A fresh engine seeded with 1 for each run makes its random draws repeat every time; the
        // lambda returns a value from 0 to bound - 1.
        std::mt19937 engine(1);
        return runSignsCommand(arguments,
                               {folder, files, clock, out, err,
                                [&engine](std::uint32_t bound) {
                                    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(engine);
                                },
                                passwordFiles, installed, settingsFolder, &codec, &regional, &instances});
    }

    // The file names in the Database folder, sorted so that comparisons do not depend on directory
    // order.
    std::vector<std::string> databaseFolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fromUtf8(folder + "/Database"))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Starts cmd.exe without a window to get a real process id; with CREATE_SUSPENDED it stays
    // alive until it is terminated. The caller closes both handles.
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
    std::vector<std::string> passwordFiles; // none: the folder's own
    // Not installed and with no settings folder, until the installed test sets both.
    bool installed = false;
    std::string settingsFolder;
    // lumeno.ini in the Arabic code page, as on a machine set up for Arabic.
    const platform::win32::Win32TextCodec codec{1256};
    const platform::win32::Win32RegionalSettings regional{"dd/MM/yyyy"};
    // The tool works on real files and today's date, as it does when run.
    platform::win32::Win32FileStore files;
    const platform::win32::Win32Clock clock;
    platform::win32::Win32SingleInstance instances;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(WindowsCommandTest, MakesThePasswordAndTheSampleDatabaseAndShowsADay)
{
    // The second new-password must keep the file the first one made.
    ASSERT_EQ(run({"new-password"}), 0) << err.str();
    ASSERT_EQ(run({"new-password"}), 0) << err.str();
    EXPECT_NE(out.str().find("kept the existing password file"), std::string::npos) << out.str();

    const std::string database = folder + "/Database/Velmora.mdb";
    ASSERT_EQ(run({"create", database, LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    ASSERT_EQ(run({"check", database}), 0) << out.str() << err.str();
    // show prints, for 2024-01-09, the Coptic date and that day's sign from the sample database.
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

    // Read as UTF-8, the code-page bytes fail: "1,1," comes before the first bad byte, so the
    // place is 2:5, after the source path.
    EXPECT_EQ(run({"create", database, source}), 1);
    EXPECT_NE(err.str().find(source + ":2:5: not valid UTF-8"), std::string::npos) << err.str();
    ASSERT_EQ(run({"create", "--encoding", "windows-1256", database, source}), 0) << err.str();
    const std::string exported = folder + "/export.csv";
    ASSERT_EQ(run({"export", database, exported}), 0) << err.str();
    std::ifstream in(fromUtf8(exported), std::ios::binary);
    // The export is UTF-8 with a byte order mark and LF line ends, though the source used CR LF.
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
    // A leftover file is named after the database and the process id of the run that made it.
    const std::string prefix = ".Velmora.mdb.lumeno-new-";
    const std::string endedFile = prefix + std::to_string(ended.dwProcessId);
    const std::string goingFile = prefix + std::to_string(going.dwProcessId);
    std::ofstream(fromUtf8(folder + "/Database/" + endedFile)) << "half";
    std::ofstream(fromUtf8(folder + "/Database/" + goingFile)) << "a run still going";

    // Without --force the existing database stays, as its unchanged size shows; with --force the
    // larger sample replaces it.
    EXPECT_EQ(run({"create", database, LUMENO_SAMPLE_SIGNS}), 1) << "an existing database needs --force";
    EXPECT_EQ(fs::file_size(fromUtf8(database)), firstSize);
    ASSERT_EQ(run({"create", "--force", database, LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    EXPECT_GT(fs::file_size(fromUtf8(database)), firstSize);
    ASSERT_EQ(run({"check", database}), 0) << out.str() << err.str();

    EXPECT_EQ(databaseFolderNames(), (std::vector<std::string>{goingFile, "Velmora.mdb"}))
        << "the ended run's file is gone, a running one's stays";
    // The suspended process is ended and both processes' handles are closed, so nothing outlives
    // the test.
    TerminateProcess(going.hProcess, 0);
    for (const PROCESS_INFORMATION& process : {ended, going}) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

// Under Program Files: the user's password in %APPDATA%\lumeno beside lumeno.ini, the shared one beside
// the program. A new database gets the user's own; use and where work on the user's lumeno.ini.
TEST_F(WindowsCommandTest, InstalledAUsersOwnDatabaseGetsTheirOwnPasswordAndBecomesLumenos)
{
    // The shared password is written by hand, so a database made with it opens only through that
    // file.
    const std::string shared = folder + "/lumeno.password";
    std::ofstream(fromUtf8(shared)) << "Ab1!cD2efG3h\n"; // not what new-password makes here
    const std::string sample = folder + "/Database/Velmora.mdb";
    ASSERT_EQ(run({"--password-file", shared, "create", sample, LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    // In the system's own form, as the program locations give it.
    settingsFolder = folder + "\\AppData\\lumeno";
    const std::string own = settingsFolder + "\\lumeno.password";
    // The user's own file comes first, and the shared one after it.
    passwordFiles = {own, shared};
    installed = true;

    fs::create_directories(fromUtf8(folder + "/\u062a\u0648\u0642\u064a\u0639\u0627\u062a"));
    const std::string mine = folder + "/\u062a\u0648\u0642\u064a\u0639\u0627\u062a/Velmora.mdb";
    // Made while installed, the new database gets a new password file in the settings folder, as
    // the start of out shows.
    ASSERT_EQ(run({"create", mine, LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    EXPECT_EQ(out.str().rfind("created the password file " + own, 0), 0u) << out.str();
    EXPECT_EQ(run({"--password-file", shared, "check", mine}), 1) << "not the shared password";
    for (const std::string& database : {sample, mine}) {
        // With no --password-file given, each database opens: the sample with the shared password,
        // the new one with the user's.
        EXPECT_EQ(run({"check", database}), 0) << err.str();
    }

    ASSERT_EQ(run({"use", mine}), 0) << err.str();
    const std::string said = out.str();
    const std::string ini = settingsFolder + "\\lumeno.ini";
    ASSERT_EQ(said.rfind(ini + " now names ", 0), 0u) << said;
    // said is the ini path, " now names " (11 characters), the stored path and a newline, so 12 is
    // those 11 plus the newline.
    const std::string stored = said.substr(ini.size() + 11, said.size() - ini.size() - 12);
    EXPECT_EQ(run({"where"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "lumeno.ini: " + ini + " (read)\ndatabase: " + stored + " (opens)\npassword file: " + own +
                  " (opens the database)\npassword file: " + shared + " (does not open the database)\n");
    const std::string bytes = files.readWhole(ini).bytes;
    // The first line of lumeno.ini, up to its CR, is the stored path in code page 1256, as codec
    // converts it.
    EXPECT_EQ(bytes.substr(0, bytes.find('\r')), codec.toSystem(stored)) << "line 1 in the code page";

    // A Greek letter has no place in code page 1256.
    fs::create_directories(fromUtf8(folder + "/\u03b1"));
    ASSERT_EQ(run({"create", folder + "/\u03b1/Velmora.mdb", LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    EXPECT_EQ(run({"use", folder + "/\u03b1/Velmora.mdb"}), 1);
    EXPECT_NE(err.str().find("code page"), std::string::npos) << err.str();
    // A failed use leaves lumeno.ini byte for byte as it was.
    EXPECT_EQ(files.readWhole(ini).bytes, bytes);
    // A sign running on that lumeno.ini, its path spelled with '\' and in capitals: the same file.
    std::string spelledOtherwise = ini;
    std::replace(spelledOtherwise.begin(), spelledOtherwise.end(), '/', '\\');
    std::transform(spelledOtherwise.begin(), spelledOtherwise.end(), spelledOtherwise.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    platform::win32::Win32SingleInstance running;
    ASSERT_TRUE(running.claim(spelledOtherwise));
    EXPECT_EQ(run({"use", sample}), 1);
    EXPECT_NE(err.str().find("close the sign first"), std::string::npos) << err.str();
    EXPECT_EQ(files.readWhole(ini).bytes, bytes);
}

} // namespace
} // namespace signs
