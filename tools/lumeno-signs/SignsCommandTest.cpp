/*
 * Runs runSignsCommand end to end on real files in a fresh temporary folder and checks each run's
 * exit status, standard output and one-line error. The fixture builds a CommandContext from its
 * own members, the POSIX file store, clock, UTF-8 codec and regional settings and a fake
 * single-instance check, so a test steers a run by changing passwordFiles, installed, codec,
 * instances or store between calls. FailingWrites stands in for the store where a write must fail
 * with a chosen errno. signTable and writeJet4Database build FLASHSIGN databases directly, and
 * some tests then alter bytes of the result before the tool reads it.
 */
#include "SignsCommand.h"

#include "lumeno/calendar/CopticCalendar.h"
#include "lumeno/settings/ModIni.h"
#include "platform/jet/JetText.h"
#include "platform/jet/JetWriter.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileStore.h"
#include "platform/posix/PosixRegionalSettings.h"
#include "platform/posix/PosixTextCodec.h"
#include "platform/testing/Fakes.h"
#include "platform/testing/TemporaryFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace signs {
namespace {

namespace fs = std::filesystem;

// The real files, except that every write fails as the system would: a full disk, a folder one may not
// write in, or another program taking the name first (then the file is there).
class FailingWrites : public platform::FileStore
{
public:
    // error is an errno value that failure() reports; takesTheName makes commit put a file at the
    // destination before failing.
    explicit FailingWrites(int error, bool takesTheName) : error_(error), takesTheName_(takesTheName) {}

    // Reads go to the real files, so the source text, password files and existing databases are
    // seen as they are; only writing is made to fail.
    platform::FileContents readWhole(const std::string& path) const override
    {
        return files_.readWhole(path);
    }

    // Every path and write mode gets the same Writer, so whichever file the command starts, its
    // commit fails.
    std::unique_ptr<platform::FileWriter> startWriting(const std::string& path, platform::WriteMode) override
    {
        return std::make_unique<Writer>(path, *this);
    }

private:
    // Holds a reference to its store, so the FailingWrites must outlive each Writer; in the test
    // it lives across the whole run.
    class Writer final : public platform::FileWriter
    {
    public:
        Writer(std::string path, const FailingWrites& store) : path_(std::move(path)), store_(store) {}
        // Accepting every write means the command gets as far as commit, and the failure it
        // reports comes from commit alone.
        bool write(std::string_view) override { return true; }
        bool commit() override
        {
            // Leaves a real file at the destination, so after the failed commit the name exists;
            // the EEXIST case expects the command to offer "add --force" for that reason.
            if (store_.takesTheName_) {
                std::ofstream(path_) << "another program's";
            }
            // Commit never succeeds, whatever was written.
            return false;
        }
        // The reason is the system's text for the errno, so the test can expect "cannot be
        // written: " followed by strerror of the same value.
        std::string failure() const override { return std::strerror(store_.error_); }

    private:
        std::string path_;
        const FailingWrites& store_;
    };

    // The real store that reads are handed to; error_ and takesTheName_ are read by each Writer
    // through its store reference.
    platform::posix::PosixFileStore files_;
    int error_;
    bool takesTheName_;
};

// FLASHSIGN as create makes it, holding these rows.
platform::jet::NewTable signTable(std::vector<std::vector<platform::jet::NewValue>> rows)
{
    // Column names match the header line of the test TSV sources, Month, Day, 4 and 3, with 4 as
    // 255-character text and 3 as a memo, so exports of these tables read like those sources.
    return {"FLASHSIGN",
            {{"Month", platform::jet::ColumnType::LongInteger},
             {"Day", platform::jet::ColumnType::LongInteger},
             {"4", platform::jet::ColumnType::Text, 255},
             {"3", platform::jet::ColumnType::Memo}},
            std::move(rows)};
}

// Each test gets a new temporary folder holding an empty Database subfolder; tests that count the
// files in Database rely on it starting empty.
class SignsCommandTest : public testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-signs"};

    void SetUp() override
    {
        // An empty path means the folder could not be made; a fatal assertion in SetUp ends the
        // test before any command runs.
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        fs::create_directory(folder + "/Database");
    }

    // Clears both streams first, so every check sees only this run's output, and starts a new
    // engine seeded with 1, so the random source gives the same sequence on each call.
    int run(std::vector<std::string> arguments)
    {
        out.str({});
        err.str({});
        std::mt19937 engine(1);
        // The braces follow CommandContext's member order; toolFolder and settingsFolder are both
        // the temporary folder, so the default database and lumeno.ini are looked for there.
        return runSignsCommand(arguments,
                               {folder, *store, clock, out, err,
                                [&engine](std::uint32_t bound) {
                                    // Draws uniformly from 0 to bound - 1 inclusive; with bound 10
                                    // the values are 0 to 9.
                                    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(engine);
                                },
                                passwordFiles, installed, folder, &codec, &regional, &instances});
    }

    // Overwrites any file of that name in text mode and returns the full path, so calls can sit
    // inside a command's argument list.
    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder + "/" + name) << text;
        return folder + "/" + name;
    }

    // Binary mode keeps database bytes exactly as given; the cast is needed because ostream::write
    // takes chars.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return folder + "/" + name;
    }

    // A one-line error, naming the problem.
    void expectOneLineError(const std::string& part) const
    {
        // Checks only that the text contains part and starts with the tool's prefix; rfind at
        // position 0 is a starts-with test.
        const std::string message = err.str();
        EXPECT_NE(message.find(part), std::string::npos) << message;
        EXPECT_EQ(message.rfind("lumeno-signs: ", 0), 0u) << message;
    }

    std::string folder;
    // Left empty, the command falls back to the password file in toolFolder.
    std::vector<std::string> passwordFiles; // none: the folder's own
    bool installed = false;
    // The tool works on real files and today's date, as it does when run.
    platform::posix::PosixFileStore files;
    // A test points this at a FailingWrites for one run and back at files afterwards; run passes
    // whatever it points to.
    platform::FileStore* store = &files;
    const platform::posix::PosixClock clock;
    platform::posix::PosixTextCodec codec{"UTF-8"};
    // Dates are written day/month/year through the UTF-8 codec above.
    const platform::posix::PosixRegionalSettings regional{codec, "%d/%m/%Y"};
    // Tests set instances.heldElsewhere to make a file look held by a running lumeno, and clear it
    // after.
    platform::testing::FakeSingleInstance instances;
    std::ostringstream out;
    std::ostringstream err;
};

