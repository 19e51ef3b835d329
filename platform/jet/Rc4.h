#pragma once

#include <cstdint>
#include <span>

namespace platform::jet {

// RC4 over `data` in place; encoding and decoding are the same operation. Jet uses it to obfuscate the
// header page and, in "encoded" databases, every later page.
void rc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

} // namespace platform::jet
