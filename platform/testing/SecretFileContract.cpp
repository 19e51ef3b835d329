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

TEST(SecretFile, IsCreatedOnceAndNeverReplaced)
{
    const TemporaryFolder folder("lumeno-secret");
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "/lumeno.password";

    EXPECT_EQ(readSecretFile(path), std::nullopt);
    EXPECT_TRUE(createSecretFile(path, "Ab1;\xc3\xa9"));
    EXPECT_EQ(readSecretFile(path), "Ab1;\xc3\xa9");

    EXPECT_FALSE(createSecretFile(path, "other"));
    EXPECT_EQ(readSecretFile(path), "Ab1;\xc3\xa9");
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
        std::ofstream(fromUtf8(path), std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(readSecretFile(path), c.secret);
    }
}

TEST(SecretFile, ThePasswordIsTheFirstReadableFile)
{
    const TemporaryFolder temporary("lumeno-locations");
    ASSERT_FALSE(temporary.path().empty());
    const std::string user = temporary.path() + "/user/lumeno.password";
    const std::string system = temporary.path() + "/system/lumeno.password";
    fs::create_directories(fromUtf8(temporary.path() + "/system"));
    std::ofstream(fromUtf8(system), std::ios::binary) << "system secret\n";

    EXPECT_EQ(readFirstSecretFile({}), std::nullopt);
    auto found = readFirstSecretFile({user, system});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, system);
    EXPECT_EQ(found->secret, "system secret");

    fs::create_directories(fromUtf8(temporary.path() + "/user"));
    std::ofstream(fromUtf8(user), std::ios::binary) << "user secret\n";
    found = readFirstSecretFile({user, system});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, user);
    EXPECT_EQ(found->secret, "user secret");
}

} // namespace
} // namespace platform::testing
