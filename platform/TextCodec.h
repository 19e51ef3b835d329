#pragma once

#include <string>
#include <string_view>

namespace platform {

// Converts between the system's single-byte code page (used by text files) and the program's
// internal encoding (UTF-8). Conversion never loses bytes: what cannot be converted passes unchanged.
class TextCodec
{
public:
    virtual ~TextCodec() = default;

    virtual std::string toInternal(std::string_view systemText) const = 0;
    virtual std::string toSystem(std::string_view internalText) const = 0;
};

} // namespace platform
