// fontinstaller: installs the TrueType fonts of the current directory. This file only wires the
// platform's backends to the logic.

#include "fontinstaller/FontInstaller.h"
#include "platform/fontconfig/FontconfigResources.h"
#include "platform/posix/PosixInstallerFiles.h"
#include "platform/posix/PosixProfileFiles.h"
#include "platform/posix/PosixProgramLocations.h"
#include "platform/posix/PosixRegistry.h"
#include "platform/posix/PosixVersionProbe.h"
#include "platform/posix/TerminalMessageBoxes.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDialogs.h"

#include <clocale>
#include <string>

int main(int argc, char* argv[])
{
    (void)std::setlocale(LC_ALL, "");

    // The registry's hives and win.ini live together; the user's fonts folder is where fontconfig looks.
    // Without any home, the root's folders, as an unset HOME gave.
    using platform::posix::XdgFolder;
    const platform::posix::LocationEnvironment environment = platform::posix::currentLocationEnvironment();
    const std::string systemFolder =
        platform::posix::xdgFolder(XdgFolder::Config, environment).value_or("/.config") + "/fontinstaller";
    const std::string fontsFolder =
        platform::posix::xdgFolder(XdgFolder::Data, environment).value_or("/.local/share") + "/fonts";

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