// A new password file gets permission bits 0600, its password never appears on standard output,
// and a second new-password leaves the first line unchanged.
TEST_F(SignsCommandTest, NewPasswordIsMadeOnceForItsOwnerOnly)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string path = folder + "/lumeno.password";
    struct stat info
    {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits, dropping the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    // Compares the file's first line, the password, against everything printed.
    EXPECT_EQ(out.str().find(first), std::string::npos) << "the password is never printed";

    // The second run must keep the file; the same first line shows the password was not replaced.
    ASSERT_EQ(run({"new-password"}), 0);
    std::ifstream again(path);
    std::string second;
    std::getline(again, second);
    EXPECT_EQ(first, second);
}

// Installed, the user's password file comes first and the shared one beside the sample second. Each
// database opens with the first password it accepts, and a new database gets the user's own password.
TEST_F(SignsCommandTest, InstalledEachDatabaseOpensWithItsOwnPassword)
{
    // Neither the config folder nor the user's file exists yet; the shared file is written by hand
    // below.
    const std::string user = folder + "/config/lumeno/lumeno.password";
    const std::string system = folder + "/etc/lumeno.password";
    const std::string source = write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n");
    const std::string sample = folder + "/Database/Velmora.mdb";
    const std::string own = folder + "/own.mdb";
    fs::create_directory(folder + "/etc");
    std::ofstream(system) << "Ab1!cD2efG3h\n";
    // A password file chosen on the command line is used as is, so the sample gets the shared
    // password and no config folder is made.
    ASSERT_EQ(run({"--password-file", system, "create", sample, source}), 0) << err.str();
    EXPECT_FALSE(fs::exists(folder + "/config")) << "a chosen password file is used as it is";
    // From here the user's file is tried first and the shared one last, as installed.
    passwordFiles = {user, system};
    installed = true;
    // The line expected whenever the user's file is made while installed; it names the shared file
    // as the one the sample keeps.
    const std::string createdUser = "created the password file " + user +
                                    " (readable by its owner only); the sample database keeps its own "
                                    "password in " +
                                    system + "\n";

    // Creating own.mdb first creates the user's missing password file, then the database with the
    // user's password, hence both lines.
    ASSERT_EQ(run({"create", own, source}), 0) << err.str();
    EXPECT_EQ(out.str(), createdUser + "created " + own + " with 1 signs\n");
    struct stat info
    {};
    // The folder made for the user's file is 0700 and the file 0600, both for the owner only.
    ASSERT_EQ(stat((folder + "/config/lumeno").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(user.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The sample opens with the shared password, the second file tried, and own.mdb with the
    // user's, the first.
    for (const std::string& database : {sample, own}) {
        EXPECT_EQ(run({"export", database}), 0) << err.str();
    }
    // Naming only the shared file fails for own.mdb, which shows create used the user's password
    // and not the shared one.
    EXPECT_EQ(run({"--password-file", system, "export", own}), 1) << "not the shared password";
    // An existing user file is kept, and the message names it.
    ASSERT_EQ(run({"new-password"}), 0);
    EXPECT_EQ(out.str(), "kept the existing password file " + user + "\n");

    // A user without a file of their own gets one, though the shared one is there.
    fs::remove(user);
    // With the user's file gone, new-password makes a new one even though the shared file still
    // exists.
    ASSERT_EQ(run({"new-password"}), 0) << err.str();
    EXPECT_EQ(out.str(), createdUser);
    // The sample still opens, through the shared file that comes second.
    EXPECT_EQ(run({"export", sample}), 0) << err.str();
    // The user's file now holds a password own.mdb was not made with, and the error names both
    // files tried.
    std::ofstream(user) << "Zz9!Yy8Xx7Ww6Vv5\n"; // another password than own.mdb's
    EXPECT_EQ(run({"export", own}), 1);
    expectOneLineError("the password does not match \"" + own + "\" (password file \"" + user + "\" or \"" +
                       system + "\")");

    // Without any password file, the files looked for are named.
    fs::remove(user);
    fs::remove(system);
    EXPECT_EQ(run({"check", sample}), 1);
    expectOneLineError("has a database password and there is no database password in \"" + user + "\" or \"" +
                       system + "\"");

    // A file of the user's that cannot be used is not replaced, nor is the shared password taken instead.
    std::ofstream(system) << "Ab1!cD2efG3h\n";
    // A directory at the user's path is an unusable file: create and new-password both fail with
    // the system's reason, rather than replacing it or falling back to the shared password.
    fs::create_directory(user);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"create", "--force", own, source},
          std::vector<std::string>{"new-password"}}) {
        SCOPED_TRACE(command.front());
        EXPECT_EQ(run(command), 1);
        expectOneLineError("the password file \"" + user + "\" cannot be used: Is a directory");
    }
    // Since create failed, own.mdb still has the earlier user password, which the shared file does
    // not match.
    EXPECT_EQ(run({"export", own}), 1) << "own.mdb was left as it was";
    expectOneLineError("the password does not match");
}

// A copy of its own: one password file beside the tool, made by new-password, needed by create.
TEST_F(SignsCommandTest, PortableCreateNeedsThePasswordFileBesideTheTool)
{
    // Not installed and with no password files given, the only file is lumeno.password in the
    // tool's folder, and create does not make it.
    const std::string database = folder + "/Database/Velmora.mdb";
    const std::string source = write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n");
    EXPECT_EQ(run({"create", database, source}), 1);
    expectOneLineError("no database password in \"" + folder +
                       "/lumeno.password\" (run lumeno-signs new-password)");
    EXPECT_FALSE(fs::exists(folder + "/lumeno.password"));
    // Once new-password has made it, create succeeds; the message has no sample part because not
    // installed.
    ASSERT_EQ(run({"new-password"}), 0);
    EXPECT_EQ(out.str(),
              "created the password file " + folder + "/lumeno.password (readable by its owner only)\n");
    EXPECT_EQ(run({"create", database, source}), 0) << err.str();
}

