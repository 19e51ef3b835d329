/*
 * Runs the shared SingleInstanceContract suite against QtSingleInstance. Each case gets fresh
 * settings and runtime folders. Every instance a case makes shares that runtime folder, so they
 * contend for one claim, and runEvents lets Qt's event loop answer their requests.
 */
#include "QtSingleInstance.h"

#include "OffscreenApplication.h"
#include "platform/testing/SingleInstanceContract.h"
#include "platform/testing/TemporaryFolder.h"

#include <QCoreApplication>

namespace platform::qt {
namespace {

using platform::testing::SingleInstanceContract;

// Each object has a runtime folder of the case's own, as the settings files have.
class QtSingleInstances final : public platform::testing::SingleInstanceSystem
{
public:
    QtSingleInstances()
    {
        // The application exists before any instance, because whenAskedToFront needs one.
        offscreenApplication();
        folder = settings_.path();
    }

    std::unique_ptr<SingleInstance> make() override
    {
        // All instances from one system use the same runtime folder, so the second meets the first
        // one's claim.
        return std::make_unique<QtSingleInstance>(runtime_.path());
    }
    // Processing events lets the socket notifier fire, which is how requests get answered.
    void runEvents() override { QCoreApplication::processEvents(); }

private:
    platform::testing::TemporaryFolder settings_{"lumeno-settings"};
    platform::testing::TemporaryFolder runtime_{"lumeno-runtime"};
};

INSTANTIATE_TEST_SUITE_P(Qt, SingleInstanceContract,
                         ::testing::Values(SingleInstanceContract::ParamType{
                             "QtSingleInstance",
                             []() -> std::unique_ptr<platform::testing::SingleInstanceSystem> {
                                 return std::make_unique<QtSingleInstances>();
                             }}));

} // namespace
} // namespace platform::qt
