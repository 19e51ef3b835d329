// The options dialog under a real Options, on a 96 DPI screen (15 twips to the pixel).

#include "OptionsDialog.h"

#include "lumeno/options/Options.h"
#include "lumeno/settings/testing/SettingsInMemory.h"
#include "lumeno/signwindow/testing/RecordingSignWindowView.h"
#include "lumeno/signwindow/win32/SignWindow.h"
#include "platform/testing/Fakes.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32TestDesktop.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace lumeno::win32 {
namespace {

using namespace platform::testing;
using namespace platform::win32;
using namespace platform::win32::testing;

// Converts the table's twips to pixels at 15 twips per pixel, rounding to nearest. Every table
// value is a multiple of 15, so rounding never changes a result: 1320 gives 88 and 1575 gives 105.
int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

// Window class names can come back in any letter case, such as "ComboBox", so both sides are
// compared in lower case, one character at a time.
std::wstring lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

// One expected child, compared field by field with the real window. text is UTF-8 and goes through
// widen before it is compared with the window text.
struct Control
{
    const wchar_t* windowClass;
    RECT twips; // left, top, width, height
    const char* text;
    bool tabStop;
};

// In tab order.
const Control kControls[] = {
    {L"combobox", {600, 1320, 1575, 315}, "", true},
    {L"static", {2280, 1320, 2055, 375}, "اغلاق  بعد عدد من الدقائق ", false},
    {L"static", {2280, 1920, 2055, 375}, "تحديد درجة الشفافية", false},
    {L"combobox", {600, 1920, 1575, 315}, "", true},
    {L"button", {1800, 2520, 1335, 375}, "الغاء الأمر", true},
    {L"button", {3360, 2520, 1335, 375}, "حفظ", true},
    {L"button", {2220, 735, 2250, 375}, "دائما فوق باقى النوافذ", true}, // clear of the fonts button
    {L"static", {4305, 315, 240, 210}, "", false},
    {L"static", {1890, 315, 2055, 375}, "chose back color", false},
    {L"button", {630, 735, 1590, 330}, "fonts", true},
    {L"static", {1995, 315, 210, 210}, "", false},
    {L"static", {210, 315, 1530, 375}, "font color", false},
    {L"button", {240, 2520, 1335, 375}, "انهاء البرنامج", true},
};

// Positions in kControls, and so in the z-ordered child list, of the controls the tests reach by
// name; the entries left unnamed are the four text labels.
enum Index : std::size_t
{
    kCombo1 = 0,
    kCombo2 = 3,
    kCommand1 = 4,
    kCommand2 = 5,
    kCheck1 = 6,
    kPictureColor2 = 7,
    kCommand3 = 9,
    kPictureColor0 = 10,
    kCommand4 = 12,
};

// Walks the children from the top of the z-order down, the same order the dialog manager tabs
// through. A window without children gives an empty list.
std::vector<HWND> childrenOf(HWND window)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

TEST(Win32OptionsDialogLayout, HasEveryControlInPlaceAndInTabOrder)
{
    Win32OptionsDialog dialog;
    const auto window = static_cast<HWND>(dialog.handle());
    dialog.show();
    EXPECT_EQ(textOf(window), L"الأختيارات");
    RECT client{};
    GetClientRect(window, &client);
    // 331 by 210 pixels is 4965 by 3150 twips.
    EXPECT_EQ(client.right, 331);
    EXPECT_EQ(client.bottom, 210);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    // With no resize frame and no minimize or maximize box, the layout measured below cannot
    // change.
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u) << "fixed";
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0u);
    EXPECT_EQ(exStyle & WS_EX_LAYOUTRTL, 0u) << "the design places the controls from the left";

    const std::vector<HWND> children = childrenOf(window);
    // ASSERT rather than EXPECT, because the loop indexes both arrays with the same i.
    ASSERT_EQ(children.size(), std::size(kControls));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Control& control = kControls[i];
        const HWND child = children[i];
        // Each failure names the control's position and text.
        SCOPED_TRACE(::testing::Message() << "control " << i << " " << control.text);
        EXPECT_EQ(lower(classOf(child)), control.windowClass);
        const RECT place = placeOf(child);
        EXPECT_EQ(place.left, twipsToPixels(control.twips.left));
        EXPECT_EQ(place.top, twipsToPixels(control.twips.top));
        // The table's right and bottom hold width and height, so they are compared with the
        // differences of the real rectangle.
        EXPECT_EQ(place.right - place.left, twipsToPixels(control.twips.right));
        EXPECT_EQ(place.bottom - place.top, twipsToPixels(control.twips.bottom));
        EXPECT_EQ(textOf(child), widen(control.text));
        const auto childStyle = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        const auto childExStyle = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_EXSTYLE));
        EXPECT_EQ((childStyle & WS_TABSTOP) != 0, control.tabStop);
        // Only controls with text must read right to left; the empty combos and swatches are
        // exempt.
        if (*control.text != '\0') {
            EXPECT_NE(childExStyle & WS_EX_RTLREADING, 0u) << "reads right to left";
        }
        if (lower(classOf(child)) == L"static" && *control.text != '\0') {
            EXPECT_EQ(childStyle & SS_TYPEMASK, static_cast<DWORD>(SS_RIGHT)) << "right-aligned label";
        }
        if (lower(classOf(child)) == L"combobox") {
            // The low two bits hold the combo type (1 simple, 2 drop-down, 3 drop-down list).
            // Masking with 3 therefore rejects an editable drop-down, which gives 2.
            EXPECT_EQ(childStyle & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST)) << "the user cannot type";
        }
    }

    // A click anywhere on a button reaches that button, not a neighbour laid over it.
    for (const std::size_t i : {kCommand1, kCommand2, kCommand3, kCommand4, kCheck1}) {
        // The probes sit 2 pixels inside the left edge, at the centre and 3 inside the exclusive
        // right edge, all on the vertical centre. kCheck1 runs from 148 (2220 twips) to 298, and
        // the fonts button ends exactly at 148 (630 + 1590 = 2220 twips), so x 150 must land on
        // the check box.
        const RECT place = placeOf(children[i]);
        for (const LONG x : {place.left + 2, (place.left + place.right) / 2, place.right - 3}) {
            EXPECT_EQ(
                ChildWindowFromPointEx(window, POINT{x, (place.top + place.bottom) / 2}, CWP_SKIPINVISIBLE),
                children[i])
                << kControls[i].text << " at x " << x;
        }
    }

    // Tab goes from each tab stop to the next, in table order, and round.
    std::vector<HWND> tabStops;
    // From the table, the stops are entries 0, 3, 4, 5, 6, 9 and 12: seven in all.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (kControls[i].tabStop) {
            tabStops.push_back(children[i]);
        }
    }
    for (std::size_t i = 0; i < tabStops.size(); ++i) {
        // The modulo makes the last stop, entry 12, expect the first, entry 0, because Tab wraps
        // round.
        EXPECT_EQ(GetNextDlgTabItem(window, tabStops[i], FALSE), tabStops[(i + 1) % tabStops.size()]) << i;
    }
    dialog.close();
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST(Win32OptionsDialogValues, ShowAndReadBackWhatTheLogicSets)
{
    Win32OptionsDialog dialog;
    const auto window = static_cast<HWND>(dialog.handle());
    dialog.show();

    // With items "30", "150" and "1500", "150" must select the exact item. "15" matches no item
    // exactly, though it is a prefix of two, so nothing is selected.
    dialog.setListItems(lumeno::OptionsList::Combo2, {"30", "150", "1500"});
    dialog.setListText(lumeno::OptionsList::Combo2, "150");
    EXPECT_EQ(dialog.listText(lumeno::OptionsList::Combo2), "150") << "not its prefix 1500";
    EXPECT_EQ(textOf(childrenOf(window)[kCombo2]), L"150");
    dialog.setListText(lumeno::OptionsList::Combo2, "15");
    EXPECT_EQ(dialog.listText(lumeno::OptionsList::Combo2), "") << "no item, no selection";
    // Combo1 is filled after Combo2's selection was cleared, to show that a change to one list
    // leaves the other's empty selection alone.
    dialog.setListItems(lumeno::OptionsList::Combo1, {"3"});
    dialog.setListText(lumeno::OptionsList::Combo1, "3");
    EXPECT_EQ(dialog.listText(lumeno::OptionsList::Combo1), "3");
    EXPECT_EQ(dialog.listText(lumeno::OptionsList::Combo2), "") << "each list keeps its own";

    // Setting 1 and then 0 shows that the setter clears the box as well as checking it.
    for (const int value : {1, 0}) {
        dialog.setCheck1(value);
        EXPECT_EQ(dialog.check1(), value);
    }

    // Each swatch keeps the value as given, a system colour included, and paints what it stands for.
    struct Swatch
    {
        // index is the swatch number the dialog's setters take, control its position among the
        // children, colour the value stored and read back, and painted the pixel expected on
        // screen.
        int index;
        std::size_t control;
        std::uint32_t colour;
        COLORREF painted;
    };
    // Colours are in COLORREF byte order, red in the low byte, so 0x0000FF is RGB(255, 0, 0). In
    // 0x80000005 the top bit marks a system colour index, 5 being COLOR_WINDOW: the swatch paints
    // the current window colour while swatchColour still returns 0x80000005.
    const Swatch swatches[] = {{0, kPictureColor0, 0x0000FF, RGB(255, 0, 0)},
                               {2, kPictureColor2, 0x00FF00, RGB(0, 255, 0)},
                               {2, kPictureColor2, 0x80000005, GetSysColor(COLOR_WINDOW)}};
    for (const Swatch& s : swatches) {
        dialog.setSwatchColour(s.index, s.colour);
        EXPECT_EQ(dialog.swatchColour(s.index), s.colour);
        // Pumps messages briefly so the repaint happens before the pixel is read.
        pumpFor(30);
        // (5, 5) lies well inside a swatch of 14 by 14 pixels (210 twips).
        EXPECT_EQ(pixelAt(childrenOf(window)[s.control], 5, 5), s.painted) << std::hex << s.colour;
    }
    // Swatch 2 changed twice after swatch 0 was set, and swatch 0 still holds its own value.
    EXPECT_EQ(dialog.swatchColour(0), 0x0000FFu);
}

