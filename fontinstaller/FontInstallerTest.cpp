/*
 * Drives FontInstaller against FakeSystem, one object standing in for all six platform interfaces,
 * and checks the exact sequence of platform calls the installer makes. Each fake method appends a
 * line to one shared log before acting, so a test can compare the whole log, or the tail of it
 * that logFrom returns, to pin down both order and content. Tests seed the fake's public fields
 * (registry values, files found, refusals and named failures) and then call run(). addFont writes
 * real font files into a temporary folder, so the installer parses actual bytes. Tests that loop
 * over cases clear the log and reset installer.FontsKey before each iteration.
 */
#include "FontInstaller.h"

#include "platform/testing/TemporaryFolder.h"
#include "testing/FontBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace fontinstaller {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The whole platform of the installer, recording every call in one log and failing on demand.
class FakeSystem : public platform::Registry,
                   public platform::InstallerFiles,
                   public platform::ProfileFiles,
                   public platform::FontResources,
                   public platform::MessageBoxService,
                   public platform::VersionProbe
{
public:
    // Registry
    std::optional<platform::RegistryKey> openKey(platform::RegistryRoot root,
                                                 const std::string& subKey) override
    {
        // A key is addressed by one string of root prefix plus subkey, so CurrentUser with
        // "Software\\X" becomes "HKCU\\Software\\X", the same form as kShellFolders and kNtFonts.
        const std::string path = (root == platform::RegistryRoot::CurrentUser ? "HKCU\\" : "HKLM\\") + subKey;
        log.push_back("open " + path);
        // A key opens only if it was seeded in keys and is not listed in refusedKeys; the open is
        // logged first, so refused opens still appear in the log.
        if (refusedKeys.count(path) != 0 || keys.count(path) == 0) {
            return std::nullopt;
        }
        // Handles are 1-based positions in handles: the first opened key gets 1 and the second
        // gets 2. Every other registry method maps a handle back with key - 1.
        handles.push_back(path);
        return static_cast<platform::RegistryKey>(handles.size());
    }
    // Closing logs the key but keeps its slot, so handle numbers are not reused within one
    // fixture.
    void closeKey(platform::RegistryKey key) override { log.push_back("close " + handles.at(key - 1)); }
    std::optional<std::string> queryValue(platform::RegistryKey key, const std::string& name,
                                          std::size_t capacity) override
    {
        log.push_back("query " + name);
        auto& values = keys[handles.at(key - 1)];
        const auto found = values.find(name);
        // The value plus a terminating NUL must fit in capacity. With capacity 260, a
        // 259-character value is returned and a 260-character one is not.
        if (found == values.end() || found->second.size() + 1 > capacity) {
            return std::nullopt;
        }
        return found->second;
    }
    bool setValue(platform::RegistryKey key, const std::string& name, const std::string& data) override
    {
        log.push_back("set " + name + " = " + data);
        // The set is logged before the failure check, so a failing call shows in the log while
        // nothing is stored.
        if (failing.count("set") != 0) {
            return false;
        }
        keys[handles.at(key - 1)][name] = data;
        return true;
    }
    bool deleteValue(platform::RegistryKey key, const std::string& name) override
    {
        log.push_back("delete value " + name);
        // Reports only whether the value existed; unlike set and flush, deleting has no failure
        // switch.
        return keys[handles.at(key - 1)].erase(name) != 0;
    }
    bool flush(platform::RegistryKey key) override
    {
        log.push_back("flush " + handles.at(key - 1));
        // The registry flush fails under the name "flush key", while the profile flush below is
        // keyed by file name.
        return failing.count("flush key") == 0;
    }

    // Files
    char separator() const override { return '/'; }
    std::string currentDirectory() const override { return folder; }
    // The folder argument is ignored: every search returns fontFiles, in the order the files were
    // pushed, whatever the pattern.
    std::vector<std::string> findFiles(const std::string&, const std::string& pattern) const override
    {
        log.push_back("find " + pattern);
        return fontFiles;
    }
    bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override
    {
        log.push_back("copy " + fs::path(from).filename().string() + " -> " + to +
                      (failIfExists ? " once" : ""));
        // No bytes are copied. Only the source's file name decides refusal, and failIfExists shows
        // in the log as " once".
        return refusedCopies.count(fs::path(from).filename().string()) == 0;
    }
    bool syncCopies() override
    {
        log.push_back("sync copies");
        return failing.count("sync copies") == 0;
    }
    bool deleteFile(const std::string& path) override
    {
        log.push_back("delete file " + path);
        return undeletable.count(path) == 0;
    }

    // Profiles
    std::vector<std::string> keysOf(const std::string& file, const std::string& section) override
    {
        log.push_back("keys " + fs::path(file).filename().string() + " [" + section + "]");
        // Option keys come only from fontinst.inf in the fake's folder; any other file, or a
        // section not in options, yields no keys.
        return file == folder + "/fontinst.inf" && options.count(section) != 0 ? options[section]
                                                                               : std::vector<std::string>{};
    }
    bool writeString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override
    {
        log.push_back("write " + file + " [" + section + "] " + key + "=" + value);
        if (failing.count("write") != 0) {
            return false;
        }
        // Only the key is stored; section and file are dropped. Two writes of the same key
        // therefore count once, which is why two styles of one family leave two entries rather
        // than four.
        profile[key] = value;
        return true;
    }
    bool flush(const std::string& file) override
    {
        log.push_back("flush " + file);
        // A profile file such as "win.ini" is failed by putting "flush win.ini" into failing.
        return failing.count("flush " + file) == 0;
    }

    // Fonts, messages, version
    int addFontResource(const std::string& path) override
    {
        log.push_back("add font " + path);
        // Every font add reports one font added, so none of these tests reaches a failed add.
        return 1;
    }
    void postFontChange() override { log.push_back("font change notice"); }
    platform::MessageAnswer show(const std::string& text, const std::string& title, platform::MessageButtons,
                                 platform::MessageIcon icon) override
    {
        log.push_back(std::string(icon == platform::MessageIcon::Warning ? "warning " : "message ") + title +
                      ": " + text);
        // Warnings and plain messages differ only by their log prefix; the buttons are ignored and
        // every box answers Ok.
        return platform::MessageAnswer::Ok;
    }
    std::optional<platform::OsVersionInfo> getVersion(bool extended) const override
    {
        log.push_back(extended ? "version extended" : "version");
        platform::OsVersionInfo info;
        info.platformId = platformId;
        return info;
    }

    // Declared mutable so that the const findFiles and getVersion can log as well.
    mutable std::vector<std::string> log;
    std::string folder;
    std::vector<std::string> fontFiles;
    std::map<std::string, std::map<std::string, std::string>> keys;
    std::set<std::string> refusedKeys;
    std::set<std::string> refusedCopies;
    std::set<std::string> undeletable;
    // Each name fails one step; the names listed are exactly the ones the fake checks.
    std::set<std::string> failing; // "set", "write", "sync copies", "flush key", "flush win.ini"
    std::map<std::string, std::vector<std::string>> options;
    std::map<std::string, std::string> profile;
    // The platform id handed back by getVersion; tests also set 0 and 1 to vary what the installer
    // sees.
    std::uint32_t platformId = 2;

private:
    std::vector<std::string> handles;
};

