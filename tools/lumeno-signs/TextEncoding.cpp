/*
 * Turns a source file's bytes into UTF-8, or into an error naming the line and column where
 * decoding stopped. decodeText chooses the decoder: a UTF-8 or UTF-16 byte order mark decides, and
 * otherwise the TextEncoding sends the bytes to decodeUtf8 or decodeCodePage. Each decoder returns
 * text or an error, not both. Every error place comes from placeAfter over the UTF-8 decoded
 * before the fault. encodingNamed makes the TextEncoding from a name and refuses code pages that
 * have no table.
 */
#include "TextEncoding.h"

#include "platform/jet/JetText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <span>

namespace signs {
namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// "line:column: " of the place just after `before`, which is the text read so far, in UTF-8. Lines end
// in LF, CR LF or CR alone, as the sign text readers take them.
std::string placeAfter(std::string_view before)
{
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const char c = before[i];
        // A CR ends a line only when no LF follows, so CR LF counts once: after "a\rb\n" the next
        // character is at 3:1.
        if (c == '\n' || (c == '\r' && (i + 1 == before.size() || before[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column) + ": ";
}

DecodedText decodeUtf8(std::string_view text)
{
    // For "Month\r\n1,\xD3\xE4" the text before the bad byte is "Month\r\n1,", which gives 2:3.
    if (const std::optional<std::size_t> invalid = platform::jet::firstInvalidUtf8(text)) {
        return {{},
                placeAfter(text.substr(0, *invalid)) +
                    "not valid UTF-8; a spreadsheet's CSV may need --encoding windows-1256"};
    }
    return {std::string(text), {}};
}

DecodedText decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    // A high surrogate followed by a low one takes two units; any other surrogate stops the scan
    // at valid.
    std::size_t valid = 0;
    while (valid < units.size()) {
        const char16_t unit = units[valid];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool lowFollows =
            valid + 1 < units.size() && units[valid + 1] >= 0xDC00 && units[valid + 1] <= 0xDFFF;
        if (high && lowFollows) {
            valid += 2;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            break;
        } else {
            ++valid;
        }
    }
    // Only the valid prefix is converted, so the place counts what decoded: units a, LF, b, D83D
    // give "a\nb" and 2:2.
    std::string text = platform::jet::utf16ToUtf8(std::u16string_view(units).substr(0, valid));
    if (valid < units.size()) {
        return {{}, placeAfter(text) + "not valid UTF-16: a surrogate without its pair"};
    }
    // An odd last byte was left out of units, so "a\0b" after the mark decodes "a" and reports
    // 1:2.
    if (bytes.size() % 2 != 0) {
        return {{}, placeAfter(text) + "not valid UTF-16: the last character is cut short"};
    }
    return {std::move(text), {}};
}

DecodedText decodeCodePage(std::string_view bytes, const TextEncoding& encoding)
{
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    std::string text = platform::jet::codePageToUtf8(data, encoding.codePage);
    // U+FFFD stands only for undefined bytes here.
    const std::size_t undefined = text.find(kReplacementCharacter);
    if (undefined == std::string::npos) {
        return {std::move(text), {}};
    }
    const std::string_view before = std::string_view(text).substr(0, undefined);
    // One byte each: the characters before it are the bytes before it.
    const auto charactersBefore = static_cast<std::size_t>(std::count_if(
        before.begin(), before.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // For "\r\nab\x81" in windows-874 the count is 4, so data[4] is 0x81 and the place is 2:3.
    char byte[8];
    (void)std::snprintf(byte, sizeof byte, "0x%02X", data[charactersBefore]);
    return {{}, placeAfter(before) + "byte " + byte + " stands for no character in " + encoding.name};
}

} // namespace

std::optional<TextEncoding> encodingNamed(std::string_view name)
{
    // The name is lowercased, so "WINDOWS-1256" is accepted and kept as "windows-1256".
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "utf-8") {
        return TextEncoding{};
    }
    constexpr std::string_view kWindows = "windows-";
    if (lower.rfind(kWindows, 0) != 0) {
        return std::nullopt;
    }
    const std::string_view number = std::string_view(lower).substr(kWindows.size());
    std::uint16_t codePage = 0;
    // from_chars into uint16_t refuses signs and values past 65535; the end check refuses trailing
    // text such as "1256x".
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), codePage);
    // 1252 is the table's fallback, so a code page without a table must not reach it.
    if (number.empty() || error != std::errc{} || end != number.data() + number.size() ||
        !platform::jet::hasCodePageTable(codePage)) {
        return std::nullopt;
    }
    return TextEncoding{lower, codePage};
}

DecodedText decodeText(std::string_view bytes, const TextEncoding& encoding)
{
    // The UTF-8 mark is tested first and outweighs the chosen encoding, even windows-1256.
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
        return decodeUtf8(bytes.substr(kUtf8ByteOrderMark.size()));
    }
    if (bytes.substr(0, 2) == kUtf16LeMark || bytes.substr(0, 2) == kUtf16BeMark) {
        return decodeUtf16(bytes.substr(2), bytes.substr(0, 2) == kUtf16BeMark);
    }
    return encoding.codePage == 0 ? decodeUtf8(bytes) : decodeCodePage(bytes, encoding);
}

} // namespace signs
