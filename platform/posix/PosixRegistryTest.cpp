/*
 * Tests PosixRegistry against the shared registry contract, with each case using a hive file in
 * its own temporary folder. It also tests the class's own promises: default keys in a new hive,
 * escaped values that survive a reload, refusal of unwritable hives, foreign lines left in place,
 * embedded line breaks, two concurrent writers and a reported write failure. Values reach the file
 * only when a key closes, the registry is destroyed or flush is called, so many tests scope a
 * registry and then read the file.
 */
#include "PosixRegistry.h"

#include "platform/testing/RegistryContract.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace platform::posix {
namespace {

namespace fs = std::filesystem;
using platform::testing::RegistryContract;
using platform::testing::TemporaryFolder;

// A hive file in a folder of its own, with a key of the case's own.
class PosixRegistryStore final : public platform::testing::RegistryStore
{
public:
    // Members are initialised before this body runs, so the hive file is written into the fresh
    // folder before any registry opens it.
    PosixRegistryStore()
    {
        // The contract's key is written into the hive because PosixRegistry opens only keys that
        // already exist.
        key = "Software\\lumeno-test";
        std::ofstream(folder_.path() + "/HKEY_CURRENT_USER.reg")
            << "REGEDIT4\n\n[HKEY_CURRENT_USER\\" + key + "]\n";
    }
    std::unique_ptr<Registry> open() override
    {
        // Each call makes a fresh registry over the same folder, so the contract can check what
        // persists.
        return std::make_unique<PosixRegistry>(folder_.path(), folder_.path() + "/fonts");
    }

private:
    TemporaryFolder folder_{"lumeno-registry"};
};

INSTANTIATE_TEST_SUITE_P(Posix, RegistryContract,
                         ::testing::Values(RegistryContract::ParamType{
                             "PosixRegistry", []() -> std::unique_ptr<platform::testing::RegistryStore> {
                                 return std::make_unique<PosixRegistryStore>();
                             }}));

class PosixRegistryTest : public ::testing::Test
{
protected:
    TemporaryFolder temporary{"lumeno-registry"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
    }

