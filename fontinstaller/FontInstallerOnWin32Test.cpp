// The installer's logic on the Win32 backends, in this process. HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE
// stand for two keys under a test key of the user's (RegOverridePredefKey), the fonts folder is a
// temporary folder, and the messages are recorded instead of shown.

#include "FontInstaller.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win32/Win32FontResources.h"
#include "platform/win32/Win32InstallerFiles.h"
#include "platform/win32/Win32ProfileFiles.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32VersionProbe.h"
#include "testing/FontBuilder.h"

#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include <windows.h>

namespace fontinstaller {
namespace {

using namespace testing;

// Records each message as "title: text", the same form the Linux layer prints, and answers Ok, the
// only button the installer offers.
class RecordedMessages final : public platform::MessageBoxService
{
public:
    platform::MessageAnswer show(const std::string& text, const std::string& title, platform::MessageButtons,
                                 platform::MessageIcon) override
    {
        shown.push_back(title + ": " + text);
        return platform::MessageAnswer::Ok;
    }
    std::vector<std::string> shown;
};

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Only the NT key is created, so these tests rely on the version probe reporting the NT platform;
// with any other id, OpenFontsKey would fail.
constexpr const char* kFontsKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
// Unlike the Linux output, this keeps the message's "\r\n" as written.
const std::string kInstalled = "Glyphwick font Installer: Fonts are now installed.\r\nFor more fonts see "
                               "https://software.sil.org/fonts/";

class FontInstallerOnWin32 : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder work{"lumeno-fontinstaller"};
    platform::testing::TemporaryFolder fonts{"lumeno-fonts"};

