#include "QtSingleInstance.h"

#include <QSocketNotifier>
#include <utility>

namespace platform::qt {

QtSingleInstance::QtSingleInstance(std::string folder) : PosixSingleInstance(std::move(folder)) {}

QtSingleInstance::~QtSingleInstance() = default;

void QtSingleInstance::whenAskedToFront(std::function<void()> toFront)
{
    PosixSingleInstance::whenAskedToFront(std::move(toFront));
    if (notifier_ || listeningSocket() < 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(listeningSocket(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { answerRequests(); });
    // Requests that came before the loop watched the socket are answered at its first turn.
    answerRequests();
}

} // namespace platform::qt
