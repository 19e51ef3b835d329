/*
 * Shows the sign in a borderless Win32 popup with a thin border and a STATIC child label, created
 * on first use of any method. The window's messages reach Window::handle through forwardToOwner,
 * and the label's mouse messages reach handleLabel through a subclass; both hand their events to
 * the attached SignWindowEvents through Win32Application::runEvent, and do nothing while none is
 * attached. WM_DESTROY sets the window and label handles to null, and the methods that touch them
 * check for that first, so calls after a close do nothing. Showing waits for show(), which ends
 * the loading.
 */
#include "SignWindow.h"

#include "lumeno/signwindow/LongSign.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Twips.h"
#include "platform/win32/WindowProcedure.h"

#include <algorithm>
#include <functional>
#include <string>

#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <windowsx.h>

namespace lumeno::win32 {
namespace {

using namespace platform::win32;
using platform::TwipsScale;

// Registered once and used for every sign window.
constexpr const wchar_t* kClassName = L"LumenoSignWindow";
// Only ticks with this id reach the logic.
constexpr UINT_PTR kTimerId = 1;
// The same id pairs SetWindowSubclass with RemoveWindowSubclass.
constexpr UINT_PTR kLabelSubclassId = 1;
// As the static control draws its text: centred, wrapped at words, right to left, '&' shown as is.
constexpr UINT kLabelTextFormat = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS | DT_RTLREADING | DT_NOPREFIX;

// A double click counts as a press of its button; any message that is not a button message gives
// 0.
int buttonOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        return lumeno::mouse::kLeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        return lumeno::mouse::kRightButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        return lumeno::mouse::kMiddleButton;
    default:
        return 0;
    }
}

// The buttons held during a message as a mask: left and middle held give kLeftButton |
// kMiddleButton.
int buttonsOf(WPARAM keys)
{
    return ((keys & MK_LBUTTON) != 0 ? lumeno::mouse::kLeftButton : 0) |
           ((keys & MK_RBUTTON) != 0 ? lumeno::mouse::kRightButton : 0) |
           ((keys & MK_MBUTTON) != 0 ? lumeno::mouse::kMiddleButton : 0);
}

// Shift is 1, Control 2 and Alt 4; wParam does not carry Alt, so it is read from GetKeyState,
// where a negative value means the key is down.
int shiftOf(WPARAM keys)
{
    return ((keys & MK_SHIFT) != 0 ? 1 : 0) | ((keys & MK_CONTROL) != 0 ? 2 : 0) |
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

void registerClassOnce(WNDPROC procedure)
{
    // The static local runs its lambda only the first time, so the class is registered once
    // however many windows are made; the result is not checked here.
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        // The class has no background brush; WM_ERASEBKGND fills the background from the window's
        // brush.
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// The LPARAM carries the vector to fill; rcWork is the monitor's work area, and a monitor whose
// information cannot be read is skipped. Returning TRUE goes on to the next monitor.
BOOL CALLBACK addWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info) != FALSE) {
        reinterpret_cast<std::vector<RECT>*>(areas)->push_back(info.rcWork);
    }
    return TRUE;
}

} // namespace

