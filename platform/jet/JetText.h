#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::jet {

// Text conversions between the program's UTF-8 and what Jet files hold: UTF-16LE in Jet 4, a Windows
// code page in Jet 3. Invalid input never fails: it becomes U+FFFD, so a damaged text still shows.

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// UTF-16LE bytes (an odd last byte is dropped) to UTF-8.
std::string utf16leToUtf8(std::span<const std::uint8_t> bytes);

// Bytes in a Windows code page to UTF-8. Unknown code pages are read as code page 1252.
std::string codePageToUtf8(std::span<const std::uint8_t> bytes, std::uint16_t codePage);

// UTF-8 to a Windows code page; nothing when a character has no place in it.
std::optional<std::string> utf8ToCodePage(std::string_view utf8, std::uint16_t codePage);

// Jet matches names, and texts in its General sort order, without regard to letter case. This folds the
// capitals of the Latin-1, Greek and Cyrillic alphabets, whose small letters lie at a fixed distance.
std::u16string foldCase(std::string_view utf8);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace platform::jet
