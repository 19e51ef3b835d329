#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::jet {

// Text conversions between the program's UTF-8 and what Jet files hold: UTF-16LE in Jet 4, a Windows
// code page in Jet 3. Invalid input never fails: it becomes U+FFFD, so a damaged text still shows.

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Where the first byte that starts no valid UTF-8 character lies; nothing when the whole text is valid.
// Overlong forms and surrogates are invalid.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

// UTF-16LE bytes (an odd last byte is dropped) to UTF-8.
std::string utf16leToUtf8(std::span<const std::uint8_t> bytes);

// UTF-8 to UTF-16LE bytes.
std::vector<std::uint8_t> utf8ToUtf16le(std::string_view utf8);

// Jet 4 texts are UTF-16LE, or, after the mark FF FE, "compressed": characters U+0001 to U+00FF take one
// byte each, and a 0x00 switches between one and two bytes a character.
std::string jet4TextToUtf8(std::span<const std::uint8_t> bytes);
// The stored form of a Jet 4 text: UTF-16LE, except a text that starts with U+FEFF, which would read as
// the compressed mark; it is stored marked and switched at once to two bytes a character. There a
// character U+xx00 would read as a switch: nothing when the text holds one.
std::optional<std::vector<std::uint8_t>> jet4TextBytes(std::string_view utf8);

// Whether a code page has a table of its own; others are read as code page 1252.
bool hasCodePageTable(std::uint16_t codePage);

// Bytes in a Windows code page to UTF-8. Unknown code pages are read as code page 1252. A byte the code
// page leaves undefined becomes U+FFFD, which no defined byte stands for.
std::string codePageToUtf8(std::span<const std::uint8_t> bytes, std::uint16_t codePage);

// UTF-8 to a Windows code page; nothing when a character has no place in it.
std::optional<std::string> utf8ToCodePage(std::string_view utf8, std::uint16_t codePage);

// Jet matches names, and texts in its General sort order, without regard to letter case. This folds the
// capitals of the Latin-1, Greek and Cyrillic alphabets, whose small letters lie at a fixed distance.
std::u16string foldCase(std::string_view utf8);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace platform::jet