constexpr const char* kShellFolders =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kNtFonts = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

class Installer : public ::testing::Test
{
protected:
    // Each test gets its own folder, and the font files the tests write go there.
    platform::testing::TemporaryFolder temporary{"lumeno-install"};

    void SetUp() override
    {
        // An empty path stops the test here, before any font file is written to it.
        ASSERT_FALSE(temporary.path().empty());
        system.folder = temporary.path();
        // The stored fonts folder has no trailing separator; the installer adds one, so copies
        // land at ".../fonts/Name".
        system.keys[kShellFolders]["Fonts"] = "/home/reader/.local/share/fonts";
        // Creates the fonts key empty so that it can open. Tests refuse it through refusedKeys
        // rather than removing it.
        system.keys[kNtFonts];
    }

    // Builds a real font file with a name table, plus an OS/2 table built from range1 only when
    // range1 is given. It then lists the file for findFiles, so the order of addFont calls is the
    // order the installer sees.
    void addFont(const std::string& fileName, const std::string& family, const std::string& fullName,
                 std::optional<std::uint32_t> range1 = std::nullopt)
    {
        std::vector<Table> tables = {{"name", windowsNames(family, fullName)}};
        if (range1) {
            tables.push_back({"OS/2", os2Table(1, *range1, 0)});
        }
        const Bytes bytes = fontFile(tables);
        std::ofstream(system.folder + "/" + fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        system.fontFiles.push_back(fileName);
    }

    // Every test that checks the result expects -1, whether the install succeeded or failed.
    int run() { return installer.Run(); }

    // The log from the first line that starts with `from`.
    std::vector<std::string> logFrom(const std::string& from) const
    {
        // rfind(from, 0) == 0 is a prefix test. With no matching line, start is end and the result
        // is empty.
        const auto start = std::find_if(system.log.begin(), system.log.end(),
                                        [&](const std::string& line) { return line.rfind(from, 0) == 0; });
        return {start, system.log.end()};
    }

    FakeSystem system;
    // The same fake is passed once per interface, so every call lands in one log. system is
    // declared before installer so that it is constructed first.
    FontInstaller installer{{system, system, system, system, system, system}};
};

TEST_F(Installer, InstallsEveryFontInOrderAndEndsWithOneNotice)
{
    // Range 0x06 sets bits 1 and 2, which the log shows as the CE and Cyr substitutes for each
    // font.
    addFont("Demo.ttf", "Demo", "Demo Regular", 0x06);
    addFont("DemoBold.TTF", "Demo", "Demo Bold", 0x06);

    EXPECT_EQ(run(), -1);

    const std::string fonts = "/home/reader/.local/share/fonts/";
    EXPECT_EQ(system.log,
              (std::vector<std::string>{
                  "open " + std::string(kShellFolders),
                  "query Fonts",
                  "close " + std::string(kShellFolders),
                  "version",
                  "open " + std::string(kNtFonts),
                  "keys fontinst.inf [opt.fonts.removebyfamily]",
                  "keys fontinst.inf [opt.fonts.removebyname]",
                  "keys fontinst.inf [opt.fonts.removebyfile]",
                  "find *.ttf",
                  "copy Demo.ttf -> " + fonts + "Demo.ttf",
                  "add font " + fonts + "Demo.ttf",
                  "set Demo Regular (TrueType) = Demo.ttf",
                  "write win.ini [FontSubstitutes] Demo CE,238=Demo,238",
                  "write win.ini [FontSubstitutes] Demo Cyr,204=Demo,204",
                  "copy DemoBold.TTF -> " + fonts + "DemoBold.TTF",
                  "add font " + fonts + "DemoBold.TTF",
                  "set Demo Bold (TrueType) = DemoBold.TTF",
                  "write win.ini [FontSubstitutes] Demo CE,238=Demo,238",
                  "write win.ini [FontSubstitutes] Demo Cyr,204=Demo,204",
                  "sync copies",
                  "flush " + std::string(kNtFonts),
                  "flush win.ini",
                  "message Glyphwick font Installer: Fonts are now installed.\r\nFor more fonts see "
                  "https://software.sil.org/fonts/",
                  "font change notice",
                  "close " + std::string(kNtFonts),
              }));
    EXPECT_EQ(system.profile.size(), 2u) << "two styles of one family write the same entries";
}

TEST_F(Installer, WithoutAFontsFolderNothingElseRuns)
{
    // With the Shell Folders values cleared the Fonts query fails, and the run ends right after
    // closing that key, with a single message.
    system.keys[kShellFolders].clear();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(logFrom("close"),
              (std::vector<std::string>{"close " + std::string(kShellFolders),
                                        "message Font Installer: Unable to get fonts folder."}));
}

TEST_F(Installer, FontsFolderGetsItsFinalSeparatorOnce)
{
    // Three stored forms: without a separator, with one, and empty. The first two give "/fonts/"
    // and the empty one gives "/", so a separator is added only when it is missing, and the
    // "garbage" start shows the output is overwritten.
    for (const std::string stored : {"/fonts", "/fonts/", ""}) {
        system.keys[kShellFolders]["Fonts"] = stored;
        std::string folder = "garbage";
        EXPECT_EQ(installer.GetFontsFolder(folder, 260), 1);
        EXPECT_EQ(folder, stored.empty() ? "/" : "/fonts/") << stored;
    }
    // 260 characters plus the NUL exceed capacity 260, so the query fails and GetFontsFolder
    // returns 0.
    system.keys[kShellFolders]["Fonts"] = std::string(260, 'x');
    std::string folder;
    EXPECT_EQ(installer.GetFontsFolder(folder, 260), 0) << "it must fit with its NUL";
}

TEST_F(Installer, ARefusedFontsKeyOrAnUnknownPlatformStopsTheRun)
{
    for (const std::uint32_t platformId : {2u, 0u, 1u}) {
        SCOPED_TRACE(platformId);
        system.log.clear();
        system.platformId = platformId;
        // Whatever the platform id, a refused fonts key ends the run with the unknown-platform
        // message, without searching for fonts and without the font change notice.
        system.refusedKeys = {kNtFonts};
        installer.FontsKey.reset();
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(system.log.back(), "message Font installer: Unknown platform. Could not installl fonts.");
        EXPECT_EQ(std::count(system.log.begin(), system.log.end(), "font change notice"), 0);
        EXPECT_EQ(std::count(system.log.begin(), system.log.end(), "find *.ttf"), 0);
    }
}

TEST_F(Installer, AFailedCopyStopsTheLoopWithTheFontsFullName)
{
    addFont("A.ttf", "Alpha", "Alpha Regular", 0);
    addFont("B.ttf", "Beta", "Beta Regular", 0);
    addFont("C.ttf", "Gamma", "Gamma Regular", 0);
    // B's copy is refused. A stays installed and C is never tried; the warning uses B's full name,
    // the save steps still run, and a general error message comes before the notice and the close.
    system.refusedCopies = {"B.ttf"};

    EXPECT_EQ(run(), -1);

    const auto tail = logFrom("copy B.ttf");
    EXPECT_EQ(tail,
              (std::vector<std::string>{
                  "copy B.ttf -> /home/reader/.local/share/fonts/B.ttf",
                  "warning Installing fonts: Beta Regular font already installed.\n\nTo install the new "
                  "version, first remove the old version.",
                  "sync copies",
                  "flush " + std::string(kNtFonts),
                  "flush win.ini",
                  "message Font installer: An error occured during the installation of the fonts.",
                  "font change notice",
                  "close " + std::string(kNtFonts),
              }));
    // Installed fonts are keyed by full name plus " (TrueType)", with the file name as the value.
    EXPECT_EQ(system.keys[kNtFonts].count("Alpha Regular (TrueType)"), 1u) << "the first stays installed";
}

TEST_F(Installer, AFileWithoutReadableNamesIsLeftOutWithAMessage)
{
    addFont("A.ttf", "Alpha", "Alpha Regular", 0x02);
    // Written as text, so its header does not carry the version the reader requires and no names
    // can be read from it.
    std::ofstream(system.folder + "/Broken.ttf") << "not a font";
    system.fontFiles.push_back("Broken.ttf");
    addFont("C.ttf", "Gamma", "Gamma Regular", 0x02);

    EXPECT_EQ(run(), -1);

    const auto& log = system.log;
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const auto& l) { return l.find("Broken.ttf ->") != l.npos; }),
              0)
        << "never copied";
    EXPECT_NE(
        std::find(
            log.begin(), log.end(),
            "warning Installing fonts: Broken.ttf is not a TrueType font whose names can be read; it was "
            "not installed."),
        log.end());
    // Only Alpha and Gamma are registered. The run still ends with the general error message
    // because one file was left out.
    EXPECT_EQ(system.keys[kNtFonts].size(), 2u);
    EXPECT_EQ(system.keys[kNtFonts]["Gamma Regular (TrueType)"], "C.ttf");
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "message Font installer: An error occured during the installation of the fonts."),
              log.end());
}

