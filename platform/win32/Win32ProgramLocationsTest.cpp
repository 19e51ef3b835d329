#include "Win32ProgramLocations.h"

#include "Win32FileStore.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

namespace fs = std::filesystem;

fs::path fromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

TEST(Win32ProgramLocations, PortableOrInstalledByWhetherTheFolderTakesFiles)
{
    struct LocationCase
    {
        const char* name;
        bool folderTakesNewFiles;
        std::string applicationData;
        bool installed;
        std::string settingsFolder;
        std::vector<std::string> passwordFiles;
    };
    const std::string program = "C:/Program Files/lumeno";
    const std::string beside = program + "/lumeno.password";
    const std::vector<LocationCase> cases = {
        {"portable: everything beside the program",
         true,
         "C:/Users/ana/AppData/Roaming",
         false,
         program,
         {beside}},
        {"installed: the user's folder first",
         false,
         "C:/Users/ana/AppData/Roaming",
         true,
         "C:/Users/ana/AppData/Roaming/lumeno",
         {"C:/Users/ana/AppData/Roaming/lumeno/lumeno.password", beside}},
        {"installed, backslashes and a trailing one",
         false,
         "C:\\Users\\ana\\AppData\\Roaming\\",
         true,
         "C:/Users/ana/AppData/Roaming/lumeno",
         {"C:/Users/ana/AppData/Roaming/lumeno/lumeno.password", beside}},
        {"installed, no application data folder", false, "", true, "", {beside}},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramLocations locations =
            programLocations(program, c.folderTakesNewFiles, c.applicationData);
        EXPECT_EQ(locations.installed, c.installed);
        EXPECT_EQ(locations.settingsFolder, c.settingsFolder);
        EXPECT_EQ(locations.dataFolder, program);
        EXPECT_EQ(locations.passwordFiles, c.passwordFiles);
    }
}

TEST(Win32ProgramLocations, ProbesAFolderByMakingAFileAndLeavesNothing)
{
    const testing::TemporaryFolder folder("lumeno-locations");
    ASSERT_FALSE(folder.path().empty());
    EXPECT_TRUE(folderTakesNewFiles(folder.path()));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    EXPECT_FALSE(folderTakesNewFiles(folder.path() + "/missing"));
}

TEST(Win32ProgramLocations, TheRunningTestIsPortableAndTheUserHasAnApplicationDataFolder)
{
    const ProgramLocations locations = currentProgramLocations();
    EXPECT_FALSE(locations.installed);
    EXPECT_EQ(locations.settingsFolder, locations.dataFolder);
    const std::string appData = applicationDataFolder();
    ASSERT_FALSE(appData.empty());
    EXPECT_EQ(appData.find('\\'), std::string::npos) << appData;
    EXPECT_TRUE(fs::is_directory(fromUtf8(appData)));
}

TEST(Win32ProgramLocations, SavingMakesTheMissingSettingsFolder)
{
    const testing::TemporaryFolder folder("lumeno-locations");
    ASSERT_FALSE(folder.path().empty());
    Win32FileStore disk;
    FolderMakingFileStore files(disk);
    const std::string ini = folder.path() + "/AppData/lumeno/lumeno.ini";
    ASSERT_TRUE(files.replaceWhole(ini, "line\r\n"));
    EXPECT_EQ(files.readWhole(ini).bytes, "line\r\n");
    EXPECT_TRUE(makePrivateFolders(folder.path() + "/AppData/lumeno"));
    EXPECT_FALSE(makePrivateFolders(ini)) << "a file is no folder";
}

TEST(Win32SecretFile, ReadsTheFirstLineOfTheFirstReadableFile)
{
    const testing::TemporaryFolder folder("lumeno-secret");
    ASSERT_FALSE(folder.path().empty());
    const std::string user = folder.path() + "/user.password";
    const std::string beside = folder.path() + "/lumeno.password";
    std::ofstream(fromUtf8(beside), std::ios::binary) << "\xEF\xBB\xBF"
                                                         "Ab1!\xd8\xb3\r\nsecond line\r\n";

    const std::optional<FoundSecret> found = readFirstSecretFile({user, beside});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, beside);
    EXPECT_EQ(found->secret, "Ab1!\xd8\xb3");
    EXPECT_FALSE(readFirstSecretFile({user}));
}

TEST(Win32SecretFile, CreatesANewFileOnly)
{
    const testing::TemporaryFolder folder("lumeno-secret");
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "/lumeno.password";
    ASSERT_TRUE(createSecretFile(path, "first"));
    EXPECT_FALSE(createSecretFile(path, "second"));
    EXPECT_EQ(readSecretFile(path), "first");
    EXPECT_FALSE(createSecretFile(folder.path() + "/missing/lumeno.password", "x"));
}

} // namespace
} // namespace platform::win32
