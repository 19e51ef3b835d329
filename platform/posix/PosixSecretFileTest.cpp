#include "platform/SecretFile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(PosixSecretFile, IsCreatedForItsOwnerOnlyWhateverTheUmask)
{
    std::string pattern = (fs::temp_directory_path() / "lumeno-secret-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string path = pattern + "/lumeno.password";
    const mode_t oldMask = umask(0);

    EXPECT_TRUE(createSecretFile(path, "Ab1;é"));
    struct stat info
    {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    umask(oldMask);
    fs::remove_all(pattern);
}

} // namespace
} // namespace platform
