#pragma once

namespace platform::win32 {

// The program's message loop. Windows and dialogs are made on the thread that runs it.
class Win32Application
{
public:
    // Registers the window classes and common controls the program's windows use.
    Win32Application();

    // Runs the message loop until quit() (or the last window's close) posts WM_QUIT; its exit code.
    int exec();
    static void quit(int exitCode = 0);
};

} // namespace platform::win32
