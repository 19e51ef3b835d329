/*
 * Tests the location rules. programLocations is checked as a pure function over a table of cases,
 * and folderTakesNewFiles against a temporary folder. currentProgramLocations and
 * applicationDataFolder are checked on the machine running the test.
 */
#include "Win32ProgramLocations.h"

#include "platform/testing/FileStoreContract.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

namespace fs = std::filesystem;
using platform::testing::fromUtf8;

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
    // The program folder is used as given in every case; only the application data folder is
    // normalized.
    const std::string program = "C:\\Program Files\\lumeno";
    const std::string beside = program + "\\lumeno.password";
    // The third case checks that forward slashes and a trailing slash are normalized. The fourth
    // checks that an empty application data folder leaves the settings folder empty and lists only
    // the file beside the program.
    const std::vector<LocationCase> cases = {
        {"portable: everything beside the program",
         true,
         "C:\\Users\\ana\\AppData\\Roaming",
         false,
         program,
         {beside}},
        {"installed: the user's folder first",
         false,
         "C:\\Users\\ana\\AppData\\Roaming",
         true,
         "C:\\Users\\ana\\AppData\\Roaming\\lumeno",
         {"C:\\Users\\ana\\AppData\\Roaming\\lumeno\\lumeno.password", beside}},
        {"installed, forward slashes and a trailing one",
         false,
         "C:/Users/ana/AppData/Roaming/",
         true,
         "C:\\Users\\ana\\AppData\\Roaming\\lumeno",
         {"C:\\Users\\ana\\AppData\\Roaming\\lumeno\\lumeno.password", beside}},
        {"installed, no application data folder", false, "", true, "", {beside}},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramLocations locations =
            programLocations(program, c.folderTakesNewFiles, c.applicationData);
        EXPECT_EQ(locations.installed, c.installed);
        EXPECT_EQ(locations.settingsFolder, c.settingsFolder);
        // The data folder is the program's folder whether portable or installed.
        EXPECT_EQ(locations.dataFolder, program);
        EXPECT_EQ(locations.passwordFiles, c.passwordFiles);
    }
}

TEST(Win32ProgramLocations, ProbesAFolderByMakingAFileAndLeavesNothing)
{
    const testing::TemporaryFolder folder("lumeno-locations");
    ASSERT_FALSE(folder.path().empty());
    // The probe must leave the folder empty, so its file has to be deleted again.
    EXPECT_TRUE(folderTakesNewFiles(folder.path()));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    // In a missing folder CreateFileW fails with an error other than "exists", which gives false.
    EXPECT_FALSE(folderTakesNewFiles(folder.path() + "/missing"));
}

TEST(Win32ProgramLocations, TheRunningTestIsPortableAndTheUserHasAnApplicationDataFolder)
{
    const ProgramLocations locations = currentProgramLocations();
    // The test executable sits in a folder it can write to, so it counts as portable.
    EXPECT_FALSE(locations.installed);
    EXPECT_EQ(locations.settingsFolder, locations.dataFolder);
    const std::string appData = applicationDataFolder();
    ASSERT_FALSE(appData.empty());
    // The folder must come back in the system's form, with no forward slashes.
    EXPECT_EQ(appData.find('/'), std::string::npos) << appData;
    EXPECT_TRUE(fs::is_directory(fromUtf8(appData)));
}

} // namespace
} // namespace platform::win32
