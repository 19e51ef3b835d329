#pragma once

#include <cstdint>
#include <functional>

namespace platform::win32 {

// The program's message loop. Windows and dialogs are made on the thread that runs it.
class Win32Application
{
public:
    // Loads the common controls the program's windows use; each window registers its own class.
    Win32Application();

    // Runs the message loop until quit() (or the last window's close) posts WM_QUIT; its exit code. A
    // failure that escaped an event's logic ends the loop and is thrown from here.
    int exec();
    static void quit(int exitCode = 0);

    // Runs an event's logic inside a window procedure. A failure may not cross the system's frames: it
    // is kept for rethrowKeptFailure() and ends the running loop.
    static void runEvent(const std::function<void()>& step);
    // Throws the failure an event kept, if any, and forgets it.
    static void rethrowKeptFailure();

    // A window of the program went off the screen: with none left, the running loop ends.
    static void windowClosed();
    // Marks a top-level window whose controls take Tab, arrows and Enter as a dialog's do.
    static void handleDialogKeys(void* window);
    // Before that window goes: it must take its mark with it.
    static void stopDialogKeys(void* window);
};

// A colour value 0x00BBGGRR, or a system colour (top bit set, index in the low byte), as a COLORREF.
std::uint32_t colorRefOf(std::uint32_t colour);

} // namespace platform::win32
