#pragma once

#include "platform/posix/PosixSingleInstance.h"

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace platform::qt {

// The POSIX claim, its requests answered on Qt's event loop.
class QtSingleInstance final : public posix::PosixSingleInstance
{
public:
    explicit QtSingleInstance(std::string folder = {});
    ~QtSingleInstance() override;

    // Needs the QApplication, or a QCoreApplication.
    void whenAskedToFront(std::function<void()> toFront) override;

private:
    std::unique_ptr<QSocketNotifier> notifier_; // goes before the socket it watches
};

} // namespace platform::qt