// where names the files lumeno would use and says which open; it writes nothing, not even where lumeno
// would replace an unusable lumeno.ini.
TEST_F(SignsCommandTest, WhereNamesLumenosFilesAndWhetherEachOpens)
{
    // The user's file sits under a config folder that is never created here.
    const std::string user = folder + "/config/lumeno.password";
    const std::string system = write("system.password", "Ab1!cD2efG3h\n");
    const std::string source = write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n");
    const std::string sample = folder + "/Database/Velmora.mdb";
    const std::string own = folder + "/own.mdb";
    const std::string ini = folder + "/lumeno.ini";
    // Made with the shared password before the installed order is set.
    ASSERT_EQ(run({"--password-file", system, "create", sample, source}), 0) << err.str();
    passwordFiles = {user, system};
    installed = true;
    // Writes a full lumeno.ini through lumeno's own settings writer, defaults plus the given
    // database path, on the real files in the folder.
    const auto lumenoIniNaming = [&](const std::string& database) {
        lumeno::Settings settings;
        lumeno::FrmFonts fonts;
        lumeno::ModIni writer(settings, fonts, {folder, files, codec, regional, clock, {}, folder});
        writer.SetDefaultSettings();
        settings.DatabasePath = database;
        writer.WriteSettings();
    };
    // Joins the expected lines, each ending in a newline, as where prints them.
    const auto lines = [](std::initializer_list<std::string> each) {
        std::string text;
        for (const std::string& line : each) {
            text += line + "\n";
        }
        return text;
    };

    // With no lumeno.ini, where reports the defaults, so the database is the sample; the missing
    // user file is listed and the shared one opens it.
    EXPECT_EQ(run({"where"}), 0) << err.str();
    EXPECT_EQ(out.str(), lines({"lumeno.ini: " + ini + " (not there yet; lumeno starts with the defaults)",
                                "database: " + sample + " (opens)", "password file: " + user + " (not there)",
                                "password file: " + system + " (opens the database)"}));

    // Now lumeno.ini names own.mdb: the user's file opens it and the shared one does not.
    ASSERT_EQ(run({"create", own, source}), 0) << err.str();
    lumenoIniNaming(own);
    EXPECT_EQ(run({"where"}), 0) << err.str();
    EXPECT_EQ(out.str(), lines({"lumeno.ini: " + ini + " (read)", "database: " + own + " (opens)",
                                "password file: " + user + " (opens the database)",
                                "password file: " + system + " (does not open the database)"}));

    // An unusable lumeno.ini is reported and the database falls back to the sample, yet the file
    // keeps its bytes and no .bak is made.
    write("lumeno.ini", "not a settings file\r\n");
    EXPECT_EQ(run({"where"}), 0) << err.str();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "lumeno.ini: " + ini + " (cannot be used; lumeno replaces it with the defaults)");
    EXPECT_NE(out.str().find("database: " + sample + " (opens)"), std::string::npos) << out.str();
    EXPECT_EQ(files.readWhole(ini).bytes, "not a settings file\r\n");
    EXPECT_FALSE(fs::exists(ini + ".bak"));

    // A lumeno.ini naming a missing database and a directory at the user's path make where exit 1;
    // the directory is listed as skipped with the system's reason.
    lumenoIniNaming(folder + "/gone.mdb");
    fs::remove(user);
    fs::create_directory(user);
    EXPECT_EQ(run({"where"}), 1);
    EXPECT_NE(out.str().find("database: " + folder + "/gone.mdb (does not open: "), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("password file: " + user + " (skipped: Is a directory)\n"), std::string::npos)
        << out.str();
    // The shared password's opening characters must not appear anywhere in the output.
    EXPECT_EQ(out.str().find("Ab1!"), std::string::npos) << "never a password";
}

// use replaces line 1 of lumeno.ini and nothing else, makes a missing file whole, and refuses, leaving the
// file as it was, what lumeno could not open or lumeno.ini could not keep.
TEST_F(SignsCommandTest, UseSetsLineOneOfLumenoIni)
{
    const std::string source = write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n");
    const std::string ini = folder + "/lumeno.ini";
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string own = folder + "/own, \"signs\".mdb"; // quoted in lumeno.ini
    ASSERT_EQ(run({"create", own, source}), 0) << err.str();
    // Counts CR LF pairs, searching on two bytes past each one found so none is counted twice.
    const auto lineEnds = [](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
            ++count;
        }
        return count;
    };

    ASSERT_EQ(run({"use", own}), 0) << err.str();
    EXPECT_EQ(out.str(), ini + " now names " + own + "\n");
    std::string written = files.readWhole(ini).bytes;
    EXPECT_EQ(written.substr(0, written.find('\r')), "\"" + folder + "/own, \"\"signs\"\".mdb\"");
    EXPECT_EQ(lineEnds(written), 203u);

    // Line 2 quoted where lumeno would not quote it: the rest stays as the user left it.
    const std::string rest = written.substr(written.find("\r\n"));
    const std::string line2 = rest.substr(2, rest.find("\r\n", 2) - 2);
    std::string edited = "old line 1" + rest;
    edited.replace(edited.find(line2), line2.size(), "\"" + line2 + "\"");
    write("lumeno.ini", edited);
    const std::string sample = folder + "/Database/Velmora.mdb";
    ASSERT_EQ(run({"create", sample, source}), 0) << err.str();
    ASSERT_EQ(run({"use", sample}), 0) << err.str();
    EXPECT_EQ(files.readWhole(ini).bytes, sample + edited.substr(edited.find("\r\n")));

    // A FLASHSIGN with only Month and Day, which use must refuse as no usable sign table.
    const std::string days = write(
        "days.mdb", platform::jet::writeJet4Database({"FLASHSIGN",
                                                      {{"Month", platform::jet::ColumnType::LongInteger},
                                                       {"Day", platform::jet::ColumnType::LongInteger}},
                                                      {{std::int64_t{1}, std::int64_t{1}}}},
                                                     {}));
    // A password file the sample was not created with, for the mismatch case.
    const std::string otherPassword = write("other.password", "Zz9!Yy8Xx7Ww6Vv5\n");
    struct Refused
    {
        const char* why;
        std::vector<std::string> command;
        const char* says;
    };
    // Each case must fail, name its reason, and leave lumeno.ini exactly as read before the run.
    const Refused refused[] = {
        {"a missing database", {"use", folder + "/gone.mdb"}, "gone.mdb"},
        {"a wrong password",
         {"--password-file", otherPassword, "use", sample},
         "the password does not match"},
        {"no usable FLASHSIGN", {"use", days}, "FLASHSIGN"},
        {"a line break", {"use", folder + "/two\nlines.mdb"}, "one value a line"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.why);
        const std::string before = files.readWhole(ini).bytes;
        EXPECT_EQ(run(c.command), 1);
        expectOneLineError(c.says);
        EXPECT_EQ(files.readWhole(ini).bytes, before);
    }

    // A running sign would write its own line 1 at its next save.
    instances.heldElsewhere = {ini};
    const std::string beforeTheSign = files.readWhole(ini).bytes;
    EXPECT_EQ(run({"use", sample}), 1);
    expectOneLineError("a lumeno runs on " + ini + "; close the sign first");
    EXPECT_EQ(files.readWhole(ini).bytes, beforeTheSign);
    instances.heldElsewhere.clear();

    // A code page without Arabic letters cannot keep such a path.
    const std::string arabic = folder + "/\u0644\u0648\u0645.mdb";
    ASSERT_EQ(run({"create", arabic, source}), 0) << err.str();
    // run passes the codec's address, so assigning here changes what the next run reads.
    codec = platform::posix::PosixTextCodec("WINDOWS-1252");
    EXPECT_EQ(run({"use", arabic}), 1);
    expectOneLineError("code page");
    codec = platform::posix::PosixTextCodec("UTF-8");

    // A file lumeno would replace with the defaults is left alone.
    write("lumeno.ini", "not a settings file\r\n");
    EXPECT_EQ(run({"use", sample}), 1);
    expectOneLineError("cannot be used");
    EXPECT_EQ(files.readWhole(ini).bytes, "not a settings file\r\n");
}

