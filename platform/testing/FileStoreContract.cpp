// What every FileStore adapter does, whatever the system.
#include "FileStoreContract.h"

#include "platform/ProgramLocations.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

// Each test starts with no lumeno.ini in its own folder, so the first read is NotFound. A missing
// parent folder is also NotFound, but a path naming the folder itself is Failed, so callers can
// treat only NotFound as "not there yet".
TEST_P(FileStoreContract, TellsAMissingFileFromAnUnreadableOne)
{
    EXPECT_EQ(store.readWhole(path).status, ReadStatus::NotFound);
    EXPECT_EQ(store.readWhole(folder + "/no/such/folder/lumeno.ini").status, ReadStatus::NotFound);
    EXPECT_EQ(store.readWhole(folder).status, ReadStatus::Failed) << "a folder is no settings file";

    // The explicit length 5 keeps the embedded NUL, and the bytes must come back exactly, with no
    // line-end translation.
    writeDirectly(std::string("a\0b\r\n", 5));
    const FileContents contents = store.readWhole(path);
    EXPECT_EQ(contents.status, ReadStatus::Ok);
    EXPECT_EQ(contents.bytes, std::string("a\0b\r\n", 5));
}

TEST_P(FileStoreContract, RoundTripsBytesUnderUtf8Names)
{
    // One plain ASCII name and two made of multi-byte UTF-8 sequences, so the adapter must pass
    // names through as UTF-8.
    const std::string names[] = {
        "lumeno.ini", "\xc3\x84gypten \xe2\xb2\x81\xe2\xb2\x83.ini",
        "\xd8\xa7\xd9\x84\xd8\xa5\xd8\xb9\xd8\xaf\xd8\xa7\xd8\xaf\xd8\xa7\xd8\xaa.ini"};
    // sizeof minus 1 drops only the literal's terminating NUL, keeping the embedded NUL and the
    // final high byte.
    constexpr char kWithNulAndHighByte[] = "[Main]\r\nTop=1\r\n\0\xff";
    // Binary bytes, an empty file, and 200000 bytes. Later rounds for the same name replace an
    // existing file.
    const std::string contents[] = {std::string(kWithNulAndHighByte, sizeof kWithNulAndHighByte - 1), "",
                                    std::string(200000, 'x')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        for (const std::string& content : contents) {
            ASSERT_TRUE(store.replaceWhole(folder + "/" + name, content)) << store.lastFailure();
            EXPECT_EQ(store.lastFailure(), "");
            const FileContents read = store.readWhole(folder + "/" + name);
            EXPECT_EQ(read.status, ReadStatus::Ok);
            EXPECT_EQ(read.bytes, content);
        }
    }
    // Only the three named files may remain; a temporary file left by any replace would raise the
    // count.
    EXPECT_EQ(entriesInFolder(), std::size(names)) << "no temporary file stays behind";
}

