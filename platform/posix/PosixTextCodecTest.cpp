/*
 * Runs the shared codec contract against PosixTextCodec, with ISO-8859-6 for the Arabic code page
 * and UTF-8 for every other. Further tests check how bytes it cannot convert pass, and how
 * character sets without a conversion leave text alone.
 */
#include "PosixTextCodec.h"

#include "platform/testing/TextCodecContract.h"

#include <gtest/gtest.h>

namespace platform::posix {
namespace {

using platform::testing::CodePage;
using platform::testing::TextCodecContract;

INSTANTIATE_TEST_SUITE_P(Posix, TextCodecContract,
                         ::testing::Values(TextCodecContract::ParamType{
                             "PosixTextCodec", [](CodePage codePage) -> std::unique_ptr<TextCodec> {
                                 return std::make_unique<PosixTextCodec>(
                                     codePage == CodePage::Arabic ? "ISO-8859-6" : "UTF-8");
                             }}));

TEST(PosixTextCodec, PassesWhatItCannotConvertUnchanged)
{
    const PosixTextCodec codec("ISO-8859-6");
    // 0xA1 has no character in ISO-8859-6; the letters around it still convert.
    EXPECT_EQ(codec.toInternal("a\xa1\xc7"), "a\xa1"
                                             "ا");
    // Latin small e with acute has no place in ISO-8859-6.
    EXPECT_EQ(codec.toSystem("é"), "\xc3\xa9");
}

TEST(PosixTextCodec, KeepsBytesAsTheyAreWithoutALocale)
{
    // ANSI_X3.4-1968 and utf8 normalise to pass-through names; the unknown name does not, but
    // iconv_open fails on it and convert() returns the text as given.
    for (const char* charset : {"ANSI_X3.4-1968", "utf8", "no such charset"}) {
        const PosixTextCodec codec(charset);
        EXPECT_EQ(codec.toInternal("/home/\xff\xfe/lumeno"), "/home/\xff\xfe/lumeno") << charset;
        EXPECT_EQ(codec.toSystem("/home/\xd8\xa7/lumeno"), "/home/\xd8\xa7/lumeno") << charset;
    }
}

} // namespace
} // namespace platform::posix
