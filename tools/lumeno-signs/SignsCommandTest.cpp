#include "SignsCommand.h"

#include "lumeno/calendar/CopticCalendar.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

namespace signs {
namespace {

namespace fs = std::filesystem;

class SignsCommandTest : public testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-signs"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        fs::create_directory(folder + "/Database");
    }

    int run(std::vector<std::string> arguments)
    {
        out.str({});
        err.str({});
        std::mt19937 engine(1);
        return runSignsCommand(arguments,
                               {folder, out, err, [&engine](std::uint32_t bound) {
                                    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(engine);
                                }});
    }

    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder + "/" + name) << text;
        return folder + "/" + name;
    }

    // A one-line error, naming the problem.
    void expectOneLineError(const std::string& part) const
    {
        const std::string message = err.str();
        EXPECT_NE(message.find(part), std::string::npos) << message;
        EXPECT_EQ(message.rfind("lumeno-signs: ", 0), 0u) << message;
    }

    std::string folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SignsCommandTest, NewPasswordIsMadeOnceForItsOwnerOnly)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string path = folder + "/lumeno.password";
    struct stat info
    {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(out.str().find(first), std::string::npos) << "the password is never printed";

    ASSERT_EQ(run({"new-password"}), 0);
    std::ifstream again(path);
    std::string second;
    std::getline(again, second);
    EXPECT_EQ(first, second);
}

TEST_F(SignsCommandTest, CreatesExportsAndChecksADatabase)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string source = write("signs.tsv", "Month\tDay\t4\t3\n1\t1\tname\ttext\n13\t6\t\\N\tx\n");
    const std::string database = folder + "/Database/Velmora.mdb";

    ASSERT_EQ(run({"create", database, source}), 0) << err.str();
    EXPECT_EQ(run({"create", database, source}), 1) << "an existing database needs --force";
    expectOneLineError("--force");

    ASSERT_EQ(run({"export", database}), 0);
    EXPECT_EQ(out.str(), "Month\tDay\t4\t3\n1\t1\tname\ttext\n13\t6\t\\N\tx\n");

    EXPECT_EQ(run({"check", database}), 1);
    EXPECT_NE(out.str().find("missing: month 1 day 2\n"), std::string::npos);
    EXPECT_NE(out.str().find("Null in column 4: month 13 day 6\n"), std::string::npos);
}

TEST_F(SignsCommandTest, BadInputIsAOneLineErrorAndLeavesNothingBehind)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string database = folder + "/Database/Velmora.mdb";

    EXPECT_EQ(run({"create", database, write("bad.tsv", "Month\tDay\t4\t3\n1\t1\tonly three\n")}), 1);
    expectOneLineError("line 2: expected 4 fields, found 3");
    EXPECT_FALSE(fs::exists(database));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/Database"), fs::directory_iterator()), 0);

    EXPECT_EQ(run({"check", database}), 1);
    expectOneLineError("cannot be opened");

    EXPECT_EQ(run({"show", "--date", "2024-02-30", "--db", database}), 2);
    expectOneLineError("--date must be a date written YYYY-MM-DD, not \"2024-02-30\"");

    EXPECT_EQ(run({"unknown"}), 2);
    expectOneLineError("unknown command");
}

TEST_F(SignsCommandTest, AWrongPasswordIsReportedWithoutShowingIt)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string database = folder + "/Database/Velmora.mdb";
    ASSERT_EQ(run({"create", database, write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n")}), 0);

    const std::string other = write("other.password", "Zz9!Yy8Xx7Ww6Vv5ج\n");
    EXPECT_EQ(run({"--password-file", other, "check", database}), 1);
    expectOneLineError("the password does not match");
    EXPECT_EQ(err.str().find("Zz9!"), std::string::npos);

    EXPECT_EQ(run({"--password-file", folder + "/none", "check", database}), 1);
    expectOneLineError("no database password");
}

// The bundled sample database, made from the repository's text source.
TEST_F(SignsCommandTest, TheSampleDatabaseIsCompleteAndShowsEachDayLikeLumeno)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string database = folder + "/Database/Velmora.mdb";
    ASSERT_EQ(run({"create", database, LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    ASSERT_EQ(run({"check", database}), 0) << out.str();

    const std::vector<platform::CivilDate> dates = {{2024, 1, 9},   {2023, 9, 11}, {2024, 9, 11},
                                                    {2024, 2, 29},  {1900, 3, 1},  {2100, 2, 28},
                                                    {2026, 12, 12}, {2023, 9, 10}};
    for (const platform::CivilDate& date : dates) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
        ASSERT_EQ(run({"show", "--date", text}), 0) << err.str();
        const lumeno::CopticDate coptic = lumeno::GetCopticDate(date);
        std::istringstream lines(out.str());
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, std::string("date: ") + text);
        std::getline(lines, line);
        EXPECT_EQ(line, "coptic: " + std::to_string(coptic.day) + " " + std::to_string(coptic.month) + " " +
                            std::to_string(coptic.year));
        std::getline(lines, line);
        EXPECT_EQ(line.rfind("sign: ", 0), 0u);
        EXPECT_NE(line.find("   "), std::string::npos) << "the two parts are joined by three spaces";
    }
    ASSERT_EQ(run({"show", "--date", "2024-01-09"}), 0);
    EXPECT_EQ(out.str(),
              "date: 2024-01-09\ncoptic: 30 4 1740\nsign: ٣٠ كيهك   نص تجريبي لآية اليوم ٣٠ من شهر كيهك\n");
}

} // namespace
} // namespace signs
