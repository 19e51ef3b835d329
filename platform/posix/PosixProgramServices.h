#pragma once

#include "platform/ProgramServices.h"

#include <string>

namespace platform {

class PosixProgramServices final : public ProgramServices
{
public:
    std::string programFolder() const override;
    void setHelpFile(const std::string& path) override { helpFile_ = path; }
    // Flushes the standard streams and ends the process with status 0, without destructors or handlers.
    [[noreturn]] void endNow() override;

    const std::string& helpFile() const { return helpFile_; }

private:
    std::string helpFile_;
};

} // namespace platform