TEST_F(SignsCommandTest, CreatesExportsAndChecksADatabase)
{
    ASSERT_EQ(run({"new-password"}), 0);
    // \N marks a Null, here column 4 of month 13 day 6; export must give back the source
    // unchanged.
    const std::string source = write("signs.tsv", "Month\tDay\t4\t3\n1\t1\tname\ttext\n13\t6\t\\N\tx\n");
    const std::string database = folder + "/Database/Velmora.mdb";

    ASSERT_EQ(run({"create", database, source}), 0) << err.str();
    // An existing destination needs --force, and the error says so.
    EXPECT_EQ(run({"create", database, source}), 1) << "an existing database needs --force";
    expectOneLineError("--force");

    ASSERT_EQ(run({"export", database}), 0);
    EXPECT_EQ(out.str(), "Month\tDay\t4\t3\n1\t1\tname\ttext\n13\t6\t\\N\tx\n");

    // check exits 1 because days are missing, and prints each problem: month 1 day 2 absent and
    // the Null in column 4.
    EXPECT_EQ(run({"check", database}), 1);
    EXPECT_NE(out.str().find("missing: month 1 day 2\n"), std::string::npos);
    EXPECT_NE(out.str().find("Null in column 4: month 13 day 6\n"), std::string::npos);
}

// The maintainer's loop through a spreadsheet that saves "CSV" in code page 1256 with CR LF: what comes
// back is what went out, for signs the code page can hold.
TEST_F(SignsCommandTest, SignsComeBackFromASpreadsheetsArabicCsv)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string database = folder + "/Database/Velmora.mdb";
    // Row 2 holds Arabic text with a comma and quotes; row 3 holds two backslashes then N, text
    // kept distinct from the Null marker \N; row 4 has a Null and an empty memo.
    const std::string source = write("signs.tsv", "Month\tDay\t4\t3\n"
                                                  "1\t1\t1 توت\tنص، \"مقتبس\" ؟\n"
                                                  "4\t30\t\\\\N\tà la, ç\n"
                                                  "13\t6\t\\N\t\n");
    ASSERT_EQ(run({"create", database, source}), 0) << err.str();
    const std::string first = folder + "/first.csv";
    // A .csv export starts with the UTF-8 byte order mark, then a comma-separated header.
    ASSERT_EQ(run({"export", database, first}), 0) << err.str();
    const std::string exported = files.readWhole(first).bytes;
    ASSERT_EQ(exported.rfind("\xEF\xBB\xBFMonth,Day,4,3\n", 0), 0u) << exported;

    // substr(3) drops the byte order mark; the optional is empty if any character has no place in
    // code page 1256.
    const std::optional<std::string> arabic = platform::jet::utf8ToCodePage(exported.substr(3), 1256);
    ASSERT_TRUE(arabic);
    std::string saved;
    // Each LF becomes CR LF, as the spreadsheet saves lines.
    for (const char c : *arabic) {
        saved += c == '\n' ? "\r\n" : std::string(1, c);
    }
    const std::string spreadsheet = write("spreadsheet.csv", saved);

    EXPECT_EQ(run({"create", "--force", database, spreadsheet}), 1) << "code page 1256 is not UTF-8";
    EXPECT_EQ(err.str(), "lumeno-signs: " + spreadsheet +
                             ":2:7: not valid UTF-8; a spreadsheet's CSV may need --encoding windows-1256\n");
    // Read as windows-1256, the file gives back the same signs, so a second export equals the
    // first byte for byte.
    ASSERT_EQ(run({"create", "--force", "--encoding", "windows-1256", database, spreadsheet}), 0)
        << err.str();
    const std::string last = folder + "/last.csv";
    ASSERT_EQ(run({"export", database, last}), 0) << err.str();
    EXPECT_EQ(files.readWhole(last).bytes, exported);

    // The byte order mark is for spreadsheets: TSV, to a file or not, has none.
    ASSERT_EQ(run({"export", database, folder + "/signs.tsv"}), 0) << err.str();
    EXPECT_EQ(files.readWhole(folder + "/signs.tsv").bytes.substr(0, 5), "Month");
    ASSERT_EQ(run({"export", database}), 0) << err.str();
    EXPECT_EQ(out.str().substr(0, 5), "Month");
}

