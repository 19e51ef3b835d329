/*
 * Exercises start-up through ModMain, with the Fake* objects of platform::testing for the
 * connection, message boxes, file dialog, program services and single-instance lock, and in-memory
 * settings files from SettingsInMemory. Each test first scripts those objects: open results and
 * errors, dialog choices, message answers and failures for the sign window to throw. It then calls
 * runMain and checks what was recorded: connection strings, shown messages, dialog requests,
 * stored settings and the text of lumeno.ini. showSignWindow plays the part of loading the sign
 * window, so a queued exception there tests how ModMain recovers from a failed load or ends.
 * ProgramEnded is the exception the tests expect whenever start-up gives up.
 */
#include "ModMain.h"

#include "lumeno/settings/testing/SettingsInMemory.h"
#include "platform/testing/Fakes.h"

#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

using namespace platform::testing;
using platform::Failure;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
namespace status = platform::status;

constexpr const char* kIni = "/opt/lumeno/lumeno.ini";
// The password holds a ';' and a '"', so the expected connection strings show it between double
// quotes with its quote doubled, as quoteConnectionValue does.
constexpr const char* kPassword = "Pw4;\"Xy7Qr2Lm5Nc8٣";
// The question expected for every tested language but 0, and when there is no settings file at
// all.
constexpr const char* kArabicQuestion = "تعذر وجود قاعدة البيانات، \r\nهل تريد البحث عنها بنفسك ؟";
constexpr const char* kEnglishQuestion =
    "Cant find Database file >> Velmora.mdb\r\nDo you want to search by yourself?";

// kMissingFile and kWrongPassword both lead to the question and the file dialog; kNoRowForToday is
// a failure start-up does not recover from.
const Failure kMissingFile(status::kGeneralFailure, "The database file \"x\" cannot be opened.");
const Failure kWrongPassword(status::kAuthenticationFailed, "The password does not match.");
const Failure kNoRowForToday(status::kNoCurrentRecord, "No row of the database matches the query.");

// The members files, codec, regional, clock, ini and settings used below are not declared here and
// come from the SettingsInMemory base, so ModIni and ModMain share one in-memory file store within
// a test.
class Startup : public ::testing::Test, protected lumeno::testing::SettingsInMemory
{
protected:
    // A settings file that holds the defaults but for the language and the database path.
    void writeSettingsFile(std::int16_t language, const std::string& databasePath)
    {
        // A local Settings shadows the fixture's settings, so the fixture's copy stays as it was
        // until runMain reads the written file.
        Settings settings;
        FrmFonts fonts;
        ModIni writer(settings, fonts, {"/opt/lumeno", files, codec, regional, clock});
        // Defaults come first so that every other value is a valid default and only language and
        // path differ.
        writer.SetDefaultSettings();
        settings.Language = language;
        settings.DatabasePath = databasePath;
        writer.WriteSettings();
    }

    void runMain()
    {
        // The sign-window callback is showSignWindow, so every load of the window passes through
        // the fixture's failure queue.
        StartupEnvironment environment{
            ini, settings, connection, passwords, [this] { showSignWindow(); }, messages, dialog, program};
        // Each stderr line is stored with the count of messages shown so far; a count of 0 proves
        // the line came before any message box.
        environment.report = [this](const std::string& line) {
            reported.push_back({line, messages.shown.size()});
        };
        environment.instances = &instances;
        // Counts how often ModMain asks for the running sign to come to the front.
        environment.bringSignToFront = [this] { ++broughtToFront; };
        ModMain(std::move(environment)).Main();
    }

    void showSignWindow()
    {
        // Set when the answer to later starts is already installed while the window loads; the
        // first-start test expects it to stay false.
        answeredBeforeTheWindow |= static_cast<bool>(instances.toFront);
        // Each load takes one queued exception, so one queued failure makes the first load throw
        // and the next load succeed.
        if (!loadFailures.empty()) {
            const std::exception_ptr failure = loadFailures.front();
            loadFailures.pop_front();
            std::rethrow_exception(failure);
        }
        // Counts only loads that did not throw.
        ++windowsShown;
    }