// The top-level window and its label. Hands the label's mouse events, the ticks and its own closing to
// the logic.
class Win32SignWindow::Window
{
public:
    explicit Window(Win32SignWindow& owner) : owner_(owner)
    {
        // The class must exist before CreateWindowExW names it.
        registerClassOnce(&forwardToOwner<Window>);
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        // A thin border and no caption: no title bar, and the user cannot resize it.
        CreateWindowExW(0, kClassName, L"", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 0, 0,
                        scale.xToPixels(lumeno::kLabelDesignSize.x),
                        scale.yToPixels(lumeno::kLabelDesignSize.y), nullptr, nullptr, instance, this);
        // Without a window no label, subclass or brush is made.
        if (window == nullptr) {
            return; // every call then does nothing, as after the close
        }
        // SS_NOTIFY lets the static control receive mouse messages instead of passing them to the
        // window below; WS_EX_RTLREADING reads the text right to left.
        label = CreateWindowExW(
            WS_EX_RTLREADING, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX | SS_NOTIFY, 0,
            0, scale.xToPixels(lumeno::kLabelDesignSize.x), scale.yToPixels(lumeno::kLabelDesignSize.y),
            window, nullptr, instance, nullptr);
        // The reference data is this Window, which labelProcedure reads back.
        SetWindowSubclass(label, &Window::labelProcedure, kLabelSubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
        // Also makes the first brush that WM_ERASEBKGND and WM_CTLCOLORSTATIC hand out.
        setBackColor(0x8000000Fu); // button face, until the logic sets its colour
    }

    ~Window()
    {
        // The window goes first, so its label no longer uses the font and brush when they are
        // deleted below.
        if (window != nullptr) {
            DestroyWindow(window);
        }
        if (font != nullptr) {
            DeleteObject(font);
        }
        if (background != nullptr) {
            DeleteObject(background);
        }
    }

    // The window handles and the subclass point back at this object, which must therefore stay in
    // one place.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setBackColor(std::uint32_t colour)
    {
        // The new brush is made before the old one is deleted, so background never holds a deleted
        // handle.
        const HBRUSH previous = background;
        background = CreateSolidBrush(colorRefOf(colour));
        if (previous != nullptr) {
            DeleteObject(previous);
        }
        // The label paints its own background from the window's colour.
        if (window != nullptr) {
            // RDW_ALLCHILDREN repaints the label too, which takes the brush through
            // WM_CTLCOLORSTATIC.
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }

    // Taken once from the screen when the Window is made; every conversion between twips and
    // pixels in this file uses it.
    const TwipsScale scale = screenTwipsScale();
    HWND window = nullptr; // null once closed
    HWND label = nullptr;
    std::string caption; // the whole sign; the label may show it cut
    HFONT font = nullptr;
    HBRUSH background = nullptr;
    // Applied to the label's text on each WM_CTLCOLORSTATIC; black until setLabelForeColor.
    COLORREF foreground = 0;
    // Handed to the system on each WM_SETCURSOR.
    HCURSOR cursor = LoadCursorW(nullptr, IDC_ARROW);
    bool loading = true; // until the first show

private:
    // Lets the forwarding window procedure reach the private handle.
    friend LRESULT CALLBACK platform::win32::forwardToOwner<Window>(HWND, UINT, WPARAM, LPARAM);

    void toLogic(const std::function<void(lumeno::SignWindowEvents&)>& step)
    {
        // With no logic attached, the event is dropped.
        if (owner_.events_ != nullptr) {
            Win32Application::runEvent([&] { step(*owner_.events_); });
        }
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_ERASEBKGND: {
            RECT area{};
            GetClientRect(window, &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area, background);
            // A nonzero result tells the system the background is erased.
            return 1;
        }
        case WM_CTLCOLORSTATIC: {
            // Transparent label: the window's colour shows behind the text.
            const auto context = reinterpret_cast<HDC>(wParam);
            SetTextColor(context, foreground);
            SetBkMode(context, TRANSPARENT);
            // The static control paints its background with the returned brush; in transparent
            // mode the text adds no box of its own.
            return reinterpret_cast<LRESULT>(background);
        }
        case WM_SETCURSOR:
            SetCursor(cursor);
            // Returning TRUE keeps the class cursor from replacing the chosen one.
            return TRUE;
        case WM_TIMER:
            if (wParam == kTimerId) {
                toLogic([](lumeno::SignWindowEvents& events) { events.Timer1_Timer(); });
            }
            return 0;
        case WM_CLOSE: {
            // Unload may close the window itself, and WM_DESTROY then sets window to null;
            // destroying only when the handle is unchanged avoids a second DestroyWindow.
            const HWND closing = window;
            toLogic([](lumeno::SignWindowEvents& events) { events.Unload(); });
            // A window whose logic never loaded it, or already unloaded it, closes all the same.
            if (window == closing && window != nullptr) {
                DestroyWindow(window);
            }
            // Returning 0 without DefWindowProcW keeps the default from destroying the window.
            return 0;
        }
        case WM_ENDSESSION:
            // Windows ends the session without closing its windows: the sign unloads all the same, so
            // that its place and settings are kept.
            if (wParam != FALSE) {
                toLogic([](lumeno::SignWindowEvents& events) { events.Unload(); });
            }
            return 0;
        case WM_DESTROY:
            // The timer and the subclass go with the window; the handles are set to null so that
            // later calls do nothing.
            KillTimer(window, kTimerId);
            RemoveWindowSubclass(label, &Window::labelProcedure, kLabelSubclassId);
            window = nullptr;
            label = nullptr;
            Win32Application::windowClosed();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    // Mouse events of the label, in twips inside it. The label holds the mouse from a press to the
    // release, so that a drag goes on when the pointer runs ahead of the window.
    LRESULT handleLabel(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // GET_X_LPARAM keeps the sign, so while the mouse is captured a pointer left of or above
        // the label gives negative twips.
        const auto x = static_cast<float>(scale.xToTwips(GET_X_LPARAM(lParam)));
        const auto y = static_cast<float>(scale.yToTwips(GET_Y_LPARAM(lParam)));
        const int shift = shiftOf(wParam);
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: {
            const int button = buttonOf(message);
            // Kept for the release made up in WM_CAPTURECHANGED.
            lastX_ = x;
            lastY_ = y;
            pressed_ = true;
            SetCapture(label);
            toLogic([&](lumeno::SignWindowEvents& events) { events.Label1_MouseDown(button, shift, x, y); });
            return 0;
        }
        case WM_MOUSEMOVE:
            lastX_ = x;
            lastY_ = y;
            toLogic([&](lumeno::SignWindowEvents& events) {
                events.Label1_MouseMove(buttonsOf(wParam), shift, x, y);
            });
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const int button = buttonOf(message);
            // wParam no longer holds the released button: releasing left while right is held keeps
            // the capture. pressed_ is cleared before ReleaseCapture, so the WM_CAPTURECHANGED
            // that this sends raises no second MouseUp.
            if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
                pressed_ = false;
                if (GetCapture() == label) {
                    ReleaseCapture();
                }
            }
            toLogic([&](lumeno::SignWindowEvents& events) { events.Label1_MouseUp(button, shift, x, y); });
            return 0;
        }
        case WM_CAPTURECHANGED:
            // The system took the mouse away mid-press (a modal box, a switch of task): the release
            // will not come, and the drag must not go on without a button held.
            if (pressed_) {
                pressed_ = false;
                toLogic(
                    [&](lumeno::SignWindowEvents& events) { events.Label1_MouseUp(0, 0, lastX_, lastY_); });
            }
            return 0;
        default:
            return DefSubclassProc(label, message, wParam, lParam);
        }
    }

