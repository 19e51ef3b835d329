/*
 * Checks exportText on each alternative of the value variant, with edge values included: the most
 * negative integer and Currency, a Single that must not be widened, a date before 1899-12-30 and
 * one that rounds into the next day.
 */
#include "ValueText.h"

#include <gtest/gtest.h>

namespace signs {
namespace {

using platform::jet::Currency;
using platform::jet::DateTime;
using platform::jet::Value;

TEST(ValueTextTest, WritesEachTypeAsExportsDo)
{
    const std::pair<Value, const char*> cases[] = {
        {true, "1"},
        {false, "0"},
        {std::int64_t{-2147483648LL}, "-2147483648"},
        {444.555, "444.555"},
        {0.1f, "0.1"}, // a Single is not widened to 0.100000001
        {1e20, "100000000000000000000"},
        {-0.0000001, "-0.0000001"},
        {Currency{35000}, "3.5"},
        {Currency{-12345}, "-1.2345"},
        {Currency{0}, "0"},
        {Currency{INT64_MIN}, "-922337203685477.5808"},
        {DateTime{0}, "1899-12-30 00:00:00"},
        {DateTime{29850}, "1981-09-21 00:00:00"},
        {DateTime{45300.75}, "2024-01-09 18:00:00"},
        {DateTime{-1.25}, "1899-12-29 06:00:00"},
        {DateTime{1.9999999999}, "1900-01-01 00:00:00"}, // rounds into the next day
        {std::string("ث\t\"x\""), "ث\t\"x\""},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(exportText(value), std::optional<std::string>(text)) << text;
    }
    // Null and unsupported values give no text at all, not an empty one.
    EXPECT_EQ(exportText(std::monostate{}), std::nullopt);
    EXPECT_EQ(exportText(platform::jet::Unsupported{}), std::nullopt);
}

} // namespace
} // namespace signs
