#pragma once

// Internal to the reader: the pages a table's usage map names.

#include "JetPages.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::jet::detail {

// The pages a usage map names, in file order, one at a time: a map may name more pages than any file
// holds, so each is handed out and checked before the next is looked for.
class UsagePages
{
public:
    UsagePages(const PageFile& file, ByteView map);

    // The next page the map names; nothing after the last. A page past the end of the file is damage.
    std::optional<std::uint32_t> next();

private:
    // An indirect map lists bitmap pages, each covering the pages its bits can count.
    bool openNextBitmap();

    const PageFile& file_;
    ByteView bitmap_;
    std::uint64_t firstPage_ = 0;
    std::size_t bit_ = 0;
    ByteView indirect_; // empty for an inline map
    std::size_t nextBitmapPage_ = 0;
};

} // namespace platform::jet::detail
