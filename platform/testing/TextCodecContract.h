#pragma once

#include "Backend.h"
#include "platform/TextCodec.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace platform::testing {

enum class CodePage
{
    Arabic, // a single-byte Arabic code page: ISO-8859-6, windows-1256
    Utf8,
};

using MakeTextCodec = std::function<std::unique_ptr<TextCodec>(CodePage)>;

// What every TextCodec backend does. A backend's test instantiates it with its factory.
class TextCodecContract : public ::testing::TestWithParam<Backend<MakeTextCodec>>
{
protected:
    std::unique_ptr<TextCodec> make(CodePage codePage) const { return GetParam().make(codePage); }
};

} // namespace platform::testing
