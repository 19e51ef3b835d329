// The real lumeno under an X server with a window manager, driven and watched with xdotool and xprop.
// Runs when LUMENO_E2E_DISPLAY names such a server at 96 DPI (scripts/test.sh starts one).

#include "E2ESupport.h"
#include "lumeno/settings/ModIni.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileStore.h"
#include "platform/posix/PosixRegionalSettings.h"
#include "platform/posix/PosixTextCodec.h"

#include <array>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

// Declared here so posix_spawn can hand lumeno the test's own environment, which by then holds the
// DISPLAY set in SetUp.
extern char** environ;

namespace lumeno {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 1440 twips per inch over 96 pixels per inch gives 15, so a stored WindowLeft of 1500 twips lands
// at pixel 100; every expected place below assumes a 96 DPI server.
constexpr double kTwipsPerPixel = 15; // at 96 DPI

using e2e::run;
using e2e::waitFor;

// A field left at -1 means xwininfo printed no line with its label, as on a failed run with empty
// output.
struct Geometry
{
    int x = -1, y = -1, width = -1, height = -1;
};

// The window's client area on the screen, decorations left out.
Geometry geometryOf(const std::string& window)
{
    Geometry geometry;
    std::istringstream lines(run("xwininfo -id " + window));
    // Pairs each label with a pointer to the member it fills, so one loop over the output fills
    // all four fields.
    const std::pair<const char*, int Geometry::*> fields[] = {{"Absolute upper-left X:", &Geometry::x},
                                                              {"Absolute upper-left Y:", &Geometry::y},
                                                              {"Width:", &Geometry::width},
                                                              {"Height:", &Geometry::height}};
    for (std::string line; std::getline(lines, line);) {
        for (const auto& [label, field] : fields) {
            if (const auto at = line.find(label); at != std::string::npos) {
                // atoi reads the number after the label and skips the spaces before it; a later
                // line with the same label overwrites an earlier one.
                geometry.*field = std::atoi(line.c_str() + at + std::string_view(label).size());
            }
        }
    }
    return geometry;
}

std::string firstLine(const std::string& text)
{
    // xdotool search can print several ids, one per line; only the first is kept, the whole text
    // when it has no newline, and an empty string when nothing matched.
    return text.substr(0, text.find('\n'));
}

// Each test gets a fresh temporary folder holding a copy of the program, its password file and its
// database; the fixture writes lumeno.ini there, starts lumeno from it, and TearDown kills any
// child still running and deletes the folder.
class LumenoOnADesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("LUMENO_E2E_DISPLAY");
        if (display == nullptr || *display == '\0') {
            // An unset or empty variable skips each test in this fixture instead of failing it.
            GTEST_SKIP() << "LUMENO_E2E_DISPLAY names no X server to run on";
        }
        // xdotool, xprop and xwininfo started through run(), and lumeno started with environ, all
        // inherit this display.
        setenv("DISPLAY", display, 1);
        (void)std::setlocale(LC_ALL, "");

