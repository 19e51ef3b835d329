#pragma once

#include "platform/TextCodec.h"

namespace platform::win32 {

// Converts between a Windows code page (the system's ANSI code page, CP_ACP, unless given) and UTF-8.
// A byte that has no character in the code page, or a character the code page cannot hold, passes
// through unchanged, so a path or a name read from lumeno.ini is written back byte for byte.
class Win32TextCodec final : public TextCodec
{
public:
    Win32TextCodec();
    explicit Win32TextCodec(unsigned codePage);

    std::string toInternal(std::string_view systemText) const override;
    std::string toSystem(std::string_view internalText) const override;

    unsigned codePage() const { return codePage_; }

private:
    unsigned codePage_;
};

} // namespace platform::win32
