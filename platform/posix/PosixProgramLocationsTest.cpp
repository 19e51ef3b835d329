/*
 * Tests the location rules on imagined folders and environments, then shows on disk that a
 * settings folder is made only at the first save and for its owner alone. programLocations and
 * xdgFolder get a fixed set of folders, so those cases never touch the real file system, and each
 * case is traced under its name.
 */
#include "PosixProgramLocations.h"

#include "PosixFileStore.h"
#include "platform/testing/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

// One expected result for an imagined executable folder and environment.
struct LocationCase
{
    const char* name;
    std::string executableFolder;
    LocationEnvironment environment;
    bool installed;
    std::string settingsFolder;
    std::string dataFolder;
    std::vector<std::string> passwordFiles;
};

TEST(ProgramLocations, FollowTheLayoutAndTheEnvironment)
{
    // The folders that exist on this imagined machine.
    const std::set<std::string> folders = {"/usr/share/lumeno", "/opt/lumeno/share/lumeno", "/share/lumeno",
                                           "/home/ana/build/share/lumeno"};
    // Stands in for stat: only the listed paths count as existing folders.
    const auto isFolder = [&folders](const std::string& path) { return folders.count(path) > 0; };
    const std::string system = "/etc/lumeno/lumeno.password";
    // Environments read {XDG_CONFIG_HOME, HOME, account home}, with XDG_DATA_HOME unset. In "build
    // folder" the last name is "program", not "bin", so everything stays in the executable's
    // folder even with XDG_CONFIG_HOME set. In the third case /home/ana/build/share/lumeno exists,
    // yet nothing counts as installed. "installed at the root" has an empty prefix, so data is
    // "/share/lumeno".
    const LocationCase cases[] = {
        {"build folder",
         "/home/ana/build/program",
         {"/x", "/home/ana", ""},
         false,
         "/home/ana/build/program",
         "/home/ana/build/program",
         {"/home/ana/build/program/lumeno.password"}},
        {"a bin folder without share/lumeno",
         "/home/ana/bin",
         {std::nullopt, "/home/ana", ""},
         false,
         "/home/ana/bin",
         "/home/ana/bin",
         {"/home/ana/bin/lumeno.password"}},
        {"share/lumeno beside a folder that is not bin",
         "/home/ana/build/program",
         {},
         false,
         "/home/ana/build/program",
         "/home/ana/build/program",
         {"/home/ana/build/program/lumeno.password"}},
        {"installed, XDG_CONFIG_HOME set",
         "/usr/bin",
         {"/home/ana/conf", "/home/ana", ""},
         true,
         "/home/ana/conf/lumeno",
         "/usr/share/lumeno",
         {"/home/ana/conf/lumeno/lumeno.password", system}},
        {"installed, XDG_CONFIG_HOME unset",
         "/usr/bin",
         {std::nullopt, "/home/ana", ""},
         true,
         "/home/ana/.config/lumeno",
         "/usr/share/lumeno",
         {"/home/ana/.config/lumeno/lumeno.password", system}},
        {"installed, XDG_CONFIG_HOME empty",
         "/opt/lumeno/bin",
         {"", "/root", ""},
         true,
         "/root/.config/lumeno",
         "/opt/lumeno/share/lumeno",
         {"/root/.config/lumeno/lumeno.password", system}},
        {"installed, XDG_CONFIG_HOME relative",
         "/usr/bin",
         {"conf", "/home/ana", ""},
         true,
         "/home/ana/.config/lumeno",
         "/usr/share/lumeno",
         {"/home/ana/.config/lumeno/lumeno.password", system}},
        {"installed, trailing slashes dropped",
         "/usr/bin",
         {"/home/ana/conf//", "/home/ana", ""},
         true,
         "/home/ana/conf/lumeno",
         "/usr/share/lumeno",
         {"/home/ana/conf/lumeno/lumeno.password", system}},
        {"installed, HOME unset, XDG_CONFIG_HOME set",
         "/usr/bin",
         {"/srv/conf", std::nullopt, ""},
         true,
         "/srv/conf/lumeno",
         "/usr/share/lumeno",
         {"/srv/conf/lumeno/lumeno.password", system}},
        {"installed, HOME unset: the account's home",
         "/usr/bin",
         {std::nullopt, std::nullopt, "/root"},
         true,
         "/root/.config/lumeno",
         "/usr/share/lumeno",
         {"/root/.config/lumeno/lumeno.password", system}},
        {"installed, HOME relative: the account's home",
         "/usr/bin",
         {"", "ana", "/home/ana"},
         true,
         "/home/ana/.config/lumeno",
         "/usr/share/lumeno",
         {"/home/ana/.config/lumeno/lumeno.password", system}},
        {"installed, no home at all",
         "/usr/bin",
         {std::nullopt, std::nullopt, ""},
         true,
         "",
         "/usr/share/lumeno",
         {system}},
        {"installed at the root",
         "/bin",
         {std::nullopt, "/root", ""},
         true,
         "/root/.config/lumeno",
         "/share/lumeno",
         {"/root/.config/lumeno/lumeno.password", system}},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramLocations locations = programLocations(c.executableFolder, isFolder, c.environment);
        EXPECT_EQ(locations.installed, c.installed);
        EXPECT_EQ(locations.settingsFolder, c.settingsFolder);
        EXPECT_EQ(locations.dataFolder, c.dataFolder);
        EXPECT_EQ(locations.passwordFiles, c.passwordFiles);
    }
}

