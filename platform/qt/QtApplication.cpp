/*
 * Makes the QApplication lazily, first probing the desktop once so that QT_QPA_PLATFORM is set
 * before Qt reads it.
 */
#include "QtApplication.h"

#include <QApplication>
#include <utility>

namespace platform::qt {

QtApplication::QtApplication(std::string programName) : programName_(std::move(programName))
{
    // Qt keeps argc and argv by reference for the application's life, so both are members and
    // argv_[0] points into programName_.
    argv_[0] = programName_.data();
}

QtApplication::~QtApplication() = default;

const std::string& QtApplication::displayProblem()
{
    if (!session_) {
        session_ = probeDesktopSession();
        if (session_->usable && !session_->qtPlatform.empty()) {
            qputenv("QT_QPA_PLATFORM", session_->qtPlatform.c_str());
        }
    }
    return session_->tried;
}

QApplication& QtApplication::get()
{
    if (!application_) {
        (void)displayProblem();
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    return *application_;
}

int QtApplication::exec()
{
    get();
    return QApplication::exec();
}

} // namespace platform::qt
