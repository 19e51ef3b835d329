/*
 * Tests claims across processes: a forked child holds a claim while the parent checks it from
 * outside, the child is killed, and a new instance claims again and answers a request. A second
 * test points TMPDIR at a fresh folder, sees the private folder made, and then sees it refused
 * once others may enter it.
 */
#include "PosixSingleInstance.h"

#include "platform/testing/TemporaryFolder.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::posix {
namespace {

// The kernel drops the lock of a killed holder; the socket it left behind is taken over by the next claim.
TEST(PosixSingleInstance, AHolderKilledLeavesNoClaimBehind)
{
    const platform::testing::TemporaryFolder runtime("lumeno-runtime");
    const std::string settingsFile = runtime.path() + "/lumeno.ini";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        PosixSingleInstance claim(runtime.path());
        const char answer = claim.claim(settingsFile) ? 'y' : 'n';
        (void)write(ready[1], &answer, 1);
        // pause() keeps the child, and with it the lock and the socket, alive until the parent
        // kills it; _exit then skips destructors and the test framework's exit work.
        pause();
        _exit(0);
    }
    char answer = 0;
    // Blocks until the child has claimed, so the isClaimed check cannot run before the lock is
    // taken.
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    EXPECT_TRUE(PosixSingleInstance(runtime.path()).isClaimed(settingsFile));

    // SIGKILL runs no destructor, so the socket file stays behind while the kernel drops the lock.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    PosixSingleInstance next(runtime.path());
    EXPECT_FALSE(next.askHolderToFront(settingsFile)) << "nobody listens on the socket left behind";
    // claim() unlinks the leftover socket before binding its own, so this succeeds despite the
    // file left behind.
    ASSERT_TRUE(next.claim(settingsFile));
    int asked = 0;
    next.whenAskedToFront([&asked] { ++asked; });
    EXPECT_TRUE(PosixSingleInstance(runtime.path()).askHolderToFront(settingsFile));
    // The connection waits in the listen backlog; answerRequests() accepts it, calls the callback
    // once, then stops when the non-blocking accept finds nothing more.
    next.answerRequests();
    EXPECT_EQ(asked, 1);
}

// The temporary folder is everyone's: a folder there that others may enter is not used.
TEST(PosixSingleInstance, WithoutARuntimeFolderUsesOnlyAPrivateOneInTheTemporaryFolder)
{
    const platform::testing::TemporaryFolder temporary("lumeno-tmp");
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    const char* savedTemporary = std::getenv("TMPDIR");
    const std::string savedTemporaryValue = savedTemporary != nullptr ? savedTemporary : "";
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", temporary.path().c_str(), 1);
    const std::string folder = temporary.path() + "/lumeno-" + std::to_string(getuid());
    const platform::testing::TemporaryFolder settings("lumeno-settings");
    const std::string settingsFile = settings.path() + "/lumeno.ini";
    {
        PosixSingleInstance holder;
        ASSERT_TRUE(holder.claim(settingsFile));
        EXPECT_TRUE(PosixSingleInstance().isClaimed(settingsFile));
        struct stat info
        {};
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // With group and other bits set, runtimeFolder() refuses the folder, so later instances have
    // nowhere to keep a claim.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    {
        PosixSingleInstance holder;
        EXPECT_TRUE(holder.claim(settingsFile)) << "without a claim to keep, the program still starts";
        EXPECT_FALSE(PosixSingleInstance().isClaimed(settingsFile))
            << "a folder others may enter is not used";
    }
    if (saved != nullptr) {
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    }
    if (savedTemporary != nullptr) {
        setenv("TMPDIR", savedTemporaryValue.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

} // namespace
} // namespace platform::posix
