/*
 * Tests Win32FontResources against the live system. Adding a copy of a TrueType font the system
 * already has returns 1, while a text file or a missing file adds nothing. WM_FONTCHANGE reaches a
 * top-level window whose thread is not handling messages, and posting it returns without waiting
 * for that window. The font bytes come from GDI, so the test carries no font file of its own.
 */
#include "Win32FontResources.h"

#include "platform/testing/TemporaryFolder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

int CALLBACK firstTrueTypeFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM found)
{
    // Returning 1 continues past faces that are not TrueType and vertical faces whose names start
    // with '@'. The first other face name is stored, and returning 0 stops the enumeration.
    if ((type & TRUETYPE_FONTTYPE) == 0 || font->lfFaceName[0] == '@') {
        return 1;
    }
    *reinterpret_cast<std::string*>(found) = font->lfFaceName;
    return 0;
}

// The whole file of a TrueType font the system has, as GetFontData gives it.
std::string systemTrueTypeFont()
{
    const HDC context = CreateCompatibleDC(nullptr);
    LOGFONTA any{};
    any.lfCharSet = DEFAULT_CHARSET;
    std::string family;
    // The LPARAM carries the string's address. When no face qualifies, family stays empty and so
    // do the bytes returned.
    EnumFontFamiliesExA(context, &any, firstTrueTypeFamily, reinterpret_cast<LPARAM>(&family), 0);
    std::string bytes;
    if (!family.empty()) {
        const HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                                       0, family.c_str());
        const HGDIOBJ previous = SelectObject(context, font);
        // Table 0 at offset 0 with no buffer asks for the size of the whole font file. The second
        // call fills the buffer, and a short result clears it so the caller sees an empty string.
        const DWORD size = GetFontData(context, 0, 0, nullptr, 0);
        if (size != GDI_ERROR && size > 0) {
            bytes.resize(size);
            if (GetFontData(context, 0, 0, bytes.data(), size) != size) {
                bytes.clear();
            }
        }
        // The previous object is put back before the font is deleted, as GDI needs a font to be
        // deselected before it is deleted.
        SelectObject(context, previous);
        DeleteObject(font);
    }
    DeleteDC(context);
    return bytes;
}

TEST(Win32FontResourcesTest, AddsAFontFileAndNothingElse)
{
    platform::testing::TemporaryFolder temporary{"lumeno-fonts"};
    ASSERT_FALSE(temporary.path().empty());
    const std::string font = systemTrueTypeFont();
    ASSERT_FALSE(font.empty()) << "the system lends no TrueType font";
    const std::string fontPath = temporary.path() + "\\copy.ttf";
    const std::string textPath = temporary.path() + "\\text.ttf";
    std::ofstream(fontPath, std::ios::binary) << font;
    std::ofstream(textPath, std::ios::binary) << "not a font";

    Win32FontResources resources;
    // The count of fonts added is 1 for a file with one font. RemoveFontResourceA takes it back
    // out so the system's font table ends as it began.
    EXPECT_EQ(resources.addFontResource(fontPath), 1);
    RemoveFontResourceA(fontPath.c_str());
    EXPECT_EQ(resources.addFontResource(textPath), 0);
    EXPECT_EQ(resources.addFontResource(temporary.path() + "\\missing.ttf"), 0);
}

// Counts notices in the atomic whose address the window keeps in GWLP_USERDATA.
LRESULT CALLBACK countFontChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FONTCHANGE) {
        ++*reinterpret_cast<std::atomic<int>*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A top-level window whose thread does not look at its messages until told to: a program that hangs.
TEST(Win32FontResourcesTest, TheNoticeReachesTopLevelWindowsWithoutWaitingForThem)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = countFontChanges;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "LumenoFontChangeListener";
    RegisterClassA(&windowClass);

    std::atomic<int> notices = 0;
    std::promise<void> created;
    std::promise<void> answer;
    // The thread creates the window, stores the counter's address, signals created and then blocks
    // on answer without handling messages, like a hung program. Once released, it handles messages
    // for up to 5 seconds until a notice arrives, waking at least every 10 ms.
    std::thread listener([&] {
        const HWND window = CreateWindowExA(0, windowClass.lpszClassName, "listener", WS_OVERLAPPED, 0, 0, 10,
                                            10, nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&notices));
        created.set_value();
        answer.get_future().wait();
        const ULONGLONG end = GetTickCount64() + 5000;
        MSG message;
        while (notices == 0 && GetTickCount64() < end) {
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
                DispatchMessageA(&message);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        DestroyWindow(window);
    });
    created.get_future().wait();

    Win32FontResources resources;
    // Posting runs on another thread, so a call that waited for the window would show up as a
    // timeout rather than blocking the test.
    auto posted = std::async(std::launch::async, [&] { resources.postFontChange(); });
    const bool returned = posted.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // Released only after the 2-second wait, so the window does not answer for as long as the post
    // is timed; the thread is joined before checking.
    answer.set_value();
    listener.join();
    posted.wait();
    EXPECT_TRUE(returned) << "the notice waited for a window that did not answer";
    // Exactly one notice, delivered from the queue once the thread began handling messages.
    EXPECT_EQ(notices, 1);
}

} // namespace
} // namespace platform::win32
