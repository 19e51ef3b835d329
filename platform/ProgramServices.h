#pragma once

#include <string>

namespace platform {

// What a program asks of its process.
class ProgramServices
{
public:
    virtual ~ProgramServices() = default;

    // The folder of the program's shipped files, in the system's own form and without a trailing
    // separator: the executable's own folder, or
    // <prefix>/share/lumeno for a program installed in <prefix>/bin.
    virtual std::string programFolder() const = 0;
    // Records the program's help file.
    virtual void setHelpFile(const std::string& path) = 0;
    // Stops the process where it stands: no window's close or unload step runs.
    [[noreturn]] virtual void endNow() = 0;
};

} // namespace platform
