/*
 * Checks ModIni against in-memory fakes: a file store that counts writes and can mark paths
 * read-only or unreadable, a fixed clock, fake regional settings and an identity codec, with
 * /opt/lumeno as the program folder. expectedDefaultFile spells out the 203 lines a first start
 * writes. Most tests change a few of its lines by zero-based index, put the file in place, and
 * check the record, the font holders, the written lines, the backup and the reports. The fixture
 * builds ModIni on first use, so a test can set codec or settingsFolder beforehand, and restart
 * drops the record and ModIni while keeping the files, as a new process would.
 */
#include "ModIni.h"

#ifndef _WIN32
#include "platform/posix/PosixTextCodec.h"
#endif
#include "platform/testing/Fakes.h"

#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

using platform::CivilDate;

using platform::testing::FakeFileStore;
using platform::testing::FakeRegionalSettings;
using platform::testing::FixedClock;
using platform::testing::IdentityCodec;

// kIniPath is kFolder joined with "/lumeno.ini", the path settingsFilePath gives when no settings
// folder is set.
constexpr const char* kFolder = "/opt/lumeno";
constexpr const char* kIniPath = "/opt/lumeno/lumeno.ini";

// Splits on CR LF only. A final piece without CR LF fails the EXPECT and is not returned, and an
// empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line must end with CR LF";
    return lines;
}

// Every line, the last one included, ends in CR LF, as splitLines demands.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The file a first start writes, line by line, as the file format documents it.
std::vector<std::string> expectedDefaultFile()
{
    // Indices the tests use: 0 to 6 are the seven paths (5 is ExtraFolder, empty because the
    // defaults leave it), 7 Language, 9 to 12 the Arabic font block, 13 to 17 the colours, 19
    // StartAtToday and 20 the date. Non-negative numbers have a space on each side; negative ones
    // have a trailing space only.
    std::vector<std::string> lines = {"/opt/lumeno/Database/Velmora.mdb",
                                      "/opt/lumeno//",
                                      "/opt/lumeno/Images/",
                                      "/opt/lumeno/Maps/",
                                      "/opt/lumeno/Explain/",
                                      "",
                                      "/opt/lumeno/Audio/",
                                      " 1 ",
                                      " 2 ",
                                      "True",
                                      "False",
                                      "Simplified Arabic",
                                      "12",
                                      "-2147483640 ",
                                      " 128 ",
                                      " 255 ",
                                      "-2147483643 ",
                                      " 16711680 ",
                                      "-1 ",
                                      "-1 ",
                                      "12/5/2026",
                                      "-1 ",
                                      "-1 ",
                                      "-1 ",
                                      "-1 ",
                                      "-1 ",
                                      "-1 ",
                                      " 0 ",
                                      " 0 ",
                                      " 0 ",
                                      " 0 ",
                                      " 0 ",
                                      " 0 ",
                                      " 0 ",
                                      " 0 "};
    // The layout is rebuilt here independently of ModIni, in a map so that elements without a
    // value show as 0.
    std::map<int, int> layout;
    const int runs[] = {3810, 270, 8685, 7305};
    for (int n = 1; n <= 124; ++n) {
        layout[n] = runs[(n - 1) % 4];
    }
    const std::vector<std::pair<int, std::vector<int>>> overrides = {
        {26, {6180, 3150, 2745, 2765, 795, 8055, 3405, 3405, 1215, 8445, 5820}},
        {109, {2490, 2010, 9945, 4815}},
        {131, {4200, 195, 8295, 7725, 3045, 1995, 7305, 6690}},
        {140, {-1200}}};
    for (const auto& [first, values] : overrides) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            layout[first + static_cast<int>(i)] = values[i];
        }
    }
    for (int n = 1; n <= 140; ++n) {
        const int value = layout.count(n) != 0 ? layout[n] : 0; // 125-130 and 139 have no default
        // -1200 becomes "-1200 " and 3810 becomes " 3810 ". These are indices 35 to 174, element n
        // at index 34 + n.
        lines.push_back(value < 0 ? std::to_string(value) + " " : " " + std::to_string(value) + " ");
    }
    // The five font blocks fill indices 175 to 194 (Coptic size at 182, Greek size at 186, the
    // lists font at 191 to 194). Eight values follow, among them CloseAfterMinutes at 195,
    // VisibilityLevel at 197, AlwaysOnTop at 198 and WindowLeft at 200, for 35 + 140 + 28 = 203
    // lines.
    for (const char* line : {"True",
                             "False",
                             "Arial",
                             "12",
                             "False",
                             "False",
                             "Athanasius",
                             "20.25",
                             "False",
                             "True",
                             "Bwgrki",
                             "15.75",
                             "False",
                             "False",
                             "Bwhebb",
                             "20.25",
                             "True",
                             "False",
                             "Simplified Arabic",
                             "11.25",
                             " 3 ",
                             " 1 ",
                             " 150 ",
                             " 0 ",
                             " 0 ",
                             " 0 ",
                             " 16777215 ",
                             " 0 "}) {
        lines.emplace_back(line);
    }
    return lines;
}

