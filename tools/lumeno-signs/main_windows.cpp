// lumeno-signs on Windows: the arguments come as UTF-16 from the command line, the tool's paths and
// texts are UTF-8, and so is what it prints.
#include "SignsCommand.h"
#include "platform/ProgramLocations.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileStore.h"
#include "platform/win32/Win32RegionalSettings.h"
#include "platform/win32/Win32SingleInstance.h"
#include "platform/win32/Win32TextCodec.h"

#include <iostream>

#include <windows.h>
// After windows.h.
#include <shellapi.h>

namespace {

// A console shows the UTF-8 output as it is meant; the console's code page is restored at the end.
class Utf8Console
{
public:
    Utf8Console() : previous_(GetConsoleOutputCP())
    {
        if (previous_ != 0) {
            SetConsoleOutputCP(CP_UTF8);
        }
    }
    ~Utf8Console()
    {
        if (previous_ != 0) {
            SetConsoleOutputCP(previous_);
        }
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_;
};

std::vector<std::string> utf8Arguments()
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        arguments.push_back(platform::win32::narrow(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

} // namespace

int main()
{
    const Utf8Console console;
    // Built or unpacked, the database and password sit beside the tool; under Program Files, the
    // user's password file comes first, as for lumeno.
    const platform::ProgramLocations locations = platform::currentProgramLocations();
    platform::win32::Win32FileStore files;
    const platform::win32::Win32Clock clock;
    // lumeno.ini is read as lumeno reads it, in the user's code page.
    const platform::win32::Win32TextCodec codec;
    const platform::win32::Win32RegionalSettings regional;
    platform::win32::Win32SingleInstance instances;
    const int status = signs::runSignsCommand(
        utf8Arguments(), {locations.dataFolder, files, clock, std::cout, std::cerr, signs::systemRandom(),
                          locations.passwordFiles, locations.installed, locations.settingsFolder, &codec,
                          &regional, &instances});
    std::cout.flush();
    return status;
}