// Stands in for the colour picker: records every (initial, flags) pair it is asked with and
// answers with answer, which is 0 until a test sets it.
class ScriptedColorDialog : public platform::ColorDialog
{
public:
    std::uint32_t showColor(std::uint32_t initial, std::uint32_t flags) override
    {
        calls.emplace_back(initial, flags);
        return answer;
    }
    std::uint32_t answer = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
};

// Stands in for the font picker: ignores what it is given, counts the calls and returns answer.
class ScriptedFontDialog : public platform::FontDialog
{
public:
    platform::FontChoice showFont(const platform::FontChoice&, std::uint32_t) override
    {
        ++calls;
        return answer;
    }
    platform::FontChoice answer;
    int calls = 0;
};

// settings, fonts, ini, files and clock come from the SettingsInMemory base. The base is built
// before any member here, so the members below can take them by reference.
class Win32OptionsDialogEvents : public ::testing::Test, protected lumeno::testing::SettingsInMemory
{
protected:
    Win32OptionsDialogEvents()
    {
        // Fills the record before the dialog can show it. The write count is then zeroed, so each
        // test counts only the writes it causes.
        ini.ReadSettings();
        files.writeAttempts = 0;
        // Members are built in declaration order, so options, declared after view, only exists in
        // the body; the view is attached to it here.
        view.attach(options);
        window = static_cast<HWND>(view.handle());
    }

