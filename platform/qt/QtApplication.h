#pragma once

#include <memory>

class QApplication;

namespace platform::qt {

// The program's one QApplication, made when the first window or dialog needs it. Start-up work that
// needs no window (settings, the database) thus runs before the toolkit loads and connects to the
// display.
class QtApplication
{
public:
    // argc and argv must outlive this object, as QApplication requires.
    QtApplication(int& argc, char** argv);
    ~QtApplication();
    QtApplication(const QtApplication&) = delete;
    QtApplication& operator=(const QtApplication&) = delete;

    QApplication& get();
    // Runs the event loop until the last window closes.
    int exec();

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> application_;
};

} // namespace platform::qt