    static LRESULT CALLBACK labelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data)
    {
        auto* self = reinterpret_cast<Window*>(data);
        // Only this Window's label is handled; anything else goes to the default.
        if (self->label != label) {
            return DefSubclassProc(label, message, wParam, lParam);
        }
        return self->handleLabel(message, wParam, lParam);
    }

    Win32SignWindow& owner_;
    // True from a press until every button is up or the capture is lost.
    bool pressed_ = false;
    float lastX_ = 0;
    float lastY_ = 0;
};

Win32SignWindow::Win32SignWindow() = default;

Win32SignWindow::~Win32SignWindow() = default;

Win32SignWindow::Window& Win32SignWindow::window() const
{
    if (!window_) {
        // The const query methods can create the window too; the cast lets the Window keep its
        // owner.
        window_ = std::make_unique<Window>(const_cast<Win32SignWindow&>(*this));
    }
    return *window_;
}

void Win32SignWindow::attach(lumeno::SignWindowEvents& events)
{
    events_ = &events;
}

void* Win32SignWindow::handle() const
{
    // Null once the window is closed; the first call makes the window.
    return window().window;
}

void Win32SignWindow::setLabelCaption(const std::string& text)
{
    // The whole caption is kept even without a label; labelSize cuts the shown text from it.
    window().caption = text;
    if (window().label != nullptr) {
        SetWindowTextW(window().label, widen(text).c_str());
    }
}

