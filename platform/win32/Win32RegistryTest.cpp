#include "Win32Registry.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

// A key of its own under HKEY_CURRENT_USER\Software, made for each case and removed after it.
class Win32RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        subKey = std::string("Software\\lumeno-win32-test\\") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        HKEY made = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &made, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(made);
    }
    void TearDown() override
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, subKey.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\lumeno-win32-test"); // fails while other cases run
    }

    // The value names under the key, as the system lists them.
    std::set<std::string> valueNames() const
    {
        std::set<std::string> names;
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return names;
        }
        for (DWORD index = 0;; ++index) {
            char name[256];
            DWORD length = sizeof name;
            if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS) {
                break;
            }
            names.emplace(name, length);
        }
        RegCloseKey(key);
        return names;
    }

    std::string subKey;
    Win32Registry registry;
};

TEST_F(Win32RegistryTest, OpensOnlyExistingKeys)
{
    EXPECT_FALSE(registry.openKey(RegistryRoot::CurrentUser, subKey + "\\missing"));
    const auto first = registry.openKey(RegistryRoot::CurrentUser, subKey);
    const auto second = registry.openKey(RegistryRoot::CurrentUser, subKey);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    registry.closeKey(*first);
    EXPECT_TRUE(registry.setValue(*second, "Still", "open")) << "closing one key leaves the other open";
    EXPECT_FALSE(registry.setValue(*first, "Closed", "x"));
    EXPECT_FALSE(registry.queryValue(*first, "Still", 100));
    EXPECT_FALSE(registry.flush(*first));
}

TEST_F(Win32RegistryTest, WritesReadsListsAndDeletesTextValues)
{
    const auto key = registry.openKey(RegistryRoot::CurrentUser, subKey);
    ASSERT_TRUE(key);
    struct Case
    {
        std::string name;
        std::string data;
    };
    const Case cases[] = {
        {"Arial (TrueType)", "arial.ttf"},
        {"Empty", ""},
        {"", "the key's default value"},
        {"Ansi \xe9", "caf\xe9.ttf"}, // code page 1252 text, as the logic has it
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(registry.setValue(*key, c.name, c.data)) << c.name;
    }
    EXPECT_EQ(valueNames(), (std::set<std::string>{"Arial (TrueType)", "Empty", "", "Ansi \xe9"}));
    for (const Case& c : cases) {
        EXPECT_EQ(registry.queryValue(*key, c.name, 260), c.data) << c.name;
    }
    EXPECT_EQ(registry.queryValue(*key, "ARIAL (truetype)", 260), "arial.ttf") << "names ignore case";
    EXPECT_TRUE(registry.setValue(*key, "Arial (TrueType)", "arial2.ttf"));
    EXPECT_EQ(registry.queryValue(*key, "Arial (TrueType)", 260), "arial2.ttf");
    EXPECT_TRUE(registry.flush(*key));

    EXPECT_TRUE(registry.deleteValue(*key, "arial (truetype)"));
    EXPECT_FALSE(registry.deleteValue(*key, "Arial (TrueType)")) << "already gone";
    EXPECT_FALSE(registry.queryValue(*key, "Arial (TrueType)", 260));
    EXPECT_EQ(valueNames(), (std::set<std::string>{"Empty", "", "Ansi \xe9"}));
    registry.closeKey(*key);
}

TEST_F(Win32RegistryTest, GivesNothingWhenTheDataAndItsNulDoNotFit)
{
    const auto key = registry.openKey(RegistryRoot::CurrentUser, subKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(registry.setValue(*key, "Fonts", "C:\\Windows\\Fonts"));
    const std::size_t size = std::string("C:\\Windows\\Fonts").size();
    struct Case
    {
        std::size_t capacity;
        bool fits;
    };
    for (const Case c : {Case{size + 1, true}, Case{size, false}, Case{0, false}, Case{size + 100, true}}) {
        EXPECT_EQ(registry.queryValue(*key, "Fonts", c.capacity).has_value(), c.fits) << c.capacity;
    }

    // Text stored without its NUL, and data of another type, come back as stored.
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_SET_VALUE, &raw), ERROR_SUCCESS);
    const char bare[] = {'a', 'b', 'c'};
    const DWORD number = 0x00636261; // "abc" and a NUL in little-endian order
    RegSetValueExA(raw, "Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(bare), sizeof bare);
    RegSetValueExA(raw, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(raw);
    EXPECT_EQ(registry.queryValue(*key, "Bare", 4), "abc");
    EXPECT_FALSE(registry.queryValue(*key, "Bare", 3));
    EXPECT_EQ(registry.queryValue(*key, "Number", 5), std::string("abc\0", 4));
    EXPECT_FALSE(registry.queryValue(*key, "Missing", 260));
}

} // namespace
} // namespace platform::win32
