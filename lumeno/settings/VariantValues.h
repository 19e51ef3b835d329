#pragma once

#include "Settings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumeno {

// The number a variant setting stands for: its number, or the number its text holds; "True" is -1 and
// "False" 0, in any letter case. Nothing holds 0. A text that is no number gives nothing.
std::optional<double> numberOf(const Variant& value);

// A colour value (0x00BBGGRR, or a system colour with the top bit set) from its stored number: whole
// 32-bit values as they are, others rounded. Nothing for a value that is no 32-bit number.
std::optional<std::uint32_t> colourOf(double value);

// A number converted to an unsigned byte, halves rounded to even; nothing outside 0 to 255.
std::optional<std::uint8_t> byteOf(double value);

// A variant as the text a list shows: numbers in their shortest decimal form, nothing as "".
std::string textOf(const Variant& value);

} // namespace lumeno
