#pragma once

// Internal to the reader: long values (Memo), inline in their row, in one long-value row, or chained
// over several.

#include "JetPages.h"

#include <cstdint>
#include <vector>

namespace platform::jet::detail {

// The value whose 12-byte header is `field`. `bytesLeft` is what the scan may still read of long values,
// and is lowered by this one's length: more is damage.
std::vector<std::uint8_t> readLongValue(const PageFile& file, ByteView field, std::uint64_t& bytesLeft);

} // namespace platform::jet::detail
