#include "QtApplication.h"

#include <QApplication>

namespace platform::qt {

QtApplication::QtApplication(int& argc, char** argv) : argc_(argc), argv_(argv) {}

QtApplication::~QtApplication() = default;

QApplication& QtApplication::get()
{
    if (!application_) {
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
