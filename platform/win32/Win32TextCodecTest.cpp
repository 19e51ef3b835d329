#include "Win32TextCodec.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

TEST(Win32TextCodec, ConvertsTheArabicCodePage)
{
    const Win32TextCodec codec(1256);
    const std::string arabic = "قاعدة البيانات"; // UTF-8 in the source
    const std::string stored = codec.toSystem(arabic);
    EXPECT_EQ(stored.size(), 14u) << "one byte per character";
    EXPECT_EQ(codec.toInternal(stored), arabic);
}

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
    const Win32TextCodec arabic(1256);
    // No best fit: 'ē' must not come back as 'e'; a letter outside the code page keeps its UTF-8 bytes.
    EXPECT_EQ(arabic.toSystem("C:/ēx/日"), "C:/\xc4\x93x/\xe6\x97\xa5");
    // Bytes that are not UTF-8 go out as they came.
    EXPECT_EQ(arabic.toSystem("a\xff\xc3"), "a\xff\xc3");

    // 0xAA has no character in the Greek code page; the letters around it still convert.
    const Win32TextCodec greek(1253);
    EXPECT_EQ(greek.toInternal("a\xaa\xe1"), "a\xaa"
                                             "α");
}

TEST(Win32TextCodec, KeepsBytesAsTheyAreInUtf8)
{
    const Win32TextCodec codec(65001);
    EXPECT_EQ(codec.toInternal("C:/\xff\xfe/lumeno"), "C:/\xff\xfe/lumeno");
    EXPECT_EQ(codec.toSystem("C:/\xd8\xa7/lumeno"), "C:/\xd8\xa7/lumeno");
}

TEST(Win32TextCodec, UsesTheSystemsAnsiCodePage)
{
    const Win32TextCodec codec;
    EXPECT_EQ(codec.codePage(), GetACP());
    EXPECT_EQ(codec.toInternal(codec.toSystem("lumeno.ini, 12")), "lumeno.ini, 12");
}

} // namespace
} // namespace platform::win32