TEST_F(SignsCommandTest, InvalidTextOrEncodingWritesNothing)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string database = folder + "/Database/Velmora.mdb";
    const std::string latin1 = write("latin1.csv", "Month,Day,4,3\n1,1,caf\xE9 \xFF,x\n");

    // Column 8 is the first byte that is not valid UTF-8.
    EXPECT_EQ(run({"create", database, latin1}), 1);
    EXPECT_EQ(err.str(), "lumeno-signs: " + latin1 +
                             ":2:8: not valid UTF-8; a spreadsheet's CSV may need --encoding windows-1256\n");
    // An unknown encoding makes the command line not understood, status 2, and the known names are
    // listed.
    EXPECT_EQ(run({"create", "--encoding", "latin1", database, latin1}), 2);
    expectOneLineError(
        "unknown encoding \"latin1\"; known: utf-8, windows-874, windows-1250 to windows-1258");
    // Under windows-874, 0xE9 is read and the error moves on to 0xFF at column 10; nothing is left
    // in the Database folder.
    EXPECT_EQ(run({"create", "--encoding", "windows-874", database, latin1}), 1);
    expectOneLineError(latin1 + ":2:10: byte 0xFF stands for no character in windows-874");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/Database"), fs::directory_iterator()), 0);

    // Under windows-1252 both bytes are characters, and export prints them in UTF-8.
    ASSERT_EQ(run({"create", "--encoding", "windows-1252", database, latin1}), 0) << err.str();
    ASSERT_EQ(run({"export", database}), 0) << err.str();
    EXPECT_EQ(out.str(), "Month\tDay\t4\t3\n1\t1\tcafé ÿ\tx\n");
}

TEST_F(SignsCommandTest, HelpAnywhereRunsNothing)
{
    // shows and leavesOut check whether the whole usage or one command's part was printed.
    struct Case
    {
        std::vector<std::string> arguments;
        std::string shows;     // a line of the usage that must be there
        std::string leavesOut; // one that must not; empty: the whole usage
    };
    const std::string database = folder + "/missing.mdb";
    // Help anywhere in the line wins: before or after a command, after its arguments, or with a
    // database that does not exist; a command's help leaves out other commands.
    const Case cases[] = {
        {{"-h"}, "  show [--date", ""},
        {{"--help"}, "  new-password ", ""},
        {{"help"}, "  export [--table", ""},
        {{"--help", "no-such-command"}, "  create [--force]", ""},
        {{"export", "--help"}, "  export [--table NAME] DATABASE [OUTPUT]\n", "  create"},
        {{"export", database, "out.csv", "-h"}, "(UTF-8 with a byte order mark)", "  tables"},
        {{"--password-file", "x", "create", "--help", database},
         "  create [--force] [--encoding NAME]",
         "  export"},
        {{"help", "show"}, "  show [--date", "  check"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) {
            line += argument + " ";
        }
        SCOPED_TRACE(line);
        // Each help exits 0 with nothing on the error stream, and the usage line comes first.
        ASSERT_EQ(run(c.arguments), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(out.str().rfind("usage: lumeno-signs [--password-file PATH] COMMAND\n", 0), 0u)
            << out.str();
        EXPECT_NE(out.str().find(c.shows), std::string::npos) << out.str();
        if (!c.leavesOut.empty()) {
            EXPECT_EQ(out.str().find(c.leavesOut), std::string::npos) << out.str();
        }
    }
    // No help run wrote the export file or made a password file.
    EXPECT_FALSE(fs::exists(folder + "/out.csv"));
    EXPECT_FALSE(fs::exists(folder + "/lumeno.password"));

    ASSERT_EQ(run({"--version"}), 0);
    // The version line comes from the LUMENO_VERSION macro the build defines.
    EXPECT_EQ(out.str(), std::string("lumeno-signs ") + LUMENO_VERSION + "\n");
}

TEST_F(SignsCommandTest, BadInputIsAOneLineErrorAndLeavesNothingBehind)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string database = folder + "/Database/Velmora.mdb";

    // A row with 3 fields fails before any database file exists; the Database folder stays empty.
    EXPECT_EQ(run({"create", database, write("bad.tsv", "Month\tDay\t4\t3\n1\t1\tonly three\n")}), 1);
    expectOneLineError("line 2: expected 4 fields, found 3");
    EXPECT_FALSE(fs::exists(database));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/Database"), fs::directory_iterator()), 0);

    // check on a database that was never made names its path.
    EXPECT_EQ(run({"check", database}), 1);
    expectOneLineError(database);

    // A date that does not exist is a command line that cannot be understood, status 2.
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

    // A password with a non-ASCII letter that the database was not made with.
    const std::string other = write("other.password", "Zz9!Yy8Xx7Ww6Vv5ج\n");
    EXPECT_EQ(run({"--password-file", other, "check", database}), 1);
    expectOneLineError("the password does not match");
    // The error never shows the password tried.
    EXPECT_EQ(err.str().find("Zz9!"), std::string::npos);
    EXPECT_EQ(run({"--password-file", other, "show", "--db", database}), 1);
    expectOneLineError("the password does not match");

    // A password file that does not exist gives "no database password", not a mismatch.
    EXPECT_EQ(run({"--password-file", folder + "/none", "check", database}), 1);
    expectOneLineError("no database password");
}

