#include "TextCodecContract.h"

#include <string>

namespace platform::testing {
namespace {

TEST_P(TextCodecContract, ConvertsTheArabicCodePage)
{
    const auto codec = make(CodePage::Arabic);
    const std::string arabic = "قاعدة البيانات"; // UTF-8 in the source
    const std::string stored = codec->toSystem(arabic);
    EXPECT_EQ(stored.size(), 14u) << "one byte per character";
    EXPECT_EQ(codec->toInternal(stored), arabic);
}

TEST_P(TextCodecContract, PassesWhatItCannotConvertUnchanged)
{
    const auto arabic = make(CodePage::Arabic);
    // No best fit: 'ē' must not come back as 'e'; a letter outside the code page keeps its UTF-8 bytes.
    EXPECT_EQ(arabic->toSystem("C:/ēx/日"), "C:/\xc4\x93x/\xe6\x97\xa5");
    // Bytes that are not UTF-8 go out as they came.
    EXPECT_EQ(arabic->toSystem("a\xff\xc3"), "a\xff\xc3");
}

TEST_P(TextCodecContract, KeepsBytesAsTheyAreInUtf8)
{
    const auto codec = make(CodePage::Utf8);
    EXPECT_EQ(codec->toInternal("/home/\xff\xfe/lumeno"), "/home/\xff\xfe/lumeno");
    EXPECT_EQ(codec->toSystem("/home/\xd8\xa7/lumeno"), "/home/\xd8\xa7/lumeno");
}

} // namespace
} // namespace platform::testing
