#include "Win32TextCodec.h"

#include "platform/testing/TextCodecContract.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

using platform::testing::CodePage;
using platform::testing::TextCodecContract;

INSTANTIATE_TEST_SUITE_P(Win32, TextCodecContract,
                         ::testing::Values(TextCodecContract::ParamType{
                             "Win32TextCodec", [](CodePage codePage) -> std::unique_ptr<TextCodec> {
                                 return std::make_unique<Win32TextCodec>(
                                     codePage == CodePage::Arabic ? 1256 : 65001);
                             }}));

TEST(Win32TextCodec, ConvertsADoubleByteCodePage)
{
    const Win32TextCodec codec(932);
    const std::string japanese = "日本";
    const std::string stored = codec.toSystem(japanese);
    EXPECT_EQ(stored, "\x93\xfa\x96\x7b");
    EXPECT_EQ(codec.toInternal(stored), japanese);
    // A lead byte at the very end has no partner: it passes on its own.
    EXPECT_EQ(codec.toInternal("a\x93"), "a\x93");
}

TEST(Win32TextCodec, PassesWhatItCannotConvertUnchanged)
{
    // 0xAA has no character in the Greek code page; the letters around it still
    // convert.
    const Win32TextCodec greek(1253);
    EXPECT_EQ(greek.toInternal("a\xaa\xe1"), "a\xaa"
                                             "α");
}

TEST(Win32TextCodec, UsesTheSystemsAnsiCodePage)
{
    const Win32TextCodec codec;
    EXPECT_EQ(codec.codePage(), GetACP());
    EXPECT_EQ(codec.toInternal(codec.toSystem("lumeno.ini, 12")), "lumeno.ini, 12");
}

} // namespace
} // namespace platform::win32
