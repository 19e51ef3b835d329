/*
 * Runs the shared InstallerFilesContract suite against PosixInstallerFiles, then checks what is
 * particular to it: the order of found names, symbolic links, and a failed copy leaving no file
 * behind.
 */
#include "PosixInstallerFiles.h"

#include "platform/testing/InstallerFilesContract.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace platform::posix {
namespace {

namespace fs = std::filesystem;
using platform::testing::InstallerFilesContract;

INSTANTIATE_TEST_SUITE_P(Posix, InstallerFilesContract,
                         ::testing::Values(InstallerFilesContract::ParamType{
                             "PosixInstallerFiles", []() -> std::unique_ptr<InstallerFiles> {
                                 return std::make_unique<PosixInstallerFiles>();
                             }}));

class PosixInstallerFilesTest : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-files"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
    }

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(root + "/" + name) << text;
    }

    std::string root;
    PosixInstallerFiles files;
};

TEST_F(PosixInstallerFilesTest, FindsFilesInNameOrder)
{
    for (const char* name : {"b.ttf", "A.TTF", "c.Ttf", "a.ttf"}) {
        write(name, "x");
    }
    // Sorting compares bytes, so 'A' (0x41) sorts before 'a' (0x61) and the upper-case name leads;
    // the suffix match itself ignores case.
    EXPECT_EQ(files.findFiles(root, "*.ttf"), (std::vector<std::string>{"A.TTF", "a.ttf", "b.ttf", "c.Ttf"}));
}

TEST_F(PosixInstallerFilesTest, FindsLinksToFiles)
{
    write("b.ttf", "x");
    // The link matches because is_regular_file looks through it to b.ttf.
    fs::create_symlink(root + "/b.ttf", root + "/link.ttf");
    EXPECT_EQ(files.findFiles(root, "*.ttf"), (std::vector<std::string>{"b.ttf", "link.ttf"}));
}

TEST_F(PosixInstallerFilesTest, ACopyIntoAFolderThatCannotBeWrittenLeavesNothing)
{
    write("font.ttf", "font");
    fs::create_directory(root + "/fonts");
    EXPECT_TRUE(files.copyFile(root + "/font.ttf", root + "/fonts/font.ttf", false));
    // With the folder made read-only, the second copy cannot create its file there.
    fs::permissions(root + "/fonts", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(files.copyFile(root + "/font.ttf", root + "/fonts/other.ttf", false));
    // Only the first copy remains: the failed copy adds neither its target nor a leftover file.
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "/fonts"), fs::directory_iterator()), 1);
}

} // namespace
} // namespace platform::posix
