// The yardstick for lumeno.exe's start under Wine: a translucent popup with a thin border that shows one
// label, with the sign's text in the sign's font at the sign's size, and nothing else.

#include <windows.h>

namespace {

// Names the window class registered below.
constexpr wchar_t kClassName[] = L"MinimalLayeredLabel";
// Sizes in twips are converted to pixels with the screen's DPI.
constexpr int kTwipsPerInch = 1440;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The label draws its text with no background fill on the white stock brush, matching the
    // window class background.
    if (message == WM_CTLCOLORSTATIC) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    // Closing the window ends the message loop below.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);

    HDC screen = GetDC(nullptr);
    // Reads the screen's vertical DPI; at 96 DPI, 8850, 960 and 8950 twips give 590, 64 and 597
    // pixels.
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The sign's label: 8850 by 960 twips; the window 100 twips wider.
    const int labelWidth = MulDiv(8850, dpi, kTwipsPerInch);
    const int labelHeight = MulDiv(960, dpi, kTwipsPerInch);
    const int windowWidth = MulDiv(8950, dpi, kTwipsPerInch);

    // The window is exactly as tall as the label.
    HWND window = CreateWindowExW(WS_EX_LAYERED, kClassName, L"", WS_POPUP | WS_BORDER, 0, 0, windowWidth,
                                  labelHeight, nullptr, nullptr, instance, nullptr);
    HWND label = CreateWindowExW(WS_EX_RTLREADING, L"STATIC", L"٤ كيهك   نص تجريبي لآية اليوم ٤ من شهر كيهك",
                                 WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, labelWidth, labelHeight, window,
                                 nullptr, instance, nullptr);
    // A negative height asks for this character height: 12 points at 96 DPI is -16.
    HFONT font = CreateFontW(-MulDiv(12, dpi, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ARABIC_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                             L"Simplified Arabic");
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Alpha 150 out of 255 for the whole window.
    SetLayeredWindowAttributes(window, 0, 150, LWA_ALPHA); // lumeno's default translucency
    // Shown without being activated and without being topmost.
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The font is deleted only after the message loop has ended.
    DeleteObject(font);
    return 0;
}
