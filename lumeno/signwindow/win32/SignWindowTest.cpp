// The sign window under a real Form1, on a 96 DPI screen (15 twips to the pixel).

#include "SignWindow.h"

#include "lumeno/settings/testing/SettingsInMemory.h"
#include "lumeno/signwindow/Form1.h"
#include "platform/testing/Fakes.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32TestDesktop.h"

#include <string>

#include <gtest/gtest.h>

namespace lumeno::win32 {
namespace {

using namespace platform::testing;
using namespace platform::win32;
using namespace platform::win32::testing;

// The settings file the fakes record writes under; the timer test checks that the unload wrote it.
constexpr const char* kIni = "/opt/lumeno/lumeno.ini";
// The label text the form builds from the two field values OneRow returns, with spaces between
// them.
constexpr const char* kSign = "٤ كيهك   نص";
// 1280 pixels × 15 = 19200 twips wide, less the 100 twips the window adds around the label, gives
// 19100; 1024 × 15 = 15360 high.
constexpr lumeno::Twips kScreen{19100, 15360}; // what a screen of 1280 x 1024 pixels leaves the label

// A recordset with one row: the field named "4" gives one text and any other name gives the
// second. It keeps only its open flag, so opening and closing in any order works.
class OneRow : public platform::Recordset
{
public:
    bool isOpen() const override { return open_; }
    void close() override { open_ = false; }
    void open(const std::string&) override { open_ = true; }
    platform::FieldValue field(std::string_view name) const override
    {
        return std::string(name == "4" ? "٤ كيهك" : "نص");
    }

private:
    bool open_ = false;
};

class OneRowConnection : public FakeConnection
{
public:
    // Each recordset the day's sign asks for is a fresh OneRow, so every lookup finds the same
    // row.
    std::unique_ptr<platform::Recordset> createRecordset() override { return std::make_unique<OneRow>(); }
};

class Win32SignWindowTest : public ::testing::Test, protected lumeno::testing::SettingsInMemory
{
protected:
    Win32SignWindowTest()
    {
        // Read first, so the defaults it loads do not overwrite the position set just after.
        ini.ReadSettings();
        // 1500 twips / 15 = 100 pixels across and 750 / 15 = 50 down, the place showForm expects.
        settings.WindowLeft = 1500;
        settings.WindowTop = 750.0;
        // Without this the window's mouse, timer and close events would reach no form.
        view.attach(form);
    }

    // The form loaded and its window on the screen at 100, 50.
    void showForm()
    {
        form.Show();
        pumpFor(50);
        // The handle is read only after the form has shown the window; calling handle() makes the
        // window on first use, so reading it earlier would return a window the form has not yet
        // placed.
        window = static_cast<HWND>(view.handle());
        label = GetWindow(window, GW_CHILD);
        ASSERT_NE(label, nullptr);
    }

    void sendToLabel(UINT message, WPARAM keys, int x, int y)
    {
        SendMessageW(label, message, keys, MAKELPARAM(x, y));
    }

    OneRowConnection connection;
    lumeno::DaySign daySign{connection, clock};
    platform::testing::FakeVersionProbe version;
    FakeProgramServices program;
    int optionsShown = 0;
    // Declared before form, which keeps a reference to it: members are built in declaration order
    // and destroyed in reverse, so the view outlives the form.
    Win32SignWindow view;
    // The last member is the form's options action; it only counts calls, so the right-press test
    // can check one opening.
    lumeno::Form1 form{{settings, fonts, ini, daySign, view, version, program, [this] { ++optionsShown; }}};
    HWND window = nullptr;
    HWND label = nullptr;
};

TEST_F(Win32SignWindowTest, IsACaptionlessPopupWithItsSignRightToLeft)
{
    showForm();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_BORDER), static_cast<DWORD>(WS_POPUP | WS_BORDER));
    // Masking with WS_CAPTION leaves only WS_BORDER: a caption would also set WS_DLGFRAME.
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_BORDER)) << "a thin border, no title bar";
    EXPECT_EQ(style & (WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(textOf(window), L"");

    EXPECT_EQ(textOf(label), widen(kSign));
    const auto labelStyle = static_cast<DWORD>(GetWindowLongPtrW(label, GWL_STYLE));
    EXPECT_EQ(labelStyle & SS_TYPEMASK, static_cast<DWORD>(SS_CENTER));
    EXPECT_NE(labelStyle & SS_NOTIFY, 0u) << "the label takes the mouse";
    EXPECT_NE(GetWindowLongPtrW(label, GWL_EXSTYLE) & WS_EX_RTLREADING, 0);

    // Placed from the settings in twips; the whole window, border included, is label width + 100 twips.
    const RECT frame = placeOf(window);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, 50);
    // The label's 8850 twips plus 100 is 8950 twips, 596.67 pixels, which rounds to 597.
    EXPECT_EQ(frame.right - frame.left, 597);
    EXPECT_EQ(frame.bottom - frame.top, 64);
    EXPECT_EQ(view.windowPosition(), (lumeno::Twips{1500, 750}));
    const RECT labelPlace = placeOf(label);
    EXPECT_EQ(labelPlace.left, 0);
    EXPECT_EQ(labelPlace.top, 0);
    // 590 pixels × 15 = 8850 twips, the label width labelSize reports.
    EXPECT_EQ(labelPlace.right, 590);
}

