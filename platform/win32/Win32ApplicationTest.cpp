// The message loop, twips and colours.

#include "Win32Application.h"

#include "Win32TestDesktop.h"
#include "Win32Twips.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

using namespace platform::win32::testing;

TEST(Win32ApplicationLoop, EndsWithTheCodeOfQuit)
{
    Win32Application application;
    // WM_QUIT is posted before the loop starts and waits in the queue, so exec returns 3 on its
    // first message.
    Win32Application::quit(3);
    EXPECT_EQ(application.exec(), 3);
}

void CALLBACK failingEvent(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The timer is killed first, so the event fails only once even if the loop runs on.
    KillTimer(nullptr, timer);
    Win32Application::runEvent([] { throw std::runtime_error("the event failed"); });
}

TEST(Win32ApplicationLoop, AFailureInAnEventEndsTheLoopAndComesOutOfIt)
{
    Win32Application application;
    SetTimer(nullptr, 0, 10, failingEvent);
    EXPECT_THROW(application.exec(), std::runtime_error);
    EXPECT_NO_THROW(Win32Application::rethrowKeptFailure()) << "thrown once";
}

TEST(Win32TwipsScale, FollowsTheScreensDpi)
{
    struct Case
    {
        double dpi;
        double points;
        int fontHeight;
    };
    // The heights follow points times DPI over 72, negated: 12 points at 96 DPI is 12*96/72 = 16,
    // so -16, and 10.5 points gives 14.
    const Case cases[] = {{96, 12, -16}, {96, 10.5, -14}, {120, 12, -20}, {144, 8, -16}};
    for (const Case& c : cases) {
        EXPECT_EQ(fontHeight(TwipsScale(c.dpi, c.dpi), c.points), c.fontHeight) << c.dpi << " " << c.points;
    }
    // At 96 DPI a pixel is 15 twips, since an inch is 1440 twips and 1440/96 = 15.
    EXPECT_EQ(screenTwipsScale().xToTwips(1), 15) << "the test desktop runs at 96 DPI";
    EXPECT_EQ(screenTwipsScale().yToTwips(64), 960);
}

TEST(Win32Colours, SystemColoursComeFromTheSystem)
{
    EXPECT_EQ(colorRefOf(0x00336699), 0x00336699u);
    // 0x80000005 names system colour index 5, which is COLOR_WINDOW.
    EXPECT_EQ(colorRefOf(0x80000005), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(colorRefOf(0x8000000F), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(colorRefOf(0x80000008), GetSysColor(COLOR_WINDOWTEXT));
}

} // namespace
} // namespace platform::win32