class SettingsFile : public testing::Test
{
protected:
    // Built on the first call, so codec and settingsFolder changed before that take effect;
    // reports are collected in reported.
    ModIni& ini()
    {
        if (!ini_) {
            ini_.emplace(settings, fonts,
                         SettingsEnvironment{kFolder, files, *codec, regional, clock,
                                             [this](const std::string& line) { reported.push_back(line); },
                                             settingsFolder});
        }
        return *ini_;
    }

    // at() throws when the file was never written, which fails the test.
    std::vector<std::string> writtenLines() const { return splitLines(files.files.at(kIniPath)); }

    // A fresh process: empty record, same files.
    void restart()
    {
        // Only the record, the holders and ModIni are dropped; files, writeAttempts and reported
        // carry over.
        settings = {};
        fonts = {};
        ini_.reset();
    }

    void putFile(const std::vector<std::string>& lines) { files.files[kIniPath] = joinLines(lines); }

    FakeFileStore files;
    FixedClock clock;
    FakeRegionalSettings regional;
    IdentityCodec identity;
    const platform::TextCodec* codec = &identity;
    Settings settings;
    FrmFonts fonts;
    std::vector<std::string> reported;
    std::string settingsFolder;

private:
    std::optional<ModIni> ini_;
};

TEST_F(SettingsFile, WithoutAFileStartsWithDefaultsAndWritesNothing)
{
    ini().ReadSettings();

    // Reading alone never writes, not even the defaults.
    EXPECT_EQ(files.writeAttempts, 0);
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(settings.DatabasePath, "/opt/lumeno/Database/Velmora.mdb");
    EXPECT_EQ(settings.Language, 1);
    EXPECT_EQ(settings.CurrentDate, clock.date);
    EXPECT_EQ(settings.CloseAfterMinutes, Variant(std::int16_t{3}));
    EXPECT_EQ(settings.BackColor, Variant(std::int32_t{16777215}));
    EXPECT_EQ(fonts.lblArabic, FrmFonts::lblArabicDefault);
    EXPECT_EQ(fonts.lblListsFont, FrmFonts::lblListsDefaultFont);
}

