/*
 * Drives Form1 through the calls and events a running window receives, and checks what reaches the
 * recording view's log, the settings and the stored ini file. Each test uses the SignWindow
 * fixture: in-memory settings read once, a connection whose result set answers every lookup with
 * one row or fails, and a Form1 built over these members. Show runs the load once and then shows.
 * Placement cases supply screen areas and stored positions. Drag cases supply mouse positions
 * relative to the label. Close cases count timer ticks until the program is ended.
 */
#include "Form1.h"

#include "lumeno/settings/testing/SettingsInMemory.h"
#include "lumeno/signwindow/testing/RecordingSignWindowView.h"
#include "platform/Failure.h"
#include "platform/testing/Fakes.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

using namespace platform::testing;
using lumeno::testing::RecordingSignWindowView;

// A result set that answers every lookup with the same row, or fails.
class OneRow : public platform::Recordset
{
public:
    explicit OneRow(bool fail) : fail_(fail) {}
    bool isOpen() const override { return open_; }
    void close() override { open_ = false; }
    void open(const std::string&) override { open_ = true; }
    // Throws a Failure with kNoCurrentRecord when built to fail, which is how the load's lookup is
    // made to break. Otherwise the field named "4" gives the Arabic text and every other field
    // gives "text"; together these make the caption that LoadsInOrderThenShows expects.
    platform::FieldValue field(std::string_view name) const override
    {
        if (fail_) {
            throw platform::Failure(platform::status::kNoCurrentRecord,
                                    "No row of the database matches the query.");
        }
        return std::string(name == "4" ? "٤ كيهك" : "text");
    }

private:
    bool fail_;
    bool open_ = false;
};

// Each new result set takes the value of `fail` at the moment it is made, so `fail` must be set
// before Show for the load's lookup to throw.
class OneRowConnection : public FakeConnection
{
public:
    std::unique_ptr<platform::Recordset> createRecordset() override { return std::make_unique<OneRow>(fail); }
    bool fail = false;
};

// The path at which the in-memory files keep the ini that Unload writes.
constexpr const char* kIni = "/opt/lumeno/lumeno.ini";

class SignWindow : public ::testing::Test, protected lumeno::testing::SettingsInMemory
{
protected:
    // Runs in the body, after every member, form included, has been built; a test's own
    // assignments come later and override what was read.
    SignWindow() { ini.ReadSettings(); }

    // Write attempts, counted only once the ini exists in the in-memory files; 0 when nothing was
    // ever written there.
    int writes() const { return files.files.count(kIni) != 0 ? files.writeAttempts : 0; }

    // Ticks until the window closes the program; -1 when it has not closed after `limit` ticks.
    long ticksUntilClose(long limit)
    {
        // Counting starts at 1, so the result is the number of Timer1_Timer calls including the
        // one that ended the program. The end arrives as a thrown ProgramEnded, which stops the
        // loop.
        for (long tick = 1; tick <= limit; ++tick) {
            try {
                form.Timer1_Timer();
            } catch (const ProgramEnded&) {
                return tick;
            }
        }
        return -1;
    }

    OneRowConnection connection;
    // Declared after connection, which it refers to; member order sets construction order.
    DaySign daySign{connection, clock};
    std::vector<std::string> log;
    RecordingSignWindowView view{log};
    platform::testing::FakeVersionProbe version;
    FakeProgramServices program;
    int optionsShown = 0;
    // Declared last, so every member it refers to is already built; the options callback only
    // counts its calls.
    Form1 form{{settings, fonts, ini, daySign, view, version, program, [this] { ++optionsShown; }}};
};

TEST_F(SignWindow, LoadsInOrderThenShows)
{
    form.Show();
    // The load sets the caption, the opacity, the topmost state, a 1000 ms timer, the colours and
    // the font, then places the window, and only then shows it. The size 8950,960 is the label's
    // 8850,960 plus 100 twips of width.
    EXPECT_EQ(log,
              (std::vector<std::string>{"caption ٤ كيهك   text", "opacity 150", "not topmost", "timer 1000",
                                        "back 16777215", "fore 0", "font Simplified Arabic 12 bold",
                                        "window at 0,0", "label at 0,0", "window size 8950,960", "show"}));
    log.clear();
    // A second Show skips the load.
    form.Show();
    EXPECT_EQ(log, std::vector<std::string>{"show"}) << "the load runs once";
}

