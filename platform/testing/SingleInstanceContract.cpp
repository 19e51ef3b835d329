/*
 * Checks the rules each SingleInstance backend keeps. A claim on a settings file belongs to the
 * first object that makes it until that object is destroyed, and paths spelled differently count
 * as one claim. A later object can ask the holder to come to the front, which the holder hears on
 * its event loop.
 */
#include "SingleInstanceContract.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace platform::testing {
namespace {

TEST_P(SingleInstanceContract, TheFirstClaimHoldsUntilItsHolderGoes)
{
    // first and second compete for the claim, while onlyLooking only ever calls isClaimed, so its
    // answers show the claim state without changing it.
    auto first = system->make();
    auto second = system->make();
    auto onlyLooking = system->make();
    EXPECT_FALSE(onlyLooking->isClaimed(settingsFile));
    EXPECT_FALSE(onlyLooking->isClaimed(settingsFile)) << "looking keeps no claim";

    ASSERT_TRUE(first->claim(settingsFile));
    EXPECT_TRUE(onlyLooking->isClaimed(settingsFile));
    EXPECT_FALSE(second->claim(settingsFile));
    EXPECT_TRUE(system->make()->claim(system->folder + "/other.ini")) << "another file is another claim";

    // Destroying the holder is what releases its claim, which frees the same file for second.
    first.reset();
    EXPECT_FALSE(onlyLooking->isClaimed(settingsFile));
    EXPECT_TRUE(second->claim(settingsFile));
}

TEST_P(SingleInstanceContract, TheSameFileSpelledOtherwiseIsTheSameClaim)
{
    // The sub folder must exist so that the spelling through sub/.. names a real path.
    std::filesystem::create_directory(system->folder + "/sub");
    auto holder = system->make();
    ASSERT_TRUE(holder->claim(settingsFile));
    for (const std::string& spelling :
         {system->folder + "/./lumeno.ini", system->folder + "/sub/../lumeno.ini"}) {
        EXPECT_TRUE(system->make()->isClaimed(spelling)) << spelling;
        EXPECT_FALSE(system->make()->claim(spelling)) << spelling;
    }
}

TEST_P(SingleInstanceContract, ALaterStartBringsTheHolderToTheFrontOnItsEventLoop)
{
    auto later = system->make();
    EXPECT_FALSE(later->askHolderToFront(settingsFile)) << "no holder";

    auto holder = system->make();
    ASSERT_TRUE(holder->claim(settingsFile));
    int asked = 0;
    // A request before the holder's window is there waits for it.
    EXPECT_TRUE(later->askHolderToFront(settingsFile));
    system->runEvents();
    // The handler is set only after the request and a round of events, so the earlier request must
    // still reach it, as waitFor(1) checks.
    holder->whenAskedToFront([&asked] { ++asked; });
    // Polls the event loop for up to five seconds and returns how many requests arrived, so a lost
    // request fails the check rather than hanging.
    const auto waitFor = [this, &asked](int count) {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (asked < count && std::chrono::steady_clock::now() < end) {
            system->runEvents();
            std::this_thread::sleep_for(10ms);
        }
        return asked;
    };
    EXPECT_EQ(waitFor(1), 1);
    EXPECT_TRUE(later->askHolderToFront(settingsFile));
    EXPECT_EQ(waitFor(2), 2);

    holder.reset();
    EXPECT_FALSE(later->askHolderToFront(settingsFile)) << "the holder has gone";
}

} // namespace
} // namespace platform::testing