TEST_F(SettingsFile, FirstWriteProducesTheDocumentedFile)
{
    ini().ReadSettings();
    ini().WriteSettings();

    const std::vector<std::string> lines = writtenLines();
    const std::vector<std::string> expected = expectedDefaultFile();
    // The count is asserted first, so lines[i] in the loop stays in range.
    ASSERT_EQ(lines.size(), 203u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
}

TEST_F(SettingsFile, EverythingWrittenReadsBackTheSame)
{
    ini().ReadSettings();
    settings.DatabasePath = "/media/my, signs/Velmora.mdb"; // a comma must not split the line
    settings.ExtraFolder = "/srv/extra";
    settings.Language = 0;
    settings.StartAtToday = 0;
    settings.CurrentDate = {2019, 4, 28};
    settings.CarriedLayout[124] = -7;
    // The Variant fields get different kinds (text, int32, double, float, empty) to show that each
    // kind survives the round trip.
    settings.CloseAfterMinutes = std::string("5");
    settings.VisibilityLevel = std::int32_t{40000};
    settings.AlwaysOnTop = std::string("on top, always");
    settings.WindowTop = 1234.5;
    settings.WindowLeft = 8850.75f;
    settings.BackColor = std::monostate{};
    settings.ForeColor = 16777215; // white text
    // The Arabic block is set as text and reaches the holder only on the next read. lblEurop is
    // set on the holder and reaches the file through the refresh in WriteSettings.
    settings.ArabicFont = {"False", "True", "Arial", "14.5"};
    fonts.lblEurop = {"Tahoma", 9.75f, false, true};
    ini().WriteSettings();
    Settings written = settings;

    restart();
    ini().ReadSettings();

    // No backup means the reread succeeded.
    EXPECT_EQ(files.files.count(ini().backupFilePath()), 0u) << "the file was usable";
    // A text that holds a number reads back as the number, as a variant does with any number text.
    written.CloseAfterMinutes = std::int16_t{5};
    EXPECT_EQ(settings, written);
    EXPECT_EQ(settings.ForeColor, 16777215.0f);
    EXPECT_EQ(fonts.lblArabic, (FontHolder{"Arial", 14.5f, false, true}));
    EXPECT_EQ(fonts.lblEurop, (FontHolder{"Tahoma", 9.75f, false, true}));
}

TEST_F(SettingsFile, TextsWithQuotesAndCommasKeepEveryLaterLineInPlace)
{
    ini().ReadSettings();
    // Quotes and commas in three texts must not shift any line; a shift would make every later
    // field read wrong.
    settings.DatabasePath = "/media/My \"best\", signs.mdb";
    settings.ExtraFolder = "\"quoted\"";
    settings.ArabicFont.name = "Naskh \"Wide\", light";
    settings.Language = 0;
    ini().WriteSettings();
    const Settings written = settings;

    restart();
    ini().ReadSettings();

    EXPECT_EQ(files.files.count(ini().backupFilePath()), 0u) << "the file was usable";
    EXPECT_EQ(settings, written);
    EXPECT_EQ(fonts.lblArabic.family, "Naskh \"Wide\", light");
}

// A file of the earlier writer, which quoted such texts without doubling the quotes inside.
TEST_F(SettingsFile, QuotedTextsOfEarlierFilesStillRead)
{
    std::vector<std::string> lines = expectedDefaultFile();
    // The outer quotes are dropped on reading, and the space inside the quotes of index 1 is kept.
    lines[0] = "\"/media/a, b/Velmora.mdb\"";
    lines[1] = "\" /srv/lumeno/\"";
    lines[11] = "\"Naskh, Wide\"";
    lines[195] = " 5 ";
    putFile(lines);

    ini().ReadSettings();

    // An old file is read without being rewritten.
    EXPECT_EQ(files.writeAttempts, 0);
    EXPECT_EQ(settings.DatabasePath, "/media/a, b/Velmora.mdb");
    EXPECT_EQ(settings.RootFolder, " /srv/lumeno/");
    EXPECT_EQ(fonts.lblArabic.family, "Naskh, Wide");
    EXPECT_EQ(settings.CloseAfterMinutes, Variant(std::int16_t{5}));
}

TEST_F(SettingsFile, AnEmptyVisibilityLevelReadsAsTheDefault)
{
    for (const char* line : {"", "   "}) {
        std::vector<std::string> lines = expectedDefaultFile();
        // CloseAfterMinutes is emptied too, and it stays empty; an empty level, spaces only
        // included, becomes 150.
        lines[195] = "";
        lines[197] = line;
        putFile(lines);
        restart();

        ini().ReadSettings();

        EXPECT_EQ(settings.VisibilityLevel, Variant(std::int16_t{150})) << '"' << line << '"';
        EXPECT_EQ(settings.CloseAfterMinutes, Variant(std::monostate{}))
            << "the sign window gives it its default";
        EXPECT_EQ(files.writeAttempts, 0);
    }
}

TEST_F(SettingsFile, HandWrittenFlagWordsAreKeptAsWritten)
{
    // Each word read into AlwaysOnTop stays text, letter case included, and is written back
    // unchanged.
    for (const char* word : {"True", "False", "true"}) {
        std::vector<std::string> lines = expectedDefaultFile();
        lines[198] = word;
        putFile(lines);
        restart();

        ini().ReadSettings();
        EXPECT_EQ(settings.AlwaysOnTop, Variant(std::string(word)));
        ini().WriteSettings();
        EXPECT_EQ(writtenLines()[198], word);
    }
}

struct BackupFailure
{
    const char* name;
    std::function<void(FakeFileStore&, const std::string& backup)> apply;
};

// Gives the parameterized tests a readable parameter in failure output.
std::ostream& operator<<(std::ostream& out, const BackupFailure& failure)
{
    return out << failure.name;
}

class UnkeptSettingsFile : public SettingsFile, public testing::WithParamInterface<BackupFailure>
{};

// Replacing an unusable file is only safe once a copy of it is kept.
TEST_P(UnkeptSettingsFile, IsLeftAsItIsForTheWholeSession)
{
    std::vector<std::string> lines = expectedDefaultFile();
    // 32768 is one above the int16 maximum, so the read fails after the hand edit at index 0 was
    // read.
    lines[7] = "32768"; // unusable
    lines[0] = "/media/hand edited/Velmora.mdb";
    putFile(lines);
    const std::string damaged = files.files[kIniPath];
    // The backup path is blocked before ReadSettings, so the copy fails.
    GetParam().apply(files, ini().backupFilePath());

    ini().ReadSettings();
    EXPECT_EQ(settings.Language, 1);
    EXPECT_EQ(settings.DatabasePath, "/opt/lumeno/Database/Velmora.mdb") << "the defaults apply in memory";
    settings.WindowTop = std::int16_t{300};
    // Two writes show that the file stays untouched for the whole session, not just once.
    ini().WriteSettings();
    ini().WriteSettings();

    EXPECT_EQ(files.files[kIniPath], damaged);
    // There is one report, from the read; the writes stay silent.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "/opt/lumeno/lumeno.ini cannot be used and cannot be kept as "
                           "/opt/lumeno/lumeno.ini.bak (Read-only file system); it is left as it is and "
                           "the defaults apply until lumeno ends");
}