TEST_F(SignWindow, PlacementFollowsTheSettingsAndTheLabelsSize)
{
    settings.WindowLeft = 1500;
    // Text holding a number is read as that number: "300" places the top at 300.
    settings.WindowTop = std::string("300");
    // The window takes the label's height, 1920, and the label's width plus 100, 8950.
    view.label = {8850, 1920}; // the sign wrapped onto two lines
    form.Form_Resize();
    EXPECT_EQ(log, (std::vector<std::string>{"window at 1500,300", "label at 0,0", "window size 8950,1920"}));
}

struct OffScreenCase
{
    const char* name;
    std::vector<TwipsArea> screens;
    // Position put into the settings before Show.
    Twips stored;
    // Position the view must end at.
    Twips placed;
};

// One screen of 1280 by 1024 pixels, at 15 twips a pixel.
const std::vector<TwipsArea> kOneScreen{{0, 0, 19200, 15360}};
// A second, smaller screen to the right of the first.
const std::vector<TwipsArea> kTwoScreens{{0, 0, 19200, 15360}, {19200, 0, 14400, 10800}};

std::ostream& operator<<(std::ostream& out, const OffScreenCase& c)
{
    return out << c.name;
}

class OffScreen : public SignWindow, public ::testing::WithParamInterface<OffScreenCase>
{};

// The window is 8950 x 960 twips (597 x 64 pixels). It stays where it was stored while a screen shows at
// least 32 x 16 pixels of it; otherwise it lands whole on the nearest screen (on the view's whole pixels:
// 10245 is the last left edge at which it fits 19200).
TEST_P(OffScreen, PlacementMovesOnlyAWindowNoOneCanReach)
{
    const OffScreenCase& c = GetParam();
    view.screens = c.screens;
    settings.WindowLeft = static_cast<float>(c.stored.x);
    settings.WindowTop = c.stored.y;
    form.Show();
    EXPECT_EQ(view.position, c.placed);

    // When the stored place counts as reachable the settings keep it; otherwise they take the new
    // place.
    const bool moved = !(c.placed == c.stored);
    EXPECT_EQ(settings.WindowLeft, static_cast<float>(moved ? c.placed.x : c.stored.x));
    EXPECT_EQ(settings.WindowTop, Variant(moved ? c.placed.y : c.stored.y));
    form.Unload();
    // Unload writes the ini. The placed left edge, as a whole number between "\r\n " and " \r\n",
    // shows the write used the settled place, for example 10245 for FarRight.
    EXPECT_NE(files.files[kIni].find("\r\n " + std::to_string(static_cast<int>(c.placed.x)) + " \r\n"),
              std::string::npos)
        << "the next save stores where the window is";
}