    FakeConnection connection;
    FakeMessageBoxes messages;
    FakeFileOpenDialog dialog;
    FakeProgramServices program;
    FakeSingleInstance instances;
    std::deque<std::exception_ptr> loadFailures;
    int windowsShown = 0;
    int broughtToFront = 0;
    // Later starts are answered on the event loop, which the window system starts with the window.
    bool answeredBeforeTheWindow = false;
    // One found password by default; tests that try several replace the list before runMain.
    std::vector<platform::FoundSecret> passwords{{"/opt/lumeno/lumeno.password", kPassword}};
    // Each line on stderr, with the number of messages shown before it.
    struct Reported
    {
        std::string line;
        std::size_t messagesBefore;
    };
    std::vector<Reported> reported;
};

// No settings file exists, so the defaults apply: the database under /opt/lumeno/Database and the
// help file under /opt/lumeno/help.
TEST_F(Startup, OpensTheDatabaseShowsTheSignAndRecordsTheHelpFile)
{
    runMain();

    // The path has no ';' or '"' and stays unquoted, while the password is quoted because of its
    // ';' and '"'.
    EXPECT_EQ(connection.connectionStrings,
              std::vector<std::string>{
                  "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/lumeno/Database/Velmora.mdb;"
                  "Persist Security Info=False;Jet OLEDB:Database Password=\"Pw4;\"\"Xy7Qr2Lm5Nc8٣\""});
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(program.helpFile, "/opt/lumeno/help/velmora.chm");
    EXPECT_TRUE(messages.shown.empty());
    // Start-up reads the defaults but must not create lumeno.ini.
    EXPECT_EQ(files.writeAttempts, 0) << "a missing settings file is not written at start-up";
}