    // Each test builds its own key named after itself, with a user branch and a machine branch, so
    // tests leave each other's values alone.
    void SetUp() override
    {
        ASSERT_FALSE(work.path().empty());
        ASSERT_FALSE(fonts.path().empty());
        testKey = std::string("Software\\lumeno-fontinstaller-test\\") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        userRoot = createKey(testKey + "\\user");
        machineRoot = createKey(testKey + "\\machine");
        // The Shell Folders path is created inside the user branch, so once HKEY_CURRENT_USER is
        // redirected, the installer finds the Fonts value at its usual path. The folder is stored
        // without a trailing separator, which GetFontsFolder adds. The size + 1 stores the
        // terminating null.
        HKEY shellFolders = createKey(testKey + "\\user\\" + kShellFolders);
        RegSetValueExA(shellFolders, "Fonts", 0, REG_SZ, reinterpret_cast<const BYTE*>(fonts.path().c_str()),
                       static_cast<DWORD>(fonts.path().size() + 1));
        RegCloseKey(shellFolders);
        fontsKey = createKey(testKey + "\\machine\\" + kFontsKey);
        // The keys are created before the redirection because createKey itself opens paths under
        // HKEY_CURRENT_USER.
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, userRoot), ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machineRoot), ERROR_SUCCESS);
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        // The installer searches its current directory, so the work folder is made current;
        // TearDown restores the previous one.
        ASSERT_NE(SetCurrentDirectoryA(work.path().c_str()), 0);
    }
    // Each substitute name a test queried is removed from FontSubstitutes again by writing a null
    // value. Names that were never passed to substitute are not tracked.
    void TearDown() override
    {
        for (const std::string& name : substituteNames) {
            WriteProfileStringA("FontSubstitutes", name.c_str(), nullptr);
        }
        // The redirections are undone before the tree is deleted, so RegDeleteTreeA removes the
        // test key from the user's real hive and not from inside the redirected branch.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        SetCurrentDirectoryA(previousDirectory);
        for (HKEY key : {fontsKey, userRoot, machineRoot}) {
            RegCloseKey(key);
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, testKey.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\lumeno-fontinstaller-test"); // fails while others run
    }

    static HKEY createKey(const std::string& path)
    {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        return key;
    }

    // Writes into the work folder a font that holds only a name table with Windows records and an
    // OS/2 table built from range1.
    void writeFont(const std::string& file, const std::string& family, const std::string& fullName,
                   std::uint32_t range1) const
    {
        const Bytes bytes =
            fontFile({{"name", windowsNames(family, fullName)}, {"OS/2", os2Table(1, range1, 0)}});
        std::ofstream(work.path() + "\\" + file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Writes a value straight into the fonts key, as an earlier installation would have left it.
    void registerFont(const std::string& name, const std::string& file) const
    {
        RegSetValueExA(fontsKey, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                       static_cast<DWORD>(file.size() + 1));
    }
    // The values of the fonts key, name to data.
    std::map<std::string, std::string> registeredFonts() const
    {
        std::map<std::string, std::string> values;
        // Enumeration stops at the first index RegEnumValueA refuses, which marks the end of the
        // list. nameLength comes back as the name's length without its null.
        for (DWORD index = 0;; ++index) {
            char name[256];
            char data[MAX_PATH];
            DWORD nameLength = sizeof name;
            DWORD dataSize = sizeof data;
            if (RegEnumValueA(fontsKey, index, name, &nameLength, nullptr, nullptr,
                              reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS) {
                break;
            }
            values[std::string(name, nameLength)] = data;
        }
        return values;
    }
    std::string substitute(const std::string& name)
    {
        // Records the name for TearDown. A missing entry reads as "(none)".
        substituteNames.push_back(name);
        char value[64] = {};
        GetProfileStringA("FontSubstitutes", name.c_str(), "(none)", value, sizeof value);
        return value;
    }
    bool inFonts(const std::string& file) const
    {
        return GetFileAttributesA((fonts.path() + "\\" + file).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // A file opened as the system holds a loaded font: shared for reading only.
    HANDLE holdOpen(const std::string& path) const
    {
        std::ofstream(path, std::ios::binary) << "held";
        return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Each run builds fresh Win32 backends, which work on the redirected registry and the current
    // directory; messages collects what the installer shows.
    int run()
    {
        platform::win32::Win32Registry registry;
        platform::win32::Win32InstallerFiles files;
        platform::win32::Win32ProfileFiles profiles;
        platform::win32::Win32FontResources fontResources;
        platform::win32::Win32VersionProbe version(platform::win32::TextForm::Ansi);
        FontInstaller installer({registry, files, profiles, fontResources, messages, version});
        return installer.Run();
    }

    std::string testKey;
    HKEY userRoot = nullptr;
    HKEY machineRoot = nullptr;
    HKEY fontsKey = nullptr;
    char previousDirectory[MAX_PATH] = {};
    std::vector<std::string> substituteNames;
    RecordedMessages messages;
};

TEST_F(FontInstallerOnWin32, InstallsEachFontUnderItsFullNameWithItsSubstitutes)
{
    // 0x06 sets the Central European and Cyrillic bits, so the Greek entry below must stay
    // "(none)".
    writeFont("a.ttf", "Lumeno Test A", "Lumeno Test A Regular", 0x06); // Central European, Cyrillic
    // A name in code page 1252, as the reader gives it and the ANSI functions take it.
    writeFont("B.TTF", "Lumeno Caf\xe9", "Lumeno Caf\xe9 Bold", 0x80); // Baltic
    EXPECT_EQ(run(), -1);
    // The single success message shows that no file was refused, including the one with the
    // upper-case extension.
    EXPECT_EQ(messages.shown, std::vector<std::string>{kInstalled});
    EXPECT_TRUE(inFonts("a.ttf") && inFonts("B.TTF"));
    EXPECT_EQ(registeredFonts(), (std::map<std::string, std::string>{
                                     {"Lumeno Test A Regular (TrueType)", "a.ttf"},
                                     {"Lumeno Caf\xe9 Bold (TrueType)", "B.TTF"},
                                 }));
    EXPECT_EQ(substitute("Lumeno Test A CE,238"), "Lumeno Test A,238");
    EXPECT_EQ(substitute("Lumeno Test A Cyr,204"), "Lumeno Test A,204");
    EXPECT_EQ(substitute("Lumeno Test A Greek,161"), "(none)");
    EXPECT_EQ(substitute("Lumeno Caf\xe9 Baltic,186"), "Lumeno Caf\xe9,186");
}

// Holding 2.ttf open makes its copy fail. 1.ttf is installed, the loop stops at 2.ttf so 3.ttf is
// never copied, and only the two failure messages appear.
TEST_F(FontInstallerOnWin32, ACopyTheSystemRefusesEndsTheRunWithThatFontsName)
{
    writeFont("1.ttf", "Lumeno Test One", "Lumeno Test One Regular", 0);
    writeFont("2.ttf", "Lumeno Test Two", "Lumeno Test Two Regular", 0);
    writeFont("3.ttf", "Lumeno Test Three", "Lumeno Test Three Regular", 0);
    const HANDLE held = holdOpen(fonts.path() + "\\2.ttf");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int exitCode = run();
    CloseHandle(held);
    EXPECT_EQ(exitCode, -1);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{
                                  "Installing fonts: Lumeno Test Two Regular font already installed.\n\nTo "
                                  "install the new version, first remove the old version.",
                                  "Font installer: An error occured during the installation of the fonts."}));
    // 1.ttf stays listed because the values are flushed after a failure as well.
    EXPECT_EQ(registeredFonts(),
              (std::map<std::string, std::string>{{"Lumeno Test One Regular (TrueType)", "1.ttf"}}));
    EXPECT_FALSE(inFonts("3.ttf"));
}

// Three registered values are removed three ways: a bare file name resolved in the fonts folder, a
// full path used as it stands, and a file held open so that its deletion fails. "Not Installed"
// has no value and "Kept" is not named, so neither is touched. The "=1" shows that only the key of
// each line counts.
TEST_F(FontInstallerOnWin32, RemovesTheFontsThatFontinstInfNames)
{
    platform::testing::TemporaryFolder elsewhere{"lumeno-elsewhere"};
    const std::string fullPath = elsewhere.path() + "\\elsewhere.ttf";
    std::ofstream(fonts.path() + "\\bare.ttf") << "old";
    std::ofstream(fullPath) << "old";
    registerFont("Old Bare (TrueType)", "bare.ttf");
    registerFont("Old Path (TrueType)", fullPath);
    registerFont("Old Held (TrueType)", "held.ttf");
    registerFont("Kept (TrueType)", "kept.ttf");
    const HANDLE held = holdOpen(fonts.path() + "\\held.ttf");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::ofstream(work.path() + "\\fontinst.inf")
        << "[opt.fonts.removebyname]\r\nOld Bare=\r\nNot Installed=\r\nOld Path=1\r\nOld Held=\r\n";
    const int exitCode = run();
    CloseHandle(held);
    EXPECT_EQ(exitCode, -1);
    EXPECT_EQ(
        messages.shown,
        (std::vector<std::string>{
            "Font Installer: Unable to delete font Old Held (TrueType) file " + fonts.path() + "\\held.ttf.",
            "Glyphwick Font Installer: No fonts found. \nPlease place font files along with "
            "Font Installer (in the same directory).",
        }));
    // The fonts folder path in the message ends in a backslash because GetFontsFolder added the
    // separator.
    EXPECT_FALSE(inFonts("bare.ttf"));
    EXPECT_EQ(GetFileAttributesA(fullPath.c_str()), INVALID_FILE_ATTRIBUTES);
    // The held file stays on disk, yet its value is already gone from the registry.
    EXPECT_TRUE(inFonts("held.ttf"));
    EXPECT_EQ(registeredFonts(), (std::map<std::string, std::string>{{"Kept (TrueType)", "kept.ttf"}}))
        << "a value goes before its file, even when the file stays";
}

} // namespace
} // namespace fontinstaller