// Worked limits at 15 twips a pixel: FarRight lands at 19200 - 597 × 15 = 10245, and Below at
// 15360 - 960 = 14400. ShowingExactly32By16 leaves 480 by 240 twips, 32 by 16 pixels, on screen
// and stays; 18735 leaves 465 twips, 31 pixels, and moves. A work area starting at 960 leaves none
// of a window at 0 visible, so it moves to 960. A screen narrower than the window takes its left
// edge, 7200. FarRightOfTwo uses the second screen's right edge: 33600 - 8955 = 24645.
INSTANTIATE_TEST_SUITE_P(
    Stored, OffScreen,
    ::testing::Values(
        OffScreenCase{"OnScreen", kOneScreen, {1500, 300}, {1500, 300}},
        OffScreenCase{"FarLeft", kOneScreen, {-1e9, 300}, {0, 300}},
        OffScreenCase{"FarRight", kOneScreen, {1e9, 300}, {10245, 300}},
        OffScreenCase{"Above", kOneScreen, {1500, -50000}, {1500, 0}},
        OffScreenCase{"Below", kOneScreen, {1500, 1e6}, {1500, 14400}},
        OffScreenCase{"PartlyOffTheRightEdge", kOneScreen, {15000, 300}, {15000, 300}},
        OffScreenCase{"PartlyOffTheTopEdge", kOneScreen, {1500, -600}, {1500, -600}},
        // 32 pixels of width and 16 of height are the least a screen must show.
        OffScreenCase{"ShowingExactly32By16", kOneScreen, {18720, 15120}, {18720, 15120}},
        OffScreenCase{"Showing31By16", kOneScreen, {18735, 15120}, {10245, 14400}},
        OffScreenCase{"Showing32By15", kOneScreen, {18720, 15135}, {10245, 14400}},
        OffScreenCase{"HugeCorner", kOneScreen, {-3e38, 3e38}, {0, 14400}},
        OffScreenCase{"PartlyOverAPanelAtTheTop", {{0, 450, 19200, 14910}}, {1500, 0}, {1500, 0}},
        OffScreenCase{"WhollyOverAPanelAtTheTop", {{0, 960, 19200, 14400}}, {1500, 0}, {1500, 960}},
        OffScreenCase{"OnTheSecondScreen", kTwoScreens, {24000, 3000}, {24000, 3000}},
        OffScreenCase{"AcrossBothScreens", kTwoScreens, {15000, 3000}, {15000, 3000}},
        OffScreenCase{"FarRightOfTwo", kTwoScreens, {1e9, 3000}, {24645, 3000}},
        OffScreenCase{"BelowTheSmallerScreen", kTwoScreens, {24000, 12000}, {24000, 9840}},
        OffScreenCase{"SecondScreenUnplugged", kOneScreen, {24000, 3000}, {10245, 3000}},
        OffScreenCase{"PartlyOffANarrowScreen", {{0, 0, 7200, 5400}}, {3000, 300}, {3000, 300}},
        OffScreenCase{"FarLeftOfANarrowScreen", {{7200, 0, 7200, 5400}}, {-1e9, 300}, {7200, 300}}),
    [](const ::testing::TestParamInfo<OffScreenCase>& info) { return info.param.name; });

struct LongSignCase
{
    const char* name;
    std::vector<TwipsArea> screens;
    Twips stored;
    Twips sign; // what the label needs for the whole sign
    // The size the log must show: the sign plus 100 twips of width, cut to the work area of the
    // screen under the stored position.
    Twips window;
};

std::ostream& operator<<(std::ostream& out, const LongSignCase& c)
{
    return out << c.name;
}

class LongSign : public SignWindow, public ::testing::WithParamInterface<LongSignCase>
{};

// A long sign is cut to fit the work area of the screen it starts on; where it stands does not change.
TEST_P(LongSign, TheWindowIsNeverLargerThanTheWorkAreaOfItsScreen)
{
    const LongSignCase& c = GetParam();
    view.screens = c.screens;
    view.label = c.sign;
    settings.WindowLeft = static_cast<float>(c.stored.x);
    settings.WindowTop = c.stored.y;
    form.Show();
    // Searched anywhere in the log, since the size appears among the other load entries.
    EXPECT_NE(std::find(log.begin(), log.end(), "window size " + lumeno::testing::twips(c.window)),
              log.end());
    // Cutting the size never moves the window, and the settings keep the stored place.
    EXPECT_EQ(view.position, c.stored);
    EXPECT_EQ(settings.WindowLeft, static_cast<float>(c.stored.x));
    EXPECT_EQ(settings.WindowTop, Variant(c.stored.y));
}

// Worked sizes: a sign 491505 twips high is cut to the work area's height: 15360 on the larger
// screen, 14910 under a panel starting at 450, and 10800 on the second screen. A 7200-twip screen
// cuts the width to 7200. With no screens nothing is cut.
INSTANTIATE_TEST_SUITE_P(
    Signs, LongSign,
    ::testing::Values(
        LongSignCase{"Short", kOneScreen, {1500, 300}, {8850, 960}, {8950, 960}},
        LongSignCase{"Tall", kOneScreen, {1500, 300}, {8850, 491505}, {8950, 15360}},
        LongSignCase{"TallUnderAPanel", {{0, 450, 19200, 14910}}, {1500, 450}, {8850, 491505}, {8950, 14910}},
        LongSignCase{"TallOnTheSmallerScreen", kTwoScreens, {24000, 3000}, {8850, 491505}, {8950, 10800}},
        LongSignCase{"TallOnTheLargerScreen", kTwoScreens, {1500, 3000}, {8850, 491505}, {8950, 15360}},
        LongSignCase{"OnANarrowScreen", {{0, 0, 7200, 5400}}, {0, 300}, {8850, 960}, {7200, 960}},
        LongSignCase{"WithoutScreens", {}, {1500, 300}, {8850, 491505}, {8950, 491505}}),
    [](const ::testing::TestParamInfo<LongSignCase>& info) { return info.param.name; });

