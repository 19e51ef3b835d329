// lumeno: shows the sign of the day. Until the sign window exists this start-up loads the settings and
// reports today's Coptic date on the terminal.

#include "lumeno/calendar/CopticCalendar.h"
#include "lumeno/settings/ModIni.h"
#include "platform/posix/LocaleTextCodec.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileStore.h"
#include "platform/posix/PosixRegionalSettings.h"

#include <clocale>
#include <cstdio>

int main()
{
    // Dates, the code page of lumeno.ini and messages follow the user's locale.
    (void)std::setlocale(LC_ALL, "");

    platform::LocaleTextCodec codec;
    platform::PosixRegionalSettings regional(codec);
    platform::PosixClock clock;
    platform::PosixFileStore files;

    lumeno::Settings settings;
    lumeno::FrmFonts fonts;
    lumeno::ModIni ini(settings, fonts, {platform::executableFolder(), files, codec, regional, clock});
    ini.ReadSettings();

    const platform::CivilDate today = clock.today();
    const lumeno::CopticDate coptic = lumeno::GetCopticDate(today);
    std::printf("Settings: %s\n", ini.settingsFilePath().c_str());
    std::printf("Database: %s\n", settings.DatabasePath.c_str());
    std::printf("Today %s is day %d of Coptic month %d, year %d.\n", regional.formatShortDate(today).c_str(),
                coptic.day, coptic.month, coptic.year);
    return 0;
}
