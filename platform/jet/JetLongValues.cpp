/*
 * Reads a Memo value from the header stored in its row: one 32-bit word holds the length and the
 * kind, and a row pointer follows. An inline value follows the header, a single-page value fills
 * one row on a long-value page, and a chained value is gathered from rows that each begin with the
 * pointer to the next. Each length is charged against a budget held by the caller, so rows naming
 * the same value many times cannot read more than the file holds.
 */
#include "JetLongValues.h"

#include <algorithm>
#include <unordered_set>

namespace platform::jet::detail {
namespace {

// A row on a long-value page.
ByteView longValueRow(const PageFile& file, std::uint32_t pointer)
{
    const RowPointer at = RowPointer::from(pointer);
    const ByteView page = file.passingPage(at.page);
    // The page must be a data page whose owner bytes equal the long-value marker; any other page
    // is damage.
    if (page.u8(kPageType) != kDataPage || !std::equal(kLongValuePageOwner.begin(), kLongValuePageOwner.end(),
                                                       page.bytes().begin() + kDataPageOwner)) {
        damaged("a long value points to a page that holds none");
    }
    return file.row(page, at.row);
}

std::vector<std::uint8_t> chainedLongValue(const PageFile& file, std::uint32_t pointer, std::size_t length)
{
    // Grown piece by piece: the stated length is the file's claim, the pieces are what it holds.
    std::vector<std::uint8_t> value;
    std::unordered_set<std::uint32_t> visited;
    while (value.size() < length) {
        if (pointer == 0) {
            damaged("a long value's chain ends before its stated length");
        }
        if (!visited.insert(pointer).second) {
            damaged("a long value's chain loops");
        }
        // passingPage reuses one buffer, so the next pointer and this piece are taken before the
        // next call overwrites it.
        const ByteView row = longValueRow(file, pointer);
        pointer = row.u32(kLongValueNextPointer);
        const auto piece = row.bytes().subspan(kLongValueChainData);
        // The last piece is cut to the stated length: with 5000 bytes stated and 4000-byte pieces,
        // the second piece adds 1000.
        const std::size_t taken = std::min(piece.size(), length - value.size());
        value.insert(value.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    return value;
}

} // namespace

std::vector<std::uint8_t> readLongValue(const PageFile& file, ByteView field, std::uint64_t& bytesLeft)
{
    if (field.size() < kLongValueHeaderSize) {
        damaged("a long value's header is cut short");
    }
    const std::uint32_t stored = field.u32(kLongValueLength);
    const std::size_t length = stored & kLongValueLengthMask;
    // This is checked before any read, so a huge stated length cannot drive an allocation or a
    // long walk along a chain.
    if (length > file.fileSize()) {
        damaged("a long value is longer than the file");
    }
    if (length > bytesLeft) {
        damaged("the long values of a table add up to more than the file holds");
    }
    // The length is charged before reading, so a value that later proves damaged still uses up its
    // share.
    bytesLeft -= length;
    const std::uint32_t pointer = field.u32(kLongValuePointer);
    switch (stored & kLongValueKindMask) {
    case kLongValueInline: {
        const auto bytes = field.sub(kLongValueHeaderSize, length).bytes();
        return {bytes.begin(), bytes.end()};
    }
    case kLongValueSinglePage: {
        const ByteView row = longValueRow(file, pointer);
        // A row longer than the stated length is cut; a shorter row makes sub throw Damage.
        const auto bytes = row.sub(0, length).bytes();
        return {bytes.begin(), bytes.end()};
    }
    case kLongValueChained:
        return chainedLongValue(file, pointer, length);
    default:
        damaged("a long value is of an unknown kind");
    }
}

} // namespace platform::jet::detail