// The running sign saves its own settings: a later start on the same lumeno.ini neither reads nor writes
// them, not even a file the read would rewrite, and brings the running sign to the front instead.
TEST_F(Startup, ALaterStartOnTheSameSettingsBringsTheRunningSignToTheFrontAndEnds)
{
    // Text that is not a valid settings file; reading it would rewrite it, so the unchanged text
    // proves it was not read.
    files.files[kIni] = "not the 203 lines\r\n";
    // The lock on kIni is already held, which makes this run a later start.
    instances.heldElsewhere = {kIni};

    EXPECT_THROW(runMain(), ProgramEnded);
    EXPECT_EQ(instances.askedToFront, std::vector<std::string>{kIni});
    EXPECT_EQ(files.writeAttempts, 0);
    EXPECT_EQ(files.files[kIni], "not the 203 lines\r\n");
    EXPECT_TRUE(connection.connectionStrings.empty());
    EXPECT_EQ(windowsShown, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Startup, TheFirstStartClaimsItsSettingsAndAnswersLaterStartsOnceTheSignIsUp)
{
    // The first load fails as a missing file, which drives the question, the dialog and a second,
    // successful load.
    loadFailures = {std::make_exception_ptr(kMissingFile)};
    dialog.choices = {"/srv/Velmora.mdb"};
    runMain();

    EXPECT_EQ(instances.claimed, std::vector<std::string>{kIni});
    EXPECT_TRUE(instances.askedToFront.empty());
    EXPECT_EQ(windowsShown, 1);
    // The answer to later starts must be installed only once the window is up, since it is
    // answered on the event loop.
    EXPECT_FALSE(answeredBeforeTheWindow);
    ASSERT_TRUE(instances.toFront) << "answered once the sign window is up";
    // Calling the installed answer must reach bringSignToFront exactly once.
    instances.toFront();
    EXPECT_EQ(broughtToFront, 1);
}

TEST_F(Startup, APathWithASemicolonCannotChangeTheConnection)
{
    // A ';' in the stored path must come out quoted, so "Provider=Other" stays part of Data Source
    // instead of becoming a property.
    writeSettingsFile(1, "/media/x;Provider=Other/Velmora.mdb");
    runMain();
    EXPECT_EQ(connection.connectionStrings.at(0),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/media/x;Provider=Other/Velmora.mdb\";"
              "Persist Security Info=False;Jet OLEDB:Database Password=\"Pw4;\"\"Xy7Qr2Lm5Nc8٣\"");
}

struct LanguageCase
{
    std::int16_t language;
    const char* question;
    const char* questionTitle;
    const char* dialogTitle;
};

std::ostream& operator<<(std::ostream& out, const LanguageCase& c)
{
    return out << "Language " << c.language;
}

class DatabaseQuestion : public Startup, public ::testing::WithParamInterface<LanguageCase>
{};

TEST_P(DatabaseQuestion, AsksInTheSettingsLanguageThenOpensAndStoresTheChosenFile)
{
    // The stored path is gone, so the first open fails and the question is asked in the stored
    // language.
    writeSettingsFile(GetParam().language, "/gone/Velmora.mdb");
    connection.openResults = {kMissingFile};
    dialog.choices = {"/home/reader/signs/Velmora.mdb"};

    runMain();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetParam().question);
    EXPECT_EQ(messages.shown[0].title, GetParam().questionTitle);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);

    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].title, GetParam().dialogTitle);
    EXPECT_EQ(dialog.requests[0].filter, "Velmora Database (Velmora.mdb) |Velmora.mdb");
    EXPECT_EQ(dialog.requests[0].initialDirectory, "/opt/lumeno");
    // 0x81804 is kExplorer 0x80000 + kFileMustExist 0x1000 + kPathMustExist 0x800 + kHideReadOnly
    // 0x4.
    EXPECT_EQ(dialog.requests[0].flags, 0x81804u);

    // The first string is the failed stored path, the second the chosen file.
    ASSERT_EQ(connection.connectionStrings.size(), 2u);
    EXPECT_NE(connection.connectionStrings[1].find("Data Source=/home/reader/signs/Velmora.mdb;"),
              std::string::npos);
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(settings.DatabasePath, "/home/reader/signs/Velmora.mdb");
    // "/home/reader/signs/Velmora.mdb" is 30 characters, plus "\r\n" makes 32: the path is the
    // first line of lumeno.ini.
    EXPECT_EQ(files.files[kIni].substr(0, 32), "/home/reader/signs/Velmora.mdb\r\n")
        << "the next start opens it directly";
}

// Only language 0 gives English; 1, 2 and -1 give Arabic, so any value but 0 is treated as Arabic
// in these cases.
INSTANTIATE_TEST_SUITE_P(
    Languages, DatabaseQuestion,
    ::testing::Values(LanguageCase{0, kEnglishQuestion, "Database location error!",
                                   "Search for Database file"},
                      LanguageCase{1, kArabicQuestion, "خطأ...", "البحث عن قاعدة البيانات"},
                      LanguageCase{2, kArabicQuestion, "خطأ...", "البحث عن قاعدة البيانات"},
                      LanguageCase{-1, kArabicQuestion, "خطأ...", "البحث عن قاعدة البيانات"}));

// No settings file is written here, so the default language applies.
TEST_F(Startup, AWrongPasswordIsTreatedAsAMissingFile)
{
    connection.openResults = {kWrongPassword};
    dialog.choices = {"/srv/Velmora.mdb"};
    runMain();
    EXPECT_EQ(messages.shown.at(0).text, kArabicQuestion)
        << "no settings file: the default language is Arabic";
    EXPECT_EQ(windowsShown, 1);
}

