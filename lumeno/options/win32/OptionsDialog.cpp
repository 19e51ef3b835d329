/*
 * Builds the options dialog as a Win32 top-level tool window whose class is registered once, sized
 * so its client area matches the twips design. The child controls are then made from the kControls
 * table, each one given an 8-point message font. Messages reach Window::handle through
 * forwardToOwner. WM_COMMAND notifications are mapped to OptionsEvents calls, which run through
 * Win32Application::runEvent. The two colour swatches are static controls painted with brushes
 * that Window owns and returns from WM_CTLCOLORSTATIC. Closing only hides the window, so it can be
 * shown again; destroying Window destroys the HWND and frees the brushes and font.
 */
#include "OptionsDialog.h"

#include "platform/win32/WideText.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Twips.h"
#include "platform/win32/WindowProcedure.h"

#include <algorithm>
#include <array>
#include <functional>

#include <windows.h>

namespace lumeno::win32 {
namespace {

using namespace platform::win32;
using platform::TwipsScale;

constexpr const wchar_t* kClassName = L"LumenoOptions";
constexpr double kClientWidth = 4965;
constexpr double kClientHeight = 3150;
// Caption and system menu give the window a close button but no resizing border or minimise and
// maximise boxes.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// No taskbar button; the caption reads right to left.
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_RTLREADING | WS_EX_RIGHT;
// Drop-down lists open this much below their field, enough for every item.
constexpr int kDroppedListHeight = 200;
constexpr double kDesignFontPoints = 8;

// Ids run in sequence from 101 in table order; they become the child window ids, and WM_COMMAND
// reports them back.
enum ControlId : int
{
    kCombo1 = 101,
    kLabel1,
    kLabel2,
    kCombo2,
    kCommand1,
    kCommand2,
    kCheck1,
    kPictureColor2,
    kLabel3,
    kCommand3,
    kPictureColor0,
    kLabel4,
    kCommand4,
};

// One child control: Win32 class, UTF-8 text, styles, and its rectangle in design twips.
struct ControlDesign
{
    ControlId id;
    const wchar_t* windowClass;
    const char* text;
    DWORD style;
    DWORD exStyle;
    double left, top, width, height; // twips
};

// SS_CENTERIMAGE centres the single line of text vertically; SS_NOPREFIX shows an ampersand as
// itself rather than as an underline marker.
constexpr DWORD kLabelStyle = SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX;
constexpr DWORD kLabelExStyle = WS_EX_RTLREADING | WS_EX_RIGHT;
// CBS_DROPDOWNLIST makes the list pick-only; without CBS_SORT, items keep the order in which they
// were added.
constexpr DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kListExStyle = WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
constexpr DWORD kButtonStyle = BS_PUSHBUTTON | WS_TABSTOP;
// SS_NOTIFY makes the static control send STN_CLICKED, which is how swatch clicks arrive.
constexpr DWORD kSwatchStyle = SS_NOTIFY | WS_BORDER;

// In tab order: the windows are made, and so stacked, in this order.
const std::array<ControlDesign, 13> kControls = {{
    {kCombo1, L"COMBOBOX", "", kListStyle, kListExStyle, 600, 1320, 1575, 315},
    {kLabel1, L"STATIC", "اغلاق  بعد عدد من الدقائق ", kLabelStyle, kLabelExStyle, 2280, 1320, 2055, 375},
    {kLabel2, L"STATIC", "تحديد درجة الشفافية", kLabelStyle, kLabelExStyle, 2280, 1920, 2055, 375},
    {kCombo2, L"COMBOBOX", "", kListStyle, kListExStyle, 600, 1920, 1575, 315},
    {kCommand1, L"BUTTON", "الغاء الأمر", kButtonStyle, WS_EX_RTLREADING, 1800, 2520, 1335, 375},
    {kCommand2, L"BUTTON", "حفظ", kButtonStyle, WS_EX_RTLREADING, 3360, 2520, 1335, 375},
    // The design lays the check box over the right end of the fonts button (1575..2220). A Win32 check box
    // paints and takes clicks over its whole rectangle, so it starts where the button ends.
    {kCheck1, L"BUTTON", "دائما فوق باقى النوافذ", BS_AUTOCHECKBOX | BS_RIGHTBUTTON | BS_RIGHT | WS_TABSTOP,
     WS_EX_RTLREADING | WS_EX_RIGHT, 2220, 735, 2250, 375},
    {kPictureColor2, L"STATIC", "", kSwatchStyle, 0, 4305, 315, 240, 210},
    {kLabel3, L"STATIC", "chose back color", kLabelStyle, kLabelExStyle, 1890, 315, 2055, 375},
    {kCommand3, L"BUTTON", "fonts", kButtonStyle, WS_EX_RTLREADING, 630, 735, 1590, 330},
    {kPictureColor0, L"STATIC", "", kSwatchStyle, 0, 1995, 315, 210, 210},
    {kLabel4, L"STATIC", "font color", kLabelStyle, kLabelExStyle, 210, 315, 1530, 375},
    {kCommand4, L"BUTTON", "انهاء البرنامج", kButtonStyle, WS_EX_RTLREADING, 240, 2520, 1335, 375},
}};

// The system's message font at 8 points, the size the design's twips were laid out for.
HFONT dialogFont(const TwipsScale& scale)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // On failure, no font is made and the controls keep their default font.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) == FALSE) {
        return nullptr;
    }
    metrics.lfMessageFont.lfHeight = fontHeight(scale, kDesignFontPoints);
    // A width of zero lets the font mapper choose a width to suit the height.
    metrics.lfMessageFont.lfWidth = 0;
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// A drop-down list's field shows as high as its design; Windows sizes it to the font otherwise. The
// field's height is set again as read first: Wine reads back 2 more than it was given.
void fitListHeight(HWND list, int height)
{
    // A wParam of -1 selects the selection field rather than the list items; a result of zero or
    // an error leaves the field untouched.
    const auto item = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    if (item <= 0) {
        return;
    }
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
    RECT field{};
    GetWindowRect(list, &field);
    // Adds the shortfall to the item height; for example, with item 16, design height 21 and a
    // field read as 22, wanted is 16 + 21 - 22 = 15.
    const int wanted = item + height - static_cast<int>(field.bottom - field.top);
    if (wanted > 0) {
        SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
    }
}

} // namespace

