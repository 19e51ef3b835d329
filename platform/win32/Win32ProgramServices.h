#pragma once

#include "platform/ProgramServices.h"

#include <string>
#include <utility>

namespace platform::win32 {

class Win32ProgramServices final : public ProgramServices
{
public:
    // The program folder is the executable's folder unless given.
    Win32ProgramServices();
    explicit Win32ProgramServices(std::string programFolder) : programFolder_(std::move(programFolder)) {}

    std::string programFolder() const override { return programFolder_; }
    void setHelpFile(const std::string& path) override { helpFile_ = path; }
    // Flushes the standard streams and ends the process with status 0 through ExitProcess.
    [[noreturn]] void endNow() override;

    const std::string& helpFile() const { return helpFile_; }

private:
    std::string programFolder_;
    std::string helpFile_;
};

// The folder that holds the running executable, in UTF-8 with '/' between its parts (as the ports'
// paths have them), without a trailing '/'.
std::string executableFolder();

} // namespace platform::win32
