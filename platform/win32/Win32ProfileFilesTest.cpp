/*
 * Tests Win32ProfileFiles in two ways. It runs the shared ProfileFilesContract suite against it,
 * then checks what the Windows profile functions do on a temporary fontinst.inf: a key keeps the
 * spelling of its first write, a write to a path that cannot be made fails, and win.ini named
 * without a folder reaches the system's file. The fixture's valueOf reads values back with
 * GetPrivateProfileStringA, apart from the class under test.
 */
#include "Win32ProfileFiles.h"

#include "platform/testing/ProfileFilesContract.h"
#include "platform/testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

using platform::testing::ProfileFilesContract;

// The system's own folder is the Windows folder.
INSTANTIATE_TEST_SUITE_P(Win32, ProfileFilesContract,
                         ::testing::Values(ProfileFilesContract::ParamType{
                             "Win32ProfileFiles", [](const std::string&) -> std::unique_ptr<ProfileFiles> {
                                 // The factory ignores the folder it is given.
                                 return std::make_unique<Win32ProfileFiles>();
                             }}));

class Win32ProfileFilesTest : public ::testing::Test
{
protected:
    // Members are built before SetUp runs, so SetUp can stop the test when creating the folder
    // left an empty path.
    platform::testing::TemporaryFolder temporary{"lumeno-profiles"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        path = temporary.path() + "\\fontinst.inf";
    }

    std::string valueOf(const std::string& section, const std::string& key) const
    {
        char value[256] = {};
        // The default "(none)" tells a missing key apart from an empty value. Values longer than
        // 255 characters come back cut short.
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "(none)", value, sizeof value, path.c_str());
        return value;
    }

    std::string path;
    Win32ProfileFiles profiles;
};

TEST_F(Win32ProfileFilesTest, ReplacesAValueUnderTheKeysFirstSpelling)
{
    // Section and key names match without regard to letter case. The second write, to
    // "fontsubstitutes", lands in the same section, and the third replaces the value of "Demo
    // CE,238" while the key keeps its first spelling.
    EXPECT_TRUE(profiles.writeString(path, "FontSubstitutes", "Demo CE,238", "Demo,238"));
    EXPECT_TRUE(profiles.writeString(path, "fontsubstitutes", "Demo Cyr,204", "Demo,204"));
    EXPECT_TRUE(profiles.writeString(path, "FontSubstitutes", "DEMO CE,238", "Again,238"));
    EXPECT_TRUE(profiles.flush(path));
    EXPECT_EQ(profiles.keysOf(path, "FontSubstitutes"),
              (std::vector<std::string>{"Demo CE,238", "Demo Cyr,204"}));
    EXPECT_EQ(valueOf("FontSubstitutes", "Demo CE,238"), "Again,238");
    EXPECT_EQ(valueOf("FontSubstitutes", "Demo Cyr,204"), "Demo,204");
}

TEST_F(Win32ProfileFilesTest, AProfileThatCannotBeWrittenFailsItsWrite)
{
    const std::string nowhere = temporary.path() + "\\missing\\fontinst.inf";
    // The folder "missing" does not exist, so the write fails, and reading the absent file gives
    // no keys.
    EXPECT_FALSE(profiles.writeString(nowhere, "FontSubstitutes", "Demo CE,238", "Demo,238"));
    EXPECT_TRUE(profiles.keysOf(nowhere, "FontSubstitutes").empty());
}

// win.ini named without a folder is the system's own; the case uses a section
// of its own and removes it.
TEST_F(Win32ProfileFilesTest, WinIniWithoutAFolderIsTheSystemsOwn)
{
    const char* section = "lumeno-profile-test";
    ASSERT_TRUE(profiles.writeString("win.ini", section, "Demo CE,238", "Demo,238"));
    // Flushing under another letter case checks that the name still means the system's file.
    EXPECT_TRUE(profiles.flush("WIN.INI"));
    char value[64] = {};
    // Reading through GetProfileStringA with a lower-case key shows that the value went to the
    // system's win.ini and that key lookup ignores case.
    GetProfileStringA(section, "demo ce,238", "", value, sizeof value);
    EXPECT_STREQ(value, "Demo,238");
    EXPECT_EQ(profiles.keysOf("win.ini", section), (std::vector<std::string>{"Demo CE,238"}));
    // A null key and value delete the whole section, leaving win.ini as the test found it.
    WriteProfileStringA(section, nullptr, nullptr);
    EXPECT_TRUE(profiles.keysOf("win.ini", section).empty());
}

} // namespace
} // namespace platform::win32