class Win32OptionsDialog::Window
{
public:
    Window()
    {
        // Runs once per process; if registration failed, creation below fails and the constructor
        // returns with no window.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = &forwardToOwner<Window>;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            // The standard idiom for a system-colour brush: the colour index plus one.
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            windowClass.lpszClassName = kClassName;
            return RegisterClassExW(&windowClass) != 0;
        }();
        (void)registered;

        const TwipsScale scale = screenTwipsScale();
        RECT frame{0, 0, scale.xToPixels(kClientWidth), scale.yToPixels(kClientHeight)};
        // Grows the rectangle by the caption and borders, so the client area, not the outer frame,
        // matches the design size.
        AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        // This is passed as the creation parameter; the check below reads the window member, not
        // the call's return value.
        CreateWindowExW(kExStyle, kClassName, L"الأختيارات", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
        if (window == nullptr) {
            return;
        }
        Win32Application::handleDialogKeys(window);
        font_ = dialogFont(scale);

        for (const ControlDesign& design : kControls) {
            // Combo boxes need the taller creation height, because a Win32 combo box's window
            // height includes its dropped-down list.
            const bool list = design.id == kCombo1 || design.id == kCombo2;
            const int height = scale.yToPixels(design.height);
            const HWND control =
                CreateWindowExW(design.exStyle, design.windowClass, widen(design.text).c_str(),
                                WS_CHILD | WS_VISIBLE | design.style, scale.xToPixels(design.left),
                                scale.yToPixels(design.top), scale.xToPixels(design.width),
                                list ? height + kDroppedListHeight : height, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id)), instance, nullptr);
            if (font_ != nullptr) {
                SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
            }
            if (list) {
                fitListHeight(control, height);
            }
        }
        setSwatch(0, 0x000000); // text colour: black at design
        setSwatch(2, 0xFFFFFF); // background colour: white at design
    }

    // The HWND is destroyed before the brushes and font are deleted, so no painting can use a
    // deleted object.
    ~Window()
    {
        if (window != nullptr) {
            DestroyWindow(window);
        }
        for (const HBRUSH brush : swatchBrushes_) {
            if (brush != nullptr) {
                DeleteObject(brush);
            }
        }
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
    }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Looks controls up by id each time; with no window this yields null.
    HWND control(int id) const { return GetDlgItem(window, id); }
    HWND list(lumeno::OptionsList which) const
    {
        return control(which == lumeno::OptionsList::Combo1 ? kCombo1 : kCombo2);
    }

    void setSwatch(int index, std::uint32_t colour)
    {
        // Index 0 uses slot 0 and any other index uses slot 1.
        const std::size_t slot = index == 0 ? 0 : 1;
        swatchColours[slot] = colour;
        const HBRUSH previous = swatchBrushes_[slot];
        // The new brush is installed before the old one is deleted, so WM_CTLCOLORSTATIC never
        // hands out a freed brush.
        swatchBrushes_[slot] = CreateSolidBrush(colorRefOf(colour));
        if (previous != nullptr) {
            DeleteObject(previous);
        }
        // Erasing the swatch makes it repaint with the new brush at once.
        InvalidateRect(control(index == 0 ? kPictureColor0 : kPictureColor2), nullptr, TRUE);
    }

    void hide()
    {
        // Acts only while visible, so windowClosed is reported once per opening even if close
        // arrives twice.
        if (window != nullptr && IsWindowVisible(window) != FALSE) {
            ShowWindow(window, SW_HIDE);
            Win32Application::windowClosed();
        }
    }

    HWND window = nullptr;
    lumeno::OptionsEvents* events = nullptr;
    std::array<std::uint32_t, 2> swatchColours{}; // elements 0 and 2

