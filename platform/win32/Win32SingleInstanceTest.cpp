/*
 * Runs the shared single-instance contract against Win32SingleInstance, giving each system its own
 * temporary settings folder.
 */
#include "Win32SingleInstance.h"

#include "platform/testing/SingleInstanceContract.h"
#include "platform/testing/TemporaryFolder.h"

#include <windows.h>

namespace platform::win32 {
namespace {

using platform::testing::SingleInstanceContract;

class Win32SingleInstances final : public platform::testing::SingleInstanceSystem
{
public:
    // settings_ is built before the body runs, so its path is ready for folder.
    Win32SingleInstances() { folder = settings_.path(); }

    std::unique_ptr<SingleInstance> make() override { return std::make_unique<Win32SingleInstance>(); }
    void runEvents() override
    {
        MSG message;
        // Dispatching on this thread lets a posted request reach the holder's window procedure.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }

private:
    platform::testing::TemporaryFolder settings_{"lumeno-settings"};
};

INSTANTIATE_TEST_SUITE_P(Win32, SingleInstanceContract,
                         ::testing::Values(SingleInstanceContract::ParamType{
                             "Win32SingleInstance",
                             []() -> std::unique_ptr<platform::testing::SingleInstanceSystem> {
                                 return std::make_unique<Win32SingleInstances>();
                             }}));

} // namespace
} // namespace platform::win32
