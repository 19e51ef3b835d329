#include "Win32ProfileFiles.h"

#include "platform/testing/TemporaryFolder.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

class Win32ProfileFilesTest : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-profiles"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        path = temporary.path() + "\\fontinst.inf";
    }

    void write(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }
    std::string content() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string valueOf(const std::string& section, const std::string& key) const
    {
        char value[256] = {};
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "(none)", value, sizeof value, path.c_str());
        return value;
    }

    std::string path;
    Win32ProfileFiles profiles;
};

TEST_F(Win32ProfileFilesTest, ListsTheKeysOfASectionInFileOrder)
{
    EXPECT_TRUE(profiles.keysOf(path, "opt.fonts.removebyname").empty()) << "no file yet";
    write("; removal list\r\n[Opt.Fonts.RemoveByName]\r\nDemo Sans Bold=\r\nDemo Serif=1\r\n"
          "  Spaced Name  =\r\n\r\n[opt.fonts.removebyfile]\r\nx.ttf=\r\n");
    EXPECT_EQ(profiles.keysOf(path, "opt.fonts.removebyname"),
              (std::vector<std::string>{"Demo Sans Bold", "Demo Serif", "Spaced Name"}));
    EXPECT_EQ(profiles.keysOf(path, "opt.fonts.removebyfile"), (std::vector<std::string>{"x.ttf"}));
    EXPECT_TRUE(profiles.keysOf(path, "opt.fonts.removebyfamily").empty());
}

TEST_F(Win32ProfileFilesTest, ListsMoreKeysThanAFirstBufferHolds)
{
    std::string text = "[FontSubstitutes]\r\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 600; ++i) {
        expected.push_back("Family number " + std::to_string(i) + " CE,238");
        text += expected.back() + "=x\r\n";
    }
    write(text);
    EXPECT_EQ(profiles.keysOf(path, "FontSubstitutes"), expected);
}

TEST_F(Win32ProfileFilesTest, WritesCreatesAndReplacesWithoutRegardToCase)
{
    EXPECT_TRUE(profiles.writeString(path, "FontSubstitutes", "Demo CE,238", "Demo,238"));
    EXPECT_TRUE(profiles.writeString(path, "fontsubstitutes", "Demo Cyr,204", "Demo,204"));
    EXPECT_TRUE(profiles.writeString(path, "FontSubstitutes", "DEMO CE,238", "Again,238"));
    EXPECT_TRUE(profiles.flush(path));
    EXPECT_EQ(profiles.keysOf(path, "FontSubstitutes"),
              (std::vector<std::string>{"Demo CE,238", "Demo Cyr,204"}));
    EXPECT_EQ(valueOf("FontSubstitutes", "Demo CE,238"), "Again,238");
    EXPECT_EQ(valueOf("FontSubstitutes", "Demo Cyr,204"), "Demo,204");
}

TEST_F(Win32ProfileFilesTest, TextThatWouldAddALineOrSectionIsRefused)
{
    write("[FontSubstitutes]\r\nOld=Old\r\n");
    EXPECT_FALSE(profiles.writeString(path, "FontSubstitutes", "Evil\r\n[windows]\r\nload", "x"));
    EXPECT_FALSE(profiles.writeString(path, "FontSubstitutes", "Evil", "x\nload=evil.exe"));
    EXPECT_FALSE(profiles.writeString(path, "Font]\n[windows", "Evil", "x"));
    EXPECT_TRUE(profiles.flush(path));
    EXPECT_EQ(content(), "[FontSubstitutes]\r\nOld=Old\r\n");
}

TEST_F(Win32ProfileFilesTest, AProfileThatCannotBeWrittenFailsItsWrite)
{
    const std::string nowhere = temporary.path() + "\\missing\\fontinst.inf";
    EXPECT_FALSE(profiles.writeString(nowhere, "FontSubstitutes", "Demo CE,238", "Demo,238"));
    EXPECT_TRUE(profiles.keysOf(nowhere, "FontSubstitutes").empty());
}

// win.ini named without a folder is the system's own; the case uses a section of its own and removes it.
TEST_F(Win32ProfileFilesTest, WinIniWithoutAFolderIsTheSystemsOwn)
{
    const char* section = "lumeno-profile-test";
    ASSERT_TRUE(profiles.writeString("win.ini", section, "Demo CE,238", "Demo,238"));
    EXPECT_TRUE(profiles.flush("WIN.INI"));
    char value[64] = {};
    GetProfileStringA(section, "demo ce,238", "", value, sizeof value);
    EXPECT_STREQ(value, "Demo,238");
    EXPECT_EQ(profiles.keysOf("win.ini", section), (std::vector<std::string>{"Demo CE,238"}));
    WriteProfileStringA(section, nullptr, nullptr);
    EXPECT_TRUE(profiles.keysOf("win.ini", section).empty());
}

} // namespace
} // namespace platform::win32