TEST_F(Installer, ANameWithAControlCharacterIsLeftOutLikeAnUnreadableOne)
{
    struct Case
    {
        const char* what;
        std::string family;
        std::string fullName;
    };
    // Each case puts one control character (line feed, carriage return, tab or escape) into either
    // the family or the full name.
    const Case cases[] = {
        {"line feed in the full name", "Evil", "Evil\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Hijack]"},
        {"carriage return in the family", "Evil\r\n[windows]\r\nload=/tmp/evil.sh", "Evil Regular"},
        {"tab in the family", "Evil\tTab", "Evil Regular"},
        {"escape in the full name", "Evil", "Evil\x1b Regular"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        system.log.clear();
        system.fontFiles.clear();
        system.keys[kNtFonts].clear();
        system.profile.clear();
        // Range 0xFF would write every substitute if the font were accepted, so a profile holding
        // only Good's entry shows none of Evil's reached it.
        addFont("Evil.ttf", test.family, test.fullName, 0xFF);
        addFont("Good.ttf", "Good", "Good Regular", 0x02);
        installer.FontsKey.reset();

        run();

        EXPECT_EQ(system.keys[kNtFonts],
                  (std::map<std::string, std::string>{{"Good Regular (TrueType)", "Good.ttf"}}));
        // Good's range 0x02 sets only bit 1, which gives the single CE entry.
        EXPECT_EQ(system.profile, (std::map<std::string, std::string>{{"Good CE,238", "Good,238"}}));
        const auto& log = system.log;
        EXPECT_NE(
            std::find(log.begin(), log.end(),
                      "warning Installing fonts: Evil.ttf is not a TrueType font whose names can be read; "
                      "it was not installed."),
            log.end());
        // A rejected name does not cut the run short: it still reaches the close of the fonts key.
        EXPECT_EQ(log.back(), "close " + std::string(kNtFonts));
    }
}

TEST_F(Installer, AFailedRegistryOrProfileWriteStopsTheLoopLikeAFailedCopy)
{
    struct Case
    {
        const char* failing;
        const char* warning;
        // Failures of set and write happen per font, so the loop stops before B is copied. The
        // sync and flush failures come after every font is copied.
        bool copiesTheSecondFont;
    };
    const Case cases[] = {
        {"set", "Alpha Regular font could not be entered in the list of installed fonts.", false},
        {"write", "Alpha Regular font substitutes could not be written to win.ini.", false},
        {"sync copies", "The copied fonts could not be saved to disk.", true},
        {"flush key", "The list of installed fonts could not be saved.", true},
        {"flush win.ini", "The font substitutes could not be saved in win.ini.", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.failing);
        system.log.clear();
        system.fontFiles.clear();
        system.failing = {test.failing};
        addFont("A.ttf", "Alpha", "Alpha Regular", 0x02);
        addFont("B.ttf", "Beta", "Beta Regular", 0x02);
        installer.FontsKey.reset();

        run();

        const auto& log = system.log;
        EXPECT_EQ(std::count(log.begin(), log.end(), "copy B.ttf -> /home/reader/.local/share/fonts/B.ttf"),
                  test.copiesTheSecondFont ? 1 : 0);
        const auto warning =
            std::find(log.begin(), log.end(), std::string("warning Installing fonts: ") + test.warning);
        ASSERT_NE(warning, log.end());
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) {
                                    return line.find("Fonts are now installed") != line.npos;
                                }),
                  0);
        // Whichever step failed, the run ends with the error message, the notice and the key
        // close, in that order.
        EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
                  (std::vector<std::string>{
                      "message Font installer: An error occured during the installation of the fonts.",
                      "font change notice",
                      "close " + std::string(kNtFonts),
                  }));
    }
}

