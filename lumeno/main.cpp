// lumeno: shows the sign of the day. This file only wires the platform's backends to the logic.

#include "lumeno/calendar/DaySign.h"
#include "lumeno/options/Options.h"
#include "lumeno/settings/ModIni.h"
#include "lumeno/signwindow/Form1.h"
#include "lumeno/startup/ModMain.h"
#include "platform/posix/LocaleTextCodec.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileStore.h"
#include "platform/posix/PosixProgramServices.h"
#include "platform/posix/PosixRegionalSettings.h"
#include "platform/posix/PosixVersionProbe.h"
#include "platform/posix/SecretFile.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtOptionsDialog.h"
#include "platform/qt/QtSignWindow.h"
#include "platform/sqlcipher/SqlCipherConnection.h"

#include <QApplication>
#include <clocale>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Dates and the code page of lumeno.ini follow the user's locale.
    (void)std::setlocale(LC_ALL, "");

    platform::PosixProgramServices program;
    const std::string programFolder = program.programFolder();
    platform::LocaleTextCodec codec;
    platform::PosixRegionalSettings regional(codec);
    platform::PosixClock clock;
    platform::PosixFileStore files;

    lumeno::Settings settings;
    lumeno::FrmFonts fonts;
    lumeno::ModIni ini(settings, fonts, {programFolder, files, codec, regional, clock});

    platform::sqlcipher::SqlCipherConnection DatabaseConnection;
    lumeno::DaySign daySign(DatabaseConnection, clock);
    platform::PosixVersionProbe version;
    platform::qt::QtMessageBoxService messages;
    platform::qt::QtFileOpenDialog fileDialog;
    platform::qt::QtColorDialog colorDialog;
    platform::qt::QtFontDialog fontDialog;

    // The sign window opens the options, and the options apply themselves to the sign window.
    lumeno::Options* options = nullptr;
    platform::qt::QtSignWindow signView;
    lumeno::Form1 form1({settings, fonts, ini, daySign, signView, version, program,
                         [&options] { options->ShowOrBringToFront(); }});
    signView.attach(form1);
    platform::qt::QtOptionsDialog optionsView;
    lumeno::Options optionsDialog(
        {settings, fonts, ini, form1, optionsView, colorDialog, fontDialog, messages, version, program});
    optionsView.attach(optionsDialog);
    options = &optionsDialog;

    // The database password is a deployment setting beside the program, readable by its owner only.
    std::string password = platform::readSecretFile(programFolder + "/lumeno.password").value_or("");

    lumeno::ModMain startup({ini, settings, DatabaseConnection, std::move(password),
                             [&form1] { form1.Show(); }, messages, fileDialog, program});
    startup.Main();
    return QApplication::exec();
}