        std::string pattern = (fs::temp_directory_path() / "lumeno-e2e-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so pattern then names the folder it created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        for (const char* item : {"lumeno", "lumeno.password", "Database"}) {
            // recursive is needed for the Database folder; LUMENO_PROGRAM_FOLDER comes from the
            // build.
            fs::copy(fs::path(LUMENO_PROGRAM_FOLDER) / item, fs::path(folder) / item,
                     fs::copy_options::recursive);
        }
        // Tests start from the defaults and change only the fields they check.
        ini().SetDefaultSettings();
    }

    void TearDown() override
    {
        // child is positive only while a spawned lumeno has not been reaped; waiting after the
        // kill reaps it before its folder is removed.
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (!folder.empty()) {
            fs::remove_all(folder);
        }
    }

    ModIni& ini()
    {
        if (!ini_) {
            // Built on first use, after SetUp has set folder, from the fixture's settings, fonts
            // and adapters.
            ini_.emplace(settings, fonts, SettingsEnvironment{folder, files, codec, regional, clock});
        }
        return *ini_;
    }

    void start(std::vector<std::string> arguments = {})
    {
        // The fixture's settings go into lumeno.ini in folder before the program starts and reads
        // them.
        ini().WriteSettings();
        const std::string program = folder + "/lumeno";
        // argv[0] is the program's path; the pointers point into arguments, which outlive the
        // spawn.
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        // Polls for up to 15 seconds, storing the id in window as a side effect of the check.
        ASSERT_TRUE(waitFor([this] { return !(window = signWindow()).empty(); }, 15s)) << "no sign window";
        // Let the window manager settle the window before looking at it.
        std::this_thread::sleep_for(300ms);
    }

    std::string signWindow() const
    {
        // Only visible windows of this child with class lumeno count, so a window of another
        // lumeno is never picked.
        return firstLine(
            run("xdotool search --all --onlyvisible --pid " + std::to_string(child) + " --class lumeno"));
    }

    std::string optionsWindow() const
    {
        // The options dialog is found by its title.
        return firstLine(run("xdotool search --all --onlyvisible --pid " + std::to_string(child) +
                             " --name 'الأختيارات'"));
    }

    std::string property(const std::string& name) const { return run("xprop -id " + window + " " + name); }

    // Waits for lumeno to end by itself; its exit status, or -1.
    int waitForExit(std::chrono::seconds limit)
    {
        int status = 0;
        // With WNOHANG, waitpid returns the pid only once the child has ended, and 0 while it
        // runs.
        const bool ended = waitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, limit);
        if (!ended) {
            return -1;
        }
        // Reaped, so TearDown must not kill or wait on this pid again.
        child = -1;
        // A child killed by a signal gives -1, the same as a timeout.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The settings as the next start would read them.
    Settings storedSettings()
    {
        // A separate reader fills fresh objects from the file, so the result is what the program
        // left on disk, not the fixture's own values.
        Settings stored;
        FrmFonts storedFonts;
        ModIni reader(stored, storedFonts, {folder, files, codec, regional, clock});
        reader.ReadSettings();
        return stored;
    }

    void click(const Geometry& dialog, double leftTwips, double topTwips, double widthTwips,
               double heightTwips)
    {
        // Clicks the centre of a control given in twips from the dialog's client origin: Check1 at
        // left 1575, width 2895 gives (1575 + 1447.5) / 15 = 201 pixels right of dialog.x.
        const int x = dialog.x + static_cast<int>((leftTwips + widthTwips / 2) / kTwipsPerPixel);
        const int y = dialog.y + static_cast<int>((topTwips + heightTwips / 2) / kTwipsPerPixel);
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        std::this_thread::sleep_for(300ms);
    }

    std::string folder;
    platform::posix::PosixFileStore files;
    platform::posix::PosixTextCodec codec;
    platform::posix::PosixRegionalSettings regional{codec};
    platform::posix::PosixClock clock;
    Settings settings;
    FrmFonts fonts;
    // -1 while no spawned lumeno is unreaped.
    pid_t child = -1;
    // The sign's X window id as xdotool prints it.
    std::string window;

private:
    std::optional<ModIni> ini_;
};

