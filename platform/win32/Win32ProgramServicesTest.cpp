/*
 * Tests Win32ProgramServices. It checks the default program folder against the executable path
 * gtest_main received, that a given folder and help file are kept, and that endNow ends the
 * process with status 0.
 */
#include "Win32ProgramServices.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

namespace fs = std::filesystem;

fs::path fromUtf8(const std::string& text)
{
    // Going through std::u8string makes the path read the bytes as UTF-8 rather than in the ANSI
    // code page.
    return fs::path(std::u8string(text.begin(), text.end()));
}

// The test executable's path as the C runtime saw it, from gtest_main's arguments.
fs::path executable()
{
    return fs::absolute(fs::path(::testing::internal::GetArgvs().front()));
}

TEST(Win32ProgramServicesTest, ProgramFolderIsTheExecutablesFolder)
{
    const std::string folder = Win32ProgramServices().programFolder();
    ASSERT_FALSE(folder.empty());
    // The folder has no trailing backslash and no forward slashes.
    EXPECT_NE(folder.back(), '\\');
    EXPECT_EQ(folder.find('/'), std::string::npos) << "the system's own form: " << folder;

    const fs::path expected = executable().parent_path();
    EXPECT_TRUE(fs::equivalent(fromUtf8(folder), expected)) << folder << " vs " << expected.string();
}

TEST(Win32ProgramServicesTest, KeepsTheGivenFolderAndHelpFile)
{
    // A given folder is kept as written, forward slashes included, with no conversion.
    Win32ProgramServices services("C:/Programme/lumeno");
    services.setHelpFile("C:/Programme/lumeno/lumeno.hlp");
    EXPECT_EQ(services.programFolder(), "C:/Programme/lumeno");
    EXPECT_EQ(services.helpFile(), "C:/Programme/lumeno/lumeno.hlp");
}

TEST(Win32ProgramServicesDeathTest, EndNowEndsTheProcessWithStatusZero)
{
    // The "threadsafe" style runs the death test in a freshly started copy of the test binary, so
    // ExitProcess ends only that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Win32ProgramServices().endNow(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace platform::win32
