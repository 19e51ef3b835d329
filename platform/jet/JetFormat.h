#pragma once

// The layout of Jet 3 and Jet 4 files, as the reader reads it and the writer writes it. Offsets are in
// bytes from the start of the structure named; masks are what a reader tests, and where the writer sets
// more or fewer bits than a mask covers, the value written has a name of its own.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::jet {

// Column type codes as Jet stores them.
enum class ColumnType : std::uint8_t
{
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    LongInteger = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    Guid = 0x0F,
    Numeric = 0x10,
};

} // namespace platform::jet

namespace platform::jet::detail {

// Offsets that Jet 3 and Jet 4 place differently.
struct Layout
{
    // data and long-value pages
    std::size_t dataRowCount;   // uint16
    std::size_t dataRowOffsets; // uint16 per row
    // table definition
    std::size_t tdefRowCount;       // uint32
    std::size_t tdefColumnCount;    // uint16, the current columns
    std::size_t tdefVarColumnCount; // uint16
    std::size_t tdefRealIndexCount; // uint32
    std::size_t tdefUsedPages;      // row pointer to the usage map
    std::size_t tdefRealIndexes;    // where the physical index entries start
    std::size_t realIndexEntrySize;
    std::size_t columnEntrySize;
    // within a column entry
    std::size_t columnNumber;         // uint16, counts deleted columns too: the null mask bit
    std::size_t columnVarIndex;       // uint16, position in the row's variable offset table
    std::size_t columnFlags;          // uint8
    std::size_t columnFixedOffset;    // uint16, from the start of the fixed data
    std::size_t columnLength;         // uint16
    std::size_t columnNameLengthSize; // 1 (Jet 3, code page) or 2 (Jet 4, UTF-16LE)
    // rows: column counts and variable offsets are 1 byte in Jet 3, 2 bytes in Jet 4
    std::size_t rowFieldSize;
};

inline constexpr Layout kJet3Layout{8, 10, 12, 25, 23, 31, 35, 43, 8, 18, 1, 3, 13, 14, 16, 1, 1};
inline constexpr Layout kJet4Layout{12, 14, 16, 45, 43, 51, 55, 63, 12, 25, 5, 7, 15, 21, 23, 2, 2};

// Page types and fields every page shares.
inline constexpr std::size_t kPageType = 0;
inline constexpr std::size_t kPageTypeMarker = 1; // on every page but page 0
inline constexpr std::uint8_t kPageTypeMarkerValue = 0x01;
inline constexpr std::uint8_t kDataPage = 0x01; // rows of a table, or long values
inline constexpr std::uint8_t kTableDefinitionPage = 0x02;
inline constexpr std::uint8_t kUsageBitmapPage = 0x05;

// Data and long-value pages.
inline constexpr std::size_t kDataFreeSpace = 2; // uint16
inline constexpr std::size_t kDataPageOwner = 4; // uint32: tdef page of the owning table, or "LVAL"
inline constexpr std::array<std::uint8_t, 4> kLongValuePageOwner = {'L', 'V', 'A', 'L'};

// Row offsets on data pages: the low bits are the row's start, the high bits flag the row. Jet 4 needs
// bit 12: Access leaves a deleted row empty at the page's end, offset 0x1000, stored as 0xD000.
inline constexpr std::uint16_t kRowOffsetMask = 0x1FFF;
inline constexpr std::uint16_t kRowDeleted = 0x8000;
inline constexpr std::uint16_t kRowOverflow = 0x4000; // the row holds a pointer to where it lives now
// A deleted row carries both flags, as Access marks it. The row an overflow pointer leads to carries
// only kRowDeleted, so that scans pass it by and reach it through the pointer alone.
inline constexpr std::uint16_t kDeletedRowFlags = kRowDeleted | kRowOverflow;
// A row pointer names a row in one byte: a page cannot hold more.
inline constexpr std::size_t kMaxRowsPerPage = 256;

// A row pointer: the page in the upper three bytes, the row in the lowest.
struct RowPointer
{
    std::uint32_t page = 0;
    std::uint8_t row = 0;
    static RowPointer from(std::uint32_t stored)
    {
        return {stored >> 8, static_cast<std::uint8_t>(stored & 0xFF)};
    }
    std::uint32_t packed() const { return page << 8 | row; }
};

// Table definition pages. Jet 4 fields the reader has no use for are named here once for the writer.
inline constexpr std::size_t kTdefNextPage = 4; // continuation of a table definition, 0 if none
inline constexpr std::size_t kTdefContinuationData = 8;
inline constexpr std::uint8_t kFixedLengthColumn = 0x01; // in a column entry's flags
inline constexpr std::uint8_t kNullableColumn = 0x02;
inline constexpr std::size_t kColumnType = 0; // in a column entry
inline constexpr std::uint8_t kUserTable = 0x4E;
inline constexpr std::uint8_t kSystemTable = 0x53;

namespace jet4 {
inline constexpr std::size_t kTdefFreeSpace = 0x02; // uint16: free bytes after the definition, less 8
inline constexpr std::size_t kTdefLength = 0x08;    // uint32: bytes from the page start to the end
inline constexpr std::size_t kTdefTableId = 0x0C;
inline constexpr std::size_t kTdefAutonumberFlag = 0x18;
inline constexpr std::size_t kTdefTableType = 0x28;
inline constexpr std::size_t kTdefMaxColumns = 0x29;
inline constexpr std::size_t kTdefIndexCount = 0x2F;
inline constexpr std::size_t kTdefFreePages = 0x3B; // row pointer to the free-page map
inline constexpr std::size_t kTdefHeaderLength = 8;
inline constexpr std::size_t kColumnTableId = 1; // in a column entry
inline constexpr std::size_t kColumnIndex = 9;
inline constexpr std::size_t kColumnSortOrder = 11;
inline constexpr std::uint16_t kGeneralSortOrder = 0x0409;
} // namespace jet4

// Long values (Memo, OLE): a 12-byte header in the row, then the value inline or on long-value pages.
inline constexpr std::size_t kLongValueHeaderSize = 12;
inline constexpr std::size_t kLongValueLength = 0; // uint32: length in the low 30 bits, kind in the upper 2
inline constexpr std::size_t kLongValuePointer = 4;
inline constexpr std::uint32_t kLongValueLengthMask = 0x3FFFFFFF;
inline constexpr std::uint32_t kLongValueKindMask = 0xC0000000;
inline constexpr std::uint32_t kLongValueInline = 0x80000000;
inline constexpr std::uint32_t kLongValueSinglePage = 0x40000000; // one long-value row holds it all
inline constexpr std::uint32_t kLongValueChained = 0x00000000;    // rows each pointing to the next
inline constexpr std::size_t kLongValueNextPointer = 0;           // in each chained row, before its data
inline constexpr std::size_t kLongValueChainData = 4;

// Usage maps: a row naming the pages a table owns, either a bitmap from a first page (inline) or a list
// of bitmap pages (indirect), each covering the pages its bits can count.
inline constexpr std::size_t kUsageMapType = 0;
inline constexpr std::uint8_t kInlineMap = 0x00;
inline constexpr std::uint8_t kIndirectMap = 0x01;
inline constexpr std::size_t kInlineMapFirstPage = 1; // uint32
inline constexpr std::size_t kInlineMapBitmap = 5;
inline constexpr std::size_t kIndirectMapPages = 1; // uint32 per bitmap page, 0 for none
inline constexpr std::size_t kUsageBitmapData = 4;  // on a bitmap page

// The catalog, MSysObjects: its definition is always on page 2.
inline constexpr std::uint32_t kCatalogDefinitionPage = 2;
inline constexpr std::uint32_t kCatalogIdPageMask = 0x00FFFFFF; // a table's Id names its tdef page
inline constexpr std::int16_t kTableObject = 1;                 // the Type column
inline constexpr std::int16_t kContainerObject = 3;
// The Flags column: Jet marks its own tables (MSysObjects, MSysACEs...) with the high bit, Access the
// tables it adds for itself (MSysNavPaneGroups, MSysModules...) with bit 1. Either makes a table no user's.
inline constexpr std::uint32_t kSystemObjectFlag = 0x80000000;
inline constexpr std::uint32_t kAccessObjectFlag = 0x00000002;
inline constexpr std::uint32_t kNotUserObjectMask = kSystemObjectFlag | kAccessObjectFlag;

} // namespace platform::jet::detail
