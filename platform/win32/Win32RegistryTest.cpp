/*
 * Runs the shared registry contract against the real registry, each case in a fresh subkey of
 * HKEY_CURRENT_USER\Software named after the case. It adds two checks against what the system
 * itself shows: that value names compare without regard to case, and that raw data stored by other
 * means comes back as stored. Win32RegistryStore makes the key in its constructor and deletes it,
 * then its parent, in its destructor. valueNames reads the key through the system directly, not
 * through Win32Registry.
 */
#include "Win32Registry.h"

#include "platform/testing/RegistryContract.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

using platform::testing::RegistryContract;

// A key of its own under HKEY_CURRENT_USER\Software, made for each case and
// removed after it.
class Win32RegistryStore final : public platform::testing::RegistryStore
{
public:
    Win32RegistryStore()
    {
        // The test's name makes the key unique per case, so cases do not see one another's values.
        key = std::string("Software\\lumeno-win32-test\\") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        HKEY made = nullptr;
        made_ = RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made,
                                nullptr) == ERROR_SUCCESS;
        RegCloseKey(made);
    }
    ~Win32RegistryStore() override
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        // RegDeleteKeyA removes only a key without subkeys, so the shared parent goes only once no
        // case's key remains under it.
        RegDeleteKeyA(HKEY_CURRENT_USER,
                      "Software\\lumeno-win32-test"); // fails while other cases run
    }

    std::unique_ptr<Registry> open() override { return std::make_unique<Win32Registry>(); }
    bool made() const { return made_; }

    // The value names under the key, as the system lists them.
    std::set<std::string> valueNames() const
    {
        std::set<std::string> names;
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
            return names;
        }
        for (DWORD index = 0;; ++index) {
            char name[256];
            // length goes in as the buffer size and comes back as the name's length without its
            // NUL.
            DWORD length = sizeof name;
            if (RegEnumValueA(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS) {
                break;
            }
            // Building from length keeps the empty value name as an empty string.
            names.emplace(name, length);
        }
        RegCloseKey(opened);
        return names;
    }

private:
    bool made_ = false;
};

INSTANTIATE_TEST_SUITE_P(Win32, RegistryContract,
                         ::testing::Values(RegistryContract::ParamType{
                             "Win32Registry", []() -> std::unique_ptr<platform::testing::RegistryStore> {
                                 auto store = std::make_unique<Win32RegistryStore>();
                                 // A key that could not be made yields no store.
                                 if (!store->made()) {
                                     return nullptr;
                                 }
                                 return store;
                             }}));

class Win32RegistryTest : public ::testing::Test
{
protected:
    // A case whose key could not be made stops here.
    void SetUp() override { ASSERT_TRUE(store.made()); }

    Win32RegistryStore store;
    // Declared after store, so it is destroyed first and closes its handles before the store
    // deletes the key.
    Win32Registry registry;
};

TEST_F(Win32RegistryTest, ListsTheTextValuesItWrites)
{
    const auto key = registry.openKey(RegistryRoot::CurrentUser, store.key);
    ASSERT_TRUE(key);
    for (const char* name : {"Arial (TrueType)", "Empty", "", "Ansi \xe9"}) {
        EXPECT_TRUE(registry.setValue(*key, name, "x")) << name;
    }
    EXPECT_EQ(store.valueNames(), (std::set<std::string>{"Arial (TrueType)", "Empty", "", "Ansi \xe9"}));
    // Value names compare without regard to case, so the lower-case name removes the value written
    // as "Arial (TrueType)".
    EXPECT_TRUE(registry.deleteValue(*key, "arial (truetype)"));
    EXPECT_EQ(store.valueNames(), (std::set<std::string>{"Empty", "", "Ansi \xe9"}));
    registry.closeKey(*key);
}

// Text stored without its NUL, and data of another type, come back as stored.
TEST_F(Win32RegistryTest, GivesTextWithoutItsNulAndOtherTypesAsStored)
{
    const auto key = registry.openKey(RegistryRoot::CurrentUser, store.key);
    ASSERT_TRUE(key);
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, store.key.c_str(), 0, KEY_SET_VALUE, &raw), ERROR_SUCCESS);
    const char bare[] = {'a', 'b', 'c'};
    const DWORD number = 0x00636261; // "abc" and a NUL in little-endian order
    // Written through the system directly, so the data can lack its NUL or have a type setValue
    // never writes.
    RegSetValueExA(raw, "Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(bare), sizeof bare);
    RegSetValueExA(raw, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(raw);
    // Three bytes without a NUL come back as "abc", which needs a capacity of 4 to leave room for
    // a NUL; 3 is too small.
    EXPECT_EQ(registry.queryValue(*key, "Bare", 4), "abc");
    EXPECT_FALSE(registry.queryValue(*key, "Bare", 3));
    // A REG_DWORD is not text, so all four bytes, the zero included, are kept; they fit a capacity
    // of 5.
    EXPECT_EQ(registry.queryValue(*key, "Number", 5), std::string("abc\0", 4));
}

} // namespace
} // namespace platform::win32