// Each password is tried in lookup order until one opens; only a refused password moves on to the next.
TEST_F(Startup, EachPasswordIsTriedUntilTheDatabaseOpens)
{
    // The first entry is tried first; both are passed to the connection quoted only when needed,
    // and these plain values are not.
    passwords = {{"/home/reader/.config/lumeno/lumeno.password", "user1"},
                 {"/etc/lumeno/lumeno.password", "system2"}};
    const auto withPassword = [](const std::string& password) {
        return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/lumeno/Database/Velmora.mdb;"
               "Persist Security Info=False;Jet OLEDB:Database Password=" +
               password;
    };
    struct Case
    {
        const char* name;
        std::deque<std::optional<Failure>> openResults;
        std::vector<std::string> tried;
        bool asked;
    };
    const Case cases[] = {
        {"the first opens", {std::nullopt}, {withPassword("user1")}, false},
        {"the second opens",
         {kWrongPassword, std::nullopt},
         {withPassword("user1"), withPassword("system2")},
         false},
        {"none opens",
         {kWrongPassword, kWrongPassword},
         {withPassword("user1"), withPassword("system2")},
         true},
        {"a missing file is not tried again", {kMissingFile}, {withPassword("user1")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning default-constructed objects clears recorded strings and scripted results
        // between cases.
        connection = {};
        connection.openResults = c.openResults;
        messages = {};
        // Cancel on the question ends the program, which is why the asked cases expect
        // ProgramEnded.
        messages.answers = {MessageAnswer::Cancel};
        if (c.asked) {
            EXPECT_THROW(runMain(), ProgramEnded);
        } else {
            runMain();
        }
        EXPECT_EQ(connection.connectionStrings, c.tried);
        EXPECT_EQ(messages.shown.size(), c.asked ? 1u : 0u);
    }

    // With no password found, the connection string still holds the password key, with an empty
    // value.
    passwords = {};
    connection = {};
    runMain();
    EXPECT_EQ(connection.connectionStrings, std::vector{withPassword("")})
        << "without a password file the database is opened without a password";
}

// The question cannot tell a wrong password from a missing file; one line on stderr before it does.
TEST_F(Startup, WhyTheDatabaseDoesNotOpenIsReportedBeforeTheQuestion)
{
    // Both failures must produce the same kind of report, differing only in the description.
    for (const Failure& failure : {kWrongPassword, kMissingFile}) {
        SCOPED_TRACE(failure.description());
        // Clearing files removes lumeno.ini, so each round starts from the defaults.
        files = {};
        connection = {};
        connection.openResults = {failure};
        dialog = {};
        dialog.choices = {"/srv/Velmora.mdb"};
        messages = {};
        reported.clear();
        runMain();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].line, "the database \"/opt/lumeno/Database/Velmora.mdb\" cannot be used: " +
                                        failure.description());
        // 0 messages before the line: the report precedes the question.
        EXPECT_EQ(reported[0].messagesBefore, 0u);
        // The report carries only the failure's description, never the password.
        EXPECT_EQ(reported[0].line.find(kPassword), std::string::npos);
        EXPECT_EQ(messages.shown.size(), 1u);
    }
}

TEST_F(Startup, CancellingTheQuestionOrTheDialogEndsWithoutWriting)
{
    // true cancels on the question; false answers Ok and then cancels in the dialog.
    for (const bool cancelQuestion : {true, false}) {
        SCOPED_TRACE(cancelQuestion ? "cancel on the question" : "cancel in the dialog");
        files = {};
        writeSettingsFile(0, "/gone/Velmora.mdb");
        // Snapshots the file and the write count, so any write during the failed start is
        // detected.
        const std::string before = files.files[kIni];
        const int writesBefore = files.writeAttempts;
        connection = {};
        connection.openResults = {kMissingFile};
        messages = {};
        messages.answers = {cancelQuestion ? MessageAnswer::Cancel : MessageAnswer::Ok};
        // No choice is queued, and the test relies on that empty result to cancel the dialog.
        dialog = {};

        EXPECT_THROW(runMain(), ProgramEnded);

        // Cancelling the question must not open the dialog at all.
        EXPECT_EQ(dialog.requests.size(), cancelQuestion ? 0u : 1u);
        EXPECT_EQ(files.files[kIni], before);
        EXPECT_EQ(files.writeAttempts, writesBefore);
        EXPECT_EQ(windowsShown, 0);
    }
}