TEST_F(SignWindow, WithoutScreensThePlacementKeepsTheStoredPosition)
{
    view.screens.clear();
    settings.WindowLeft = -1e9f;
    form.Show();
    // With no screen areas there is nothing to test reach against, so the window goes to the
    // stored -1e9 and the settings keep it.
    EXPECT_NE(std::find(log.begin(), log.end(), "window at -1000000000,0"), log.end());
    EXPECT_EQ(settings.WindowLeft, -1e9f);
}

TEST_F(SignWindow, DraggingIsNotHeldOnTheScreen)
{
    form.Show();
    form.Label1_MouseDown(mouse::kLeftButton, 0, 100, 50);
    form.Label1_MouseMove(mouse::kLeftButton, 0, -2900, 50);
    // From 0,0, a press at x 100 and a move to -2900 shift the window by -3000. The drag sets the
    // position without the reach test that placement applies, and the settings follow.
    EXPECT_EQ(view.position, (Twips{-3000, 0}));
    EXPECT_EQ(settings.WindowLeft, -3000.0f);
}

TEST_F(SignWindow, DraggingMovesTheWindowAndRecordsWhereItLanded)
{
    form.Show();
    log.clear();

    // Button 0 means none is held.
    form.Label1_MouseMove(0, 0, 500, 500);
    EXPECT_TRUE(log.empty()) << "no button held: nothing moves";

    form.Label1_MouseDown(mouse::kLeftButton, 0, 100, 50);
    EXPECT_TRUE(form.Dragging());
    form.Label1_MouseMove(mouse::kLeftButton, 0, 167, 83);
    // The first move asks for 67,33, but the view puts the window on whole pixels at 60,30. The
    // second move is 7,3 from the press point in label coordinates, so it asks for 60+7,30+3, that
    // is 67,33 again.
    form.Label1_MouseMove(mouse::kLeftButton, 0, 107, 53); // the label moved with the window
    form.Label1_MouseUp(mouse::kLeftButton, 0, 107, 53);
    EXPECT_FALSE(form.Dragging());

    EXPECT_EQ(log, (std::vector<std::string>{"pointer move", "window at 67,33", "window at 67,33",
                                             "pointer arrow"}));
    // MouseUp reads the position back from the view, so the settings get the pixel-aligned 60 and
    // 30.
    EXPECT_EQ(settings.WindowLeft, 60.0f) << "read back from the window, on its pixel";
    EXPECT_EQ(settings.WindowTop, Variant(30.0));
    EXPECT_EQ(optionsShown, 0);
}

TEST_F(SignWindow, ARightPressOpensTheOptionsAndStartsADragAllTheSame)
{
    form.Show();
    // A right press both calls showOptions and starts a drag; the release ends the drag.
    form.Label1_MouseDown(mouse::kRightButton, 0, 10, 10);
    EXPECT_EQ(optionsShown, 1);
    EXPECT_TRUE(form.Dragging());
    form.Label1_MouseUp(mouse::kRightButton, 0, 10, 10);
    EXPECT_FALSE(form.Dragging());
}

struct CloseCase
{
    const char* name;
    // Whatever the settings may hold: a number, text or nothing.
    Variant minutes;
    // The tick on which the program ends.
    long closingTick;
};

class AutoClose : public SignWindow, public ::testing::WithParamInterface<CloseCase>
{};

TEST_P(AutoClose, ClosesAfterTheTestAndBeforeTheCount)
{
    settings.CloseAfterMinutes = GetParam().minutes;
    form.Show();
    // With one tick a second, the window closes on the first tick at which the count passes
    // minutes × 60. Zero closes on tick 1, one minute on 61, 0.05 minutes (3 s) on 4, and 3000
    // minutes on 180001, so a limit of 200000 covers every case.
    EXPECT_EQ(ticksUntilClose(200000), GetParam().closingTick);
    EXPECT_EQ(writes(), 1) << "the unload writes the settings";
    // Closing the view is the last thing asked of it.
    EXPECT_EQ(log.back(), "close");
}