// The same rules as lumeno's: named on stderr with the reason, skipped, and the next file is tried.
TEST_F(SignsCommandTest, UnusablePasswordFilesAreNamedAndSkipped)
{
    // Each unusable file is named on the error stream with its reason, then the next file in the
    // list is tried.
    const std::string source = write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n");
    const std::string good = write("good.password", "Ab1!cD2efG3h\n");
    const std::string database = folder + "/Database/Velmora.mdb";
    fs::create_directory(folder + "/folder.password");
    struct Case
    {
        std::string path;
        const char* says;
    };
    // A directory, a file not valid UTF-8, and a device, each unusable for its own reason.
    const Case cases[] = {
        {folder + "/folder.password", "Is a directory"},
        {write("latin1.password", "p\xe4ssw\xf6rd\n"), "the password is not valid UTF-8"},
        {"/dev/zero", "it is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string skipped =
            "lumeno-signs: the password file \"" + c.path + "\" is skipped: " + c.says + "\n";
        // Alone, the unusable file leaves no password: the skip line comes first, then the error
        // saying none can be used.
        passwordFiles = {c.path};
        EXPECT_EQ(run({"create", "--force", database, source}), 1);
        EXPECT_EQ(err.str().rfind(skipped, 0), 0u) << err.str();
        EXPECT_NE(err.str().find("no password file that can be used in \"" + c.path + "\""),
                  std::string::npos)
            << err.str();

        // With a good file after it, create succeeds and the skip line is the only error output.
        passwordFiles = {c.path, good};
        EXPECT_EQ(run({"create", "--force", database, source}), 0);
        EXPECT_EQ(err.str(), skipped);
        // new-password keeps the good file rather than writing over the skipped one.
        EXPECT_EQ(run({"new-password"}), 0);
        EXPECT_EQ(out.str(), "kept the existing password file " + good + "\n");
    }
}

// "--force" is offered only when the destination exists; otherwise the reason is the system's.
TEST_F(SignsCommandTest, CreateSaysWhyItCannotWrite)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string source = write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n");
    fs::create_directory(folder + "/locked");
    // Read and execute only, so creating a file inside fails for a non-root user.
    fs::permissions(folder + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case
    {
        std::string database;
        const char* says;
    };
    // A missing parent folder fails with the system's reason, not an offer of --force.
    std::vector<Case> cases = {{folder + "/missing/Velmora.mdb", "No such file or directory"}};
    // Root can write into the locked folder anyway, so that case runs only for other users.
    if (geteuid() != 0) { // root writes there all the same; the failing writes below cover it
        cases.push_back({folder + "/locked/Velmora.mdb", "read-only"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        EXPECT_EQ(run({"create", c.database, source}), 1);
        expectOneLineError(c.says);
        EXPECT_EQ(err.str().find("--force"), std::string::npos) << err.str();
    }
    // Permissions restored so the temporary folder can be removed.
    fs::permissions(folder + "/locked", fs::perms::owner_all);

    const std::string database = folder + "/Database/Velmora.mdb";
    // An existing file that create --force must leave intact when its write fails.
    const std::string old = write("Database/old.mdb", "the old database");
    struct Failing
    {
        int error;
        std::vector<std::string> command;
        bool takesTheName;
        bool offersForce;
    };
    // offersForce is true only where a file is at the destination after the failure, the EEXIST
    // case whose commit puts one there.
    const Failing failing[] = {
        {ENOSPC, {"create", database}, false, false}, {EACCES, {"create", database}, false, false},
        {ENOENT, {"create", database}, false, false}, {ENOSPC, {"create", "--force", old}, false, false},
        {EEXIST, {"create", database}, true, true}, // made by another program since create looked
    };
    for (const Failing& c : failing) {
        SCOPED_TRACE(std::strerror(c.error));
        FailingWrites writes(c.error, c.takesTheName);
        // store points at writes only for this run and is set back at once, since writes ends with
        // the loop iteration.
        store = &writes;
        std::vector<std::string> arguments = c.command;
        arguments.push_back(source);
        EXPECT_EQ(run(arguments), 1);
        store = &files;
        expectOneLineError("cannot be written: " + std::string(std::strerror(c.error)));
        EXPECT_EQ(err.str().find("add --force") != std::string::npos, c.offersForce) << err.str();
        // Removes what the EEXIST case left, so the next case finds the destination absent.
        fs::remove(database);
    }
    // After the failed --force write, old.mdb still holds its old bytes.
    std::ifstream kept(old);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the old database");
}

TEST_F(SignsCommandTest, PasswordsLongerThanAccessHoldsAreRefused)
{
    // 21 characters; the Arabic letter takes two bytes in UTF-8, so limits are counted in
    // characters.
    const std::string tooLong = write("long.password", "Ab3!cD4efG5hI6jK7lثxy\n"); // 21 characters
    const std::string source = write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n");
    // The long password is refused before any database file is made.
    EXPECT_EQ(run({"--password-file", tooLong, "create", folder + "/Database/Velmora.mdb", source}), 1);
    expectOneLineError("longer than 20 characters");
    EXPECT_FALSE(fs::exists(folder + "/Database/Velmora.mdb"));
    EXPECT_EQ(run({"--password-file", tooLong, "new-password"}), 1);
    expectOneLineError("longer than 20 characters");

    // 20 characters, 21 bytes, is accepted.
    const std::string twenty = write("twenty.password", "Ab3!cD4efG5hI6jK7lثx\n");
    EXPECT_EQ(run({"--password-file", twenty, "create", folder + "/Database/Velmora.mdb", source}), 0)
        << err.str();
    // One row is not a complete year, so check exits 1 even though the database opens.
    EXPECT_EQ(run({"--password-file", twenty, "check", folder + "/Database/Velmora.mdb"}), 1) << "incomplete";
    EXPECT_NE(out.str().find("missing: month 1 day 2"), std::string::npos);
}

// Access-made files: any table of any Jet 3 or Jet 4 file, with no password file where there is no password.
TEST_F(SignsCommandTest, ListsAndExportsTheTablesOfAnyAccessFile)
{
    // No password file exists here, and a file without a database password needs none.
    const std::string jet3 = std::string(LUMENO_JET_TESTDATA) + "/V1997-no-password.mdb";
    ASSERT_EQ(run({"tables", jet3}), 0) << err.str();
    EXPECT_EQ(out.str(), "Table1\nTable2\nTable3\nTable4\n");

    // The table name matches regardless of letter case, and dates are written as year-month-day
    // with the time.
    ASSERT_EQ(run({"export", "--table", "table1", jet3}), 0) << err.str();
    EXPECT_EQ(out.str(), "A\tB\tC\tD\tE\tF\tG\tH\tI\n"
                         "a\tb\t0\t0\t0\t0\t1981-12-12 00:00:00\t0\t0\n"
                         "abcdefg\thijklmnop\t2\t222\t333333333\t444.555\t1974-09-21 00:00:00\t3.5\t1\n");
    EXPECT_EQ(err.str(), "");

    const std::string csv = folder + "/table4.csv";
    // An unreadable column type is a warning, not a failure; its values become Null.
    ASSERT_EQ(run({"export", "--table", "Table4", jet3, csv}), 0) << err.str();
    EXPECT_EQ(err.str(),
              "lumeno-signs: warning: column \"data\" of \"Table4\" is of a type this tool cannot read "
              "(Replication ID); it is exported as Null\n");
    std::ifstream exported(csv);
    std::string header;
    std::getline(exported, header);
    EXPECT_EQ(header, "\xEF\xBB\xBFname,data") << "a CSV file starts with a byte order mark";

    // A password-protected file fails without a password file and opens with the right one.
    const std::string protectedFile = std::string(LUMENO_JET_TESTDATA) + "/V2003-with-password.mdb";
    EXPECT_EQ(run({"tables", protectedFile}), 1);
    expectOneLineError("has a database password");
    const std::string password = write("access.password", "password\n");
    ASSERT_EQ(run({"--password-file", password, "export", "--table", "Table1", protectedFile}), 0)
        << err.str();
    EXPECT_EQ(out.str().substr(0, 20), "ID\tData\n1\tOne\n2\tTwo\n");

    // An unknown table name fails and is named in the error.
    EXPECT_EQ(run({"export", "--table", "NoSuchTable", jet3}), 1);
    expectOneLineError("NoSuchTable");
}

TEST_F(SignsCommandTest, ASignTableWithoutItsTextColumnsIsRefused)
{
    // FLASHSIGN without its two text columns is refused by check and export, with nothing printed
    // to standard output.
    platform::jet::NewTable table{
        "FLASHSIGN",
        {{"Month", platform::jet::ColumnType::LongInteger}, {"Day", platform::jet::ColumnType::LongInteger}},
        {{std::int64_t{1}, std::int64_t{1}}}};
    const std::string database = write("days.mdb", platform::jet::writeJet4Database(table, {}));
    for (const char* command : {"check", "export"}) {
        EXPECT_EQ(run({command, database}), 1) << command;
        expectOneLineError("FLASHSIGN");
        EXPECT_EQ(out.str(), "") << command;
    }
}

// A table definition counting more rows than the scan finds is warned of once; the result stays.
TEST_F(SignsCommandTest, FewerRowsThanTheTableDefinitionCountsAreWarnedOf)
{
    // Two rows, month 1 days 1 and 2, so check exits 1 for the missing days.
    const platform::jet::NewTable table =
        signTable({{std::int64_t{1}, std::int64_t{1}, std::string("a"), std::string("b")},
                   {std::int64_t{1}, std::int64_t{2}, std::string("c"), std::string("d")}});
    const std::string warning =
        "lumeno-signs: warning: table \"FLASHSIGN\" holds 2 rows; its table definition says 5\n";
    // Each command with its expected status; the database path is appended to each.
    const std::vector<std::pair<std::vector<std::string>, int>> commands = {
        {{"tables"}, 0}, {{"export"}, 0}, {{"export", "--table", "flashsign"}, 0}, {{"check"}, 1}};
    // 5 is more than the 2 rows found and is warned of; 2 equals them; 0 is fewer, and is not
    // warned of.
    for (const std::uint32_t storedCount : {5u, 2u, 0u}) { // only fewer rows than stored are warned of
        std::vector<std::uint8_t> bytes = platform::jet::writeJet4Database(table, {});
        // The sign table's definition: the one page of its type besides the catalog's, page 2.
        constexpr std::size_t kPageSize = 4096;
        constexpr std::size_t kTdefRowCount = 16;
        // Starts at page 3 and writes storedCount into four bytes at offset 16 of each page whose
        // first byte is 0x02, in host byte order.
        for (std::size_t page = 3; page < bytes.size() / kPageSize; ++page) {
            if (bytes[page * kPageSize] == 0x02) {
                std::memcpy(&bytes[page * kPageSize + kTdefRowCount], &storedCount, 4);
            }
        }
        const std::string database = write("counted.mdb", bytes);
        for (const auto& [command, status] : commands) {
            std::vector<std::string> arguments = command;
            arguments.push_back(database);
            EXPECT_EQ(run(arguments), status) << command[0] << " " << storedCount << ": " << err.str();
            const std::string errors = err.str();
            const bool warned = errors.find(warning) != std::string::npos;
            EXPECT_EQ(warned, storedCount == 5u) << command[0] << " " << storedCount << ": " << errors;
            // find equals rfind only when "warning" appears at most once.
            EXPECT_EQ(errors.find("warning"), errors.rfind("warning")) << "once: " << errors;
        }
    }
}

// Export writes each line as it is made. To a file, the lines go to a new file that takes the old one's
// place only once the whole export succeeded.
TEST_F(SignsCommandTest, AnExportThatFailsMidwayLeavesTheOldFile)
{
    platform::jet::NewTable table = signTable({});
    // More good lines than an export holds back before it starts its file, all with short inline memos.
    for (std::int64_t i = 0; i < 3000; ++i) {
        table.rows.push_back(
            {i % 13 + 1, i % 30 + 1, "a sign that fills its line " + std::to_string(i), "short"});
    }
    // The one memo long enough to be stored on its own page, 300 characters.
    table.rows.push_back({std::int64_t{13}, std::int64_t{6}, "last", std::string(300, 'm')});
    std::vector<std::uint8_t> bytes = platform::jet::writeJet4Database(table, {});
    // The last row's memo is the only one on a long-value page; a page that no longer says so is damage.
    constexpr std::size_t kPageSize = 4096;
    constexpr std::size_t kDataPageOwner = 4;
    int damaged = 0;
    // Finds pages whose first byte is 0x01 and that carry "LVAL" at offset 4, and overwrites those
    // four bytes.
    for (std::size_t page = 1; page < bytes.size() / kPageSize; ++page) {
        if (bytes[page * kPageSize] == 0x01 &&
            std::memcmp(&bytes[page * kPageSize + kDataPageOwner], "LVAL", 4) == 0) {
            std::memcpy(&bytes[page * kPageSize + kDataPageOwner], "XXXX", 4);
            ++damaged;
        }
    }
    // Exactly one page must change, the one holding the last row's memo.
    ASSERT_EQ(damaged, 1);
    const std::string database = write("damaged.mdb", bytes);

    // Export to standard output fails at the last row, yet well over 64 KiB of earlier lines were
    // already written.
    EXPECT_EQ(run({"export", database}), 1);
    expectOneLineError("is damaged");
    EXPECT_GT(out.str().size(), 64u * 1024) << "the good rows' lines come before the failure";

    // To a file, the old export stays as it was and no temporary file containing "lumeno-new"
    // remains in the folder.
    const std::vector<std::vector<std::string>> commands = {{"export"}, {"export", "--table", "FLASHSIGN"}};
    for (const auto& command : commands) {
        for (const char* name : {"old.tsv", "old.csv"}) {
            SCOPED_TRACE(command.back() + " to " + name);
            const std::string path = write(name, "the old export\n");
            std::vector<std::string> arguments = command;
            arguments.insert(arguments.end(), {database, path});
            EXPECT_EQ(run(arguments), 1);
            expectOneLineError("is damaged");
            std::ifstream kept(path);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the old export\n");
            for (const auto& entry : fs::directory_iterator(folder)) {
                EXPECT_EQ(entry.path().filename().string().find("lumeno-new"), std::string::npos)
                    << entry.path();
            }
        }
    }
}

TEST_F(SignsCommandTest, CreateLeavesOnlyTheDatabaseAndTidiesWhatAKilledRunLeft)
{
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string source = write("s.tsv", "Month\tDay\t4\t3\n1\t1\ta\tb\n");
    const std::string database = folder + "/Database/Velmora.mdb";
    // A run killed between naming its file and moving it into place left this behind.
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    // A leftover named after the dead process, as a killed run would leave it.
    const std::string leftover = folder + "/Database/.Velmora.mdb.lumeno-new-" + std::to_string(child);
    std::ofstream(leftover) << "half";
    // The parent of the test process is running, so this file stands for a run still going.
    const std::string live = folder + "/Database/.Velmora.mdb.lumeno-new-" + std::to_string(getppid());
    std::ofstream(live) << "a run still going";

    ASSERT_EQ(run({"create", database, source}), 0) << err.str();
    // After create and create --force, the dead run's file is gone and the live run's file is
    // kept.
    ASSERT_EQ(run({"create", "--force", database, source}), 0) << err.str();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder + "/Database")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".Velmora.mdb.lumeno-new-" + std::to_string(getppid()),
                                               "Velmora.mdb"}))
        << "the dead run's file is gone, a live run's file stays";
}

