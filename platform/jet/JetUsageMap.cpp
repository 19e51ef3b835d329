/*
 * Hands out the pages a usage map names, one per call. The constructor takes an inline map, a
 * bitmap whose bit n stands for page firstPage_ + n, or an indirect map, a list of bitmap page
 * numbers. next scans the current bitmap from bit_. When that bitmap is exhausted, openNextBitmap
 * loads the next listed bitmap page and resets firstPage_ and bit_. An inline map has an empty
 * list, so it ends with its own bitmap.
 */
#include "JetUsageMap.h"

#include <algorithm>

namespace platform::jet::detail {

UsagePages::UsagePages(const PageFile& file, ByteView map) : file_(file)
{
    switch (map.u8(kUsageMapType)) {
    case kInlineMap:
        // min keeps a map shorter than its header from wrapping the length; such a map gets an
        // empty bitmap.
        bitmap_ = map.sub(kInlineMapBitmap, map.size() - std::min(map.size(), kInlineMapBitmap));
        firstPage_ = map.u32(kInlineMapFirstPage);
        break;
    case kIndirectMap:
        indirect_ = map.sub(kIndirectMapPages, map.size() - std::min(map.size(), kIndirectMapPages));
        break;
    default:
        damaged("a usage map is of an unknown form");
    }
}

std::optional<std::uint32_t> UsagePages::next()
{
    for (;;) {
        for (; bit_ < 8 * bitmap_.size(); ++bit_) {
            const std::uint8_t bits = bitmap_.u8(bit_ / 8);
            if (bits == 0) {
                bit_ |= 7; // eight pages not in use, passed at once
                continue;
            }
            if ((bits >> (bit_ % 8) & 1) != 0) {
                // bit_ moves past the page it returns, so the next call resumes after it.
                const std::uint64_t page = firstPage_ + bit_++;
                if (page >= file_.pageCount()) {
                    damaged("a usage map names a page past the end of the file");
                }
                return static_cast<std::uint32_t>(page);
            }
        }
        if (!openNextBitmap()) {
            return std::nullopt;
        }
    }
}

bool UsagePages::openNextBitmap()
{
    const std::uint64_t pagesPerBitmap = (file_.pageSize() - kUsageBitmapData) * 8;
    // Slot n covers pages from n * pagesPerBitmap on; a slot holding 0 is skipped but still
    // counts, so later slots keep their place.
    for (; 4 * nextBitmapPage_ + 4 <= indirect_.size(); ++nextBitmapPage_) {
        const std::uint32_t bitmapPage = indirect_.u32(4 * nextBitmapPage_);
        if (bitmapPage == 0) {
            continue;
        }
        const ByteView page = file_.page(bitmapPage);
        if (page.u8(kPageType) != kUsageBitmapPage) {
            damaged("a usage map points to a page that holds none");
        }
        bitmap_ = page.sub(kUsageBitmapData, page.size() - kUsageBitmapData);
        firstPage_ = nextBitmapPage_++ * pagesPerBitmap;
        bit_ = 0;
        return true;
    }
    return false;
}

} // namespace platform::jet::detail
