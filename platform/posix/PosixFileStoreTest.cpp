/*
 * Tests PosixFileStore and AtomicFileWriter in a real temporary folder from FileStoreTestFolder,
 * and adds them to the shared FileStoreContract suite. Crash and full-disk cases run in a forked
 * child, so the limits it sets stay out of the test process and the folder can be inspected once
 * the child ends. The cases cover kept permissions, read-only folders, temporaries left behind,
 * writes through symbolic links and link loops, the failure text for a write error, and
 * executableFolder.
 */
#include "PosixFileStore.h"

#include "platform/testing/FileStoreContract.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::posix {
namespace {

namespace fs = std::filesystem;
using platform::testing::FileStoreAdapter;
using platform::testing::FileStoreContract;

class PosixFileStoreTest : public platform::testing::FileStoreTestFolder
{
protected:
    // Runs `body` in a child process that ends without any clean-up, as a crash would.
    template <typename Body>
    void inDyingChild(Body body) const
    {
        // The child leaves through _exit, so no destructor runs and the writer is never discarded,
        // as after a crash.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        // Only waits for the child; its exit status isn't checked here, the test looks at the
        // files instead.
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }

    PosixFileStore store;
};

TEST_F(PosixFileStoreTest, ReplacesTheWholeFileAndKeepsItsPermissions)
{
    EXPECT_TRUE(store.replaceWhole(path, "first"));
    EXPECT_EQ(contentOf(path), "first");
    // Permissions unlike the default new-file mode, so keeping them shows after the next replace.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_TRUE(store.replaceWhole(path, "second, longer"));
    EXPECT_EQ(contentOf(path), "second, longer");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the file itself may be in the folder.
    EXPECT_EQ(entriesInFolder(), 1u) << "no temporary file is left behind";
}

// A folder's missing write bit means read-only here; Windows gives a folder's attribute no such meaning.
TEST_F(PosixFileStoreTest, LeavesReadOnlyFoldersAlone)
{
    writeDirectly("old");
    // Read and search but no write on the folder, so no file in it can be made or replaced.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(store.replaceWhole(path, "new"));
    EXPECT_FALSE(store.replaceWhole(folder + "/other.ini", "new"));
    EXPECT_FALSE(store.createWhole(folder + "/other.ini", "new"));
    EXPECT_EQ(contentOf(path), "old");
}

TEST_F(PosixFileStoreTest, ADeathMidWriteKeepsTheOldFile)
{
    writeDirectly("old content");
    inDyingChild([this] {
        AtomicFileWriter writer(path);
        // Nothing is committed, so the file must still hold the old content once the child is
        // gone.
        writer.write("new content, half of it");
        // The process ends here, before commit().
    });
    EXPECT_EQ(contentOf(path), "old content");
}

TEST_F(PosixFileStoreTest, AWriteErrorKeepsTheOldFileAndCleansUp)
{
    writeDirectly("old content");
    inDyingChild([this] {
        // A full disk, as far as this process can tell: files may grow to 16 bytes only.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(store.replaceWhole(path, std::string(1000, 'x')) ? 1 : 0);
    });
    EXPECT_EQ(contentOf(path), "old content");
    // The failed writer removed its temporary, so only the file is left.
    EXPECT_EQ(entriesInFolder(), 1u);
}

struct LinkCase
{
    const char* name;
    const char* linkTarget; // what lumeno.ini points to, relative to the test folder or absolute
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c)
{
    return out << c.name;
}

class LinkedSettingsFile : public PosixFileStoreTest, public ::testing::WithParamInterface<LinkCase>
{};

// A settings file kept elsewhere and linked beside the program stays linked.
TEST_P(LinkedSettingsFile, IsWrittenThroughToItsTarget)
{
    fs::create_directory(folder + "/kept");
    std::ofstream(folder + "/kept/lumeno.ini", std::ios::binary) << "old";
    // A link beside the target pointing at it, for the case that goes through two links.
    fs::create_symlink("lumeno.ini", folder + "/kept/hop.ini");
    std::string target = GetParam().linkTarget;
    // A leading @ stands for the test folder, giving an absolute target although the folder is
    // only known at run time.
    if (target.front() == '@') {
        target = folder + target.substr(1);
    }
    fs::create_symlink(target, path);

    EXPECT_TRUE(store.replaceWhole(path, "new"));

    EXPECT_TRUE(fs::is_symlink(path));
    // The link keeps its exact target text; the new content went to the file at its end.
    EXPECT_EQ(fs::read_symlink(path).string(), target);
    EXPECT_EQ(contentOf(folder + "/kept/lumeno.ini"), "new");
    // The link and the kept folder.
    EXPECT_EQ(entriesInFolder(), 2u) << "no temporary file beside the link";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/kept"), fs::directory_iterator()), 2)
        << "none beside the target either";
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedSettingsFile,
                         ::testing::Values(LinkCase{"Relative", "kept/lumeno.ini"},
                                           LinkCase{"Absolute", "@/kept/lumeno.ini"},
                                           LinkCase{"ThroughASecondLink", "kept/hop.ini"}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(PosixFileStoreTest, ALinkToAMissingFileCreatesTheTarget)
{
    // A dangling link: followLinks stops at elsewhere.ini, which lstat cannot find, and the write
    // creates it.
    fs::create_symlink("elsewhere.ini", path);
    EXPECT_TRUE(store.replaceWhole(path, "new"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(contentOf(folder + "/elsewhere.ini"), "new");
}

TEST_F(PosixFileStoreTest, ALoopOfLinksIsNotWritten)
{
    // A link to itself: followLinks gives up after forty hops with ELOOP.
    fs::create_symlink("lumeno.ini", path);
    EXPECT_FALSE(store.replaceWhole(path, "new"));
    EXPECT_FALSE(store.lastFailure().empty());
    EXPECT_TRUE(fs::is_symlink(path));
}

TEST_F(PosixFileStoreTest, AWriteErrorIsNamedAsTheSystemNamesIt)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = store.replaceWhole(path, std::string(1000, 'x'));
        // The exit code carries the result: 0 when the write failed and lastFailure is the
        // strerror text of EFBIG, the error of a write past RLIMIT_FSIZE.
        _exit(!written && store.lastFailure() == std::strerror(EFBIG) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Runs the shared FileStore contract cases against a new PosixFileStore each time.
INSTANTIATE_TEST_SUITE_P(Posix, FileStoreContract,
                         ::testing::Values(FileStoreAdapter{
                             "Posix", [] { return std::unique_ptr<FileStore>(new PosixFileStore); }}),
                         [](const ::testing::TestParamInfo<FileStoreAdapter>& info) {
                             return std::string(info.param.name);
                         });

TEST(ExecutableFolder, IsTheFolderOfThisTestProgram)
{
    // The expected folder comes from the resolved /proc/self/exe path, the same source
    // executableFolder reads.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(executableFolder(), self.parent_path().string());
}

} // namespace
} // namespace platform::posix