// The bundled sample database, made from the repository's text source.
TEST_F(SignsCommandTest, TheSampleDatabaseIsCompleteAndShowsEachDayLikeLumeno)
{
    // The sample database is built from LUMENO_SAMPLE_SIGNS and must pass check.
    ASSERT_EQ(run({"new-password"}), 0);
    const std::string database = folder + "/Database/Velmora.mdb";
    ASSERT_EQ(run({"create", database, LUMENO_SAMPLE_SIGNS}), 0) << err.str();
    ASSERT_EQ(run({"check", database}), 0) << out.str();

    // Dates span 1900 to 2100, including leap days and the turns of the Coptic year, plus one date
    // in each of the 13 months of 1741.
    const std::vector<platform::CivilDate> dates = {{2024, 1, 9},
                                                    {2023, 9, 11},
                                                    {2024, 9, 11},
                                                    {2024, 2, 29},
                                                    {1900, 3, 1},
                                                    {2100, 2, 28},
                                                    {2026, 12, 12},
                                                    {2023, 9, 10},
                                                    // Mid-month in each of the 13 Coptic months of 1741.
                                                    {2024, 9, 25},
                                                    {2024, 10, 25},
                                                    {2024, 11, 24},
                                                    {2024, 12, 24},
                                                    {2025, 1, 23},
                                                    {2025, 2, 22},
                                                    {2025, 3, 24},
                                                    {2025, 4, 23},
                                                    {2025, 5, 23},
                                                    {2025, 6, 22},
                                                    {2025, 7, 22},
                                                    {2025, 8, 21},
                                                    {2025, 9, 8}};
    std::set<int> months;
    for (const platform::CivilDate& date : dates) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
        // show prints three lines: the date, its Coptic date with the month name, and the sign.
        ASSERT_EQ(run({"show", "--date", text}), 0) << err.str();
        const lumeno::CopticDate coptic = lumeno::GetCopticDate(date);
        std::istringstream lines(out.str());
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, std::string("date: ") + text);
        std::getline(lines, line);
        months.insert(coptic.month);
        const std::string day = std::to_string(coptic.day);
        const std::string year = std::to_string(coptic.year);
        const std::string copticLine = line;
        // Line two starts with day, month number and year from GetCopticDate.
        EXPECT_EQ(copticLine.rfind("coptic: " + day + " " + std::to_string(coptic.month) + " " + year +
                                       " (day " + day + " of ",
                                   0),
                  0u)
            << copticLine;
        std::getline(lines, line);
        EXPECT_EQ(line.rfind("sign: ", 0), 0u);
        EXPECT_NE(line.find("   "), std::string::npos) << "the two parts are joined by three spaces";
        // The sign's column 4 names the month as the sample spells it: "<day> <month>".
        const std::string named =
            line.substr(line.find(' ', 6) + 1, line.find("   ") - line.find(' ', 6) - 1);
        EXPECT_EQ(copticLine, "coptic: " + day + " " + std::to_string(coptic.month) + " " + year + " (day " +
                                  day + " of " + named + " " + year + ")");
    }
    // Thirteen distinct months show every month name in the sample was compared.
    EXPECT_EQ(months.size(), 13u) << "every month's name is compared with the sample's";
    // 2024-01-09 is day 30 of month 4 in 1740, and the full output is fixed byte for byte.
    ASSERT_EQ(run({"show", "--date", "2024-01-09"}), 0);
    EXPECT_EQ(out.str(), "date: 2024-01-09\ncoptic: 30 4 1740 (day 30 of كيهك 1740)\nsign: ٣٠ كيهك   نص "
                         "تجريبي لآية اليوم ٣٠ من شهر كيهك\n");
}

} // namespace
} // namespace signs