    std::string contentOf(const std::string& path) const
    {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root;
};

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kNtFonts = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

TEST_F(PosixRegistryTest, StartsWithTheUsersFontsFolderAndAnEmptyFontList)
{
    // Neither folder exists yet. The first openKey makes the config folder, the hive file and the
    // fonts folder.
    PosixRegistry registry(root + "/config", root + "/data/fonts");
    const auto shell =
        registry.openKey(RegistryRoot::CurrentUser, "software\\microsoft\\windows\\currentversion\\"
                                                    "explorer\\shell folders");
    ASSERT_TRUE(shell.has_value()) << "keys match without regard to case";
    EXPECT_EQ(registry.queryValue(*shell, "fonts", 260), root + "/data/fonts");
    EXPECT_TRUE(fs::is_directory(root + "/data/fonts"));
    EXPECT_TRUE(registry.openKey(RegistryRoot::LocalMachine, kNtFonts).has_value());
    // Opening a key that is not in the hive does not create it.
    EXPECT_FALSE(registry.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\Missing").has_value());
    // The machine hive is written as soon as it is made, so its file holds the default key
    // although no value was set.
    EXPECT_EQ(contentOf(root + "/config/HKEY_LOCAL_MACHINE.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n");
}

TEST_F(PosixRegistryTest, ValuesPersistInRegedit4FormWithEscapes)
{
    {
        PosixRegistry registry(root, root + "/fonts");
        const auto fonts = registry.openKey(RegistryRoot::LocalMachine, kNtFonts);
        ASSERT_TRUE(fonts);
        // The name contains quotes and the data contains backslashes; both appear escaped in the
        // file checked below.
        EXPECT_TRUE(registry.setValue(*fonts, "Demo \"Quoted\" (TrueType)", "C:\\Fonts\\Demo.ttf"));
        EXPECT_TRUE(registry.setValue(*fonts, "Other (TrueType)", "Other.ttf"));
        // This name differs only in case, so it replaces the previous value rather than adding a
        // new one.
        EXPECT_TRUE(registry.setValue(*fonts, "other (truetype)", "Replaced.ttf"));
        // Lookup is by value name, and data is not a name.
        EXPECT_EQ(registry.queryValue(*fonts, "Other.ttf", 260), std::nullopt);
        EXPECT_EQ(registry.queryValue(*fonts, "OTHER (TRUETYPE)", 12), std::nullopt)
            << "12 bytes and a NUL do not fit";
        EXPECT_EQ(registry.queryValue(*fonts, "OTHER (TRUETYPE)", 13), "Replaced.ttf");
    }
    // The registry's destructor wrote the hive at the end of the scope. The replaced value kept
    // the case of the name it was first stored under.
    EXPECT_EQ(contentOf(root + "/HKEY_LOCAL_MACHINE.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n"
              "\"Demo \\\"Quoted\\\" (TrueType)\"=\"C:\\\\Fonts\\\\Demo.ttf\"\n"
              "\"Other (TrueType)\"=\"Replaced.ttf\"\n");

    // A second registry reads the file back and decodes the escapes.
    PosixRegistry again(root, root + "/fonts");
    const auto fonts = again.openKey(RegistryRoot::LocalMachine, kNtFonts);
    ASSERT_TRUE(fonts);
    EXPECT_EQ(again.queryValue(*fonts, "Demo \"Quoted\" (TrueType)", 260), "C:\\Fonts\\Demo.ttf");
    EXPECT_TRUE(again.deleteValue(*fonts, "Demo \"Quoted\" (TrueType)"));
    // A value that is already deleted cannot be deleted again.
    EXPECT_FALSE(again.deleteValue(*fonts, "Demo \"Quoted\" (TrueType)"));
    EXPECT_EQ(again.queryValue(*fonts, "Demo \"Quoted\" (TrueType)", 260), std::nullopt);
}

TEST_F(PosixRegistryTest, AHiveThatCannotBeWrittenCannotBeOpenedWithFullAccess)
{
    PosixRegistry registry(root, root + "/fonts");
    ASSERT_TRUE(registry.openKey(RegistryRoot::LocalMachine, kNtFonts));
    // The hive file becomes read-only while the first key is still open. The hive stays loaded, so
    // only the writability check refuses the second open.
    fs::permissions(root + "/HKEY_LOCAL_MACHINE.reg", fs::perms::owner_read);
    EXPECT_FALSE(registry.openKey(RegistryRoot::LocalMachine, kNtFonts));
    // The other hive has its own file and is unaffected.
    EXPECT_TRUE(registry.openKey(RegistryRoot::CurrentUser, kShellFolders));
}

TEST_F(PosixRegistryTest, KeepsWhatItDoesNotUnderstandWhereItWas)
{
    // Uses CRLF line ends, a comment, a default value, a dword, a hex value continued on a second
    // line, the bare hive root and another hive's key. None of these is understood as a text value
    // of the fonts key.
    const std::string before =
        "REGEDIT4\r\n"
        "; written by hand\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n"
        "@=\"default\"\r\n"
        "\"Old (TrueType)\"=\"Old.ttf\"\r\n"
        "\"Count\"=dword:0000002a\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "  03,04\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE]\r\n"
        "\"Root (TrueType)\"=\"Root.ttf\"\r\n"
        "[HKEY_CLASSES_ROOT\\.ttf]\r\n"
        "\"Moved (TrueType)\"=\"Moved.ttf\"\r\n";
    std::ofstream(root + "/HKEY_LOCAL_MACHINE.reg", std::ios::binary) << before;
    {
        PosixRegistry registry(root, root + "/fonts");
        const auto fonts = registry.openKey(RegistryRoot::LocalMachine, kNtFonts);
        ASSERT_TRUE(fonts);
        EXPECT_EQ(registry.queryValue(*fonts, "Moved (TrueType)", 260), std::nullopt)
            << "another key's values stay in their key";
        // [HKEY_LOCAL_MACHINE] has no key path, so its value does not join the fonts key either.
        EXPECT_EQ(registry.queryValue(*fonts, "Root (TrueType)", 260), std::nullopt);
        EXPECT_TRUE(registry.setValue(*fonts, "New (TrueType)", "New.ttf"));
        EXPECT_TRUE(registry.deleteValue(*fonts, "Old (TrueType)"));
        // Closing the only open key writes the hive.
        registry.closeKey(*fonts);
    }
    std::string after = before;
    const std::string old = "\"Old (TrueType)\"=\"Old.ttf\"\r\n";
    after.erase(after.find(old), old.size());
    // The new value, with the file's CRLF ending, goes right after the continued hex line and
    // before the blank line that ends the key. find lands on the \r\n that ends 03,04, and +2
    // steps over it.
    after.insert(after.find("\r\n\r\n[HKEY_LOCAL_MACHINE]") + 2, "\"New (TrueType)\"=\"New.ttf\"\r\n");
    EXPECT_EQ(contentOf(root + "/HKEY_LOCAL_MACHINE.reg"), after);
}

TEST_F(PosixRegistryTest, LineBreaksAndControlCharactersInNamesAndDataRoundTrip)
{
    // Texts containing raw line breaks that would otherwise start a new key, a tab and an escape
    // byte, and backslash sequences that must stay literal.
    const std::string texts[] = {
        "Evil.ttf\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Hijack]\n\"Hijacked\"=\"yes\"",
        "Evil.ttf\r[HKEY_LOCAL_MACHINE\\SOFTWARE\\Hijack]\r",
        "Tab\tEscape\x1b.ttf",
        "literal \\n and \\x0a, not a line break",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // &text - texts is the case's index, 0 to 3, which gives each case its own folder and
        // hive.
        const std::string folder = root + "/" + std::to_string(&text - texts);
        {
            PosixRegistry registry(folder, root + "/fonts");
            const auto fonts = registry.openKey(RegistryRoot::LocalMachine, kNtFonts);
            ASSERT_TRUE(fonts);
            EXPECT_TRUE(registry.setValue(*fonts, text + " (TrueType)", text));
            registry.closeKey(*fonts);
        }
        const std::string hive = contentOf(folder + "/HKEY_LOCAL_MACHINE.reg");
        // The file should have four line ends: REGEDIT4, the blank line, the key header and the
        // single value line. This shows that no line break in the text reached the file raw.
        EXPECT_EQ(std::count(hive.begin(), hive.end(), '\n'), 4) << hive;
        EXPECT_EQ(hive.find("Hijack]\n"), std::string::npos);
        PosixRegistry again(folder, root + "/fonts");
        const auto fonts = again.openKey(RegistryRoot::LocalMachine, kNtFonts);
        ASSERT_TRUE(fonts);
        EXPECT_EQ(again.queryValue(*fonts, text + " (TrueType)", 260), text);
        // The key named inside the text was never made.
        EXPECT_FALSE(again.openKey(RegistryRoot::LocalMachine, "SOFTWARE\\Hijack"));
    }
}

// Each thread has its own registry, and so its own lock, on the same folder. The lock makes one
// writer wait until the other closes its key; it then loads the file with the first writer's
// values. All 30 values must therefore be found.
TEST_F(PosixRegistryTest, ConcurrentWritersLoseNothing)
{
    constexpr int kWriters = 2;
    constexpr int kValues = 15;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            PosixRegistry registry(root, root + "/fonts");
            const auto fonts = registry.openKey(RegistryRoot::LocalMachine, kNtFonts);
            // If a writer's open fails it sets nothing, and the check below reports its values as
            // missing.
            for (int value = 0; fonts && value < kValues; ++value) {
                registry.setValue(*fonts, std::to_string(writer) + "-" + std::to_string(value), "x.ttf");
            }
            if (fonts) {
                registry.closeKey(*fonts);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    PosixRegistry registry(root, root + "/fonts");
    const auto fonts = registry.openKey(RegistryRoot::LocalMachine, kNtFonts);
    ASSERT_TRUE(fonts);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int value = 0; value < kValues; ++value) {
            EXPECT_TRUE(
                registry.queryValue(*fonts, std::to_string(writer) + "-" + std::to_string(value), 260))
                << writer << "-" << value;
        }
    }
}

TEST_F(PosixRegistryTest, AFailedStoreIsReported)
{
    PosixRegistry registry(root + "/config", root + "/fonts");
    const auto fonts = registry.openKey(RegistryRoot::LocalMachine, kNtFonts);
    ASSERT_TRUE(fonts);
    EXPECT_TRUE(registry.setValue(*fonts, "Demo (TrueType)", "Demo.ttf"));
    // Without write permission on the folder, the new file cannot be made there; read and execute
    // permission keep the existing hive readable.
    fs::permissions(root + "/config", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(registry.flush(*fonts)) << "the new hive cannot be written beside the old one";
    fs::permissions(root + "/config", fs::perms::owner_all);
    // The failed flush left the hive marked as changed, so this flush writes it.
    EXPECT_TRUE(registry.flush(*fonts));
    EXPECT_NE(contentOf(root + "/config/HKEY_LOCAL_MACHINE.reg").find("Demo.ttf"), std::string::npos);
}

} // namespace
} // namespace platform::posix
