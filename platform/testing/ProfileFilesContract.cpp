/*
 * Fixture methods and tests for the ProfileFiles contract. SetUp points `path` at fontinst.inf in
 * the case's own folder and passes that folder to the factory as the system folder. write and
 * content touch the file with plain streams, bypassing the backend. The tests cover listing a
 * section's keys, writing keys without regard to case, and refusing text that would add lines or
 * sections.
 */
#include "ProfileFilesContract.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::testing {

void ProfileFilesContract::SetUp()
{
    ASSERT_FALSE(temporary.path().empty());
    // Only the name is set; the file does not exist until a test writes it, which the first
    // listing relies on.
    path = (std::filesystem::path(temporary.path()) / "fontinst.inf").string();
    profiles = GetParam().make(temporary.path());
}

void ProfileFilesContract::write(const std::string& content) const
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string ProfileFilesContract::content() const
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

namespace {

// Each char is cast to unsigned char before std::tolower, since passing a negative char value is
// undefined.
std::vector<std::string> lowerCase(std::vector<std::string> texts)
{
    for (std::string& text : texts) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return texts;
}

TEST_P(ProfileFilesContract, ListsTheKeysOfASectionInFileOrder)
{
    EXPECT_TRUE(profiles->keysOf(path, "opt.fonts.removebyname").empty()) << "no file yet";
    // Section names match without regard to case, and keys lose their surrounding spaces. A key
    // counts whether its value is empty or not, and the listing stops at the next section header.
    write("; removal list\r\n[Opt.Fonts.RemoveByName]\r\nDemo Sans Bold=\r\nDemo Serif=1\r\n"
          "  Spaced Name  =\r\n\r\n[opt.fonts.removebyfile]\r\nx.ttf=\r\n");
    EXPECT_EQ(profiles->keysOf(path, "opt.fonts.removebyname"),
              (std::vector<std::string>{"Demo Sans Bold", "Demo Serif", "Spaced Name"}));
    EXPECT_EQ(profiles->keysOf(path, "opt.fonts.removebyfile"), (std::vector<std::string>{"x.ttf"}));
    // A section that is not in the file gives an empty list.
    EXPECT_TRUE(profiles->keysOf(path, "opt.fonts.removebyfamily").empty());
}

TEST_P(ProfileFilesContract, ListsMoreKeysThanAFirstBufferHolds)
{
    std::string text = "[FontSubstitutes]\r\n";
    std::vector<std::string> expected;
    // Key names run from 22 to 24 characters, about 14000 bytes in all, so the backend must grow
    // its buffer rather than cut the list short.
    for (int i = 0; i < 600; ++i) {
        expected.push_back("Family number " + std::to_string(i) + " CE,238");
        text += expected.back() + "=x\r\n";
    }
    write(text);
    EXPECT_EQ(profiles->keysOf(path, "FontSubstitutes"), expected);
}

// Which spelling of a rewritten key stays differs by system; that there is one key does not.
TEST_P(ProfileFilesContract, WritesCreatesAndReplacesWithoutRegardToCase)
{
    EXPECT_TRUE(profiles->writeString(path, "FontSubstitutes", "Demo CE,238", "Demo,238"));
    EXPECT_TRUE(profiles->writeString(path, "fontsubstitutes", "Demo Cyr,204", "Demo,204"));
    // "DEMO CE,238" differs from the first key only in case, so it must replace that key, leaving
    // two keys. flush makes pending writes reach the file before it is read back.
    EXPECT_TRUE(profiles->writeString(path, "FontSubstitutes", "DEMO CE,238", "Again,238"));
    EXPECT_TRUE(profiles->flush(path));
    // Both sides are lowered because the surviving spelling is left to each system.
    EXPECT_EQ(lowerCase(profiles->keysOf(path, "FontSubstitutes")),
              (std::vector<std::string>{"demo ce,238", "demo cyr,204"}));
}

TEST_P(ProfileFilesContract, TextThatWouldAddALineOrSectionIsRefused)
{
    write("[FontSubstitutes]\r\nOld=Old\r\n");
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case puts a line break into the section, key or value. Every write must be refused, and
    // the file must stay byte for byte as written.
    for (const Case& c :
         {Case{"FontSubstitutes", "Evil\r\n[windows]\r\nload", "x"},
          Case{"FontSubstitutes", "Evil", "x\nload=evil.exe"},
          Case{"FontSubstitutes", "Evil", "x\nload=/tmp/evil.sh"}, Case{"Font]\n[windows", "Evil", "x"}}) {
        EXPECT_FALSE(profiles->writeString(path, c.section, c.key, c.value)) << c.section << c.key << c.value;
    }
    EXPECT_TRUE(profiles->flush(path));
    EXPECT_EQ(content(), "[FontSubstitutes]\r\nOld=Old\r\n");
}

} // namespace
} // namespace platform::testing
