/*
 * Checks FileRegistry on a fresh temporary folder per test: the hives seeded on first use,
 * case-insensitive key and value names, the exact REGEDIT4 text with its escapes and its reading
 * by a new object, and the refusal to open a key whose hive file has lost its write bit.
 */
#include "FileRegistry.h"

#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileRegistryTest : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-registry"};

    void SetUp() override
    {
        // Stops the test when the temporary folder could not be made.
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
    }

    // Reads a file as text, to compare it with the exact REGEDIT4 output.
    std::string contentOf(const std::string& path) const
    {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root;
};

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kNtFonts = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

TEST_F(FileRegistryTest, StartsWithTheUsersFontsFolderAndAnEmptyFontList)
{
    // Neither folder exists yet; the first openKey has to make both.
    FileRegistry registry(root + "/config", root + "/data/fonts");
    const auto shell =
        registry.openKey(RegistryRoot::CurrentUser, "software\\microsoft\\windows\\currentversion\\"
                                                    "explorer\\shell folders");
    ASSERT_TRUE(shell.has_value()) << "keys match without regard to case";
    EXPECT_EQ(registry.queryValue(*shell, "fonts", 260), root + "/data/fonts");
    EXPECT_TRUE(fs::is_directory(root + "/data/fonts"));
    EXPECT_TRUE(registry.openKey(RegistryRoot::LocalMachine, kNtFonts).has_value());
    EXPECT_FALSE(registry.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\Missing").has_value());
    // The seeded machine hive is the header, a blank line and the fonts key with no values.
    EXPECT_EQ(contentOf(root + "/config/HKEY_LOCAL_MACHINE.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n");
}

TEST_F(FileRegistryTest, ValuesPersistInRegedit4FormWithEscapes)
{
    {
        FileRegistry registry(root, root + "/fonts");
        const auto fonts = registry.openKey(RegistryRoot::LocalMachine, kNtFonts);
        ASSERT_TRUE(fonts);
        EXPECT_TRUE(registry.setValue(*fonts, "Demo \"Quoted\" (TrueType)", "C:\\Fonts\\Demo.ttf"));
        EXPECT_TRUE(registry.setValue(*fonts, "Other (TrueType)", "Other.ttf"));
        // Differs from the previous name only in case, so it replaces that value's data and the
        // first spelling stays.
        EXPECT_TRUE(registry.setValue(*fonts, "other (truetype)", "Replaced.ttf"));
        // Looks up the data as if it were a name, so nothing is found.
        EXPECT_EQ(registry.queryValue(*fonts, "Other.ttf", 260), std::nullopt);
        EXPECT_EQ(registry.queryValue(*fonts, "OTHER (TRUETYPE)", 12), std::nullopt)
            << "12 bytes and a NUL do not fit";
        EXPECT_EQ(registry.queryValue(*fonts, "OTHER (TRUETYPE)", 13), "Replaced.ttf");
    }
    EXPECT_EQ(contentOf(root + "/HKEY_LOCAL_MACHINE.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n"
              "\"Demo \\\"Quoted\\\" (TrueType)\"=\"C:\\\\Fonts\\\\Demo.ttf\"\n"
              "\"Other (TrueType)\"=\"Replaced.ttf\"\n");

    // A new object on the same folder reads back what the first one wrote.
    FileRegistry again(root, root + "/fonts");
    const auto fonts = again.openKey(RegistryRoot::LocalMachine, kNtFonts);
    ASSERT_TRUE(fonts);
    EXPECT_EQ(again.queryValue(*fonts, "Demo \"Quoted\" (TrueType)", 260), "C:\\Fonts\\Demo.ttf");
    EXPECT_TRUE(again.deleteValue(*fonts, "Demo \"Quoted\" (TrueType)"));
    // The value is already gone, so nothing is removed and false comes back.
    EXPECT_FALSE(again.deleteValue(*fonts, "Demo \"Quoted\" (TrueType)"));
    EXPECT_EQ(again.queryValue(*fonts, "Demo \"Quoted\" (TrueType)", 260), std::nullopt);
}

TEST_F(FileRegistryTest, AHiveThatCannotBeWrittenCannotBeOpenedWithFullAccess)
{
    FileRegistry registry(root, root + "/fonts");
    ASSERT_TRUE(registry.openKey(RegistryRoot::LocalMachine, kNtFonts));
    // Only the machine hive loses its write bits; the user hive stays writable and still opens.
    fs::permissions(root + "/HKEY_LOCAL_MACHINE.reg", fs::perms::owner_read);
    EXPECT_FALSE(registry.openKey(RegistryRoot::LocalMachine, kNtFonts));
    EXPECT_TRUE(registry.openKey(RegistryRoot::CurrentUser, kShellFolders));
}

} // namespace
} // namespace platform