TEST_F(Installer, SubstitutesFollowFiveBitsOfTheFirstRange)
{
    // With every bit set there are exactly five entries, so the substitutes depend on five bits of
    // range1 only.
    installer.AddFontSubstitutes("Demo", 0xFFFFFFFF);
    EXPECT_EQ(system.profile, (std::map<std::string, std::string>{{"Demo CE,238", "Demo,238"},
                                                                  {"Demo Cyr,204", "Demo,204"},
                                                                  {"Demo Greek,161", "Demo,161"},
                                                                  {"Demo Tur,162", "Demo,162"},
                                                                  {"Demo Baltic,186", "Demo,186"}}));
    system.profile.clear();
    // None of the five bits that produce entries is set here, so nothing is written.
    installer.AddFontSubstitutes("Demo", 0x61); // bits 0, 5 and 6
    EXPECT_TRUE(system.profile.empty());

    // A 120-character family is written in full.
    const std::string family(120, 'F');
    installer.AddFontSubstitutes(family, 0x80);
    EXPECT_EQ(system.profile[family + " Baltic,186"], family + ",186") << "no fixed buffers";
}

// With no OS/2 table no substitutes are written, but the font is still copied and registered.
TEST_F(Installer, AFontWithoutOs2GetsNoSubstitutes)
{
    addFont("Plain.ttf", "Plain", "Plain Regular");
    run();
    EXPECT_TRUE(system.profile.empty());
    EXPECT_EQ(system.keys[kNtFonts]["Plain Regular (TrueType)"], "Plain.ttf");
}

