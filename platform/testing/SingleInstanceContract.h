#pragma once

#include "Backend.h"
#include "platform/SingleInstance.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

// A backend's claims, each object standing for a process of its own, and the event loop of this one.
class SingleInstanceSystem
{
public:
    virtual ~SingleInstanceSystem() = default;

    virtual std::unique_ptr<SingleInstance> make() = 0;
    // Runs what waits on the event loop, without blocking.
    virtual void runEvents() = 0;

    // An empty folder of the case's own, for the settings files.
    std::string folder;
};

using MakeSingleInstanceSystem = std::function<std::unique_ptr<SingleInstanceSystem>()>;

// What every SingleInstance backend does. A backend's test instantiates it with its factory.
class SingleInstanceContract : public ::testing::TestWithParam<Backend<MakeSingleInstanceSystem>>
{
protected:
    void SetUp() override
    {
        system = GetParam().make();
        ASSERT_TRUE(system);
        ASSERT_FALSE(system->folder.empty());
        settingsFile = system->folder + "/lumeno.ini";
    }

    std::unique_ptr<SingleInstanceSystem> system;
    std::string settingsFile;
};

} // namespace platform::testing
