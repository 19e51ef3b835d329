/*
 * Runs the shared ProfileFilesContract suite against PosixProfileFiles and adds POSIX checks.
 * These cover where bare names land, case-insensitive sections and keys, CRLF files with comments
 * and bare keys, rewrites across instances, permission failures and two concurrent writers.
 */
#include "PosixProfileFiles.h"

#include "platform/testing/ProfileFilesContract.h"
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
using platform::testing::ProfileFilesContract;

INSTANTIATE_TEST_SUITE_P(Posix, ProfileFilesContract,
                         ::testing::Values(ProfileFilesContract::ParamType{
                             "PosixProfileFiles",
                             [](const std::string& systemFolder) -> std::unique_ptr<ProfileFiles> {
                                 return std::make_unique<PosixProfileFiles>(systemFolder);
                             }}));

class PosixProfileFilesTest : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-profiles"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
    }

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(root + "/" + name) << text;
    }
    std::string contentOf(const std::string& name) const
    {
        std::ifstream in(root + "/" + name);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root;
};

TEST_F(PosixProfileFilesTest, ProfilesWorkLikeWindowsProfiles)
{
    PosixProfileFiles profiles(root + "/system");
    // A file that does not exist yet gives no keys rather than an error.
    EXPECT_TRUE(profiles.keysOf("win.ini", "FontSubstitutes").empty()) << "no file yet";

    EXPECT_TRUE(profiles.writeString("win.ini", "FontSubstitutes", "Demo CE,238", "Demo,238"));
    // Section names match regardless of case, so this key joins the FontSubstitutes section
    // already started.
    EXPECT_TRUE(profiles.writeString("win.ini", "fontsubstitutes", "Demo Cyr,204", "Demo,204"));
    EXPECT_TRUE(profiles.writeString("win.ini", "Other", "Key", "Value"));
    // Differing only in case, this key replaces the first one's line in place, with the new
    // spelling and value.
    EXPECT_TRUE(profiles.writeString("win.ini", "FontSubstitutes", "DEMO CE,238", "Again,238"));
    EXPECT_TRUE(profiles.flush("win.ini"));
    // The bare name "win.ini" was written under the system folder; lines end in "\n", and the
    // section keeps its first spelling.
    EXPECT_EQ(contentOf("system/win.ini"),
              "[FontSubstitutes]\nDEMO CE,238=Again,238\nDemo Cyr,204=Demo,204\n[Other]\nKey=Value\n");

    // A CRLF file with a comment, an empty value, a key with no '=' and a blank line. The full
    // path is read as given, not under the system folder.
    write("fontinst.inf", "; removal list\r\n[Opt.Fonts.RemoveByName]\r\nDemo Sans Bold=\r\nDemo Serif=1\r\n"
                          "Bare Name\r\n\r\n[opt.fonts.removebyfile]\r\nx.ttf=\r\n");
    EXPECT_EQ(profiles.keysOf(root + "/fontinst.inf", "opt.fonts.removebyname"),
              (std::vector<std::string>{"Demo Sans Bold", "Demo Serif", "Bare Name"}));
    // A section missing from the file gives no keys.
    EXPECT_TRUE(profiles.keysOf(root + "/fontinst.inf", "opt.fonts.removebyfamily").empty());
}

TEST_F(PosixProfileFilesTest, RewritingTheSameKeyReplacesItsLine)
{
    const std::string keys[] = {"A=B CE,238", " Leading Space CE,238", ";Semicolon CE,238", "Plain CE,238",
                                "Trailing Space  CE,238"};
    // Each run uses a new instance that loads what the previous flush wrote, so every rewrite must
    // find its key again despite '=', spaces or a leading ';' in it.
    for (int run = 0; run < 3; ++run) {
        PosixProfileFiles profiles(root);
        for (const std::string& key : keys) {
            EXPECT_TRUE(profiles.writeString("win.ini", "FontSubstitutes", key, key + " value"));
        }
        EXPECT_TRUE(profiles.flush("win.ini"));
    }
    // After three runs each key appears once, and the key starting with ';' ends up last.
    EXPECT_EQ(contentOf("win.ini"), "[FontSubstitutes]\nA=B CE,238=A=B CE,238 value\n"
                                    " Leading Space CE,238= Leading Space CE,238 value\n"
                                    "Plain CE,238=Plain CE,238 value\n"
                                    "Trailing Space  CE,238=Trailing Space  CE,238 value\n"
                                    ";Semicolon CE,238=;Semicolon CE,238 value\n");
}

TEST_F(PosixProfileFilesTest, AProfileThatCannotBeWrittenFailsItsWriteOrFlush)
{
    write("win.ini", "[FontSubstitutes]\n");
    fs::permissions(root + "/win.ini", fs::perms::owner_read);
    {
        PosixProfileFiles profiles(root);
        // With the file read-only, the write itself fails, before any flush.
        EXPECT_FALSE(profiles.writeString("win.ini", "FontSubstitutes", "Demo CE,238", "Demo,238"));
    }
    fs::permissions(root + "/win.ini", fs::perms::owner_read | fs::perms::owner_write);
    PosixProfileFiles profiles(root);
    EXPECT_TRUE(profiles.writeString("win.ini", "FontSubstitutes", "Demo CE,238", "Demo,238"));
    // Taking write access away from the folder makes the flush fail, and the file keeps its
    // earlier text.
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(profiles.flush("win.ini"));
    // Write access is given back before the file is read and the folder removed.
    fs::permissions(root, fs::perms::owner_all);
    EXPECT_EQ(contentOf("win.ini"), "[FontSubstitutes]\n");
}

TEST_F(PosixProfileFilesTest, ConcurrentProfileWritersLoseNothing)
{
    constexpr int kWriters = 2;
    constexpr int kKeys = 15;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        // Each thread has its own instance, and the lock held from the first write until flush
        // makes the other writer wait. So 2 writers × 15 keys must give 30 keys.
        writers.emplace_back([&, writer] {
            PosixProfileFiles profiles(root);
            for (int key = 0; key < kKeys; ++key) {
                profiles.writeString("win.ini", "FontSubstitutes",
                                     std::to_string(writer) + "-" + std::to_string(key), "x");
            }
            profiles.flush("win.ini");
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(PosixProfileFiles(root).keysOf("win.ini", "FontSubstitutes").size(),
              static_cast<std::size_t>(kWriters * kKeys));
}

} // namespace
} // namespace platform::posix
