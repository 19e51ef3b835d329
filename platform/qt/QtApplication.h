#pragma once

#include "QtDesktopSession.h"

#include <memory>
#include <optional>
#include <string>

class QApplication;

namespace platform::qt {

// The program's one QApplication, made when the first window or dialog needs it. Start-up work that
// needs no window (settings, the database) thus runs before the toolkit loads and connects to the
// display.
class QtApplication
{
public:
    // Qt gets an argument list of its own, the program's name alone: neither program takes arguments,
    // and Qt would act on its own options (-platform, -display, ...) or end the process over them.
    explicit QtApplication(std::string programName);
    ~QtApplication();
    QtApplication(const QtApplication&) = delete;
    QtApplication& operator=(const QtApplication&) = delete;

    // Empty when a desktop can be reached, else what was tried. Asked before the first get(): Qt ends
    // the process when it cannot open its display.
    const std::string& displayProblem();
    QApplication& get();
    // Runs the event loop until the last window closes.
    int exec();

private:
    std::string programName_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::optional<DesktopSession> session_;
    std::unique_ptr<QApplication> application_;
};

} // namespace platform::qt