    void open()
    {
        // Opens the dialog through Options and pumps messages so it is shown and filled. children
        // is fetched again on every opening.
        options.ShowOrBringToFront();
        pumpFor(30);
        children = childrenOf(window);
    }

    // Sent synchronously, BM_CLICK makes the button act as if clicked, so its handler has run by
    // the time click returns.
    void click(std::size_t control) { SendMessageW(children[control], BM_CLICK, 0, 0); }

    std::vector<std::string> log;
    // Records what the sign window is told into log; the save test searches it.
    lumeno::testing::RecordingSignWindowView signView{log};
    FakeConnection connection;
    lumeno::DaySign daySign{connection, clock};
    platform::testing::FakeVersionProbe version;
    FakeProgramServices program;
    lumeno::Form1 form{{settings, fonts, ini, daySign, signView, version, program, {}}};
    ScriptedColorDialog colours;
    ScriptedFontDialog fontDialog;
    FakeMessageBoxes messages;
    Win32OptionsDialog view;
    // Options gets the fake pickers and message boxes, with the real Win32OptionsDialog as its
    // view.
    lumeno::Options options{
        {settings, fonts, ini, form, view, colours, fontDialog, messages, version, program}};
    HWND window = nullptr;
    std::vector<HWND> children;
};

TEST_F(Win32OptionsDialogEvents, OpensOnTheSettings)
{
    open();
    EXPECT_TRUE(IsWindowVisible(window));
    // The opening values match what ModIni::SetDefaultSettings gives: 3 minutes, level 150 and
    // AlwaysOnTop 0 (unchecked), with 0xFFFFFF (16777215) on swatch 2 and 0 on swatch 0.
    EXPECT_EQ(textOf(children[kCombo1]), L"3");
    EXPECT_EQ(textOf(children[kCombo2]), L"150");
    EXPECT_EQ(SendMessageW(children[kCheck1], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(view.swatchColour(2), 0xFFFFFFu);
    EXPECT_EQ(view.swatchColour(0), 0x000000u);
}

TEST_F(Win32OptionsDialogEvents, SaveAppliesTheChoicesStoresThemAndCloses)
{
    open();
    // One click turns the unchecked box on, so AlwaysOnTop must become 1.
    click(kCheck1);
    SendMessageW(children[kCombo1], CB_SETCURSEL, 0, 0); // "1"
    click(kCommand2);
    // The minutes are stored as the list's text, a string, not as a number.
    EXPECT_EQ(settings.AlwaysOnTop, lumeno::Variant(std::int16_t{1}));
    EXPECT_EQ(settings.CloseAfterMinutes, lumeno::Variant(std::string("1")));
    // The sign window was told to go topmost, as recorded through signView.
    EXPECT_NE(std::find(log.begin(), log.end(), "topmost"), log.end());
    // The file is written exactly once; the dialog is then hidden and unloaded.
    EXPECT_EQ(files.writeAttempts, 1);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(options.isLoaded());
}

TEST_F(Win32OptionsDialogEvents, CancelAndTheCloseButtonCloseWithoutStoring)
{
    // Both ways of closing run on the same fixture, each from a fresh open. The check box changed
    // before closing must not reach the settings or the file.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"cancel", [this] { click(kCommand1); }},
        {"close button", [this] { SendMessageW(window, WM_CLOSE, 0, 0); }},
    };
    const lumeno::Variant onTop = settings.AlwaysOnTop;
    for (const auto& [name, closeIt] : ways) {
        open();
        click(kCheck1);
        closeIt();
        EXPECT_FALSE(IsWindowVisible(window)) << name;
        EXPECT_FALSE(options.isLoaded()) << name;
        // Closing hides the dialog window; it is not destroyed.
        EXPECT_TRUE(IsWindow(window)) << name << ": the next opening shows it again";
        EXPECT_EQ(settings.AlwaysOnTop, onTop) << name;
        EXPECT_EQ(files.writeAttempts, 0) << name;
    }
    open();
    // The box shows the stored, unchecked state again, not the click made before the last close.
    EXPECT_EQ(SendMessageW(children[kCheck1], BM_GETCHECK, 0, 0), BST_UNCHECKED) << "loaded anew";
}

TEST_F(Win32OptionsDialogEvents, AClickOnASwatchOpensTheColourDialogOnItsColour)
{
    open();
    colours.answer = 0x123456;
    // A press and a release at (3, 3), inside the swatch, are sent straight to it.
    SendMessageW(children[kPictureColor2], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(children[kPictureColor2], WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    ASSERT_EQ(colours.calls.size(), 1u);
    // The picker starts from the swatch's current colour, 0xFFFFFF, with flags 1, and its answer
    // changes swatch 2 only.
    EXPECT_EQ(colours.calls[0], (std::pair<std::uint32_t, std::uint32_t>{0xFFFFFF, 1}));
    EXPECT_EQ(view.swatchColour(2), 0x123456u);
    EXPECT_EQ(view.swatchColour(0), 0x000000u);
}

TEST_F(Win32OptionsDialogEvents, TheFontsButtonOpensTheFontDialog)
{
    open();
    // The same four values must come out in the Arabic holder, the FontHolder of family, size,
    // bold and italic.
    fontDialog.answer = {"Tahoma", 20, false, true};
    click(kCommand3);
    EXPECT_EQ(fontDialog.calls, 1);
    EXPECT_EQ(fonts.lblArabic, (lumeno::FontHolder{"Tahoma", 20, false, true}));
}

TEST_F(Win32OptionsDialogEvents, OpeningTheTranslucencyListOnWindows98Warns)
{
    // Platform id 1 is the version API's value for the Windows 95, 98 and Me family.
    version.platformId = 1;
    open();
    // The list is opened and closed at once; the warning comes from opening it.
    SendMessageW(children[kCombo2], CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageW(children[kCombo2], CB_SHOWDROPDOWN, FALSE, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "lumeno");
    SendMessageW(children[kCombo1], CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageW(children[kCombo1], CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(messages.shown.size(), 1u) << "only the translucency list warns";
}

TEST_F(Win32OptionsDialogEvents, TheEndButtonEndsTheProgramWithoutStoring)
{
    open();
    click(kCommand4);
    // Ending is kept by the application as a failure, which rethrowKeptFailure raises as
    // ProgramEnded.
    EXPECT_THROW(Win32Application::rethrowKeptFailure(), ProgramEnded);
    EXPECT_EQ(files.writeAttempts, 0);
    view.close();
}

// The message loop with the program's own windows.

HWND dialogToClose = nullptr;
// A timer callback has no context pointer, so the handle and the flag reach it through globals.
bool loopOutlivedTheSign = false;

void CALLBACK closeTheDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The timer is killed first, so the callback runs only once.
    KillTimer(nullptr, timer);
    // Reaching this line means the loop was still running after the sign's WM_CLOSE, which was
    // posted earlier.
    loopOutlivedTheSign = true;
    PostMessageW(dialogToClose, WM_CLOSE, 0, 0);
}

TEST(Win32ApplicationLoop, EndsWhenTheLastWindowGoesOffTheScreen)
{
    Win32Application application;
    Win32SignWindow sign;
    Win32OptionsDialog options;
    sign.show();
    options.show();
    const auto signHandle = static_cast<HWND>(sign.handle());
    dialogToClose = static_cast<HWND>(options.handle());
    // The sign goes first; the open dialog keeps the program running until it closes too.
    PostMessageW(signHandle, WM_CLOSE, 0, 0);
    // A timer with no window is delivered through the thread's queue, so exec's loop dispatches it
    // to closeTheDialog after about 300 ms.
    SetTimer(nullptr, 0, 300, closeTheDialog);
    // The loop ends, returning 0, only once no window of the program is left on screen.
    EXPECT_EQ(application.exec(), 0);
    EXPECT_TRUE(loopOutlivedTheSign);
    EXPECT_FALSE(IsWindow(signHandle));
    // The sign's close destroys it, while the dialog is only hidden.
    EXPECT_FALSE(IsWindowVisible(dialogToClose));
}

TEST(Win32ApplicationLoop, TabMovesThroughTheDialogsControls)
{
    Win32Application application;
    Win32OptionsDialog options;
    options.show();
    const auto dialog = static_cast<HWND>(options.handle());
    // The first child in z-order is Combo1, entry 0 of the table.
    const HWND combo1 = GetWindow(dialog, GW_CHILD);
    SetFocus(combo1);
    ASSERT_EQ(GetFocus(), combo1);
    // The key messages are posted, not sent, so they reach the combo only through exec's loop,
    // which must turn Tab into dialog navigation.
    PostMessageW(combo1, WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(combo1, WM_KEYUP, VK_TAB, 0);
    // The quit request is made before exec runs; the check below depends on the already queued
    // keys being handled before the loop ends.
    Win32Application::quit();
    application.exec();
    // Focus must move to the control Windows names as next, not stay on Combo1.
    EXPECT_EQ(GetFocus(), GetNextDlgTabItem(dialog, combo1, FALSE));
    EXPECT_NE(GetFocus(), combo1);
    options.close();
}

} // namespace
} // namespace lumeno::win32