TEST_F(Startup, AChosenFileThatFailsIsNeverStoredAndTheUserMayChooseAgain)
{
    writeSettingsFile(0, "/gone/Velmora.mdb");
    const std::string before = files.files[kIni];
    const Failure chosenFails(status::kAuthenticationFailed,
                              "The database file \"/tmp/Velmora.mdb\" cannot be opened.");
    // The stored path fails first, then the first chosen file fails with its own failure.
    connection.openResults = {kMissingFile, chosenFails};
    dialog.choices = {"/tmp/Velmora.mdb", "/srv/Velmora.mdb"};

    runMain();

    ASSERT_EQ(messages.shown.size(), 2u);
    // After a chosen file fails, the question is that failure's description followed by the
    // English follow-up line, since the language is 0.
    EXPECT_EQ(messages.shown[1].text,
              std::string(chosenFails.description()) + "\r\nDo you want to search by yourself?");
    EXPECT_EQ(messages.shown[1].buttons, MessageButtons::OkCancel);
    // Only the second, working choice is stored.
    EXPECT_EQ(settings.DatabasePath, "/srv/Velmora.mdb");
    EXPECT_EQ(windowsShown, 1);

    // And ending there leaves the file as it was.
    files.files[kIni] = before;
    connection = {};
    connection.openResults = {kMissingFile, chosenFails};
    messages = {};
    messages.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
    dialog = {};
    dialog.choices = {"/tmp/Velmora.mdb"};
    EXPECT_THROW(runMain(), ProgramEnded);
    EXPECT_EQ(files.files[kIni], before);
}

struct LineBreakCase
{
    std::int16_t language;
    const char* chosen;
    const char* refusal;
};

std::ostream& operator<<(std::ostream& out, const LineBreakCase& c)
{
    return out << "Language " << c.language << ", " << ::testing::PrintToString(std::string(c.chosen));
}

class PathWithALineBreak : public Startup, public ::testing::WithParamInterface<LineBreakCase>
{};

// lumeno.ini keeps one value a line, so such a path could not be stored.
TEST_P(PathWithALineBreak, IsRefusedAndTheUserMayChooseAgain)
{
    // The path must be refused before any open attempt, as the two recorded connection strings
    // show.
    writeSettingsFile(GetParam().language, "/gone/Velmora.mdb");
    connection.openResults = {kMissingFile};
    dialog.choices = {GetParam().chosen, "/srv/Velmora.mdb"};

    runMain();

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, GetParam().refusal);
    EXPECT_EQ(messages.shown[1].buttons, MessageButtons::OkCancel);
    ASSERT_EQ(connection.connectionStrings.size(), 2u) << "the refused file is not opened";
    EXPECT_NE(connection.connectionStrings[1].find("/srv/Velmora.mdb"), std::string::npos);
    EXPECT_EQ(settings.DatabasePath, "/srv/Velmora.mdb");
    // "/srv/Velmora.mdb" is 16 characters, plus "\r\n" makes 18.
    EXPECT_EQ(files.files[kIni].substr(0, 18), "/srv/Velmora.mdb\r\n");
    EXPECT_EQ(windowsShown, 1);
}

constexpr const char* kLineBreakRefusalEnglish =
    "The path of the chosen file holds a line break, which lumeno.ini cannot keep. Move the file to "
    "another folder.\r\nDo you want to search by yourself?";

// "\n", a lone "\r" and "\r\n" are all refused, since each would split the stored value.
INSTANTIATE_TEST_SUITE_P(
    Breaks, PathWithALineBreak,
    ::testing::Values(LineBreakCase{0, "/media/two\nlines/Velmora.mdb", kLineBreakRefusalEnglish},
                      LineBreakCase{0, "/media/old mac\r/Velmora.mdb", kLineBreakRefusalEnglish},
                      LineBreakCase{0, "/media/a\r\nb/Velmora.mdb", kLineBreakRefusalEnglish},
                      LineBreakCase{1, "/media/two\nlines/Velmora.mdb",
                                    "مسار الملف المختار فيه فاصل أسطر لا يمكن حفظه في lumeno.ini. انقل "
                                    "الملف إلى مجلد آخر.\r\nهل تريد البحث عنها بنفسك ؟"}));

