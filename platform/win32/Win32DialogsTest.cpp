// The system's common dialogs, answered from a timer inside their modal loops.

#include "Win32Dialogs.h"

#include "WideText.h"
#include "Win32TestDesktop.h"
#include "platform/testing/TemporaryFolder.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>
// After windows.h.
#include <commdlg.h>

namespace platform::win32 {
namespace {

using namespace platform::win32::testing;
using namespace std::string_literals;

// Control ids of the common dialogs' templates.
constexpr int kRedEdit = 706;
constexpr int kGreenEdit = 707;
constexpr int kBlueEdit = 708;
constexpr int kFontNameList = 0x470; // cmb1; in the file dialog, the list of file types
constexpr int kFontSizeList = 0x472; // cmb3
constexpr int kFileNameBox = 0x47C;  // cmb13, the explorer dialog's file name

// Runs `act` on the first dialog box of this thread that shows, from a timer its modal loop dispatches. A
// dialog still open two seconds later is cancelled, so that a test fails rather than hangs.
class WhenDialogShows
{
public:
    // The state is static because the timer procedure gets no object, so only one instance may be
    // live at a time.
    explicit WhenDialogShows(std::function<void(HWND)> act)
    {
        act_ = std::move(act);
        ticksSinceAct_ = -1;
        // A thread timer with no window: the dialog's modal loop dispatches its WM_TIMER, so tick
        // runs while the show call blocks.
        timer_ = SetTimer(nullptr, 0, 50, &WhenDialogShows::tick);
    }
    ~WhenDialogShows()
    {
        // Killing the timer and dropping act_ keep a later dialog from being answered by this
        // case's action.
        KillTimer(nullptr, timer_);
        act_ = nullptr;
    }
    WhenDialogShows(const WhenDialogShows&) = delete;
    WhenDialogShows& operator=(const WhenDialogShows&) = delete;

private:
    static BOOL CALLBACK findDialog(HWND window, LPARAM found)
    {
        // #32770 is the system's dialog class. Only a visible one counts, so a dialog still being
        // built is waited for.
        if (classOf(window) == L"#32770" && IsWindowVisible(window) != FALSE) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
        if (dialog == nullptr) {
            return;
        }
        if (ticksSinceAct_ < 0) {
            ticksSinceAct_ = 0;
            // act_ is taken out before it runs, so it runs once even while the dialog stays open
            // through later ticks.
            const std::function<void(HWND)> act = std::exchange(act_, nullptr);
            act(dialog);
        } else if (++ticksSinceAct_ == 40) {
            ADD_FAILURE() << "the dialog " << narrow(textOf(dialog)) << " did not close";
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }

    static inline std::function<void(HWND)> act_;
    static inline UINT_PTR timer_ = 0;
    static inline int ticksSinceAct_ = -1;
};

void press(HWND dialog, int button)
{
    // Posted, not sent, so act returns before the dialog's own loop handles the click and closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

TEST(Win32FilterList, EndsEachPartAndTheListWithANul)
{
    struct Case
    {
        const char* filter;
        std::wstring list;
    };
    // A description keeps its trailing space. A lone description with no pattern is dropped, as is
    // anything after a trailing bar, leaving only the closing NUL.
    const Case cases[] = {
        {"Velmora Database (Velmora.mdb) |Velmora.mdb", L"Velmora Database (Velmora.mdb) \0Velmora.mdb\0\0"s},
        {"Fonts|*.ttf;*.otf|All|*.*|", L"Fonts\0*.ttf;*.otf\0All\0*.*\0\0"s},
        {"Only a description|", L"\0"s},
        {"", L"\0"s},
        {"قاعدة|*.mdb", L"قاعدة\0*.mdb\0\0"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toFilterList(c.filter), c.list) << c.filter;
    }
}

TEST(Win32ColorDialogTest, GivesTheChosenColourOrTheOneItWasGiven)
{
    struct Case
    {
        const char* name;
        std::uint32_t initial;
        std::uint32_t flags;
        std::function<void(HWND)> answer;
        std::uint32_t expected;
    };
    // With CC_RGBINIT the dialog opens on the initial colour, so OK gives it back. Cancel returns
    // the value passed in, even a system colour, while OK on a system colour gives its COLORREF.
    const Case cases[] = {
        {"ok", 0x336699, CC_RGBINIT, [](HWND d) { press(d, IDOK); }, 0x336699},
        {"cancel", 0x336699, CC_RGBINIT, [](HWND d) { press(d, IDCANCEL); }, 0x336699},
        {"system colour, cancel", 0x8000000F, CC_RGBINIT, [](HWND d) { press(d, IDCANCEL); }, 0x8000000F},
        {"system colour, ok", 0x8000000F, CC_RGBINIT, [](HWND d) { press(d, IDOK); },
         static_cast<std::uint32_t>(GetSysColor(COLOR_BTNFACE))},
        {"mixed", 0x336699, CC_RGBINIT | CC_FULLOPEN,
         [](HWND d) {
             // CC_FULLOPEN shows the red, green and blue boxes, and their values become the result
             // RGB(12, 34, 56).
             SetDlgItemTextW(d, kRedEdit, L"12");
             SetDlgItemTextW(d, kGreenEdit, L"34");
             SetDlgItemTextW(d, kBlueEdit, L"56");
             press(d, IDOK);
         },
         static_cast<std::uint32_t>(RGB(12, 34, 56))},
    };
    for (const Case& c : cases) {
        Win32ColorDialog dialog;
        const WhenDialogShows answer(c.answer);
        EXPECT_EQ(dialog.showColor(c.initial, c.flags), c.expected) << c.name;
    }
}

TEST(Win32FontDialogTest, OpensOnTheGivenFontAndGivesTheChoice)
{
    // Bold comes back true because FW_BOLD is at least FW_SEMIBOLD.
    const FontChoice initial{"DejaVu Sans", 14, true, false};
    std::wstring shownName;
    std::wstring shownSize;
    {
        Win32FontDialog dialog;
        const WhenDialogShows answer([&](HWND d) {
            shownName = textOf(GetDlgItem(d, kFontNameList));
            shownSize = textOf(GetDlgItem(d, kFontSizeList));
            press(d, IDOK);
        });
        const FontChoice chosen = dialog.showFont(initial, 3);
        EXPECT_EQ(chosen.name, "DejaVu Sans");
        // 14 points comes back exactly, since the size is read from iPointSize in tenths of a
        // point.
        EXPECT_EQ(chosen.size, 14);
        EXPECT_TRUE(chosen.bold);
        EXPECT_FALSE(chosen.italic);
    }
    // Checked after the dialog has closed, because act wrote these from inside showFont's modal
    // loop.
    EXPECT_EQ(shownName, L"DejaVu Sans");
    EXPECT_EQ(shownSize, L"14");

    Win32FontDialog dialog;
    const WhenDialogShows cancel([](HWND d) {
        // Cancel discards the typed name, so the initial choice comes back unchanged, even a font
        // that does not exist and a half-point size.
        SetDlgItemTextW(d, kFontNameList, L"Arial");
        press(d, IDCANCEL);
    });
    const FontChoice kept = dialog.showFont({"No Such Font", 11.5f, false, true}, 3);
    EXPECT_EQ(kept.name, "No Such Font");
    EXPECT_EQ(kept.size, 11.5f);
    EXPECT_FALSE(kept.bold);
    EXPECT_TRUE(kept.italic);
}

std::wstring lower(std::wstring text)
{
    // Compared case-blind and with one separator, since the dialog may give the path back in
    // another case or with backslashes.
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    std::replace(text.begin(), text.end(), L'/', L'\\');
    return text;
}

TEST(Win32FileOpenDialogTest, OpensInTheFolderOnTheFilterAndGivesTheFullPath)
{
    platform::testing::TemporaryFolder folder{"lumeno-open"};
    ASSERT_FALSE(folder.path().empty());
    // The file is made so that the dialog has a real file to return.
    std::ofstream(folder.path() + "/Velmora.mdb") << "x";
    const FileOpenRequest request{"البحث عن قاعدة البيانات", "Velmora Database (Velmora.mdb) |Velmora.mdb",
                                  folder.path(), 0x81804};

    std::wstring title;
    std::wstring fileType;
    std::string chosen;
    {
        Win32FileOpenDialog dialog;
        const WhenDialogShows answer([&](HWND d) {
            title = textOf(d);
            // Reads the selected file type, which should be the first filter's description with
            // its trailing space.
            fileType = textOf(GetDlgItem(d, kFontNameList));
            SetDlgItemTextW(d, kFileNameBox, L"Velmora.mdb");
            press(d, IDOK);
        });
        chosen = dialog.showOpen(request);
    }
    EXPECT_EQ(title, widen(request.title));
    EXPECT_EQ(fileType, L"Velmora Database (Velmora.mdb) ");
    // The dialog gives back the full path in the folder, joined with a backslash.
    EXPECT_EQ(lower(widen(chosen)), lower(widen(folder.path() + "\\Velmora.mdb")));

    Win32FileOpenDialog dialog;
    const WhenDialogShows cancel([](HWND d) { press(d, IDCANCEL); });
    EXPECT_EQ(dialog.showOpen(request), "");
}

} // namespace
} // namespace platform::win32
