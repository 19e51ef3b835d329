// lumeno: shows the sign of the day. This file only wires the platform's backends to the logic.

#include "lumeno/calendar/DaySign.h"
#include "lumeno/options/ProgramWindows.h"
#include "lumeno/options/qt/OptionsDialog.h"
#include "lumeno/settings/ModIni.h"
#include "lumeno/signwindow/qt/SignWindow.h"
#include "lumeno/startup/ModMain.h"
#include "platform/ProgramLocations.h"
#include "platform/jet/JetConnection.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileStore.h"
#include "platform/posix/PosixProgramServices.h"
#include "platform/posix/PosixRegionalSettings.h"
#include "platform/posix/PosixTextCodec.h"
#include "platform/posix/PosixVersionProbe.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtSingleInstance.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <iostream>

int main(int argc, char* argv[])
{
    // Dates and the code page of lumeno.ini follow the user's locale.
    (void)std::setlocale(LC_ALL, "");
    // lumeno takes no arguments; Qt gets none either.
    platform::qt::QtApplication application(argc > 0 ? argv[0] : "lumeno");
    if (const std::string& problem = application.displayProblem(); !problem.empty()) {
        (void)std::fprintf(stderr, "lumeno needs a desktop session (X11 or Wayland): %s\n", problem.c_str());
        return 1;
    }

    // Built, everything sits beside the executable; installed, settings and password are the user's.
    const platform::ProgramLocations locations = platform::currentProgramLocations();
    if (locations.settingsFolder.empty()) {
        (void)std::fprintf(stderr, "lumeno: no home folder to keep lumeno.ini in (set HOME)\n");
        return 1;
    }
    platform::posix::PosixProgramServices program(locations.dataFolder);
    platform::posix::PosixTextCodec codec;
    platform::posix::PosixRegionalSettings regional(codec);
    platform::posix::PosixClock clock;
    platform::posix::PosixFileStore disk;
    platform::FolderMakingFileStore files(disk);

    const auto reportLine = [](const std::string& line) { std::cerr << "lumeno: " << line << '\n'; };
    lumeno::Settings settings;
    lumeno::FrmFonts fonts;
    lumeno::ModIni ini(
        settings, fonts,
        {locations.dataFolder, files, codec, regional, clock, reportLine, locations.settingsFolder});

    platform::jet::JetConnection DatabaseConnection;
    lumeno::DaySign daySign(DatabaseConnection, clock);
    platform::posix::PosixVersionProbe version;
    platform::qt::QtMessageBoxService messages(application);
    platform::qt::QtFileOpenDialog fileDialog(application);
    platform::qt::QtColorDialog colorDialog(application);
    platform::qt::QtFontDialog fontDialog(application);

    lumeno::ProgramWindows<lumeno::qt::QtSignWindow, lumeno::qt::QtOptionsDialog> windows(
        {settings, fonts, ini, daySign, colorDialog, fontDialog, messages, version, program}, application);

    // The database passwords are a deployment setting, each file readable by its owner only.
    platform::qt::QtSingleInstance instances;
    lumeno::ModMain startup({ini, settings, DatabaseConnection,
                             platform::readSecretFiles(locations.passwordFiles, reportLine),
                             [&windows] { windows.form1().Show(); }, messages, fileDialog, program,
                             [&application] { application.get(); }, reportLine, &instances,
                             [&windows] { windows.form1().bringToFront(); }});
    startup.Main();
    return application.exec();
}