void Win32SignWindow::setLabelForeColor(std::uint32_t colour)
{
    window().foreground = colorRefOf(colour);
    if (window().label != nullptr) {
        // Repaints the label so that WM_CTLCOLORSTATIC applies the new colour.
        InvalidateRect(window().label, nullptr, TRUE);
    }
}

void Win32SignWindow::setLabelFont(const lumeno::FontHolder& font)
{
    Window& w = window();
    if (w.label == nullptr) {
        return;
    }
    // The height comes from the point size through the window's scale, and the character set asks
    // for Arabic.
    const HFONT made = CreateFontW(fontHeight(w.scale, font.size), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                                   font.italic ? TRUE : FALSE, FALSE, FALSE, ARABIC_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, widen(font.family).c_str());
    // When no font can be made, the label keeps its old one.
    if (made == nullptr) {
        return;
    }
    // The new font is in use before the old one is deleted, and TRUE redraws the label at once.
    SendMessageW(w.label, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (w.font != nullptr) {
        DeleteObject(w.font);
    }
    w.font = made;
}

void Win32SignWindow::setLabelPosition(lumeno::Twips topLeft)
{
    Window& w = window();
    if (w.label != nullptr) {
        SetWindowPos(w.label, nullptr, w.scale.xToPixels(topLeft.x), w.scale.yToPixels(topLeft.y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The label takes the size it reports, like a label that sizes itself to its text.
lumeno::Twips Win32SignWindow::labelSize(lumeno::Twips most) const
{
    Window& w = window();
    // A limit of 6000 by 3000 twips at 15 a pixel gives a width of at most 400 pixels and a
    // tallest of 200; each is at least 1.
    const int width =
        std::max(1, std::min(w.scale.xToPixels(lumeno::kLabelDesignSize.x), w.scale.xToPixels(most.x)));
    const int tallest = std::max(1, w.scale.yToPixels(most.y));
    // Without a label, the design height cut to the limit is returned.
    int height = std::min(tallest, w.scale.yToPixels(lumeno::kLabelDesignSize.y));
    if (w.label != nullptr) {
        const HDC context = GetDC(w.label);
        const HGDIOBJ previous =
            SelectObject(context, w.font != nullptr ? w.font : GetStockObject(DEFAULT_GUI_FONT));
        const auto heightOf = [&](const std::wstring& text) {
            RECT needed{0, 0, width, 0};
            // DT_CALCRECT only measures: it wraps the text within the width and sets the bottom to
            // the height needed.
            DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &needed,
                      kLabelTextFormat | DT_CALCRECT);
            return static_cast<int>(needed.bottom - needed.top);
        };
        const std::wstring shown = widen(lumeno::cutToFit(
            w.caption, [&](const std::string& text) { return heightOf(widen(text)) <= tallest; }));
        // The height is at least the design height and at most the limit.
        height = std::min(tallest, std::max(height, heightOf(shown)));
        // The old font is put back before the context is released.
        SelectObject(context, previous);
        ReleaseDC(w.label, context);
        SetWindowTextW(w.label, shown.c_str());
        SetWindowPos(w.label, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return {w.scale.xToTwips(width), w.scale.yToTwips(height)};
}

void Win32SignWindow::setBackColor(std::uint32_t colour)
{
    window().setBackColor(colour);
}

lumeno::Twips Win32SignWindow::windowPosition() const
{
    Window& w = window();
    RECT frame{};
    // Gives 0,0 when there is no window or its frame cannot be read.
    if (w.window == nullptr || GetWindowRect(w.window, &frame) == FALSE) {
        return {};
    }
    // The frame's corner in screen pixels, border included.
    return {w.scale.xToTwips(frame.left), w.scale.yToTwips(frame.top)};
}

void Win32SignWindow::setWindowPosition(lumeno::Twips topLeft)
{
    Window& w = window();
    if (w.window != nullptr) {
        SetWindowPos(w.window, nullptr, w.scale.xToPixels(topLeft.x), w.scale.yToPixels(topLeft.y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The whole window, its thin border included, takes the size.
void Win32SignWindow::setWindowSize(lumeno::Twips size)
{
    Window& w = window();
    if (w.window != nullptr) {
        SetWindowPos(w.window, nullptr, 0, 0, w.scale.xToPixels(size.x), w.scale.yToPixels(size.y),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

std::vector<lumeno::TwipsArea> Win32SignWindow::screenAreas() const
{
    const TwipsScale& scale = window().scale;
    std::vector<RECT> work;
    // One work area for each monitor, through addWorkArea.
    EnumDisplayMonitors(nullptr, nullptr, addWorkArea, reinterpret_cast<LPARAM>(&work));
    std::vector<lumeno::TwipsArea> areas;
    for (const RECT& area : work) {
        areas.push_back({scale.xToTwips(area.left), scale.yToTwips(area.top),
                         scale.xToTwips(area.right - area.left), scale.yToTwips(area.bottom - area.top)});
    }
    return areas;
}

lumeno::Twips Win32SignWindow::pixelSize() const
{
    const TwipsScale& scale = window().scale;
    return {scale.xToTwips(1), scale.yToTwips(1)};
}

void Win32SignWindow::setMousePointer(lumeno::MousePointer pointer)
{
    Window& w = window();
    // Kept for the next WM_SETCURSOR and set now, so the change shows before the mouse moves.
    w.cursor = LoadCursorW(nullptr, pointer == lumeno::MousePointer::MoveArrow ? IDC_SIZEALL : IDC_ARROW);
    SetCursor(w.cursor);
}

void Win32SignWindow::setTopmost(bool topmost)
{
    Window& w = window();
    if (w.window == nullptr) {
        return;
    }
    // While the window loads, showing waits for its placement, so it appears once, where it belongs.
    const UINT show = w.loading ? 0 : SWP_SHOWWINDOW;
    SetWindowPos(w.window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | show);
}

void Win32SignWindow::setOpacity(std::uint8_t alpha)
{
    const HWND handle = window().window;
    if (handle == nullptr) {
        return;
    }
    // SetLayeredWindowAttributes needs WS_EX_LAYERED set first; 255 is opaque and 0 invisible, and
    // the style stays on afterwards.
    SetWindowLongPtrW(handle, GWL_EXSTYLE, GetWindowLongPtrW(handle, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(handle, 0, alpha, LWA_ALPHA);
}

void Win32SignWindow::showAndActivate()
{
    Window& w = window();
    if (w.loading || w.window == nullptr) {
        return; // shown, and activated, at the end of the load
    }
    ShowWindow(w.window, SW_SHOW);
    SetForegroundWindow(w.window);
}

void Win32SignWindow::startTimer(int intervalMilliseconds)
{
    if (window().window != nullptr) {
        // An interval of 0 or less becomes 1 ms; calling again with the same id restarts the timer
        // at the new interval.
        SetTimer(window().window, kTimerId, static_cast<UINT>(std::max(intervalMilliseconds, 1)), nullptr);
    }
}

void Win32SignWindow::show()
{
    Window& w = window();
    // The loading ends even when there is no window.
    w.loading = false;
    if (w.window != nullptr) {
        ShowWindow(w.window, SW_SHOW);
        // Paints at once rather than waiting for the message loop.
        UpdateWindow(w.window);
    }
}

void Win32SignWindow::close()
{
    if (window().window != nullptr) {
        // WM_CLOSE is not sent, so this path never calls Unload; WM_DESTROY stops the timer and
        // sets the handles to null.
        DestroyWindow(window().window);
    }
}

} // namespace lumeno::win32
