/*
 * Instantiates the shared FileStoreContract suite for the Win32 store and adds Windows-specific
 * checks: either separator, non-ASCII names, keeping the hidden attribute through a replacement,
 * and writing through a symbolic link. FileStoreTestFolder supplies folder, path and the helpers,
 * and each test gets its own store.
 */
#include "Win32FileStore.h"

#include "platform/testing/FileStoreContract.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

namespace fs = std::filesystem;
using platform::testing::FileStoreAdapter;
using platform::testing::FileStoreContract;
using platform::testing::fromUtf8;

class Win32FileStoreTest : public platform::testing::FileStoreTestFolder
{
protected:
    DWORD attributesOf(const std::string& file) const
    {
        return GetFileAttributesW(fromUtf8(file).wstring().c_str());
    }

    Win32FileStore store;
};

TEST_F(Win32FileStoreTest, EitherSeparatorNamesTheSameFileAndTheNameIsUnicode)
{
    struct Case
    {
        std::string name;
        // name holds UTF-8 bytes, and wideName must be the same name in UTF-16.
        std::wstring wideName; // the same name, as the file system must show it
    };
    const Case cases[] = {
        {"lumeno.ini", L"lumeno.ini"},
        {"\xc3\x84gypten \xe2\xb2\x81\xe2\xb2\x83.ini", L"\u00c4gypten \u2c81\u2c83.ini"},
        {"\xd8\xa7\xd9\x84\xd8\xa5\xd8\xb9\xd8\xaf\xd8\xa7\xd8\xaf\xd8\xa7\xd8\xaa.ini",
         L"\u0627\u0644\u0625\u0639\u062f\u0627\u062f\u0627\u062a.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written with '\' here, read back with '/'.
        ASSERT_TRUE(store.replaceWhole(folder + "\\" + c.name, "content")) << store.lastFailure();
        EXPECT_EQ(store.readWhole(folder + "/" + c.name).bytes, "content");
        // Finding the file under its wide name shows the store converted the UTF-8 name rather
        // than passing the bytes through a code page.
        EXPECT_TRUE(fs::exists(fs::path(folder) / c.wideName));
    }
    // One entry per case shows that no temporary remains after any replaceWhole.
    EXPECT_EQ(entriesInFolder(), std::size(cases)) << "no temporary file stays behind";
}

TEST_F(Win32FileStoreTest, KeepsTheReplacedFilesAttributes)
{
    writeDirectly("old");
    // Hidden is among the attributes commit copies onto the temporary before the swap.
    ASSERT_NE(SetFileAttributesW(fromUtf8(path).wstring().c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    ASSERT_NE(attributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
    ASSERT_TRUE(store.replaceWhole(path, "new")) << store.lastFailure();
    EXPECT_EQ(contentOf(path), "new");
    EXPECT_NE(attributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(Win32FileStoreTest, WritesThroughASymbolicLinkAndKeepsIt)
{
    writeDirectly("old");
    const std::string link = folder + "/link.ini";
    const std::wstring wideLink = fromUtf8(link).wstring();
    // Windows lets only an administrator or developer mode make links; Wine 8 says it made one and makes
    // none.
    if (CreateSymbolicLinkW(wideLink.c_str(), fromUtf8(path).wstring().c_str(),
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) == 0 ||
        attributesOf(link) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "no symbolic links here";
    }
    ASSERT_TRUE(store.replaceWhole(link, "new")) << store.lastFailure();
    EXPECT_EQ(contentOf(path), "new");
    // The link is still a reparse point, so finalPath made the writer replace the target and not
    // the link.
    EXPECT_NE(attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "the link stays a link";
}

// A single parameter whose factory makes a fresh Win32FileStore; the name function makes the
// suite's name "Win32".
INSTANTIATE_TEST_SUITE_P(Win32, FileStoreContract,
                         ::testing::Values(FileStoreAdapter{
                             "Win32", [] { return std::unique_ptr<FileStore>(new Win32FileStore); }}),
                         [](const ::testing::TestParamInfo<FileStoreAdapter>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace platform::win32
