// The real lumeno on desktops this test starts itself: X servers at the scales desktops set through
// Xft.dpi, and Weston's headless Wayland compositor with and without XWayland.

#include "E2ESupport.h"
#include "lumeno/settings/ModIni.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileStore.h"
#include "platform/posix/PosixRegionalSettings.h"
#include "platform/posix/PosixTextCodec.h"

#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

// The POSIX environment of the test process, copied into each Background child after its changes
// are applied.
extern char** environ;

namespace lumeno {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Returns an empty string when the file does not exist yet, so the polling loops can call it
// before a process has written anything.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using e2e::run;
using e2e::waitFor;

// Uses the shell's command -v, which prints a path only when the program is found.
bool installed(const std::string& program)
{
    return !run("command -v " + program).empty();
}

// A program run in the background with its own environment changes ("NAME=value", or "NAME" to remove
// it) and its output in files; ended with the test.
class Background
{
public:
    // Every name in changes is dropped from the inherited environment and then added back only
    // when its value is not empty, so an empty value removes the variable.
    Background(std::vector<std::string> arguments, const std::map<std::string, std::string>& changes,
               const std::string& outputPrefix, bool displayToFd3 = false)
        : output(outputPrefix + ".out"), errors(outputPrefix + ".err"), display(outputPrefix + ".display")
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string name = std::string(*entry).substr(0, std::strcspn(*entry, "="));
            if (changes.count(name) == 0) {
                environment.emplace_back(*entry);
            }
        }
        for (const auto& [name, value] : changes) {
            if (!value.empty()) {
                environment.push_back(name + "=" + value);
            }
        }
        // Standard output and standard error go to the .out and .err files, truncated at start;
        // with displayToFd3 the child also gets descriptor 3 open on the .display file.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (displayToFd3) {
            posix_spawn_file_actions_addopen(&actions, 3, display.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
        }
        // arguments is taken by value so its strings can give the non-const char pointers
        // posix_spawnp expects and outlive the call.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        // On failure pid stays -1, so running() reports false and the destructor sends no signal.
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    // Asks the process to stop with SIGTERM, allows five seconds, then forces it with SIGKILL and
    // waits so it is reaped before the test continues.
    ~Background()
    {
        if (running()) {
            kill(pid, SIGTERM);
            if (!waitFor([this] { return !running(); }, 5s)) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    }

    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Reaps the child without blocking; once waitpid reports it ended, pid is set to -1, so later
    // calls and the destructor leave it alone.
    bool running()
    {
        if (pid <= 0) {
            return false;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        return true;
    }

    pid_t pid = -1;
    const std::string output;
    const std::string errors;
    const std::string display;
};

// Each field stays -1 when xwininfo prints no matching line, which fails the closeness checks far
// from the expected values.
struct Geometry
{
    int x = -1, y = -1, width = -1;
};

Geometry geometryOf(const std::string& display, const std::string& window)
{
    Geometry geometry;
    std::istringstream lines(run("DISPLAY=" + display + " xwininfo -id " + window));
    // Pointers to members let one loop fill x, y and width from their labels in the xwininfo
    // output.
    const std::pair<const char*, int Geometry::*> fields[] = {{"Absolute upper-left X:", &Geometry::x},
                                                              {"Absolute upper-left Y:", &Geometry::y},
                                                              {"Width:", &Geometry::width}};
    for (std::string line; std::getline(lines, line);) {
        for (const auto& [label, field] : fields) {
            if (const auto at = line.find(label); at != std::string::npos) {
                geometry.*field = std::atoi(line.c_str() + at + std::strlen(label));
            }
        }
    }
    return geometry;
}

// The first visible window of the process on the display that matches an xdotool search.
std::string windowOf(const std::string& display, pid_t pid, const std::string& match)
{
    // xdotool prints one window id per line; only the first is kept, and the result is empty when
    // nothing matches yet, which the waitFor loops rely on.
    const std::string found = run("DISPLAY=" + display + " xdotool search --all --onlyvisible --pid " +
                                  std::to_string(pid) + " " + match);
    return found.substr(0, found.find('\n'));
}

// Each test gets its own copy of the program, its password file and its database in a fresh
// folder, with default settings that tests may change before startLumeno writes them.
class LumenoOnItsOwnDesktop : public ::testing::Test
{
protected:
    // Adopting the environment's locale instead of the C locale is needed before the POSIX codec
    // and regional settings are used below.
    void SetUp() override
    {
        (void)std::setlocale(LC_ALL, "");
        std::string pattern = (fs::temp_directory_path() / "lumeno-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        for (const char* item : {"lumeno", "lumeno.password", "Database"}) {
            fs::copy(fs::path(LUMENO_PROGRAM_FOLDER) / item, fs::path(folder) / item,
                     fs::copy_options::recursive);
        }
        runtime = folder + "/runtime";
        fs::create_directory(runtime);
        // XDG_RUNTIME_DIR is expected to be accessible to its owner alone, so its mode is set to
        // owner read, write and execute.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        // Creates the settings the test then adjusts; the window position is 1500 by 750 twips,
        // which the scale test checks.
        ModIni ini(settings, fonts, SettingsEnvironment{folder, files, codec, regional, clock});
        ini.SetDefaultSettings();
        settings.WindowLeft = 1500;
        settings.WindowTop = std::int16_t{750};
        settings.CloseAfterMinutes = 10; // the test ends it first
    }

    void TearDown() override
    {
        if (!folder.empty()) {
            fs::remove_all(folder);
        }
    }

    void writeSettings()
    {
        ModIni ini(settings, fonts, SettingsEnvironment{folder, files, codec, regional, clock});
        ini.WriteSettings();
    }

    // Writes the current settings first, so settings changed in a test must be set before this
    // call.
    std::unique_ptr<Background> startLumeno(const std::map<std::string, std::string>& environment)
    {
        writeSettings();
        // The display variables inherited from the test's own session are removed unless the
        // caller sets them, so lumeno reaches only the server the test started.
        std::map<std::string, std::string> changes = {
            {"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", runtime}};
        for (const auto& [name, value] : environment) {
            changes[name] = value;
        }
        return std::make_unique<Background>(std::vector<std::string>{folder + "/lumeno"}, changes,
                                            folder + "/lumeno");
    }

    // Runs a headless Weston on its own socket in the test's runtime folder, with --xwayland when
    // requested, and returns once the socket file appears or 20 seconds have passed.
    std::unique_ptr<Background> startWeston(const std::string& socket, bool xwayland)
    {
        // --idle-time=0 turns off Weston's idle timeout, so the output does not blank during a
        // long test.
        std::vector<std::string> arguments = {"weston", "--backend=headless-backend.so", "--socket=" + socket,
                                              "--idle-time=0"};
        if (xwayland) {
            arguments.emplace_back("--xwayland");
        }
        auto weston = std::make_unique<Background>(
            arguments,
            std::map<std::string, std::string>{
                {"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
            folder + "/weston");
        const bool ready = waitFor([&] { return fs::exists(runtime + "/" + socket); }, 20s);
        // On timeout Weston's own error and output logs are shown, as they say why it did not
        // start.
        EXPECT_TRUE(ready) << readFile(weston->errors) << readFile(weston->output);
        return weston;
    }

    std::string folder;
    std::string runtime;
    platform::posix::PosixFileStore files;
    platform::posix::PosixTextCodec codec;
    platform::posix::PosixRegionalSettings regional{codec};
    platform::posix::PosixClock clock;
    Settings settings;
    FrmFonts fonts;
};

// Desktops tell their scale through the Xft.dpi resource; the sign, its place and the options dialog follow
// it, 15 twips to Qt's logical pixel.
TEST_F(LumenoOnItsOwnDesktop, FollowsTheDesktopsScale)
{
    if (!installed("Xvfb") || !installed("xrdb")) {
        GTEST_SKIP() << "needs Xvfb and xrdb";
    }
    struct Case
    {
        int dpi;
        int signWidth; // (8850 + 100) twips
        int left;      // 1500 twips
        int top;       // 750 twips
        int dialogWidth;
    };
    // At 96 dpi the sign is 8950 / 15 = 596.7 pixels wide, so about 597, and it sits at 1500 / 15
    // = 100 and 750 / 15 = 50; at 144 and 192 dpi these grow 1.5 and 2 times, and the 1-pixel
    // tolerance absorbs rounding.
    const Case cases[] = {{96, 597, 100, 50, 331}, {144, 896, 150, 75, 497}, {192, 1194, 200, 100, 662}};
    for (const Case& scale : cases) {
        SCOPED_TRACE("Xft.dpi " + std::to_string(scale.dpi));
        // -noreset: the server keeps its resources when xrdb, the last client, goes.
        Background xvfb(
            {"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1600x1200x24"}, {},
            folder + "/xvfb", true);
        // Xvfb writes its display number to descriptor 3 with a newline at the end, so the newline
        // shows the number is complete.
        ASSERT_TRUE(waitFor([&] { return readFile(xvfb.display).find('\n') != std::string::npos; }, 20s))
            << readFile(xvfb.errors);
        const std::string display = ":" + readFile(xvfb.display).substr(0, readFile(xvfb.display).find('\n'));
        // The resource is merged and then queried back, so lumeno starts only once the server
        // holds the dpi being tested.
        run("echo 'Xft.dpi: " + std::to_string(scale.dpi) + "' | DISPLAY=" + display + " xrdb -merge");
        ASSERT_NE(run("DISPLAY=" + display + " xrdb -query").find(std::to_string(scale.dpi)),
                  std::string::npos);

        auto lumeno = startLumeno({{"DISPLAY", display}});
        std::string sign;
        ASSERT_TRUE(
            waitFor([&] { return !(sign = windowOf(display, lumeno->pid, "--class lumeno")).empty(); }, 20s))
            << readFile(lumeno->errors);
        // Gives the window time to reach its final place and size before it is measured.
        std::this_thread::sleep_for(300ms);
        const Geometry placed = geometryOf(display, sign);
        EXPECT_NEAR(placed.width, scale.signWidth, 1);
        EXPECT_NEAR(placed.x, scale.left, 1);
        EXPECT_NEAR(placed.y, scale.top, 1);

        // A right click 40 by 20 pixels inside the sign's top left corner.
        run("DISPLAY=" + display + " xdotool mousemove " + std::to_string(placed.x + 40) + " " +
            std::to_string(placed.y + 20) + " click 3");
        std::string dialog;
        // Looks the options dialog up by its window name.
        ASSERT_TRUE(waitFor(
            [&] { return !(dialog = windowOf(display, lumeno->pid, "--name 'الأختيارات'")).empty(); }, 10s))
            << "a right click opens the options";
        std::this_thread::sleep_for(300ms);
        EXPECT_NEAR(geometryOf(display, dialog).width, scale.dialogWidth, 1);
    }
}

// Under Wayland with XWayland the sign uses X, where it can be placed, kept on top and made translucent.
TEST_F(LumenoOnItsOwnDesktop, UsesXWaylandWhenThere)
{
    if (!installed("weston") || !installed("Xwayland")) {
        GTEST_SKIP() << "needs weston and Xwayland";
    }
    // Weston prints the X display number of its XWayland server in its log, which the loop below
    // parses.
    const auto weston = startWeston("lumeno-wayland-x", true);
    std::string display;
    ASSERT_TRUE(waitFor(
        [&] {
            std::smatch found;
            const std::string log = readFile(weston->errors) + readFile(weston->output);
            if (std::regex_search(log, found, std::regex("listening on display (:[0-9]+)"))) {
                display = found[1];
            }
            return !display.empty();
        },
        20s));

    // A VisibilityLevel of 200 makes the sign translucent, which the opacity property checked
    // below shows.
    settings.VisibilityLevel = std::int16_t{200};
    auto lumeno = startLumeno({{"DISPLAY", display}, {"WAYLAND_DISPLAY", "lumeno-wayland-x"}});
    std::string sign;
    EXPECT_TRUE(
        waitFor([&] { return !(sign = windowOf(display, lumeno->pid, "--class lumeno")).empty(); }, 30s))
        << "the sign is an X window on XWayland\n"
        << readFile(lumeno->errors);
    // xprop prints "= " followed by the value only when the window has the property.
    EXPECT_NE(run("DISPLAY=" + display + " xprop -id " + sign + " _NET_WM_WINDOW_OPACITY").find("= "),
              std::string::npos);
    // With an X server available, lumeno reports no settings it cannot honour.
    EXPECT_EQ(readFile(lumeno->errors), "");
}

// With Wayland alone the sign still shows, through Qt's Wayland platform, and lumeno says once which
// settings it cannot honour there. Weston's headless output shows nothing, so the window is seen in the
// Wayland protocol lumeno speaks: a buffer attached to its surface once the compositor configured it.
TEST_F(LumenoOnItsOwnDesktop, ShowsTheSignOnWaylandAloneAndSaysWhatCannotTakeEffect)
{
    if (!installed("weston")) {
        GTEST_SKIP() << "needs weston";
    }
    // No XWayland is started, so lumeno has no X display and takes Qt's Wayland platform.
    const auto weston = startWeston("lumeno-wayland", false);
    settings.AlwaysOnTop = std::int16_t{1};
    settings.VisibilityLevel = std::int16_t{200};
    // WAYLAND_DEBUG=client makes the Wayland client library trace every protocol message to
    // standard error, which the .err file captures.
    auto lumeno = startLumeno({{"WAYLAND_DISPLAY", "lumeno-wayland"}, {"WAYLAND_DEBUG", "client"}});

    // [^]* matches any characters including newlines, so the acknowledgement of the configure and
    // the later buffer attach may sit on different lines.
    const std::regex shown("xdg_surface@[0-9]+\\.ack_configure[^]*wl_surface@[0-9]+\\.attach\\(wl_buffer@");
    EXPECT_TRUE(waitFor([&] { return std::regex_search(readFile(lumeno->errors), shown); }, 30s))
        << "the sign's surface gets its picture";
    // A second longer shows lumeno did not exit after its first picture.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(lumeno->running()) << "lumeno keeps showing the sign";

    std::istringstream lines(readFile(lumeno->errors));
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);) {
        // Lines without the leading bracket are lumeno's own messages, so exactly one such line is
        // expected.
        if (line.rfind('[', 0) != 0) { // protocol traces start with their time stamp
            said.push_back(line);
        }
    }
    EXPECT_EQ(said, std::vector<std::string>{"lumeno: this Wayland desktop has no X server; these settings "
                                             "cannot take effect: position, always on top, translucency"});
}

} // namespace
} // namespace lumeno
