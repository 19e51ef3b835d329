#include "QtDialogs.h"

#include <gtest/gtest.h>

namespace platform::qt {
namespace {

TEST(QtNameFilters, KeepTheDescriptionAndListOnlyThePattern)
{
    EXPECT_EQ(toQtNameFilters("Velmora Database (Velmora.mdb) |Velmora.mdb"),
              QStringList{"Velmora Database (Velmora.mdb) (Velmora.mdb)"});
    EXPECT_EQ(toQtNameFilters("Fonts|*.ttf;*.otf|All|*.*"), (QStringList{"Fonts(*.ttf *.otf)", "All(*.*)"}));
}

} // namespace
} // namespace platform::qt
