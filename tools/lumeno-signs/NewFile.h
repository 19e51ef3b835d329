#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace signs {

// Writes `bytes` as the file `path` so that it appears whole or not at all. The bytes go to an unnamed
// file first (O_TMPFILE), so a run that is killed leaves nothing behind; only a replacement passes
// through a named temporary file for an instant, and the next run removes it if its writer has died.
// Without `replace` an existing file is kept and the write fails. Returns an error text, empty on success.
std::string publishFile(const std::string& path, std::span<const std::uint8_t> bytes, bool replace);

} // namespace signs
