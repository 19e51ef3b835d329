/*
 * Checks that rows written by writeSignDatabase read back exactly, Nulls included, and that a
 * failed write leaves the old file and no temporary file behind; counting the folder's entries
 * reveals any leftovers.
 */
#include "SignTable.h"

#include "platform/Failure.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace platform::sqlcipher {
namespace {

namespace fs = std::filesystem;

class SignTableTest : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-table"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        path = folder + "/Velmora.mdb";
    }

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
    // This password differs from the one written only in its last character, so the read must
    // fail.
    EXPECT_THROW(readSignDatabase(path, "Pw-1"), Failure);
}

TEST_F(SignTableTest, AFailedWriteLeavesTheOldFileAndNoTrace)
{
    writeSignDatabase(path, "old password", {{1, 1, "old", "sign"}});
    try {
        // An empty password is refused inside openSignDatabase after the temporary file was made,
        // so this also checks that the file is removed.
        writeSignDatabase(path, "", {{1, 1, "new", "sign"}});
        FAIL() << "an empty password must be refused";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kAuthenticationFailed);
    }
    EXPECT_EQ(readSignDatabase(path, "old password").at(0).column4, "old");
    EXPECT_EQ(entriesInFolder(), 1u);

    // A missing folder makes mkstemp fail before anything is written.
    EXPECT_THROW(writeSignDatabase(folder + "/missing/Velmora.mdb", "pw", {}), Failure);
}

} // namespace
} // namespace platform::sqlcipher
