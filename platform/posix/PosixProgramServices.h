#pragma once

#include "platform/ProgramServices.h"

#include <string>
#include <utility>

namespace platform::posix {

class PosixProgramServices final : public ProgramServices
{
public:
    // The program folder is the executable's folder unless given.
    PosixProgramServices();
    explicit PosixProgramServices(std::string programFolder) : programFolder_(std::move(programFolder)) {}

    std::string programFolder() const override { return programFolder_; }
    void setHelpFile(const std::string& path) override { helpFile_ = path; }
    // Flushes the standard streams and ends the process with status 0, without destructors or handlers.
    [[noreturn]] void endNow() override;

    const std::string& helpFile() const { return helpFile_; }

private:
    std::string programFolder_;
    std::string helpFile_;
};

} // namespace platform::posix
