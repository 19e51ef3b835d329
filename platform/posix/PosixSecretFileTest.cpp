/*
 * Checks that createSecretFile gives mode 0600 even with a umask of zero. Also checks that
 * readSecretFile refuses a FIFO, a device, a folder and an unreadable file, each with a refusal
 * that begins by saying which it is.
 */
#include "platform/SecretFile.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(PosixSecretFile, IsCreatedForItsOwnerOnlyWhateverTheUmask)
{
    std::string pattern = (fs::temp_directory_path() / "lumeno-secret-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string path = pattern + "/lumeno.password";
    // A zero umask leaves the mode passed to open unmasked; the file must still end up as 0600.
    const mode_t oldMask = umask(0);

    // The secret contains a semicolon and a non-ASCII letter.
    EXPECT_TRUE(createSecretFile(path, "Ab1;é"));
    struct stat info
    {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Only the permission bits are compared, not the file type.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    umask(oldMask);
    fs::remove_all(pattern);
}

// Neither waits nor reads more than a password file holds: each is refused at once, saying what it is.
TEST(PosixSecretFile, RefusesWhatIsNoRegularFileOrCannotBeRead)
{
    std::string folder = (fs::temp_directory_path() / "lumeno-secret-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string unreadable = folder + "/unreadable";
    std::ofstream(unreadable) << "secret\n";
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    struct Case
    {
        std::string path;
        const char* says;
    };
    std::vector<Case> cases = {
        {fifo, "it is a FIFO"}, {"/dev/zero", "it is a device"}, {folder, "Is a directory"}};
    if (geteuid() != 0) { // root reads it all the same
        cases.push_back({unreadable, "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const SecretRead read = readSecretFile(c.path);
        EXPECT_EQ(read.secret, std::nullopt);
        // rfind at position 0 is a prefix test: the refusal must start with the expected words.
        EXPECT_EQ(read.refusal.rfind(c.says, 0), 0u) << read.refusal;
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace platform
