// lumeno on Windows: shows the sign of the day. This file only wires the Win32 backends to the logic.

#include "lumeno/calendar/DaySign.h"
#include "lumeno/options/ProgramWindows.h"
#include "lumeno/options/win32/OptionsDialog.h"
#include "lumeno/settings/ModIni.h"
#include "lumeno/signwindow/win32/SignWindow.h"
#include "lumeno/startup/ModMain.h"
#include "platform/ProgramLocations.h"
#include "platform/jet/JetConnection.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32FileStore.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32ProgramServices.h"
#include "platform/win32/Win32RegionalSettings.h"
#include "platform/win32/Win32SingleInstance.h"
#include "platform/win32/Win32TextCodec.h"
#include "platform/win32/Win32VersionProbe.h"

#include <iostream>
#include <utility>

#include <windows.h>

namespace {

// A program without a console: a line for the user goes to a debugger, and to stderr when the caller
// gave one.
void reportLine(const std::string& line)
{
    std::cerr << "lumeno: " << line << '\n';
    OutputDebugStringW(platform::win32::widen("lumeno: " + line + "\n").c_str());
}

} // namespace

// lumeno takes no arguments. The code page of lumeno.ini and the date format come from the user's
// regional settings through the system's calls, so the C runtime's locale stays "C".
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    platform::win32::Win32Application application;
    platform::win32::Win32MessageBoxService messages(platform::win32::TextForm::Wide);

    // Unpacked in a folder of its own, everything sits beside lumeno.exe; under Program Files, settings
    // and the user's password are in %APPDATA%\lumeno.
    const platform::ProgramLocations locations = platform::currentProgramLocations();
    if (locations.settingsFolder.empty()) {
        (void)messages.show("There is no application data folder (%APPDATA%) to keep lumeno.ini in.",
                            "lumeno", platform::MessageButtons::Ok, platform::MessageIcon::None);
        return 1;
    }
    platform::win32::Win32ProgramServices program(locations.dataFolder);
    platform::win32::Win32TextCodec codec;
    platform::win32::Win32RegionalSettings regional;
    platform::win32::Win32Clock clock;
    platform::win32::Win32FileStore disk;
    platform::FolderMakingFileStore files(disk);

    lumeno::Settings settings;
    lumeno::FrmFonts fonts;
    lumeno::ModIni ini(
        settings, fonts,
        {locations.dataFolder, files, codec, regional, clock, reportLine, locations.settingsFolder});

    platform::jet::JetConnection DatabaseConnection;
    lumeno::DaySign daySign(DatabaseConnection, clock);
    platform::win32::Win32VersionProbe version(platform::win32::TextForm::Wide);
    platform::win32::Win32FileOpenDialog fileDialog;
    platform::win32::Win32ColorDialog colorDialog;
    platform::win32::Win32FontDialog fontDialog;

    lumeno::ProgramWindows<lumeno::win32::Win32SignWindow, lumeno::win32::Win32OptionsDialog> windows(
        {settings, fonts, ini, daySign, colorDialog, fontDialog, messages, version, program});

    // The database password is a deployment setting; the file beside the program is readable by the
    // machine's users, as a password built into the program would be.
    lumeno::StartupEnvironment environment{ini,
                                           settings,
                                           DatabaseConnection,
                                           platform::readSecretFiles(locations.passwordFiles, reportLine),
                                           [&windows] { windows.form1().Show(); },
                                           messages,
                                           fileDialog,
                                           program};
    environment.report = reportLine;
    platform::win32::Win32SingleInstance instances;
    environment.instances = &instances;
    environment.bringSignToFront = [&windows] { windows.form1().bringToFront(); };
    lumeno::ModMain startup(std::move(environment));
    startup.Main();
    return application.exec();
}
