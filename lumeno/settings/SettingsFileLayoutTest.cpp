#include "SettingsFileLayout.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

// A field added to the record but given the wrong line, or a line left out, would shift every later
// line of the file.
TEST(SettingsFileLayout, FieldsTakeEveryLineOnceInOrder)
{
    const Settings settings;
    int nextLine = 1;
    std::vector<std::string> misplaced;
    visitSettingsFileFields(settings, [&](int line, const char* name, const auto& field) {
        if (line != nextLine) {
            misplaced.push_back(std::string(name) + " at line " + std::to_string(line) + ", expected " +
                                std::to_string(nextLine));
        }
        nextLine = line + settingsFileLinesOf<std::remove_reference_t<decltype(field)>>();
    });
    EXPECT_EQ(misplaced, std::vector<std::string>{});
    EXPECT_EQ(nextLine, kSettingsFileLines + 1);
}

// The walk hands out the record's own fields, so what a reader stores lands in the record.
TEST(SettingsFileLayout, VisitsTheRecordsOwnFields)
{
    Settings settings;
    visitSettingsFileFields(settings, [](int line, const char*, auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::int16_t>) {
            field = static_cast<std::int16_t>(line);
        }
    });
    EXPECT_EQ(settings.Language, 8);
    EXPECT_EQ(settings.CarriedFlagsA[1], 28);
    EXPECT_EQ(settings.CarriedFlagsB[1], 29);
    EXPECT_EQ(settings.CarriedLayout[139], 175);
}

} // namespace
} // namespace lumeno
