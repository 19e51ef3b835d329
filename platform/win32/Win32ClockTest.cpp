#include "Win32Clock.h"

#include <ctime>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

CivilDate runtimeToday()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

TEST(Win32ClockTest, GivesTodaysLocalDate)
{
    // Read between two readings of the C runtime's clock, so midnight in between does no harm.
    const CivilDate before = runtimeToday();
    const CivilDate today = Win32Clock().today();
    const CivilDate after = runtimeToday();
    EXPECT_TRUE(isValidDate(today));
    EXPECT_TRUE(today == before || today == after) << today.year << '-' << today.month << '-' << today.day;
}

} // namespace
} // namespace platform::win32