INSTANTIATE_TEST_SUITE_P(Failures, UnkeptSettingsFile,
                         testing::Values(BackupFailure{"BackupReadOnly",
                                                       [](FakeFileStore& files, const std::string& backup) {
                                                           // An older backup that is read-only cannot be
                                                           // overwritten.
                                                           files.files[backup] = "an older backup";
                                                           files.readOnly.insert(backup);
                                                       }},
                                         BackupFailure{"BackupCannotBeCreated",
                                                       [](FakeFileStore& files, const std::string& backup) {
                                                           // No backup exists and none can be made.
                                                           files.readOnly.insert(backup);
                                                       }}),
                         [](const testing::TestParamInfo<BackupFailure>& info) { return info.param.name; });

struct Damage
{
    const char* name;
    std::function<void(std::vector<std::string>&)> apply;
};

std::ostream& operator<<(std::ostream& out, const Damage& damage)
{
    return out << damage.name;
}

class UnusableSettingsFile : public SettingsFile, public testing::WithParamInterface<Damage>
{};

TEST_P(UnusableSettingsFile, IsReplacedByTheDefaultsAndKeptAsBackup)
{
    std::vector<std::string> lines = expectedDefaultFile();
    // Language 0 differs from the default 1, so an exact match with the default file shows that
    // the read was thrown away.
    lines[7] = " 0 "; // a user choice the defaults will undo
    GetParam().apply(lines);
    putFile(lines);
    const std::string damaged = files.files[kIniPath];

    ini().ReadSettings();

    EXPECT_EQ(settings.Language, 1);
    EXPECT_EQ(fonts.lblArabic, FrmFonts::lblArabicDefault);
    // The rewritten file is exactly the default file, and the backup holds the damaged bytes.
    EXPECT_EQ(writtenLines(), expectedDefaultFile());
    EXPECT_EQ(files.files[ini().backupFilePath()], damaged);
    EXPECT_TRUE(reported.empty());
}

