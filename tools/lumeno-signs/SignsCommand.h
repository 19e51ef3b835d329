#pragma once

#include "Password.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/RegionalSettings.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace signs {

struct CommandContext
{
    std::string toolFolder; // holds the default database, Database/Velmora.mdb
    // The system's files and clock, given so that the commands name no backend.
    platform::FileStore& files;
    const platform::Clock& clock;
    std::ostream& out;
    std::ostream& err;
    RandomBelow random;
    // The password files in the order they are tried, the first one is where new-password writes;
    // none given means toolFolder/lumeno.password.
    std::vector<std::string> passwordFiles = {};
    // Installed, the first password file is the user's own, the last the one shared with the sample.
    bool installed = false;
    // Where lumeno.ini lives and how lumeno reads it, for the commands about lumeno's own files.
    std::string settingsFolder = {};
    const platform::TextCodec* codec = nullptr;
    const platform::RegionalSettings* regional = nullptr;
    // Whether a lumeno runs on lumeno.ini; none given means none is looked for.
    platform::SingleInstance* instances = nullptr;
};

// Runs one command line (without the program name). Returns the exit status: 0 success, 1 failure,
// 2 a command line that cannot be understood. Errors are one line on `err`.
int runSignsCommand(const std::vector<std::string>& arguments, const CommandContext& context);

} // namespace signs
