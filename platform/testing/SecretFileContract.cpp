// What the secret file functions do on every system; each backend's tests build this file in.
#include "platform/ProgramLocations.h"
#include "platform/SecretFile.h"
#include "platform/testing/FileStoreContract.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

// A missing file gives no secret and an empty refusal, unlike a refused file. createSecretFile
// only creates: an existing file keeps its secret, and a missing folder makes it fail.
TEST(SecretFile, IsCreatedOnceAndNeverReplaced)
{
    const TemporaryFolder folder("lumeno-secret");
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "/lumeno.password";

    const SecretRead missing = readSecretFile(path);
    EXPECT_EQ(missing.secret, std::nullopt);
    EXPECT_EQ(missing.refusal, "") << "a missing file is not refused";
    // The secret ends in multi-byte UTF-8 and must come back unchanged.
    EXPECT_TRUE(createSecretFile(path, "Ab1;\xc3\xa9"));
    EXPECT_EQ(readSecretFile(path).secret, "Ab1;\xc3\xa9");

    EXPECT_FALSE(createSecretFile(path, "other"));
    EXPECT_EQ(readSecretFile(path).secret, "Ab1;\xc3\xa9");
    EXPECT_FALSE(createSecretFile(folder.path() + "/missing/lumeno.password", "x"));
}

TEST(SecretFile, IsTheFirstLineWithoutItsLineEndOrByteOrderMark)
{
    const TemporaryFolder folder("lumeno-secret");
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "/lumeno.password";
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string secret;
    };
    // Only the first line is the secret. CRLF or LF ends it, a file with no line end is the whole
    // secret, an empty file gives an empty secret rather than none, and a leading byte order mark
    // is dropped.
    const Case cases[] = {
        {"edited by hand", "edited by hand\r\nsecond line\n", "edited by hand"},
        {"a line feed only", "secret\n", "secret"},
        {"no line end", "secret", "secret"},
        {"empty", "", ""},
        {"Notepad's byte order mark",
         "\xEF\xBB\xBF"
         "Ab1!\xd8\xb3\r\nsecond line\r\n",
         "Ab1!\xd8\xb3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // trunc makes each case fully overwrite the previous case's file.
        std::ofstream(fromUtf8(path), std::ios::binary | std::ios::trunc) << c.bytes;
        const SecretRead read = readSecretFile(path);
        EXPECT_EQ(read.secret, c.secret);
        EXPECT_EQ(read.refusal, "");
    }
}

TEST(SecretFile, RefusesWhatIsNoPasswordFileSayingWhy)
{
    const TemporaryFolder folder("lumeno-secret");
    ASSERT_FALSE(folder.path().empty());
    struct Case
    {
        const char* name;
        std::string bytes; // none: a folder
        const char* says;
    };
    // Empty bytes make a folder instead of a file, and each case gets its own path from its name.
    // The size case holds 7 + 4096 = 4103 bytes.
    const Case cases[] = {
        {"a folder", {}, "folder"},
        {"Latin-1, not UTF-8", "p\xe4ssw\xf6rd\n", "not valid UTF-8"},
        {"an overlong form", "\xc0\xaf\n", "not valid UTF-8"},
        {"a surrogate", "\xed\xa0\x80\n", "not valid UTF-8"},
        {"cut short", "ab\xd8", "not valid UTF-8"},
        {"larger than 4 KiB", "secret\n" + std::string(4096, 'x'), "larger than 4 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path() + "/" + c.name;
        if (c.bytes.empty()) {
            fs::create_directory(fromUtf8(path));
        } else {
            std::ofstream(fromUtf8(path), std::ios::binary) << c.bytes;
        }
        const SecretRead read = readSecretFile(path);
        EXPECT_EQ(read.secret, std::nullopt);
        // POSIX says "Is a directory"
        const bool folderSaid = std::string(c.says) == "folder" && read.refusal == "Is a directory";
        EXPECT_TRUE(folderSaid || read.refusal.find(c.says) != std::string::npos) << read.refusal;
    }
    // 4095 bytes plus the newline make exactly 4096 bytes, which is still accepted; the secret
    // leaves out the newline.
    std::ofstream(fromUtf8(folder.path() + "/4 KiB"), std::ios::binary) << std::string(4095, 'x') << '\n';
    EXPECT_EQ(readSecretFile(folder.path() + "/4 KiB").secret, std::string(4095, 'x'));
}

// readSecretFiles follows the given order and returns each readable secret with its path. It skips
// missing files without a report, and reports a refused file through the callback before going on.
TEST(SecretFile, EveryReadableFileIsFoundInLookupOrder)
{
    const TemporaryFolder temporary("lumeno-locations");
    ASSERT_FALSE(temporary.path().empty());
    const std::string user = temporary.path() + "/user/lumeno.password";
    const std::string system = temporary.path() + "/system/lumeno.password";
    fs::create_directories(fromUtf8(temporary.path() + "/system"));
    std::ofstream(fromUtf8(system), std::ios::binary) << "system secret\n";

    std::vector<std::string> reported;
    const auto report = [&reported](const std::string& line) { reported.push_back(line); };
    // An empty list gives an empty result.
    EXPECT_TRUE(readSecretFiles({}, report).empty());
    const std::vector<FoundSecret> systemOnly{{system, "system secret"}};
    EXPECT_EQ(readSecretFiles({user, system}, report), systemOnly);

    EXPECT_TRUE(reported.empty()) << "a missing file is passed silently";

    // One that is refused is named with its reason, and the lookup goes on.
    fs::create_directories(fromUtf8(user));
    // The folder at the user path is refused, so the result is unchanged, and exactly one report
    // names the quoted path.
    EXPECT_EQ(readSecretFiles({user, system}, report), systemOnly);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].rfind("the password file \"" + user + "\" is skipped: ", 0), 0u) << reported[0];

    // Replaces the folder with a real file, so both secrets come back in the given order, user
    // first.
    fs::remove(fromUtf8(user));
    std::ofstream(fromUtf8(user), std::ios::binary) << "user secret\n";
    const std::vector<FoundSecret> both{{user, "user secret"}, {system, "system secret"}};
    EXPECT_EQ(readSecretFiles({user, system}, report), both);
}

} // namespace
} // namespace platform::testing
