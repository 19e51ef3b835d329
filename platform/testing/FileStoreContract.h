#pragma once

#include "platform/FileStore.h"
#include "platform/testing/Backend.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

// A FileStore adapter under the contract suite: each backend's tests instantiate FileStoreContract
// with theirs.
using FileStoreAdapter = Backend<std::unique_ptr<FileStore> (*)()>;

inline std::filesystem::path fromUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A new folder for a test's files, and helpers that look at them without the store under test.
class FileStoreTestFolder : public ::testing::Test
{
protected:
    TemporaryFolder temporary{"lumeno-files"};

    void SetUp() override
    {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        path = folder + "/lumeno.ini";
    }

    void writeDirectly(const std::string& content) const
    {
        std::ofstream(fromUtf8(path), std::ios::binary) << content;
    }
    std::string contentOf(const std::string& file) const
    {
        std::ifstream in(fromUtf8(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::size_t entriesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(fromUtf8(folder)),
                                                      std::filesystem::directory_iterator()));
    }
    // Without write permission: a read-only attribute on Windows.
    void makeReadOnly(const std::string& file) const
    {
        std::filesystem::permissions(fromUtf8(file), std::filesystem::perms::owner_read);
    }

    std::string folder;
    std::string path;
};

class FileStoreContract : public FileStoreTestFolder, public ::testing::WithParamInterface<FileStoreAdapter>
{
protected:
    std::unique_ptr<FileStore> owned = GetParam().make();
    FileStore& store = *owned;
};

} // namespace platform::testing
