#pragma once

#include "platform/ProgramLocations.h"

#include <string>

namespace platform::win32 {

// A program whose folder takes new files is a portable folder that holds it all. One whose folder does
// not (under Program Files) is installed: its settings and the user's password go to
// %APPDATA%\lumeno, and the password file beside the program comes second.
ProgramLocations programLocations(const std::string& executableFolder, bool folderTakesNewFiles,
                                  const std::string& applicationDataFolder);

// Whether a new file can be made in the folder, found by making one and deleting it again: the
// read-only attribute means nothing for a folder, and access rights are for the system to judge.
bool folderTakesNewFiles(const std::string& folder);

// The user's roaming application data folder (%APPDATA%); empty when there is none.
std::string applicationDataFolder();

} // namespace platform::win32