private:
    friend LRESULT CALLBACK platform::win32::forwardToOwner<Window>(HWND, UINT, WPARAM, LPARAM);

    // Does nothing until attach has been called; otherwise each event runs inside
    // Win32Application::runEvent.
    void toLogic(const std::function<void(lumeno::OptionsEvents&)>& step)
    {
        if (events != nullptr) {
            Win32Application::runEvent([&] { step(*events); });
        }
    }

    // Only clicks, Combo2's drop-down and swatch clicks reach the logic; Combo1 and the check box
    // are read when the logic asks.
    void command(int id, int notification)
    {
        switch (id) {
        case kCommand1:
            if (notification == BN_CLICKED) {
                toLogic([](lumeno::OptionsEvents& o) { o.Command1_Click(); });
            }
            break;
        case kCommand2:
            if (notification == BN_CLICKED) {
                toLogic([](lumeno::OptionsEvents& o) { o.Command2_Click(); });
            }
            break;
        case kCommand3:
            if (notification == BN_CLICKED) {
                toLogic([](lumeno::OptionsEvents& o) { o.Command3_Click(); });
            }
            break;
        case kCommand4:
            if (notification == BN_CLICKED) {
                toLogic([](lumeno::OptionsEvents& o) { o.Command4_Click(); });
            }
            break;
        case kCombo2:
            if (notification == CBN_DROPDOWN) {
                toLogic([](lumeno::OptionsEvents& o) { o.Combo2_DropDown(); });
            }
            break;
        case kPictureColor0:
        case kPictureColor2:
            if (notification == STN_CLICKED) {
                const int index = id == kPictureColor0 ? 0 : 2;
                toLogic([index](lumeno::OptionsEvents& o) { o.PictureColor_Click(index); });
            }
            break;
        default:
            break;
        }
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_COMMAND:
            // For control notifications, the low word is the control id and the high word is the
            // notification code.
            command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            const auto source = reinterpret_cast<HWND>(lParam);
            if (source == control(kPictureColor0) || source == control(kPictureColor2)) {
                // The returned brush paints the swatch's background; other static controls keep
                // the default colours.
                return reinterpret_cast<LRESULT>(swatchBrushes_[source == control(kPictureColor0) ? 0 : 1]);
            }
            return DefWindowProcW(window, message, wParam, lParam);
        }
        case WM_CLOSE:
            // Closed by its own close button: as cancel.
            toLogic([](lumeno::OptionsEvents& o) { o.Form_Unload(); });
            // Returning 0 instead of passing to DefWindowProcW keeps the window from being
            // destroyed, so it is only hidden.
            hide();
            return 0;
        case WM_DESTROY:
            Win32Application::stopDialogKeys(window);
            // Cleared so the destructor does not destroy the window a second time.
            window = nullptr;
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    std::array<HBRUSH, 2> swatchBrushes_{};
    HFONT font_ = nullptr;
};