TEST_P(FileStoreContract, LeavesAReadOnlyFileAloneAndSaysWhy)
{
    writeDirectly("old");
    // Removes write permission; the fixture's helper relies on std::filesystem turning this into
    // the read-only attribute on Windows.
    makeReadOnly(path);
    // The refusal must keep "old", add no entry, and report exactly "it is read-only".
    EXPECT_FALSE(store.replaceWhole(path, "new"));
    EXPECT_EQ(store.lastFailure(), "it is read-only");
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(entriesInFolder(), 1u);
    // Gives write permission back, so the next replace succeeds and shows that success clears
    // lastFailure.
    fs::permissions(fromUtf8(path), fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(store.replaceWhole(path, "new"));
    EXPECT_EQ(store.lastFailure(), "") << "a success clears the latest failure";
}

TEST_P(FileStoreContract, SaysWhyWhenThereIsNoPlaceForTheFile)
{
    struct Case
    {
        std::string path;
        std::string failureStart;
        bool systemReasonFollows;
    };
    // A missing parent folder must give "the folder " followed by the system's reason. The test
    // folder itself must give exactly "it is not a regular file", which the length check below
    // tells apart.
    const Case cases[] = {
        {folder + "/missing/lumeno.ini", "the folder ", true},
        {folder, "it is not a regular file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(store.replaceWhole(c.path, "new"));
        // rfind with position 0 returns 0 only when the text starts with failureStart.
        EXPECT_EQ(store.lastFailure().rfind(c.failureStart, 0), 0u) << store.lastFailure();
        EXPECT_EQ(store.lastFailure().size() > c.failureStart.size(), c.systemReasonFollows);
    }
    // Neither failed replace may leave any file, temporary or not, in the folder.
    EXPECT_EQ(entriesInFolder(), 0u);
}

TEST_P(FileStoreContract, ACreateOnlyWriteNeverReplacesAFile)
{
    ASSERT_TRUE(store.createWhole(path, "first")) << store.lastFailure();
    EXPECT_EQ(contentOf(path), "first");

    EXPECT_FALSE(store.createWhole(path, "second"));
    EXPECT_EQ(store.lastFailure(), "it exists");
    EXPECT_EQ(contentOf(path), "first");

    // The name is taken between the start and the commit, as by another run.
    const std::string other = folder + "/other.mdb";
    // CreateOnly is checked again at commit: a file made between write and commit by someone else
    // makes commit fail with "it exists", and their content stays.
    const std::unique_ptr<FileWriter> writer = store.startWriting(other, WriteMode::CreateOnly);
    ASSERT_TRUE(writer->write("mine"));
    std::ofstream(fromUtf8(other), std::ios::binary) << "theirs";
    EXPECT_FALSE(writer->commit());
    EXPECT_EQ(writer->failure(), "it exists");
    EXPECT_EQ(contentOf(other), "theirs");
    // Only lumeno.ini and other.mdb; the failed commit leaves no temporary file.
    EXPECT_EQ(entriesInFolder(), 2u) << "no temporary file stays behind";
}

TEST_P(FileStoreContract, AStreamedWriteShowsOnlyOnCommit)
{
    writeDirectly("old");
    for (const WriteMode mode : {WriteMode::Replace, WriteMode::CreateOnly}) {
        // Replace runs over the existing lumeno.ini holding "old"; CreateOnly runs on new.tsv,
        // which does not exist yet.
        const std::string file = mode == WriteMode::Replace ? path : folder + "/new.tsv";
        {
            // The scope ends without commit, so destroying the writer must throw away what it
            // wrote.
            const std::unique_ptr<FileWriter> abandoned = store.startWriting(file, mode);
            EXPECT_TRUE(abandoned->write("row 1\n"));
        }
        // For CreateOnly the expected "" is what a read of the still-missing new.tsv gives.
        EXPECT_EQ(store.readWhole(file).bytes, mode == WriteMode::Replace ? "old" : "");
        // One entry in both rounds: after the Replace round only lumeno.ini exists, and in the
        // CreateOnly round new.tsv must not yet appear.
        EXPECT_EQ(entriesInFolder(), 1u) << "an abandoned write leaves no temporary file";

        const std::unique_ptr<FileWriter> writer = store.startWriting(file, mode);
        for (int row = 1; row <= 3; ++row) {
            ASSERT_TRUE(writer->write("row " + std::to_string(row) + "\n")) << writer->failure();
            // Until commit, readers still see the earlier state after every row.
            EXPECT_EQ(store.readWhole(file).bytes, mode == WriteMode::Replace ? "old" : "");
        }
        ASSERT_TRUE(writer->commit()) << writer->failure();
        EXPECT_EQ(writer->failure(), "");
        EXPECT_EQ(contentOf(file), "row 1\nrow 2\nrow 3\n");
    }
    // lumeno.ini and new.tsv, with no temporaries left.
    EXPECT_EQ(entriesInFolder(), 2u);
}

TEST_P(FileStoreContract, AFolderMakingStoreMakesTheFolderAtTheFirstSave)
{
    // Wraps the store under test. Reading through it creates no folders, and the first save
    // creates AppData/lumeno.
    FolderMakingFileStore files(store);
    const std::string ini = folder + "/AppData/lumeno/lumeno.ini";
    EXPECT_EQ(files.readWhole(ini).status, ReadStatus::NotFound);
    EXPECT_FALSE(fs::exists(fromUtf8(folder + "/AppData")));

    ASSERT_TRUE(files.replaceWhole(ini, "line\r\n")) << files.lastFailure();
    EXPECT_EQ(files.readWhole(ini).bytes, "line\r\n");
    // Succeeds on a folder that already exists, but fails when the path is a file.
    EXPECT_TRUE(makePrivateFolders(folder + "/AppData/lumeno"));
    EXPECT_FALSE(makePrivateFolders(ini)) << "a file is no folder";

    // A file standing where the folder should be: the write fails and says why.
    std::ofstream(fromUtf8(folder + "/blocked")) << "x";
    // "blocked" is a file, so the folder blocked/lumeno cannot be made; the save fails and gives a
    // reason.
    EXPECT_FALSE(files.replaceWhole(folder + "/blocked/lumeno/lumeno.ini", "1\r\n"));
    EXPECT_FALSE(files.lastFailure().empty());
}

} // namespace
} // namespace platform::testing