// The cases cover missing lines (none, 202 or 100), numbers beyond their types (32768 over int16,
// 2147483648 over int32, 1E+39 beyond float), texts that are no size or boolean, a size of 0 at
// the exclusive minimum, and a date that does not parse whether StartAtToday is -1 or 0.
INSTANTIATE_TEST_SUITE_P(
    Damages, UnusableSettingsFile,
    testing::Values(Damage{"Empty", [](auto& lines) { lines.clear(); }},
                    Damage{"ShortByOneLine", [](auto& lines) { lines.pop_back(); }},
                    Damage{"CutAfterLine100", [](auto& lines) { lines.resize(100); }},
                    Damage{"LanguageAbove16Bits", [](auto& lines) { lines[7] = "32768"; }},
                    Damage{"ColourAbove32Bits", [](auto& lines) { lines[13] = "2147483648"; }},
                    Damage{"ArabicSizeOfLetters", [](auto& lines) { lines[12] = "big"; }},
                    Damage{"CopticSizeOfLetters", [](auto& lines) { lines[182] = "twelve"; }},
                    Damage{"SizeRefusedByTheFont", [](auto& lines) { lines[186] = "0"; }},
                    Damage{"BoldNotABoolean", [](auto& lines) { lines[9] = "maybe"; }},
                    Damage{"DateOfOneLetter", [](auto& lines) { lines[20] = "x"; }},
                    Damage{"DateOfOneLetterNotStartingToday",
                           [](auto& lines) {
                               // With StartAtToday 0 the date counts, yet "x" fails either way.
                               lines[19] = " 0 ";
                               lines[20] = "x";
                           }},
                    Damage{"WindowLeftBeyondFloat", [](auto& lines) { lines[200] = "1E+39"; }}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(SettingsFile, FailedReadKeepsOnlyWhatTheDefaultsDoNotSet)
{
    std::vector<std::string> lines = expectedDefaultFile();
    lines[0] = "/elsewhere/Velmora.mdb";
    lines[5] = "appdir/Extra";
    lines[35 + 125 - 1] = " 77 "; // CarriedLayout element 125 has no default
    lines[35 + 1 - 1] = " 99 ";
    // Index 182, the Coptic size, fails after every earlier line was read.
    lines[182] = "letters";
    putFile(lines);

    ini().ReadSettings();

    // Reset by the defaults after the failure.
    EXPECT_EQ(settings.DatabasePath, "/opt/lumeno/Database/Velmora.mdb");
    EXPECT_EQ(settings.ExtraFolder, "appdir/Extra") << "the token is expanded only after a full read";
    // Element 125 has no default, so the value read survives; element 1 has one and is reset to
    // 3810.
    EXPECT_EQ(settings.CarriedLayout[124], 77);
    EXPECT_EQ(settings.CarriedLayout[0], 3810);
    // The kept ExtraFolder is also written out by the rewrite that follows the failure.
    EXPECT_EQ(writtenLines()[5], "appdir/Extra");
}

TEST_F(SettingsFile, UnreadableFileIsLeftAloneWhileTheDefaultsApply)
{
    putFile(expectedDefaultFile());
    // The file exists but reads with a status other than Ok or NotFound.
    files.unreadable.insert(kIniPath);

    ini().ReadSettings();
    ini().WriteSettings();

    EXPECT_EQ(settings.Language, 1);
    EXPECT_EQ(files.files.count(ini().backupFilePath()), 0u);
    EXPECT_EQ(files.writeAttempts, 0) << "a file that cannot be backed up is never replaced";
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find(kIniPath), std::string::npos);
}

TEST_F(SettingsFile, LinesBeyond203AreIgnoredAndDroppedByTheNextWrite)
{
    std::vector<std::string> lines = expectedDefaultFile();
    // Language 0 confirms that the first 203 lines were read.
    lines[7] = " 0 ";
    lines.emplace_back("an extra line");
    lines.emplace_back("32768");
    putFile(lines);

    ini().ReadSettings();
    // The extra lines neither fail the read nor trigger a rewrite.
    EXPECT_EQ(files.writeAttempts, 0);
    EXPECT_EQ(settings.Language, 0);

    ini().WriteSettings();
    EXPECT_EQ(writtenLines().size(), 203u);
}

struct TokenCase
{
    const char* line3;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const TokenCase& c)
{
    return out << '"' << c.line3 << '"';
}

class ProgramFolderToken : public SettingsFile, public testing::WithParamInterface<TokenCase>
{};

TEST_P(ProgramFolderToken, IsReplacedExactlyAndEverywhere)
{
    std::vector<std::string> lines = expectedDefaultFile();
    lines[2] = GetParam().line3;
    putFile(lines);

    ini().ReadSettings();
    EXPECT_EQ(settings.ImagesFolder, GetParam().expected);
    ini().WriteSettings();
    EXPECT_EQ(writtenLines()[2], GetParam().expected) << "the token is never written back";
}

// Letter case matters, every occurrence is replaced, a token inside a longer word is replaced too,
// and "appdi r" is not the token.
INSTANTIATE_TEST_SUITE_P(Forms, ProgramFolderToken,
                         testing::Values(TokenCase{"appdir/Images/", "/opt/lumeno/Images/"},
                                         TokenCase{"Appdir/Images/", "Appdir/Images/"},
                                         TokenCase{"APPDIR/Images/", "APPDIR/Images/"},
                                         TokenCase{"appdir/x/appdir/", "/opt/lumeno/x//opt/lumeno/"},
                                         TokenCase{"/mnt/appdirs/", "/mnt//opt/lumenos/"},
                                         TokenCase{"appdi r", "appdi r"}));

TEST_F(SettingsFile, TokenIsExpandedInTheSevenPathsOnly)
{
    std::vector<std::string> lines = expectedDefaultFile();
    for (int i = 0; i < 7; ++i) {
        lines[i] = "appdir/" + std::to_string(i);
    }
    // Index 11 is a font name, outside the seven paths, so it stays as written.
    lines[11] = "appdir"; // the Arabic font's name
    putFile(lines);

    ini().ReadSettings();

    EXPECT_EQ(settings.DatabasePath, "/opt/lumeno/0");
    EXPECT_EQ(settings.ExtraFolder, "/opt/lumeno/5");
    EXPECT_EQ(settings.AudioFolder, "/opt/lumeno/6");
    EXPECT_EQ(fonts.lblArabic.family, "appdir");
}

// An installed program: the file lives in the user's folder, the paths it names stay in the program's.
TEST_F(SettingsFile, ASeparateSettingsFolderHoldsTheFileOnly)
{
    // Set before ini() first runs, so ModIni is built with it.
    settingsFolder = "/home/ana/.config/lumeno";
    const std::string iniPath = settingsFolder + "/lumeno.ini";
    EXPECT_EQ(ini().settingsFilePath(), iniPath);
    EXPECT_EQ(ini().backupFilePath(), iniPath + ".bak");

    ini().ReadSettings();
    EXPECT_EQ(settings.DatabasePath, "/opt/lumeno/Database/Velmora.mdb");
    ini().WriteSettings();
    ASSERT_EQ(files.files.count(iniPath), 1u);
    // The file goes only to the settings folder, never the program folder.
    EXPECT_EQ(files.files.count(kIniPath), 0u);

    std::vector<std::string> lines = expectedDefaultFile();
    lines[2] = "appdir/Images/";
    files.files[iniPath] = joinLines(lines);
    restart();
    ini().ReadSettings();
    // "appdir" still stands for the program folder, not the settings folder.
    EXPECT_EQ(settings.ImagesFolder, "/opt/lumeno/Images/");
}

TEST_F(SettingsFile, StartAtTodayReplacesTheStoredDate)
{
    std::vector<std::string> lines = expectedDefaultFile();
    // A date that parses is still replaced by today while StartAtToday is -1, the default file's
    // value.
    lines[20] = "3/15/2020";
    putFile(lines);
    ini().ReadSettings();
    EXPECT_EQ(settings.CurrentDate, clock.date);

    restart();
    // With StartAtToday 0 the stored date is kept.
    lines[19] = " 0 ";
    putFile(lines);
    ini().ReadSettings();
    EXPECT_EQ(settings.CurrentDate, (CivilDate{2020, 3, 15}));

    restart();
    // The fake regional settings accept this second form too.
    lines[20] = "2021-07-01";
    putFile(lines);
    ini().ReadSettings();
    EXPECT_EQ(settings.CurrentDate, (CivilDate{2021, 7, 1}));
    // writeAttempts carries over restarts, so none of the three reads wrote.
    EXPECT_EQ(files.writeAttempts, 0);
}

TEST_F(SettingsFile, ListsFontIsAlwaysWrittenAsItsDefault)
{
    std::vector<std::string> lines = expectedDefaultFile();
    // A hand-edited lists font reaches the holder on reading.
    lines[191] = "False";
    lines[192] = "True";
    lines[193] = "Courier";
    lines[194] = "9";
    putFile(lines);

    ini().ReadSettings();
    EXPECT_EQ(fonts.lblListsFont, (FontHolder{"Courier", 9.0f, false, true}));
    ini().WriteSettings();

    const std::vector<std::string> written = writtenLines();
    // The write still puts out the default lists font.
    EXPECT_EQ(std::vector<std::string>(written.begin() + 191, written.begin() + 195),
              (std::vector<std::string>{"True", "False", "Simplified Arabic", "11.25"}));
}

TEST_F(SettingsFile, ArabicFontIsWrittenAsStoredNotAsHeld)
{
    ini().ReadSettings();
    fonts.lblArabic = {"Noto Naskh Arabic", 18.0f, false, false}; // chosen, then the dialog cancelled
    fonts.lblCoptic = {"Antinoou", 16.5f, true, false};
    ini().WriteSettings();

    const std::vector<std::string> written = writtenLines();
    // The Arabic lines keep the stored block, while the Coptic ones follow the holder.
    EXPECT_EQ(written[11], "Simplified Arabic");
    EXPECT_EQ(written[12], "12");
    EXPECT_EQ(written[181], "Antinoou") << "the other holders are refreshed before writing";
    EXPECT_EQ(written[182], "16.5");
}

TEST_F(SettingsFile, ReadOnlyFileIsLeftAloneSilently)
{
    std::vector<std::string> lines = expectedDefaultFile();
    lines[7] = " 0 ";
    putFile(lines);
    files.readOnly.insert(kIniPath);
    const std::string before = files.files[kIniPath];

    ini().ReadSettings();
    fonts.lblGreek = {"Gentium", 14.0f, false, false};
    settings.WindowTop = std::int16_t{500};
    ini().WriteSettings();

    // The write fails without a word and the file is unchanged.
    EXPECT_EQ(files.files[kIniPath], before);
    EXPECT_EQ(settings.GreekFont.name, "Gentium") << "the refresh still changes the record";
    EXPECT_EQ(settings.WindowTop, Variant(std::int16_t{500}));

    // The read of this damaged read-only file fails, so the defaults apply and the rewrite fails
    // quietly, leaving the text as it was.
    files.files[kIniPath] = "damaged";
    restart();
    ini().ReadSettings();
    EXPECT_EQ(files.files[kIniPath], "damaged");
    EXPECT_EQ(settings.Language, 1);
}

#ifdef _WIN32
// A program folder in Windows' own form: the defaults and "appdir" add to it in the same form, so no path
// mixes the two separators.
TEST(SettingsFileOnWindows, PathsKeepTheProgramFoldersBackslashes)
{
    const std::string folder = "C:\\Program Files\\lumeno";
    const std::string iniPath = folder + "\\lumeno.ini";
    FakeFileStore files;
    FixedClock clock;
    FakeRegionalSettings regional;
    IdentityCodec codec;
    Settings settings;
    FrmFonts fonts;
    ModIni firstStart(settings, fonts, {folder, files, codec, regional, clock});
    firstStart.ReadSettings();
    firstStart.WriteSettings();
    ASSERT_EQ(files.files.count(iniPath), 1u);
    std::vector<std::string> lines = splitLines(files.files[iniPath]);
    ASSERT_EQ(lines.size(), 203u);
    const std::vector<std::string> paths(lines.begin(), lines.begin() + 7);
    // RootFolder's "//" ends up as two backslashes after the folder.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "C:\\Program Files\\lumeno\\Database\\Velmora.mdb", "C:\\Program Files\\lumeno\\\\",
                         "C:\\Program Files\\lumeno\\Images\\", "C:\\Program Files\\lumeno\\Maps\\",
                         "C:\\Program Files\\lumeno\\Explain\\", "", "C:\\Program Files\\lumeno\\Audio\\"}));

    lines[2] = "appdir\\Images\\";
    files.files[iniPath] = joinLines(lines);
    Settings reread;
    // A temporary ModIni reads into a fresh record, sharing fonts with the first.
    ModIni(reread, fonts, {folder, files, codec, regional, clock}).ReadSettings();
    EXPECT_EQ(reread.ImagesFolder, "C:\\Program Files\\lumeno\\Images\\");
}
#endif

// The POSIX code page codec; Windows has its own, with its backend.
#ifndef _WIN32
TEST_F(SettingsFile, TextsAreStoredInTheSystemCodePage)
{
    // ISO-8859-6 is a single-byte Arabic code page, so the UTF-8 name is stored with one byte per
    // letter and reads back as the same UTF-8.
    const platform::posix::PosixTextCodec arabicCodePage("ISO-8859-6");
    codec = &arabicCodePage;
    ini().ReadSettings();
    settings.ArabicFont.name = "خط النسخ"; // UTF-8 inside the program
    ini().WriteSettings();

    const std::vector<std::string> lines = writtenLines();
    EXPECT_EQ(lines[11], "\xce\xd7 \xc7\xe4\xe6\xd3\xce") << "one byte per letter in ISO-8859-6";

    restart();
    ini().ReadSettings();
    EXPECT_EQ(fonts.lblArabic.family, "خط النسخ");
}
#endif

} // namespace
} // namespace lumeno
