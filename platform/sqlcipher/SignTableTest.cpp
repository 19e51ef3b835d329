#include "SignTable.h"

#include "platform/Failure.h"

#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace platform::sqlcipher {
namespace {

namespace fs = std::filesystem;

class SignTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumeno-table-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/Velmora.mdb";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::size_t entriesInFolder() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    std::string folder;
    std::string path;
};

TEST_F(SignTableTest, RowsReadBackInOrderWithTheirNulls)
{
    const std::vector<SignRow> rows = {
        {1, 1, "١ توت", "text"}, {13, 6, std::nullopt, "x"}, {2, 2, "y", std::nullopt}, {1, 1, "again", ""}};
    writeSignDatabase(path, "Pw-١", rows);
    EXPECT_EQ(readSignDatabase(path, "Pw-١"), rows);
    EXPECT_EQ(entriesInFolder(), 1u);
    EXPECT_THROW(readSignDatabase(path, "Pw-1"), Failure);
}

TEST_F(SignTableTest, AFailedWriteLeavesTheOldFileAndNoTrace)
{
    writeSignDatabase(path, "old password", {{1, 1, "old", "sign"}});
    try {
        writeSignDatabase(path, "", {{1, 1, "new", "sign"}});
        FAIL() << "an empty password must be refused";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kAuthenticationFailed);
    }
    EXPECT_EQ(readSignDatabase(path, "old password").at(0).column4, "old");
    EXPECT_EQ(entriesInFolder(), 1u);

    EXPECT_THROW(writeSignDatabase(folder + "/missing/Velmora.mdb", "pw", {}), Failure);
}

} // namespace
} // namespace platform::sqlcipher