// With no files found, the no-fonts message is the only line after the search, and the notice and
// key close still follow.
TEST_F(Installer, NoFontsFoundIsTheOnlyMessageAndTheNoticeStillGoes)
{
    run();
    EXPECT_EQ(logFrom("find"),
              (std::vector<std::string>{
                  "find *.ttf",
                  "message Glyphwick Font Installer: No fonts found. \nPlease place font files along "
                  "with Font Installer (in the same directory).",
                  "font change notice",
                  "close " + std::string(kNtFonts),
              }));
}

TEST_F(Installer, RemovesNamedFontsInOrderValueBeforeFile)
{
    system.keys[kNtFonts]["Old Sans (TrueType)"] = "OldSans.ttf";
    system.keys[kNtFonts]["Old Serif (TrueType)"] = "/opt/fonts/OldSerif.ttf";
    system.keys[kNtFonts]["Locked (TrueType)"] = "Locked.ttf";
    // The family list is read but yields no registry query here. Only names are looked up, in
    // listed order, including one that is not installed.
    system.options["opt.fonts.removebyname"] = {"Old Serif", "Not Installed", "Locked", "Old Sans"};
    system.options["opt.fonts.removebyfamily"] = {"Old"};
    // Only Locked's file refuses deletion, so only that removal reports a message.
    system.undeletable = {"/home/reader/.local/share/fonts/Locked.ttf"};

    // The fonts key is opened first so that RemoveOlderFonts has a key; the log is cleared
    // afterwards so only the removal remains.
    installer.OpenFontsKey();
    system.log.clear();
    installer.RemoveOlderFonts();

    // Each name is queried with " (TrueType)" appended, and a missing one stops at the query. For
    // a found name the value is deleted before the file; a relative file name is joined to the
    // fonts folder, while an absolute one is used as stored.
    EXPECT_EQ(system.log, (std::vector<std::string>{
                              "keys fontinst.inf [opt.fonts.removebyfamily]",
                              "keys fontinst.inf [opt.fonts.removebyname]",
                              "keys fontinst.inf [opt.fonts.removebyfile]",
                              "query Old Serif (TrueType)",
                              "delete value Old Serif (TrueType)",
                              "delete file /opt/fonts/OldSerif.ttf",
                              "query Not Installed (TrueType)",
                              "query Locked (TrueType)",
                              "delete value Locked (TrueType)",
                              "delete file /home/reader/.local/share/fonts/Locked.ttf",
                              "message Font Installer: Unable to delete font Locked (TrueType) file "
                              "/home/reader/.local/share/fonts/Locked.ttf.",
                              "query Old Sans (TrueType)",
                              "delete value Old Sans (TrueType)",
                              "delete file /home/reader/.local/share/fonts/OldSans.ttf",
                          }));
    // All three values are gone, including Locked's, whose file could not be deleted.
    EXPECT_TRUE(system.keys[kNtFonts].empty()) << "a failed delete still loses its registry value";
}

} // namespace
} // namespace fontinstaller
