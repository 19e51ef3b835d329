#include "PosixInstallerFiles.h"

#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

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
    std::string contentOf(const std::string& name) const
    {
        std::ifstream in(root + "/" + name);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root;
    PosixInstallerFiles files;
};

TEST_F(PosixInstallerFilesTest, FindsTrueTypeFilesInAnyCaseInNameOrder)
{
    for (const char* name : {"b.ttf", "A.TTF", "c.Ttf", "d.otf", "ttf", "e.ttf.bak"}) {
        write(name, "x");
    }
    fs::create_directory(root + "/folder.ttf");
    fs::create_symlink(root + "/b.ttf", root + "/link.ttf");
    EXPECT_EQ(files.findFiles(root, "*.ttf"),
              (std::vector<std::string>{"A.TTF", "b.ttf", "c.Ttf", "link.ttf"}));
    EXPECT_TRUE(files.findFiles(root + "/missing", "*.ttf").empty());
}

TEST_F(PosixInstallerFilesTest, CopiesWholeFilesOrNothing)
{
    write("font.ttf", std::string(200000, 'f'));
    fs::create_directory(root + "/fonts");
    EXPECT_TRUE(files.copyFile(root + "/font.ttf", root + "/fonts/font.ttf", false));
    EXPECT_EQ(contentOf("fonts/font.ttf"), std::string(200000, 'f'));

    write("font.ttf", "newer");
    EXPECT_FALSE(files.copyFile(root + "/font.ttf", root + "/fonts/font.ttf", true));
    EXPECT_TRUE(files.copyFile(root + "/font.ttf", root + "/fonts/font.ttf", false)) << "replaced";
    EXPECT_EQ(contentOf("fonts/font.ttf"), "newer");

    EXPECT_FALSE(files.copyFile(root + "/missing.ttf", root + "/fonts/missing.ttf", false));
    fs::permissions(root + "/fonts", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(files.copyFile(root + "/font.ttf", root + "/fonts/other.ttf", false));
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "/fonts"), fs::directory_iterator()), 1);

    EXPECT_TRUE(files.deleteFile(root + "/font.ttf"));
    EXPECT_FALSE(files.deleteFile(root + "/font.ttf"));
}

} // namespace
} // namespace platform::posix
