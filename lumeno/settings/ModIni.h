#pragma once

#include "FontHolders.h"
#include "Settings.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/RegionalSettings.h"
#include "platform/SystemPath.h"
#include "platform/TextCodec.h"

#include <functional>
#include <string>

namespace lumeno {

// A holder's font as the four texts of a font block: bold and italic as "True" or "False", the name,
// the size as a short decimal.
FontBlock fontBlockOf(const FontHolder& holder);

// What the settings module needs of the platform.
struct SettingsEnvironment
{
    // The program's shipped files, in the system's own form and without a trailing separator: the
    // defaults' paths and "appdir" name it.
    std::string programFolder;
    platform::FileStore& files;
    const platform::TextCodec& codec;
    const platform::RegionalSettings& regional;
    const platform::Clock& clock;
    // One line for the user about a settings file left alone; the program shows no window for it.
    std::function<void(const std::string&)> report = {};
    // Where lumeno.ini lives when it is not the program folder, as for an installed program.
    std::string settingsFolder = {};
};

// Loads and saves lumeno.ini: a fixed file of 203 lines, one value per line, no names. None of the
// operations reports an error: an unusable file gives the defaults, a failed write is skipped.
class ModIni
{
public:
    ModIni(Settings& settings, FrmFonts& fonts, SettingsEnvironment environment);

    // Fills Settings and the current font holders from the file. A missing file gives the defaults in
    // memory only; any other failure gives the defaults and writes them at once, keeping the old file
    // as lumeno.ini.bak. When that copy cannot be made, the file stays as it is for the whole session
    // and the report says so.
    void ReadSettings();
    // Writes the whole record. The ArabicFont block is written as stored (the options dialog brings it
    // up to date); four font blocks are first refreshed from their holders, the lists font from its
    // default.
    void WriteSettings();
    void SetDefaultSettings();
    // The six default fonts into the font blocks and the current holders, and the default colours.
    void SetDefaultFonts();

    std::string settingsFilePath() const
    {
        return platform::joinedPath(env_.settingsFolder.empty() ? env_.programFolder : env_.settingsFolder,
                                    "/lumeno.ini");
    }
    std::string backupFilePath() const { return settingsFilePath() + ".bak"; }

private:
    class Reading;

    void expandProgramFolderToken();

    Settings& settings_;
    FrmFonts& fonts_;
    SettingsEnvironment env_;
    bool keepFileAsItIs_ = false;
};

} // namespace lumeno