// A failure other than a missing file or a wrong password while the window loads ends the program
// after one plain message.
TEST_F(Startup, AnyOtherFailureIsShownAndEndsTheProgram)
{
    writeSettingsFile(0, "/opt/lumeno/Database/Velmora.mdb");
    const std::string before = files.files[kIni];
    loadFailures = {std::make_exception_ptr(kNoRowForToday)};

    EXPECT_THROW(runMain(), ProgramEnded);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNoRowForToday.description());
    EXPECT_EQ(messages.shown[0].title, "lumeno");
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(windowsShown, 0);
    // The help file is recorded only after the window is shown.
    EXPECT_TRUE(program.helpFile.empty());
    EXPECT_EQ(files.files[kIni], before);
}

struct UnexpectedCase
{
    const char* name;
    std::exception_ptr error;
    const char* shown;
};

// bad_alloc and length_error are both shown as "Out of memory"; any other exception shows its
// what() text.
const UnexpectedCase kUnexpectedCases[] = {
    {"OutOfMemory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
    {"TooLong", std::make_exception_ptr(std::length_error("vector::_M_default_append")), "Out of memory"},
    {"AnyOtherException", std::make_exception_ptr(std::runtime_error("The disk went away.")),
     "The disk went away."},
};

std::ostream& operator<<(std::ostream& out, const UnexpectedCase& c)
{
    return out << c.name;
}

class UnexpectedException : public Startup, public ::testing::WithParamInterface<UnexpectedCase>
{};

// Out of the database or the sign lookup, it is shown as any other failure, never aborting the program.
TEST_P(UnexpectedException, IsShownAndEndsTheProgram)
{
    const struct
    {
        const char* where;
        std::function<void()> arrange;
    } places[] = {
        {"opening the database",
         [&] {
             // openErrors is keyed by the open attempt counting from 1, as the 2 below for the
             // chosen file shows.
             connection.openErrors = {{1, GetParam().error}};
         }},
        {"looking up the sign", [&] { loadFailures = {GetParam().error}; }},
        {"opening the chosen file",
         [&] {
             // The stored path fails as missing, so the second attempt is on the chosen file.
             connection.openResults = {kMissingFile};
             connection.openErrors = {{2, GetParam().error}};
             dialog.choices = {"/srv/Velmora.mdb"};
         }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        connection = {};
        messages = {};
        dialog = {};
        place.arrange();

        EXPECT_THROW(runMain(), ProgramEnded);

        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().text, GetParam().shown);
        EXPECT_EQ(messages.shown.back().title, "lumeno");
        EXPECT_EQ(messages.shown.back().buttons, MessageButtons::Ok);
        EXPECT_EQ(windowsShown, 0);
        // No place may store the chosen /srv path when the program ends.
        EXPECT_TRUE(settings.DatabasePath.find("/srv/") == std::string::npos) << "nothing stored";
    }
}

// The fourth argument names each instance after its case, so the test names read OutOfMemory,
// TooLong and AnyOtherException.
INSTANTIATE_TEST_SUITE_P(Exceptions, UnexpectedException, ::testing::ValuesIn(kUnexpectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The window load fails with a wrong password although the connection opened; start-up then asks,
// opens the chosen file as a second attempt and loads again.
TEST_F(Startup, ADatabaseFailureWhileTheWindowLoadsReplacesTheOpenConnection)
{
    loadFailures = {std::make_exception_ptr(kWrongPassword)};
    dialog.choices = {"/srv/Velmora.mdb"};

    runMain();

    EXPECT_EQ(connection.openAttempts, 2);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(program.helpFile, "/opt/lumeno/help/velmora.chm");
}

} // namespace
} // namespace lumeno
