// fontinstaller: installs the TrueType fonts of the current directory. This file only wires the
// platform's backends to the logic.

#include "fontinstaller/FontInstaller.h"
#include "platform/fontconfig/FontconfigResources.h"
#include "platform/posix/PosixInstallerFiles.h"
#include "platform/posix/PosixProfileFiles.h"
#include "platform/posix/PosixRegistry.h"
#include "platform/posix/PosixVersionProbe.h"
#include "platform/posix/TerminalMessageBoxes.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDialogs.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// $XDG_..._HOME, or its default under the home folder.
std::string xdgFolder(const char* variable, const char* fallback)
{
    const std::string value = environment(variable);
    return !value.empty() ? value : environment("HOME") + "/" + fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    (void)std::setlocale(LC_ALL, "");

    // The registry's hives and win.ini live together; the user's fonts folder is where fontconfig looks.
    const std::string systemFolder = xdgFolder("XDG_CONFIG_HOME", ".config") + "/fontinstaller";
    const std::string fontsFolder = xdgFolder("XDG_DATA_HOME", ".local/share") + "/fonts";

    platform::posix::PosixRegistry registry(systemFolder, fontsFolder);
    platform::posix::PosixInstallerFiles files;
    platform::posix::PosixProfileFiles profiles(systemFolder);
    platform::fontconfig::FontconfigResources fontResources;
    platform::posix::PosixVersionProbe version;
    // Arguments change nothing, for the installer as for Qt.
    platform::qt::QtApplication application(argc > 0 ? argv[0] : "fontinstaller");
    platform::qt::QtMessageBoxService windowMessages(application);
    platform::posix::TerminalMessageBoxes terminalMessages;
    // Without a desktop the messages go to standard error, and the installation runs to its end.
    platform::MessageBoxService& messages = application.displayProblem().empty()
                                                ? static_cast<platform::MessageBoxService&>(windowMessages)
                                                : terminalMessages;

    fontinstaller::FontInstaller installer({registry, files, profiles, fontResources, messages, version});
    return installer.Run();
}
