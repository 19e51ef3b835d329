// The real fontinstaller on the Linux layer, in a temporary home, with real fonts.

#include "platform/testing/TemporaryFolder.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Real system fonts; SetUp skips every test when either one is missing.
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

class FontInstallerOnLinux : public ::testing::Test
{
protected:
    platform::testing::TemporaryFolder temporary{"lumeno-fontinstaller"};

    // The work folder becomes the installer's current directory, where it looks for fonts; the
    // home folder receives what it installs.
    void SetUp() override
    {
        if (!fs::exists(kSans) || !fs::exists(kSerif)) {
            GTEST_SKIP() << "the DejaVu fonts are not installed";
        }
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
        fs::create_directories(root + "/home");
        fs::create_directories(root + "/work");
    }

    // Runs a command in the work folder with the temporary home and no display; its output and status.
    std::pair<std::string, int> run(const std::string& command) const
    {
        // With DISPLAY and WAYLAND_DISPLAY unset, the installer has no display, so its messages
        // arrive as "title: text" lines on standard error, which is merged into the output here.
        // The XDG variables are unset so that where fonts and settings land depends on HOME.
        const std::string line = "cd '" + root +
                                 "/work' && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME "
                                 "-u XDG_DATA_HOME -u XDG_CACHE_HOME HOME='" +
                                 root + "/home' " + command + " 2>&1";
        std::string output;
        FILE* pipe = popen(line.c_str(), "r");
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
            output += buffer.data();
        }
        const int status = pclose(pipe);
        // The exit status is a byte, so the installer's -1 reads as 255. A command ended by a
        // signal reports -1.
        return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

