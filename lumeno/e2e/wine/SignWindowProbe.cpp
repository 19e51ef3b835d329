// Looks at lumeno's windows from inside Wine, where X may not tell: Wine leaves a popup without a caption
// to the window manager only when it was activated, and an unmanaged window's stacking shows in no X
// property.
//
// Usage: SignWindowProbe PROGRAM
// PROGRAM is the program's full Windows path, or only its file name. Prints one line for each visible
// top-level window of a process running it, the caption-less ones first, then a count:
//   window caption=0 topmost=1 layered=1 alpha=200 foreground=1 rect=10,5,607,69 client=11,6,606,68 title=
//   windows 1
// alpha is "none" unless an alpha was given with SetLayeredWindowAttributes; foreground is 1 for the
// window that has the foreground; rect is the window and client its client area, on the screen (left,
// top, right, bottom); title is UTF-8, to the line end.
// Exit status 0 when a caption-less window was found, 1 when not, 2 on bad arguments.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

namespace {

struct WindowFacts
{
    bool hasCaption = false;
    bool topmost = false;
    bool layered = false;
    int alpha = -1;
    bool foreground = false;
    RECT rect{};
    RECT client{}; // on the screen
    std::wstring title;
};

std::string utf8(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

bool sameText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

std::wstring fileNameOf(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring imagePathOf(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return {};
    }
    std::wstring path(MAX_PATH * 4, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
        size = 0;
    }
    CloseHandle(process);
    path.resize(size);
    return path;
}

class Search
{
public:
    explicit Search(std::wstring program)
        : program_(std::move(program)), byName_(program_.find_first_of(L"\\/:") == std::wstring::npos)
    {
        // The image path the system reports has backslashes only.
        std::replace(program_.begin(), program_.end(), L'/', L'\\');
    }

    std::vector<WindowFacts> windows()
    {
        found_.clear();
        EnumWindows(&Search::visit, reinterpret_cast<LPARAM>(this));
        std::stable_sort(found_.begin(), found_.end(), [](const WindowFacts& a, const WindowFacts& b) {
            return !a.hasCaption && b.hasCaption;
        });
        return found_;
    }

private:
    static BOOL CALLBACK visit(HWND window, LPARAM self)
    {
        reinterpret_cast<Search*>(self)->consider(window);
        return TRUE;
    }

    void consider(HWND window)
    {
        if (!IsWindowVisible(window)) {
            return;
        }
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (!runsTheProgram(processId)) {
            return;
        }
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
        WindowFacts facts;
        facts.hasCaption = (style & WS_CAPTION) == WS_CAPTION;
        facts.topmost = (extendedStyle & WS_EX_TOPMOST) != 0;
        facts.layered = (extendedStyle & WS_EX_LAYERED) != 0;
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        if (facts.layered && GetLayeredWindowAttributes(window, &key, &alpha, &flags) &&
            (flags & LWA_ALPHA) != 0) {
            facts.alpha = alpha;
        }
        facts.foreground = GetForegroundWindow() == window;
        GetWindowRect(window, &facts.rect);
        GetClientRect(window, &facts.client);
        MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&facts.client), 2);
        facts.title.resize(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1);
        facts.title.resize(static_cast<std::size_t>(
            GetWindowTextW(window, facts.title.data(), static_cast<int>(facts.title.size()))));
        found_.push_back(std::move(facts));
    }

    bool runsTheProgram(DWORD processId)
    {
        const auto known = verdicts_.find(processId);
        if (known != verdicts_.end()) {
            return known->second;
        }
        const std::wstring image = imagePathOf(processId);
        const bool runs = !image.empty() && sameText(byName_ ? fileNameOf(image) : image, program_);
        verdicts_.emplace(processId, runs);
        return runs;
    }

    std::wstring program_;
    bool byName_;
    std::map<DWORD, bool> verdicts_;
    std::vector<WindowFacts> found_;
};

void print(const WindowFacts& facts)
{
    std::printf("window caption=%d topmost=%d layered=%d alpha=%s foreground=%d rect=%ld,%ld,%ld,%ld "
                "client=%ld,%ld,%ld,%ld title=%s\n",
                facts.hasCaption ? 1 : 0, facts.topmost ? 1 : 0, facts.layered ? 1 : 0,
                facts.alpha < 0 ? "none" : std::to_string(facts.alpha).c_str(), facts.foreground ? 1 : 0,
                facts.rect.left, facts.rect.top, facts.rect.right, facts.rect.bottom, facts.client.left,
                facts.client.top, facts.client.right, facts.client.bottom, utf8(facts.title).c_str());
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2 || *argv[1] == L'\0') {
        std::fputs("usage: SignWindowProbe PROGRAM\n", stderr);
        return 2;
    }
    const std::vector<WindowFacts> windows = Search(argv[1]).windows();
    for (const WindowFacts& facts : windows) {
        print(facts);
    }
    // Always a last line, so a Wine start that died before the program ran shows as no output at all.
    std::printf("windows %zu\n", windows.size());
    return !windows.empty() && !windows.front().hasCaption ? 0 : 1;
}
