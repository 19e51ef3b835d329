#pragma once

#include "platform/TextCodec.h"

#include <string>

namespace platform::posix {

// Converts with iconv between the locale's character set and UTF-8. A byte that has no meaning in the
// source character set, or a character the target cannot hold, passes through unchanged.
class PosixTextCodec final : public TextCodec
{
public:
    // The character set of the current LC_CTYPE locale.
    PosixTextCodec();
    explicit PosixTextCodec(std::string systemCharset);

    std::string toInternal(std::string_view systemText) const override;
    std::string toSystem(std::string_view internalText) const override;

    const std::string& systemCharset() const { return systemCharset_; }

private:
    std::string convert(std::string_view text, const char* from, const char* to) const;

    std::string systemCharset_;
    bool identity_ = false;
};

} // namespace platform::posix
