#include "platform/SecretFile.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(SecretFile, IsCreatedForItsOwnerOnlyAndNeverReplaced)
{
    std::string pattern = (fs::temp_directory_path() / "lumeno-secret-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string path = pattern + "/lumeno.password";
    const mode_t oldMask = umask(0);

    EXPECT_EQ(readSecretFile(path), std::nullopt);
    EXPECT_TRUE(createSecretFile(path, "Ab1;é"));
    struct stat info
    {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readSecretFile(path), "Ab1;é");

    EXPECT_FALSE(createSecretFile(path, "other"));
    EXPECT_EQ(readSecretFile(path), "Ab1;é");

    std::ofstream(path, std::ios::trunc) << "edited by hand\r\nsecond line\n";
    EXPECT_EQ(readSecretFile(path), "edited by hand");

    umask(oldMask);
    fs::remove_all(pattern);
}

} // namespace
} // namespace platform
