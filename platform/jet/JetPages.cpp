#include "JetPages.h"

namespace platform::jet::detail {

PageFile::PageFile(std::vector<std::uint8_t> bytes, const JetHeader& header)
    : bytes_(std::move(bytes)), pageSize_(header.pageSize),
      layout_(header.version == JetVersion::Jet3 ? &kJet3Layout : &kJet4Layout)
{
    const std::size_t pages = bytes_.size() / pageSize_;
    pageCount_ = pages > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(pages);
    for (std::uint32_t number = 1; number < pageCount_; ++number) {
        decodePage(header, number, std::span<std::uint8_t>(bytes_).subspan(number * pageSize_, pageSize_));
    }
}

ByteView PageFile::row(ByteView page, std::uint8_t rowNumber, std::uint16_t* flags) const
{
    const Layout& layout = *layout_;
    const std::uint16_t rowCount = page.u16(layout.dataRowCount);
    if (rowNumber >= rowCount) {
        damaged("a row pointer names a row its page does not have");
    }
    const std::uint16_t stored = page.u16(layout.dataRowOffsets + 2 * std::size_t{rowNumber});
    const std::size_t start = stored & kRowOffsetMask;
    const std::size_t end =
        rowNumber == 0 ? pageSize_
                       : page.u16(layout.dataRowOffsets + 2 * (std::size_t{rowNumber} - 1)) & kRowOffsetMask;
    if (start < layout.dataRowOffsets + 2 * std::size_t{rowCount} || start >= end || end > pageSize_) {
        damaged("a row's bounds lie outside its page");
    }
    if (flags != nullptr) {
        *flags = stored & (kRowDeleted | kRowOverflow);
    }
    return page.sub(start, end - start);
}

} // namespace platform::jet::detail