TEST_F(Win32SignWindowTest, StacksAndFadesWithoutMovingOrTakingTheFocus)
{
    showForm();
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 400,
                                       200, 100, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    pumpFor(50);
    const HWND active = GetActiveWindow();

    // Setting true twice checks that a repeat leaves the style, the position and the focus as they
    // were.
    for (const bool onTop : {true, true, false}) {
        form.setontop(onTop);
        EXPECT_EQ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, onTop);
        EXPECT_EQ(view.windowPosition(), (lumeno::Twips{1500, 750}));
        EXPECT_EQ(GetActiveWindow(), active);
    }

    for (const std::uint8_t level : {0, 200, 255}) {
        form.levelofvisibilty(level);
        EXPECT_NE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
        // Starts at 1, so level 0 passes only if the call really writes the alpha.
        BYTE alpha = 1;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, level);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    }
    DestroyWindow(other);
}

TEST_F(Win32SignWindowTest, NotShownUntilTheLoadHasPlacedIt)
{
    // Before show, on a window that exists but is still hidden: the topmost style must take hold
    // without showing it.
    view.setTopmost(true);
    const auto window = static_cast<HWND>(view.handle());
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_NE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    view.show();
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(Win32SignWindowTest, DraggingTheLabelMovesTheWindowAndStoresItsPlace)
{
    showForm();
    sendToLabel(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    EXPECT_TRUE(form.Dragging());
    EXPECT_EQ(GetCapture(), label) << "the drag goes on when the pointer leaves the label";
    // 20 and 15 pixels further inside the label: the window follows by as much.
    sendToLabel(WM_MOUSEMOVE, MK_LBUTTON, 30, 25);
    EXPECT_EQ(view.windowPosition(), (lumeno::Twips{1800, 975}));
    EXPECT_EQ(settings.WindowLeft, 1800);
    EXPECT_EQ(std::get<double>(settings.WindowTop), 975);
    // The pointer left the label to the upper left, the window follows.
    sendToLabel(WM_MOUSEMOVE, MK_LBUTTON, -10, 5);
    EXPECT_EQ(view.windowPosition(), (lumeno::Twips{1500, 900}));

    sendToLabel(WM_LBUTTONUP, 0, 10, 10);
    EXPECT_FALSE(form.Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    sendToLabel(WM_MOUSEMOVE, 0, 50, 50);
    EXPECT_EQ(view.windowPosition(), (lumeno::Twips{1500, 900})) << "no button held, no drag";
}

TEST_F(Win32SignWindowTest, ALostMouseEndsTheDrag)
{
    showForm();
    sendToLabel(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    // Losing the capture must end the drag by itself; the move after it carries no button and must
    // leave the window at its start.
    ReleaseCapture(); // as a modal box or a task switch takes the mouse
    EXPECT_FALSE(form.Dragging());
    sendToLabel(WM_MOUSEMOVE, 0, 40, 40);
    EXPECT_EQ(view.windowPosition(), (lumeno::Twips{1500, 750}));
}

TEST_F(Win32SignWindowTest, ARightPressOpensTheOptions)
{
    showForm();
    sendToLabel(WM_RBUTTONDOWN, MK_RBUTTON, 5, 5);
    sendToLabel(WM_RBUTTONUP, 0, 5, 5);
    EXPECT_EQ(optionsShown, 1);
}

// Real input through the system: the press lands on the label, not on the window behind it.
TEST_F(Win32SignWindowTest, APressOnTheScreenReachesTheLabel)
{
    showForm();
    SetForegroundWindow(window);
    // The window sits at 100, 50, so this is 50, 20 pixels inside it, inside the 590-pixel label.
    SetCursorPos(100 + 50, 50 + 20);
    pumpFor(50);
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ASSERT_EQ(SendInput(1, &press, sizeof(INPUT)), 1u);
    // SendInput only queues the press; the loop pumps messages until the form sees it.
    EXPECT_TRUE(pumpUntil([this] { return form.Dragging(); }));
    INPUT release = press;
    release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &release, sizeof(INPUT));
    EXPECT_TRUE(pumpUntil([this] { return !form.Dragging(); }));
}

TEST_F(Win32SignWindowTest, TheTimerClosesTheWindowAndTheProgramWhenTheTimeIsUp)
{
    // Zero minutes: the first tick finds the time up, so the window closes before TickCount ever
    // rises.
    settings.CloseAfterMinutes = std::string("0");
    showForm();
    ASSERT_TRUE(pumpUntil([this] { return IsWindow(window) == FALSE; }, 3000)) << "the first tick closes it";
    EXPECT_EQ(form.TickCount(), 0);
    EXPECT_EQ(files.files.count(kIni), 1u) << "the unload wrote the settings";
    // Ending the program is kept as a ProgramEnded failure, thrown again here rather than ending
    // the test process.
    EXPECT_THROW(Win32Application::rethrowKeptFailure(), ProgramEnded);
    EXPECT_EQ(view.handle(), nullptr) << "closed for good";
}

TEST_F(Win32SignWindowTest, ClosingTheWindowOrTheSessionUnloadsTheFormOnce)
{
    struct Case
    {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    // TRUE with WM_ENDSESSION means the session really ends; the FALSE case is in the next test.
    const Case cases[] = {{"close", WM_CLOSE, 0}, {"end of session", WM_ENDSESSION, TRUE}};
    for (const Case& c : cases) {
        Win32SignWindow closing;
        lumeno::Form1 closingForm{{settings, fonts, ini, daySign, closing, version, program, {}}};
        closing.attach(closingForm);
        closingForm.Show();
        const auto handle = static_cast<HWND>(closing.handle());
        // Reset per case, so each case counts only its own unload.
        files.writeAttempts = 0;
        SendMessageW(handle, c.message, c.wParam, 0);
        EXPECT_FALSE(IsWindow(handle)) << c.name;
        EXPECT_EQ(files.writeAttempts, 1) << c.name;
        // A later save of the options cannot bring it back.
        closingForm.setontop(true);
        closingForm.Form_Resize();
        SendMessageW(handle, WM_CLOSE, 0, 0);
        EXPECT_EQ(closing.handle(), nullptr) << c.name;
        EXPECT_EQ(files.writeAttempts, 1) << c.name;
    }
}

TEST_F(Win32SignWindowTest, ASessionThatGoesOnKeepsTheWindow)
{
    showForm();
    // FALSE means the session goes on, so the form must not unload or write settings.
    SendMessageW(window, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(files.writeAttempts, 0);
}

TEST_F(Win32SignWindowTest, LabelKeepsItsWidthAndGrowsForLongSigns)
{
    view.setLabelFont({"DejaVu Sans", 12, true, false});
    view.setLabelCaption(kSign);
    // 8850 twips is the fixed label width; 960 twips is 64 pixels, one line at this font.
    EXPECT_EQ(view.labelSize(kScreen), (lumeno::Twips{8850, 960}));

    std::string longText;
    for (int i = 0; i < 40; ++i) {
        longText += "نص تجريبي طويل ";
    }
    view.setLabelCaption(longText);
    const lumeno::Twips longSign = view.labelSize(kScreen);
    EXPECT_EQ(longSign.x, 8850);
    // More than three lines of the short sign, yet the width stays 8850.
    EXPECT_GT(longSign.y, 960 * 3);
    RECT labelArea{};
    GetClientRect(GetWindow(static_cast<HWND>(view.handle()), GW_CHILD), &labelArea);
    EXPECT_EQ(labelArea.bottom * 15, longSign.y) << "the label takes the size it reports";

    view.setLabelFont({"DejaVu Sans", 24, true, false});
    EXPECT_GT(view.labelSize(kScreen).y, longSign.y) << "a larger font needs more lines";
}

TEST_F(Win32SignWindowTest, ASignLongerThanTheLabelMayBeShowsItsStartWithAnEllipsis)
{
    view.setLabelFont({"DejaVu Sans", 12, true, false});
    std::string longText;
    // Far more text than 6000 by 3000 twips can hold, so labelSize must cut it.
    for (int i = 0; i < 2000; ++i) {
        longText += "نص تجريبي طويل ";
    }
    view.setLabelCaption(longText);
    const std::wstring whole = widen(longText);
    const HWND labelWindow = GetWindow(static_cast<HWND>(view.handle()), GW_CHILD);

    const lumeno::Twips cut = view.labelSize({6000, 3000});
    EXPECT_EQ(cut.x, 6000);
    EXPECT_LE(cut.y, 3000);
    const std::wstring shown = textOf(labelWindow);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), L'\u2026');
    EXPECT_LT(shown.size(), whole.size() / 10);
    // The last character, the ellipsis, is left out; all before it must match the start of the
    // whole text.
    EXPECT_EQ(whole.compare(0, shown.size() - 1, shown, 0, shown.size() - 1), 0) << "the start of the sign";
    RECT labelArea{};
    GetClientRect(labelWindow, &labelArea);
    EXPECT_EQ(labelArea.bottom * 15, cut.y) << "the label takes the size it reports";

    // With room enough the label shows the full caption again, so the cut never replaces the
    // stored caption.
    view.labelSize({1e9, 1e9});
    EXPECT_EQ(textOf(labelWindow), whole) << "with room enough the whole sign is back";
}

TEST_F(Win32SignWindowTest, LabelTakesTheFontInPointsWithTheArabicCharacterSet)
{
    struct Case
    {
        lumeno::FontHolder font;
        LONG height; // pixels at 96 DPI, as a character height
    };
    // Pixel heights are points × 96 / 72: 12 → 16, 10.5 → 14, 72 → 96, negative as character
    // heights.
    const Case cases[] = {{{"Simplified Arabic", 12, true, false}, -16},
                          {{"DejaVu Sans", 10.5f, false, true}, -14},
                          {{"Arial", 72, false, false}, -96}};
    for (const Case& c : cases) {
        view.setLabelFont(c.font);
        const auto font = reinterpret_cast<HFONT>(
            SendMessageW(GetWindow(static_cast<HWND>(view.handle()), GW_CHILD), WM_GETFONT, 0, 0));
        LOGFONTW shown{};
        ASSERT_EQ(GetObjectW(font, sizeof(shown), &shown), static_cast<int>(sizeof(shown))) << c.font.family;
        EXPECT_EQ(shown.lfFaceName, widen(c.font.family)) << c.font.family;
        EXPECT_EQ(shown.lfHeight, c.height) << c.font.family;
        EXPECT_EQ(shown.lfWeight, c.font.bold ? FW_BOLD : FW_NORMAL) << c.font.family;
        EXPECT_EQ(shown.lfItalic != 0, c.font.italic) << c.font.family;
        EXPECT_EQ(shown.lfCharSet, ARABIC_CHARSET) << c.font.family;
    }
}

TEST_F(Win32SignWindowTest, ScreenAreasAreTheWorkAreas)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const std::vector<lumeno::TwipsArea> areas = view.screenAreas();
    // One area per monitor; only the first is compared, against the primary work area times 15.
    ASSERT_EQ(areas.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
    EXPECT_EQ(areas.front().left, work.left * 15.0);
    EXPECT_EQ(areas.front().top, work.top * 15.0);
    EXPECT_EQ(areas.front().width, (work.right - work.left) * 15.0);
    EXPECT_EQ(areas.front().height, (work.bottom - work.top) * 15.0);
}

TEST_F(Win32SignWindowTest, BackgroundShowsBehindTheLabel)
{
    struct Case
    {
        std::uint32_t setting;
        COLORREF shown;
    };
    // 0x0000FF has red in its low byte, as in a COLORREF. 0x80000005 has the high bit set and
    // index 5, the same number as COLOR_WINDOW, so it shows the system colour.
    const Case cases[] = {{0x0000FF, RGB(255, 0, 0)}, {0x80000005, GetSysColor(COLOR_WINDOW)}};
    showForm();
    for (const Case& c : cases) {
        view.setBackColor(c.setting);
        UpdateWindow(window);
        pumpFor(50);
        // Pixel 593 lies past the label's right edge at 590, inside the window's client area.
        EXPECT_EQ(pixelAt(window, 593, 2), c.shown) << "beside the label " << std::hex << c.setting;
        EXPECT_EQ(pixelAt(label, 2, 2), c.shown) << "behind the text " << std::hex << c.setting;
    }
}

} // namespace
} // namespace lumeno::win32