    std::string contentOf(const std::string& path) const
    {
        std::ifstream in(root + "/" + path);
        // A file that cannot be opened reads as an empty string, which then fails the comparison.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root;
    const std::string fonts = "home/.local/share/fonts/";
    const std::string installer = FONTINSTALLER_PROGRAM;
};

// The upper-case .TTF extension checks that the search for fonts ignores case.
TEST_F(FontInstallerOnLinux, InstallsRegistersAndRemovesRealFonts)
{
    fs::copy_file(kSans, root + "/work/DejaVuSans.ttf");
    fs::copy_file(kSerif, root + "/work/DejaVuSerif.TTF");

    const auto [output, status] = run(installer);
    EXPECT_EQ(status, 255) << "the exit code is -1";
    // The message's "\r\n" arrives as a single newline on the Linux layer.
    EXPECT_EQ(output, "Glyphwick font Installer: Fonts are now installed.\nFor more fonts see "
                      "https://software.sil.org/fonts/\n");
    EXPECT_TRUE(fs::exists(root + "/" + fonts + "DejaVuSans.ttf"));
    EXPECT_TRUE(fs::exists(root + "/" + fonts + "DejaVuSerif.TTF"));
    // The Linux layer keeps the machine registry as a REGEDIT4 file. The values land under the NT
    // key, so the layer reports the NT platform, and each value holds only the bare file name.
    EXPECT_EQ(contentOf("home/.config/fontinstaller/HKEY_LOCAL_MACHINE.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n"
              "\"DejaVu Sans (TrueType)\"=\"DejaVuSans.ttf\"\n"
              "\"DejaVu Serif (TrueType)\"=\"DejaVuSerif.TTF\"\n");
    const std::string winIni = contentOf("home/.config/fontinstaller/win.ini");
    // rfind from position 0 checks that win.ini starts with the section header and the sans font's
    // CE entry.
    EXPECT_EQ(winIni.rfind("[FontSubstitutes]\nDejaVu Sans CE,238=DejaVu Sans,238\n", 0), 0u) << winIni;
    EXPECT_NE(winIni.find("DejaVu Serif Baltic,186=DejaVu Serif,186\n"), std::string::npos);

    // The fontconfig listing shows that fonts copied into the temporary home's fonts folder are
    // found by the system.
    const std::string listed = run("fc-list : file family").first;
    EXPECT_NE(listed.find(root + "/" + fonts + "DejaVuSans.ttf: DejaVu Sans"), std::string::npos) << listed;
    EXPECT_NE(listed.find(root + "/" + fonts + "DejaVuSerif.TTF: DejaVu Serif"), std::string::npos);

    // A second run removes what fontinst.inf names before it installs what lies here.
    fs::remove(root + "/work/DejaVuSerif.TTF");
    // The serif file is removed from work so that it is not installed again. The inf uses CRLF
    // lines, and "Not Installed" has no registry value, so it must pass silently.
    std::ofstream(root + "/work/fontinst.inf")
        << "[opt.fonts.removebyname]\r\nDejaVu Serif=\r\nNot Installed=\r\n";
    const auto [again, againStatus] = run(installer);
    EXPECT_EQ(againStatus, 255);
    EXPECT_FALSE(fs::exists(root + "/" + fonts + "DejaVuSerif.TTF"));
    EXPECT_EQ(contentOf("home/.config/fontinstaller/HKEY_LOCAL_MACHINE.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n"
              "\"DejaVu Sans (TrueType)\"=\"DejaVuSans.ttf\"\n");
    EXPECT_EQ(run("fc-list : file").first.find("DejaVuSerif.TTF"), std::string::npos);
}

// Even with nothing to install, the exit code is still -1.
TEST_F(FontInstallerOnLinux, SaysSoWhenThereIsNothingToInstall)
{
    const auto [output, status] = run(installer);
    EXPECT_EQ(status, 255);
    EXPECT_EQ(output, "Glyphwick Font Installer: No fonts found. \nPlease place font files along with Font "
                      "Installer (in the same directory).\n");
}

// A display that is not there: the messages go to standard error, and the installation runs to its end.
// The font-change notice follows the last message, so the exit with -1 after it shows the notice was sent.
TEST_F(FontInstallerOnLinux, WithADisplayThatIsNotThereSpeaksOnStandardError)
{
    fs::copy_file(kSans, root + "/work/DejaVuSans.ttf");
    // A display number that no server answers; the installer still runs to the end and prints its
    // messages.
    const auto [output, status] = run("DISPLAY=:99999 " + installer);
    EXPECT_EQ(status, 255) << output;
    EXPECT_EQ(output, "Glyphwick font Installer: Fonts are now installed.\nFor more fonts see "
                      "https://software.sil.org/fonts/\n");
    EXPECT_TRUE(fs::exists(root + "/" + fonts + "DejaVuSans.ttf"));
}

// On a desktop (LUMENO_E2E_DISPLAY names one): Qt's own options change nothing either. The one message
// box is answered with Return.
TEST_F(FontInstallerOnLinux, QtsOwnOptionsOnTheCommandLineChangeNothing)
{
    const char* display = std::getenv("LUMENO_E2E_DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "LUMENO_E2E_DISPLAY names no X server to run on";
    }
    fs::copy_file(kSans, root + "/work/DejaVuSans.ttf");
    const std::string onDisplay = "DISPLAY=" + std::string(display) + " ";
    std::atomic<bool> ended = false;
    // Checks every 200 ms until the installer has returned, pressing Return in the first visible
    // window whose name matches. The search prints one window id per line, so only the first one
    // is used.
    std::thread answer([&] {
        while (!ended) {
            const std::string box = run(onDisplay + "xdotool search --onlyvisible --name 'Glyphwick'").first;
            if (!box.empty()) {
                run(onDisplay + "xdotool windowactivate --sync " + box.substr(0, box.find('\n')) +
                    " key Return");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    // "-platform nosuch" names no real platform; the test checks that the installer still
    // completes and copies the font.
    const auto [output, status] = run(onDisplay + installer + " -platform nosuch");
    // Set only after the installer has ended, so the thread keeps answering boxes for the whole
    // run. It is atomic because the thread reads it.
    ended = true;
    answer.join();
    EXPECT_EQ(status, 255) << output;
    EXPECT_TRUE(fs::exists(root + "/" + fonts + "DejaVuSans.ttf"));
}

} // namespace
