#pragma once

#include "Backend.h"
#include "platform/Registry.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

// A backend's store with one existing key of the case's own, which may be changed; the key goes with
// the store.
class RegistryStore
{
public:
    virtual ~RegistryStore() = default;

    // A registry on the store, as a process of its own opens it.
    virtual std::unique_ptr<Registry> open() = 0;

    RegistryRoot root = RegistryRoot::CurrentUser;
    std::string key;
};

using MakeRegistryStore = std::function<std::unique_ptr<RegistryStore>()>;

// What every Registry backend does. A backend's test instantiates it with its factory.
class RegistryContract : public ::testing::TestWithParam<Backend<MakeRegistryStore>>
{
protected:
    void SetUp() override
    {
        store = GetParam().make();
        ASSERT_TRUE(store);
        registry = store->open();
    }

    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<Registry> registry; // goes before its store
};

} // namespace platform::testing
