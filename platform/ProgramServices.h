#pragma once

#include <string>

namespace platform {

// What a program asks of its process.
class ProgramServices
{
public:
    virtual ~ProgramServices() = default;

    // The folder that holds the running executable, without a trailing '/'.
    virtual std::string programFolder() const = 0;
    // Records the program's help file.
    virtual void setHelpFile(const std::string& path) = 0;
    // Stops the process where it stands: no window's close or unload step runs.
    [[noreturn]] virtual void endNow() = 0;
};

} // namespace platform