TEST_F(LumenoOnADesktop, ShowsTheSignWhereItWasAndStoresWhereItIsDragged)
{
    // 1500 and 750 twips are 100 and 50 pixels.
    settings.WindowLeft = 1500;
    settings.WindowTop = std::int16_t{750};
    settings.VisibilityLevel = std::int16_t{200};
    settings.AlwaysOnTop = std::int16_t{1};
    settings.CloseAfterMinutes = 0.2; // twelve seconds: time enough to look, drag and click
    start();

    const Geometry placed = geometryOf(window);
    EXPECT_EQ(placed.x, 100);
    EXPECT_EQ(placed.y, 50);
    // The window is 100 twips wider than its 8850-twip label: 8950 / 15 = 596.67, which rounds to
    // 597.
    EXPECT_EQ(placed.width, std::lround((8850 + 100) / kTwipsPerPixel));
    EXPECT_GE(placed.height, std::lround(960 / kTwipsPerPixel));
    // The opacity property scales 0..255 to 0..0xFFFFFFFF; 0xFFFFFFFF / 255 is 16843009, so level
    // 200 gives 3368601800.
    const auto opacity = static_cast<unsigned long>(std::llround(200 / 255.0 * 0xFFFFFFFF));
    EXPECT_NE(property("_NET_WM_WINDOW_OPACITY").find("= " + std::to_string(opacity)), std::string::npos)
        << property("_NET_WM_WINDOW_OPACITY");
    EXPECT_NE(property("_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos);

    // Press inside the sign, move six steps of (25, 15) for a total of (150, 90), then release;
    // the sign must move by exactly that much.
    run("xdotool mousemove " + std::to_string(placed.x + 40) + " " + std::to_string(placed.y + 20) +
        " mousedown 1");
    for (int step = 0; step < 6; ++step) {
        run("xdotool mousemove_relative -- 25 15");
        std::this_thread::sleep_for(50ms);
    }
    run("xdotool mouseup 1");
    std::this_thread::sleep_for(300ms);
    const Geometry dragged = geometryOf(window);
    EXPECT_EQ(dragged.x, placed.x + 150);
    EXPECT_EQ(dragged.y, placed.y + 90);

    run("xdotool mousemove " + std::to_string(dragged.x + 40) + " " + std::to_string(dragged.y + 20) +
        " click 3");
    EXPECT_TRUE(waitFor([this] { return !optionsWindow().empty(); }, 5s))
        << "a right click opens the options";

    // 0.2 minutes is 12 seconds, so 20 seconds is enough for the sign to close itself.
    ASSERT_EQ(waitForExit(20s), 0) << "the window closes itself, and the program";
    const Settings stored = storedSettings();
    // Stored back in twips: a sign dragged to x 250 stores 3750.
    EXPECT_EQ(stored.WindowLeft, dragged.x * kTwipsPerPixel);
    EXPECT_EQ(stored.WindowTop, Variant(static_cast<std::int16_t>(dragged.y * kTwipsPerPixel)));
}

TEST_F(LumenoOnADesktop, SavingTheOptionsPutsTheSignOnTopWithoutMovingIt)
{
    // 3000 and 1500 twips are 200 and 100 pixels.
    settings.WindowLeft = 3000;
    settings.WindowTop = std::int16_t{1500};
    settings.VisibilityLevel = std::int16_t{255};
    settings.CloseAfterMinutes = 0.2;
    start();

    // With the default AlwaysOnTop, the sign must not be above other windows before the save.
    EXPECT_EQ(property("_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos);
    const Geometry placed = geometryOf(window);
    run("xdotool mousemove " + std::to_string(placed.x + 40) + " " + std::to_string(placed.y + 20) +
        " click 3");
    std::string dialogWindow;
    ASSERT_TRUE(waitFor([&] { return !(dialogWindow = optionsWindow()).empty(); }, 5s));
    std::this_thread::sleep_for(300ms);
    const Geometry dialog = geometryOf(dialogWindow);
    // 4965 / 15 = 331 and 3150 / 15 = 210 pixels.
    EXPECT_EQ(dialog.width, std::lround(4965 / kTwipsPerPixel));
    EXPECT_EQ(dialog.height, std::lround(3150 / kTwipsPerPixel));

    click(dialog, 1575, 735, 2895, 375);  // Check1: always on top
    click(dialog, 3360, 2520, 1335, 375); // Command2: save
    EXPECT_TRUE(waitFor([this] { return optionsWindow().empty(); }, 3s)) << "the save closes the dialog";
    EXPECT_TRUE(waitFor(
        [this] { return property("_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos; }, 3s));
    const Geometry after = geometryOf(window);
    EXPECT_EQ(after.x, placed.x);
    EXPECT_EQ(after.y, placed.y);

    ASSERT_EQ(waitForExit(20s), 0);
    // The save must also reach lumeno.ini, where the next start reads it.
    EXPECT_EQ(storedSettings().AlwaysOnTop, Variant(std::int16_t{1}));
}

TEST_F(LumenoOnADesktop, AStoredPlaceOffTheScreenShowsTheSignWholeOnItAndIsCorrected)
{
    // Both values are far outside any screen.
    settings.WindowLeft = -1e9f;
    settings.WindowTop = 1e6;
    settings.CloseAfterMinutes = 0.05;
    start();

    const Geometry placed = geometryOf(window);
    int screenWidth = 0;
    int screenHeight = 0;
    std::istringstream(run("xdotool getdisplaygeometry")) >> screenWidth >> screenHeight;
    ASSERT_GT(screenHeight, 0);
    // The sign is expected at the left edge and with its bottom on the screen's bottom edge.
    EXPECT_EQ(placed.x, 0);
    EXPECT_EQ(placed.y + placed.height, screenHeight) << "on the screen, whole";

    ASSERT_EQ(waitForExit(20s), 0);
    const Settings stored = storedSettings();
    // The corrected place, not the stored one, is what lumeno writes back.
    EXPECT_EQ(stored.WindowLeft, 0);
    EXPECT_EQ(stored.WindowTop, Variant(static_cast<std::int16_t>(placed.y * kTwipsPerPixel)));
}

// A sign partly off an edge can still be taken hold of and dragged back: it stays where it was left.
TEST_F(LumenoOnADesktop, AStoredPlacePartlyOffTheScreenIsKept)
{
    settings.WindowLeft = -4500; // 300 of its 597 pixels left of the screen
    settings.WindowTop = std::int16_t{750};
    settings.CloseAfterMinutes = 0.05;
    start();

    const Geometry placed = geometryOf(window);
    // -4500 / 15 = -300 pixels.
    EXPECT_EQ(placed.x, -300);
    EXPECT_EQ(placed.y, 50);

    ASSERT_EQ(waitForExit(20s), 0);
    const Settings stored = storedSettings();
    EXPECT_EQ(stored.WindowLeft, -4500);
    EXPECT_EQ(stored.WindowTop, Variant(std::int16_t{750}));
}

// One sign per lumeno.ini: a second start brings the running sign to the front and ends at once, with
// lumeno.ini as the first left it.
TEST_F(LumenoOnADesktop, ASecondStartBringsTheRunningSignToTheFrontAndEndsWithoutSaving)
{
    settings.CloseAfterMinutes = 0.2;
    start();
    // The options dialog takes the front from the sign.
    const Geometry placed = geometryOf(window);
    run("xdotool mousemove " + std::to_string(placed.x + 40) + " " + std::to_string(placed.y + 20) +
        " click 3");
    std::string dialog;
    ASSERT_TRUE(waitFor([&] { return !(dialog = optionsWindow()).empty(); }, 5s));
    // The dialog must hold the focus first, so the later check proves the second start gave the
    // focus back to the sign.
    ASSERT_TRUE(waitFor([&] { return firstLine(run("xdotool getactivewindow")) == dialog; }, 3s));
    const std::string iniPath = folder + "/lumeno.ini";
    const std::string before = files.readWhole(iniPath).bytes;

    const std::string program = folder + "/lumeno";
    // posix_spawn takes non-const char pointers.
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t second = -1;
    ASSERT_EQ(posix_spawn(&second, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = -1;
    const bool ended = waitFor([&] { return waitpid(second, &status, WNOHANG) == second; }, 5s);
    if (!ended) {
        // A second start still running after 5 seconds is killed and reaped so it cannot outlive
        // the test.
        kill(second, SIGKILL);
        waitpid(second, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "the second start did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(waitFor([this] { return firstLine(run("xdotool getactivewindow")) == window; }, 3s))
        << "the running sign is not the active window";
    // Byte for byte, lumeno.ini must be as the first start left it.
    EXPECT_EQ(files.readWhole(iniPath).bytes, before);
}

// The kernel drops the claim of a killed sign with its process.
TEST_F(LumenoOnADesktop, AKilledSignLeavesNothingThatKeepsTheNextStartAway)
{
    settings.CloseAfterMinutes = 0.05;
    start();
    // Killed, so it gets no chance to save or to release anything itself.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Reaped here, so the second start below can reuse child.
    child = -1;
    // start asserts that a sign window appears, which fails if the killed run still kept this
    // start away.
    start();
    EXPECT_EQ(waitForExit(20s), 0);
}

// Memory follows the pages read, not the file's size: a hole of 16 TiB (less a page, ext4's largest
// file) at the database's end once aborted the program before any window.
TEST_F(LumenoOnADesktop, ShowsTheSignFromADatabaseWithAHugeHoleAtItsEnd)
{
    // 16 << 40 is 17592186044416; less 4096 gives 17592186040320 bytes.
    fs::resize_file(fs::path(folder) / "Database" / "Velmora.mdb", (std::uintmax_t{16} << 40) - 4096);
    settings.CloseAfterMinutes = 0.05;
    start();
    EXPECT_EQ(waitForExit(20s), 0);
}

TEST_F(LumenoOnADesktop, QtsOwnOptionsOnTheCommandLineChangeNothing)
{
    settings.CloseAfterMinutes = 0.05;
    // Arguments Qt would take as its own: an unknown platform plugin.
    start({"-platform", "nosuch"});
    // start already requires the sign window; the sign must also sit at x 0, where these default
    // settings are expected to put it.
    EXPECT_EQ(geometryOf(window).x, 0);
    EXPECT_EQ(waitForExit(20s), 0);
}

// Without a desktop lumeno says so in one line and ends with status 1; Qt would abort (status 134).
TEST(LumenoWithoutADesktop, SaysWhichDisplayItTriedAndEnds)
{
    // Each pair gives how env changes the environment and the part of the message that must name
    // what was tried.
    const std::pair<const char*, const char*> cases[] = {
        {"-u DISPLAY", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"DISPLAY=:99999", "cannot open the X display :99999; WAYLAND_DISPLAY is not set"},
    };
    for (const auto& [environment, tried] : cases) {
        // Removing WAYLAND_DISPLAY and QT_QPA_PLATFORM leaves only the case's DISPLAY to decide;
        // 2>&1 >/dev/null sends stderr into the pipe and discards stdout.
        const std::string command = "cd / && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                    std::string(environment) +
                                    " '" LUMENO_PROGRAM_FOLDER "/lumeno' 2>&1 >/dev/null";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
            output += buffer.data();
        }
        // pclose returns the shell's wait status, which WIFEXITED and WEXITSTATUS decode.
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << environment << ": " << status;
        EXPECT_EQ(output, "lumeno needs a desktop session (X11 or Wayland): " + std::string(tried) + "\n")
            << environment;
    }
}

} // namespace
} // namespace lumeno
