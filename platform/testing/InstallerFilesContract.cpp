/*
 * Fixture methods for the InstallerFiles contract, and its two tests. SetUp makes the backend from
 * the test parameter before anything else, because pathOf joins names with that backend's
 * separator. It then creates the empty "fonts" folder that the copy test writes into. write and
 * contentOf use plain streams, so the tests check the backend's work against the files themselves
 * rather than through the backend.
 */
#include "InstallerFilesContract.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::testing {

void InstallerFilesContract::SetUp()
{
    ASSERT_FALSE(temporary.path().empty());
    // Has to come before pathOf, which calls files->separator().
    files = GetParam().make();
    std::filesystem::create_directory(pathOf("fonts"));
}

std::string InstallerFilesContract::pathOf(const std::string& name) const
{
    return temporary.path() + files->separator() + name;
}

void InstallerFilesContract::write(const std::string& name, const std::string& content) const
{
    std::ofstream(pathOf(name), std::ios::binary) << content;
}

std::string InstallerFilesContract::contentOf(const std::string& name) const
{
    std::ifstream in(pathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

namespace {

// Which files; each backend's own test checks their order.
TEST_P(InstallerFilesContract, FindsFilesEndingInTheExtensionInAnyCase)
{
    // Only names ending in ".ttf", in any case, may match. "d.otf", a bare "ttf" and "e.ttf.bak"
    // must not, and the folder made below must be skipped even though its name ends in ".ttf".
    for (const char* name : {"b.ttf", "A.TTF", "c.Ttf", "d.otf", "ttf", "e.ttf.bak"}) {
        write(name, "x");
    }
    std::filesystem::create_directory(pathOf("folder.ttf"));
    std::vector<std::string> found = files->findFiles(temporary.path(), "*.ttf");
    // Sorted before comparing, because the contract leaves the order to each backend.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"A.TTF", "b.ttf", "c.Ttf"}));
    // A missing folder and an empty folder both give an empty list, not a failure.
    EXPECT_TRUE(files->findFiles(pathOf("missing"), "*.ttf").empty());
    EXPECT_TRUE(files->findFiles(pathOf("fonts"), "*.ttf").empty());
}

TEST_P(InstallerFilesContract, CopiesWholeFilesReplacesAndRefuses)
{
    const std::string fonts = "fonts" + std::string(1, files->separator());
    const std::string copy = fonts + "font.ttf";
    write("font.ttf", std::string(200000, 'f'));
    EXPECT_TRUE(files->copyFile(pathOf("font.ttf"), pathOf(copy), false));
    EXPECT_EQ(contentOf(copy), std::string(200000, 'f'));

    write("font.ttf", "newer");
    // With the last argument true, an existing target is refused and the 200000-byte copy stays.
    // With false, as in the next call, it is replaced.
    EXPECT_FALSE(files->copyFile(pathOf("font.ttf"), pathOf(copy), true));
    EXPECT_EQ(contentOf(copy), std::string(200000, 'f'));
    EXPECT_TRUE(files->copyFile(pathOf("font.ttf"), pathOf(copy), false)) << "replaced";
    EXPECT_EQ(contentOf(copy), "newer");
    // A missing source fails and must not leave a target behind for the later checks.
    EXPECT_FALSE(files->copyFile(pathOf("missing.ttf"), pathOf(fonts + "missing.ttf"), false));
    EXPECT_TRUE(files->syncCopies());

    EXPECT_TRUE(files->deleteFile(pathOf(copy)));
    // The second delete of the same file reports failure.
    EXPECT_FALSE(files->deleteFile(pathOf(copy)));
}

} // namespace
} // namespace platform::testing