Win32OptionsDialog::Win32OptionsDialog() : window_(std::make_unique<Window>()) {}

Win32OptionsDialog::~Win32OptionsDialog() = default;

void Win32OptionsDialog::attach(lumeno::OptionsEvents& events)
{
    window_->events = &events;
}

// Null if window creation failed or the window has been destroyed.
void* Win32OptionsDialog::handle() const
{
    return window_->window;
}

void Win32OptionsDialog::setCheck1(int value)
{
    SendMessageW(window_->control(kCheck1), BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

int Win32OptionsDialog::check1() const
{
    // An indeterminate state reads as 0.
    return SendMessageW(window_->control(kCheck1), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void Win32OptionsDialog::setListItems(lumeno::OptionsList list, const std::vector<std::string>& items)
{
    const HWND combo = window_->list(list);
    // Clears the list first, so items come out exactly as given, in the same order.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        const std::wstring text = widen(item);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void Win32OptionsDialog::setListText(lumeno::OptionsList list, const std::string& text)
{
    const HWND combo = window_->list(list);
    const std::wstring wanted = widen(text);
    // CB_FINDSTRINGEXACT ignores case; the item must match exactly.
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    int found = -1;
    // Stops at the first exact match; if none matches, found stays -1.
    for (int i = 0; i < count && found < 0; ++i) {
        const auto length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
        // One extra character for the terminator; max guards against CB_ERR, which is negative.
        std::wstring item(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(std::max(length, 0)));
        if (item == wanted) {
            found = i;
        }
    }
    // A selection of -1 clears it, so text that is not in the list leaves nothing selected.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

std::string Win32OptionsDialog::listText(lumeno::OptionsList list) const
{
    const HWND combo = window_->list(list);
    const auto selected = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    // CB_ERR means no selection, which gives an empty string.
    if (selected < 0) {
        return {};
    }
    const auto length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, selected, 0));
    if (length <= 0) {
        return {};
    }
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    return narrow(item);
}

void Win32OptionsDialog::setSwatchColour(int index, std::uint32_t colour)
{
    window_->setSwatch(index, colour);
}

std::uint32_t Win32OptionsDialog::swatchColour(int index) const
{
    return window_->swatchColours[index == 0 ? 0 : 1];
}

void Win32OptionsDialog::show()
{
    const HWND window = window_->window;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    // Focus moves to Combo1 only when it is outside the dialog, so reopening keeps whichever
    // control last had focus.
    if (!IsChild(window, GetFocus())) {
        SetFocus(window_->control(kCombo1));
    }
}

void Win32OptionsDialog::bringToFront()
{
    show();
}

void Win32OptionsDialog::close()
{
    // Only hides; the window and its control state remain for the next show.
    window_->hide();
}

} // namespace lumeno::win32
