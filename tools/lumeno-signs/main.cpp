// lumeno-signs: makes, exports, checks and shows sign databases for the people who maintain them.

#include "SignsCommand.h"
#include "platform/ProgramLocations.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileStore.h"
#include "platform/posix/PosixRegionalSettings.h"
#include "platform/posix/PosixSingleInstance.h"
#include "platform/posix/PosixTextCodec.h"

#include <clocale>
#include <iostream>

int main(int argc, char* argv[])
{
    (void)std::setlocale(LC_ALL, "");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Built, the database and password sit beside the tool; installed, they follow lumeno's rules.
    const platform::ProgramLocations locations = platform::currentProgramLocations();
    platform::posix::PosixFileStore files;
    const platform::posix::PosixClock clock;
    // lumeno.ini is read as lumeno reads it, in the locale's code page.
    const platform::posix::PosixTextCodec codec;
    const platform::posix::PosixRegionalSettings regional(codec);
    platform::posix::PosixSingleInstance instances;
    return signs::runSignsCommand(arguments,
                                  {locations.dataFolder, files, clock, std::cout, std::cerr,
                                   signs::systemRandom(), locations.passwordFiles, locations.installed,
                                   locations.settingsFolder, &codec, &regional, &instances});
}