// Text holding a number counts as that number: "2" closes on tick 121. Letters and an empty value
// close on 181, the fallback of 3 minutes.
INSTANTIATE_TEST_SUITE_P(
    Minutes, AutoClose,
    ::testing::Values(CloseCase{"Zero", std::int16_t{0}, 1}, CloseCase{"One", std::int16_t{1}, 61},
                      CloseCase{"TextOfTwo", std::string("2"), 121}, CloseCase{"Fraction", 0.05, 4},
                      CloseCase{"ThreeThousand", std::int16_t{3000}, 180001},
                      // Holding no number: the default three minutes rather than at once.
                      CloseCase{"Letters", std::string("soon"), 181},
                      CloseCase{"Empty", std::monostate{}, 181}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(SignWindow, ASmallerCloseTimeSavedMidRunClosesAtTheNextTick)
{
    settings.CloseAfterMinutes = std::int16_t{5};
    form.Show();
    EXPECT_EQ(ticksUntilClose(100), -1);
    settings.CloseAfterMinutes = std::string("1");
    // The new value of one minute is read at the next tick, when the count, 101, is already past
    // 60. So the close time is read on every tick, not once at the load.
    EXPECT_EQ(ticksUntilClose(10), 1);
}

TEST_F(SignWindow, UnloadWritesTheSettingsOnce)
{
    form.Show();
    settings.WindowLeft = 4500;
    form.Unload();
    form.Unload();
    EXPECT_EQ(writes(), 1);
    // The second Unload writes nothing. The file holds 4500, set after the load, so the write
    // takes the settings as they stand at the unload.
    EXPECT_NE(files.files[kIni].find("\r\n 4500 \r\n"), std::string::npos);
}

TEST_F(SignWindow, AfterTheUnloadWhatTheOptionsSetLeavesTheWindowClosed)
{
    form.Show();
    form.Unload();
    log.clear();
    form.setontop(true);
    form.levelofvisibilty(120);
    form.setBackColor(0xff);
    form.setLabelForeColor(0xff00);
    form.setLabelFont(FontHolder{});
    form.bringToFront();
    // Every setter and bringToFront leave the log empty once the window has gone; on failure the
    // message shows the first stray entry.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(SignWindow, ALaterStartBringsOnlyAShownSignToTheFront)
{
    form.bringToFront();
    // bringToFront before any Show does nothing.
    EXPECT_TRUE(log.empty()) << "no window yet";
    form.Show();
    log.clear();
    form.bringToFront();
    EXPECT_EQ(log, std::vector<std::string>{"show and activate"});
}

TEST_F(SignWindow, WithoutTranslucentWindowsTheLevelOnlyShowsTheWindow)
{
    // Platform 1 is the family for which GetWindowsVersion answers "no", so the level only shows
    // and activates. With platform 2 the level passes to the opacity, at both ends, 0 and 255.
    version.platformId = 1;
    form.levelofvisibilty(80);
    EXPECT_EQ(log, std::vector<std::string>{"show and activate"});
    version.platformId = 2;
    form.levelofvisibilty(0);
    form.levelofvisibilty(255);
    EXPECT_EQ(log, (std::vector<std::string>{"show and activate", "opacity 0", "opacity 255"}));
}

TEST_F(SignWindow, LoadFailuresPassUpAndNothingIsShown)
{
    // Each breakage alone must make the load throw a Failure before "show" is logged: a failed
    // lookup, a VisibilityLevel beyond a byte, or a level or colour given as letters.
    const std::vector<std::pair<const char*, std::function<void()>>> breakages = {
        {"no sign", [this] { connection.fail = true; }},
        {"level above a byte", [this] { settings.VisibilityLevel = std::int16_t{300}; }},
        {"level of letters", [this] { settings.VisibilityLevel = std::string("half"); }},
        {"colour of letters", [this] { settings.BackColor = std::string("white"); }},
    };
    for (const auto& [name, breakIt] : breakages) {
        log.clear();
        // A fresh Form1 each round, since a window that has loaded never loads again; the breakage
        // is made after construction and before Show.
        Form1 window{{settings, fonts, ini, daySign, view, version, program, [] {}}};
        breakIt();
        EXPECT_THROW(window.Show(), platform::Failure) << name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "show"), 0) << name;
        // Undo the breakage so the next round fails only through its own.
        connection.fail = false;
        settings.VisibilityLevel = std::int16_t{150};
        settings.BackColor = std::int32_t{0};
    }
}

} // namespace
} // namespace lumeno