// lumeno's settings and fontinstaller's folders follow the same rules.
TEST(ProgramLocations, XdgFoldersFollowTheEnvironment)
{
    struct Case
    {
        const char* name;
        LocationEnvironment environment;
        std::optional<std::string> config;
        std::optional<std::string> data;
    };
    // Entries read {XDG_CONFIG_HOME, HOME, account home, XDG_DATA_HOME}. In "trailing slashes
    // dropped", HOME's slash never shows, because both XDG values are absolute and used.
    const Case cases[] = {
        {"both set", {"/c", "/home/ana", "", "/d"}, "/c", "/d"},
        {"unset: under HOME", {std::nullopt, "/home/ana", ""}, "/home/ana/.config", "/home/ana/.local/share"},
        {"empty: under HOME", {"", "/home/ana", "", ""}, "/home/ana/.config", "/home/ana/.local/share"},
        {"relative: under HOME", {"c", "/home/ana", "", "d"}, "/home/ana/.config", "/home/ana/.local/share"},
        {"trailing slashes dropped", {"/c//", "/home/ana/", "", "/d/"}, "/c", "/d"},
        {"HOME relative: the account's home",
         {std::nullopt, "ana", "/home/ana"},
         "/home/ana/.config",
         "/home/ana/.local/share"},
        {"HOME unset: the account's home",
         {std::nullopt, std::nullopt, "/root"},
         "/root/.config",
         "/root/.local/share"},
        {"no home at all", {std::nullopt, std::nullopt, ""}, std::nullopt, std::nullopt},
    };
    // Config and Data follow the same order of preference, so each case checks both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xdgFolder(XdgFolder::Config, c.environment), c.config);
        EXPECT_EQ(xdgFolder(XdgFolder::Data, c.environment), c.data);
    }
}

TEST(ProgramLocations, TheSettingsFolderIsMadeAtTheFirstSaveForItsOwnerOnly)
{
    testing::TemporaryFolder temporary("lumeno-locations");
    ASSERT_FALSE(temporary.path().empty());
    // Neither home nor .config nor lumeno exists yet under the temporary folder.
    const std::string folder = temporary.path() + "/home/.config/lumeno";
    PosixFileStore disk;
    // The disk store is wrapped so that a write first creates the folders it needs.
    FolderMakingFileStore files(disk);

    // Reading a missing file reports NotFound and makes no folders, as the next line checks.
    EXPECT_EQ(files.readWhole(folder + "/lumeno.ini").status, ReadStatus::NotFound);
    EXPECT_FALSE(fs::exists(temporary.path() + "/home"));

    ASSERT_TRUE(files.replaceWhole(folder + "/lumeno.ini", "1\r\n"));
    EXPECT_EQ(files.readWhole(folder + "/lumeno.ini").bytes, "1\r\n");
    // The new home folder and the lumeno folder must both have mode 0700; masking with 0777 drops
    // the file-type bits.
    for (const std::string& made : {temporary.path() + "/home", folder}) {
        struct stat info
        {};
        ASSERT_EQ(stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }

    // A file standing where the folder should be: the write fails and says why.
    std::ofstream(temporary.path() + "/blocked") << "x";
    // "blocked" is a file, so blocked/lumeno cannot be made, and the write fails with a reason in
    // lastFailure.
    EXPECT_FALSE(files.replaceWhole(temporary.path() + "/blocked/lumeno/lumeno.ini", "1\r\n"));
    EXPECT_FALSE(files.lastFailure().empty());
}

} // namespace
} // namespace platform::posix
