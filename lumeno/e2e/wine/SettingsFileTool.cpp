// Writes and reads lumeno.ini for the tests under Wine with lumeno's own settings code and Windows
// adapters, so the file holds today's date in the user's format exactly as lumeno.exe reads it.
//
// Usage: SettingsFileTool write FOLDER [NAME=VALUE]...   the defaults, with the named fields changed;
//                                                        prints "wrote" and the file's path
//        SettingsFileTool read FOLDER                    prints NAME=VALUE for the fields below
// FOLDER is a Windows path. Fields: WindowLeft (a float), and WindowTop, VisibilityLevel, AlwaysOnTop and
// CloseAfterMinutes (variants: a 16-bit whole number, or a float such as 0.2 minutes for a short test).

#include "lumeno/settings/ModIni.h"
#include "lumeno/settings/SettingsFields.h"
#include "lumeno/settings/VariantValues.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileStore.h"
#include "platform/win32/Win32RegionalSettings.h"
#include "platform/win32/Win32TextCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A variant field takes a 16-bit whole number when the value is one, as the defaults are, else a float.
lumeno::Variant variantOf(double value)
{
    if (std::trunc(value) == value && value >= INT16_MIN && value <= INT16_MAX) {
        return static_cast<std::int16_t>(value);
    }
    return value;
}

bool setField(lumeno::Settings& settings, const std::string& assignment)
{
    const auto equals = assignment.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    const std::string name = assignment.substr(0, equals);
    char* end = nullptr;
    const double value = std::strtod(assignment.c_str() + equals + 1, &end);
    if (end == assignment.c_str() + equals + 1 || *end != '\0') {
        return false;
    }
    if (name == "WindowLeft") {
        settings.WindowLeft = static_cast<float>(value);
    } else if (name == "WindowTop") {
        settings.WindowTop = variantOf(value);
    } else if (name == "VisibilityLevel") {
        settings.VisibilityLevel = variantOf(value);
    } else if (name == "AlwaysOnTop") {
        settings.AlwaysOnTop = variantOf(value);
    } else if (name == "CloseAfterMinutes") {
        settings.CloseAfterMinutes = variantOf(value);
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc >= 3 ? argv[1] : "";
    if (command != "write" && !(command == "read" && argc == 3)) {
        std::fputs("usage: SettingsFileTool write FOLDER [NAME=VALUE]... | read FOLDER\n", stderr);
        return 2;
    }
    platform::win32::Win32FileStore files;
    platform::win32::Win32TextCodec codec;
    platform::win32::Win32RegionalSettings regional;
    platform::win32::Win32Clock clock;
    lumeno::Settings settings;
    lumeno::FrmFonts fonts;
    lumeno::ModIni ini(settings, fonts, {argv[2], files, codec, regional, clock});

    if (command == "read") {
        ini.ReadSettings();
        std::printf(
            "WindowLeft=%s\nWindowTop=%s\nVisibilityLevel=%s\nAlwaysOnTop=%s\nCloseAfterMinutes=%s\n",
            lumeno::formatFloat(settings.WindowLeft).c_str(), lumeno::textOf(settings.WindowTop).c_str(),
            lumeno::textOf(settings.VisibilityLevel).c_str(), lumeno::textOf(settings.AlwaysOnTop).c_str(),
            lumeno::textOf(settings.CloseAfterMinutes).c_str());
        return 0;
    }
    ini.SetDefaultSettings();
    for (int i = 3; i < argc; ++i) {
        if (!setField(settings, argv[i])) {
            std::fprintf(stderr, "SettingsFileTool: unknown field or no value: %s\n", argv[i]);
            return 2;
        }
    }
    ini.WriteSettings();
    // The write reports nothing; a test must not run on a file that is not there.
    if (files.readWhole(ini.settingsFilePath()).status != platform::ReadStatus::Ok) {
        std::fprintf(stderr, "SettingsFileTool: %s was not written: %s\n", ini.settingsFilePath().c_str(),
                     files.lastFailure().c_str());
        return 1;
    }
    // A line always, so a Wine start that died before the program ran shows as no output at all.
    std::printf("wrote %s\n", ini.settingsFilePath().c_str());
    return 0;
}
