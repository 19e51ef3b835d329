#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace signs {

// The byte order mark: CSV files start with it, so spreadsheets read them as UTF-8.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// What a source file is written in: UTF-8, or a Windows code page as spreadsheets save "CSV".
struct TextEncoding
{
    std::string name = "utf-8";
    std::uint16_t codePage = 0; // 0: UTF-8
};

// "utf-8", or "windows-874" and "windows-1250" to "windows-1258", in any letter case.
std::optional<TextEncoding> encodingNamed(std::string_view name);
constexpr const char* kEncodingNames = "utf-8, windows-874, windows-1250 to windows-1258";

struct DecodedText
{
    std::string utf8;  // without a byte order mark
    std::string error; // "12:7: not valid UTF-8; ...", line and column counted in characters from 1
};

// The text in UTF-8. A byte order mark decides by itself: UTF-8, or UTF-16 in either byte order, as
// spreadsheets save "Unicode text". Otherwise `encoding` does. Nothing invalid passes: an invalid sequence,
// an unpaired surrogate or a byte the code page leaves undefined is an error at its place.
DecodedText decodeText(std::string_view bytes, const TextEncoding& encoding);

} // namespace signs
