/*
 * Instantiates the shared InstallerFilesContract suite for Win32InstallerFiles and adds
 * Windows-specific checks. It checks that a search matches long names only and in the system's
 * order, that a file held open is neither replaced nor deleted, and that copies of read-only files
 * become writable. It also checks the current directory. Each test gets a fresh temporary folder
 * with a "fonts" subfolder.
 */
#include "Win32InstallerFiles.h"

#include "platform/testing/InstallerFilesContract.h"
#include "platform/testing/TemporaryFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

using platform::testing::InstallerFilesContract;

INSTANTIATE_TEST_SUITE_P(Win32, InstallerFilesContract,
                         ::testing::Values(InstallerFilesContract::ParamType{
                             "Win32InstallerFiles", []() -> std::unique_ptr<InstallerFiles> {
                                 // Each contract test gets a new instance.
                                 return std::make_unique<Win32InstallerFiles>();
                             }}));

class Win32InstallerFilesTest : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-installer"};

    void SetUp() override
    {
        // An assert in SetUp ends the test when no temporary folder could be made. "fonts" is the
        // destination of the copies.
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
        CreateDirectoryA((root + "\\fonts").c_str(), nullptr);
    }

    // These helpers take names relative to root, with '\' between their parts.
    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream(root + "\\" + name, std::ios::binary) << content;
    }
    std::string contentOf(const std::string& name) const
    {
        std::ifstream in(root + "\\" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    DWORD attributesOf(const std::string& name) const
    {
        return GetFileAttributesA((root + "\\" + name).c_str());
    }

    std::string root;
    Win32InstallerFiles files;
};

// The names ending in ".ttf" as a search of every file in the folder returns them: the order depends on
// the disk.
std::vector<std::string> searchOrder(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        std::string lower = found.cFileName;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Names of four characters or fewer are excluded, so a bare ".ttf" never counts.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && lower.size() > 4 &&
            lower.compare(lower.size() - 4, 4, ".ttf") == 0) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
    return names;
}

TEST_F(Win32InstallerFilesTest, FindsOnlyFilesWhoseLongNameEndsInTheExtensionInTheSearchsOrder)
{
    // "x.ttfx" and "e.ttf.bak" match "*.ttf" through their 8.3 names where the
    // file system makes them.
    for (const char* name :
         {"m.ttf", "b.ttf", "caf\xe9.ttf", "e.ttf.bak", "x.ttfx", "Z.TTF", "a.ttf", "k.ttf"}) {
        write(name, "x");
    }
    std::vector<std::string> found = files.findFiles(root, "*.ttf");
    EXPECT_EQ(found, searchOrder(root));
    // Sorting separates the test of which names are found from the test of their order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Z.TTF", "a.ttf", "b.ttf", "caf\xe9.ttf", "k.ttf", "m.ttf"}));
}

// As the system holds a loaded font: open, and shared for reading only.
TEST_F(Win32InstallerFilesTest, AFontTheSystemHoldsIsNeitherReplacedNorRemoved)
{
    write("font.ttf", "newer");
    EXPECT_TRUE(files.copyFile(root + "\\font.ttf", root + "\\fonts\\font.ttf", false));
    // True because the copy was made writable and flushed.
    EXPECT_TRUE(files.syncCopies());
    // Shared for reading only, so overwriting or deleting the file, which needs write or delete
    // sharing, is refused. The content stays "newer".
    const HANDLE held = CreateFileA((root + "\\fonts\\font.ttf").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    write("font.ttf", "newest");
    EXPECT_FALSE(files.copyFile(root + "\\font.ttf", root + "\\fonts\\font.ttf", false));
    EXPECT_FALSE(files.deleteFile(root + "\\fonts\\font.ttf"));
    CloseHandle(held);
    EXPECT_EQ(contentOf("fonts\\font.ttf"), "newer");
    EXPECT_TRUE(files.deleteFile(root + "\\fonts\\font.ttf"));
}

TEST_F(Win32InstallerFilesTest, ACopyOfAReadOnlyFontIsSyncedAndCanBeReplacedAndRemovedLater)
{
    write("cd.ttf", "from a CD");
    // CopyFileA carries the source's read-only attribute to the copy; the checks below show
    // copyFile clears it.
    ASSERT_NE(SetFileAttributesA((root + "\\cd.ttf").c_str(), FILE_ATTRIBUTE_READONLY), 0);
    EXPECT_TRUE(files.copyFile(root + "\\cd.ttf", root + "\\fonts\\cd.ttf", false));
    EXPECT_TRUE(files.syncCopies());
    EXPECT_EQ(contentOf("fonts\\cd.ttf"), "from a CD");
    EXPECT_EQ(attributesOf("fonts\\cd.ttf") & FILE_ATTRIBUTE_READONLY, 0u);
    // The second copy and the delete succeed only because the copy is writable.
    EXPECT_TRUE(files.copyFile(root + "\\cd.ttf", root + "\\fonts\\cd.ttf", false)) << "a later run";
    EXPECT_TRUE(files.deleteFile(root + "\\fonts\\cd.ttf"));
    // The source's read-only attribute is cleared so the temporary folder can be removed.
    SetFileAttributesA((root + "\\cd.ttf").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32InstallerFilesTest, CurrentDirectoryIsTheSystemsOwn)
{
    char before[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, before), 0u);
    // The process's current directory is changed and then restored before any assertion can end
    // the test.
    ASSERT_NE(SetCurrentDirectoryA((root + "\\fonts").c_str()), 0);
    const std::string current = files.currentDirectory();
    SetCurrentDirectoryA(before);
    char expected[MAX_PATH];
    // The expected value is the full form of the same folder, so both sides are compared in the
    // system's own spelling.
    ASSERT_NE(GetFullPathNameA((root + "\\fonts").c_str(), MAX_PATH, expected, nullptr), 0u);
    EXPECT_EQ(current, expected);
    EXPECT_EQ(files.separator(), '\\');
}

} // namespace
} // namespace platform::win32
