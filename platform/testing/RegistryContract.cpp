/*
 * Registry contract tests on the key a RegistryStore provides. Each test works through `registry`,
 * opened in SetUp, and closes what it opens. Handles are independent: closing one leaves another
 * usable, and a closed handle makes set, query and flush fail. The last test reads back through a
 * second registry from store->open(), to show that values outlast the last close.
 */
#include "RegistryContract.h"

namespace platform::testing {
namespace {

TEST_P(RegistryContract, OpensOnlyExistingKeys)
{
    // Opening a missing subkey fails instead of creating it.
    EXPECT_FALSE(registry->openKey(store->root, store->key + "\\missing"));
    const auto first = registry->openKey(store->root, store->key);
    const auto second = registry->openKey(store->root, store->key);
    ASSERT_TRUE(first && second);
    // Two opens of one key give distinct handles, so each can be closed on its own.
    EXPECT_NE(*first, *second);
    registry->closeKey(*first);
    EXPECT_TRUE(registry->setValue(*second, "Still", "open")) << "closing one key leaves the other open";
    EXPECT_FALSE(registry->setValue(*first, "Closed", "x"));
    EXPECT_FALSE(registry->queryValue(*first, "Still", 100));
    EXPECT_FALSE(registry->flush(*first));
}

TEST_P(RegistryContract, WritesReadsAndDeletesTextValues)
{
    const auto key = registry->openKey(store->root, store->key);
    ASSERT_TRUE(key);
    struct Case
    {
        std::string name;
        std::string data;
    };
    // The empty name stands for the key's default value, and empty data must round-trip too. The
    // last pair holds single-byte code page 1252 text, not UTF-8.
    const Case cases[] = {
        {"Arial (TrueType)", "arial.ttf"},
        {"Empty", ""},
        {"", "the key's default value"},
        {"Ansi \xe9", "caf\xe9.ttf"}, // code page 1252 text, as the logic has it
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(registry->setValue(*key, c.name, c.data)) << c.name;
    }
    for (const Case& c : cases) {
        EXPECT_EQ(registry->queryValue(*key, c.name, 260), c.data) << c.name;
    }
    // Lookup ignores the case of value names, and so does the delete below.
    EXPECT_EQ(registry->queryValue(*key, "ARIAL (truetype)", 260), "arial.ttf") << "names ignore case";
    EXPECT_TRUE(registry->setValue(*key, "Arial (TrueType)", "arial2.ttf"));
    EXPECT_EQ(registry->queryValue(*key, "Arial (TrueType)", 260), "arial2.ttf");
    EXPECT_TRUE(registry->flush(*key));

    EXPECT_TRUE(registry->deleteValue(*key, "arial (truetype)"));
    // A second delete of the same value reports failure.
    EXPECT_FALSE(registry->deleteValue(*key, "Arial (TrueType)")) << "already gone";
    EXPECT_FALSE(registry->queryValue(*key, "Arial (TrueType)", 260));
    EXPECT_FALSE(registry->queryValue(*key, "Missing", 260));
    registry->closeKey(*key);
}

TEST_P(RegistryContract, GivesNothingWhenTheDataAndItsNulDoNotFit)
{
    const auto key = registry->openKey(store->root, store->key);
    ASSERT_TRUE(key);
    ASSERT_TRUE(registry->setValue(*key, "Fonts", "C:\\Windows\\Fonts"));
    // size is 16 here, so a capacity of 17 leaves room for the terminating NUL and fits, while 16
    // and 0 get nothing rather than a cut-short value.
    const std::size_t size = std::string("C:\\Windows\\Fonts").size();
    struct Case
    {
        std::size_t capacity;
        bool fits;
    };
    for (const Case c : {Case{size + 1, true}, Case{size, false}, Case{0, false}, Case{size + 100, true}}) {
        EXPECT_EQ(registry->queryValue(*key, "Fonts", c.capacity).has_value(), c.fits) << c.capacity;
    }
}

TEST_P(RegistryContract, ClosingTheLastKeyKeepsItsValues)
{
    const auto key = registry->openKey(store->root, store->key);
    ASSERT_TRUE(key);
    ASSERT_TRUE(registry->setValue(*key, "Demo (TrueType)", "Demo.ttf"));
    registry->closeKey(*key);

    // A second registry on the same store, opened the way another process would open it.
    const auto again = store->open();
    const auto reopened = again->openKey(store->root, store->key);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(again->queryValue(*reopened, "demo (truetype)", 260), "Demo.ttf");
    again->closeKey(*reopened);
}

} // namespace
} // namespace platform::testing
