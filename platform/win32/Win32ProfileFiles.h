#pragma once

#include "platform/InstallerFiles.h"

#include <string>
#include <vector>

namespace platform::win32 {

// Profile files through GetPrivateProfileStringA, and WriteProfileStringA for win.ini or
// WritePrivateProfileStringA for the others; a file named without a folder lives in the Windows folder.
// Windows NT keeps some sections of win.ini in the registry (FontSubstitutes among them); these
// functions reach them there.
class Win32ProfileFiles final : public ProfileFiles
{
public:
    std::vector<std::string> keysOf(const std::string& file, const std::string& section) override;
    // Refuses a line break in any part: the system would write it as it is, adding lines to the file.
    bool writeString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override;
    bool flush(const std::string& file) override;
};

} // namespace platform::win32
