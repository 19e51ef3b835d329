/*
 * Writes a new Jet 4 database holding one user table and the catalog that names it.
 * writeJet4Database validates the input, then NewFile encodes every row (long memos go to
 * LongValueWriter) and lays out pages. Page 0 is the header, page 1 the usage map rows, page 3 the
 * catalog data and page 4 the user definition; long values follow from page 5, then data pages,
 * moved rows and any indirect map pages. RowPage packs rows from a page's end, layOut places
 * columns, encodeRow gives row bytes, and tableDefinitionPage writes each single-page definition.
 * Pages are numbered before they exist, so pointers can be written first.
 */
#include "JetWriter.h"

#include "JetHeader.h"
#include "JetText.h"
#include "platform/Failure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

namespace platform::jet {
namespace {

constexpr std::size_t kPageSize = kJet4PageSize;

// Where the fixed pages of a new file go.
constexpr std::uint32_t kUsageMapsPage = 1;
constexpr std::uint32_t kCatalogDataPage = 3;
constexpr std::uint32_t kUserTableDefinitionPage = 4;
// addLongValues resizes the page list to this count, leaving slots 0 to 4 empty until later steps
// assign them.
constexpr std::uint32_t kFirstLongValuePage = 5;

using namespace detail;
constexpr const Layout& kLayout = kJet4Layout;

// Row offsets as written: a deleted row as Access marks it, an overflow row's pointer, and the row it
// points to, which only that pointer reaches. Readers that scan without following pointers skip every
// row flagged kRowOverflow and read the target where it lies, so they see each live row once too.
constexpr std::uint16_t kMovedRowTarget = kRowDeleted;
constexpr std::size_t kMaxRowsWritten = 255; // one less than a row pointer can name
// The longest row one page can take: the space from the row offset table to the page end, less the
// row's own 2-byte offset.
constexpr std::size_t kMaxRowLength = kPageSize - kLayout.dataRowOffsets - 2;
constexpr std::uint32_t kTableId = 0x0659; // Access repeats it in the header and every column
constexpr std::size_t kMaxColumns = 255;

// Memos up to this many bytes stay in their row.
constexpr std::size_t kMaxInlineMemo = 64;
// A memo's length is ORed with flag bits in one 32-bit field, so the length is held to 24 bits.
constexpr std::size_t kMaxMemoBytes = 0xFFFFFF;

// Usage map rows are as long as Access makes them.
constexpr std::size_t kMapRowLength = 69;
// Bits after the inline header in a row of kMapRowLength bytes; each bit names one page, counted
// from the map's first page.
constexpr std::size_t kInlineMapPages = (kMapRowLength - kInlineMapBitmap) * 8;
// The number of 4-byte bitmap page numbers that fit after the indirect header.
constexpr std::size_t kIndirectMapPointers = (kMapRowLength - kIndirectMapPages) / 4;
// The pages one bitmap page covers: every bit past its header.
constexpr std::size_t kPagesPerUsageMapPage = (kPageSize - kUsageBitmapData) * 8;

// Catalog.
constexpr std::int32_t kTablesContainerId = 0x0F000001;
constexpr std::int32_t kContainersParentId = 0x0F000000;
constexpr auto kSystemObject = static_cast<std::int32_t>(kSystemObjectFlag);

constexpr std::size_t kMaxNameCharacters = 64;
constexpr std::size_t kMaxTextCharacters = 255;
constexpr std::size_t kLongIntegerLength = 4;

// Little-endian writers: the put forms overwrite bytes already there, the append forms grow a
// vector.
void putUint16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putUint32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void appendUint16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendUint32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// row is narrowed to one byte; RowPage's kMaxRowsWritten cap keeps every row index it returns
// below 256.
std::uint32_t dataPointer(std::uint32_t page, std::size_t row)
{
    return RowPointer{page, static_cast<std::uint8_t>(row)}.packed();
}

// Every refusal leaves the writer through this exception, so a caller never gets part of a file.
[[noreturn]] void fail(const std::string& description)
{
    throw Failure(status::kGeneralFailure, description);
}

// A page of rows, packed from the end of the page in row order: readers take a row's end from the
// previous row's start.
class RowPage
{
public:
    // owner is the 4-byte table definition page number each data page records. Free space is
    // written at once, so even an empty page has its header complete.
    explicit RowPage(std::span<const std::uint8_t, 4> owner) : bytes_(kPageSize, 0)
    {
        bytes_[kPageType] = kDataPage;
        bytes_[kPageTypeMarker] = kPageTypeMarkerValue;
        std::copy(owner.begin(), owner.end(), bytes_.begin() + kDataPageOwner);
        updateFreeSpace();
    }

    // A row needs its bytes plus a 2-byte entry in the offset table, which grows up toward the
    // rows.
    bool fits(std::size_t length) const { return rowCount_ < kMaxRowsWritten && length + 2 <= freeSpace(); }

    // Rows grow down from the page end, and offsets grow up from dataRowOffsets. flags share the
    // offset word, and readers strip them with kRowOffsetMask. For example, on an empty page a
    // 10-byte row starts at kPageSize - 10 and gets index 0.
    std::size_t add(std::span<const std::uint8_t> row, std::uint16_t flags = 0)
    {
        rowsStart_ -= row.size();
        std::copy(row.begin(), row.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(rowsStart_));
        putUint16(bytes_, kLayout.dataRowOffsets + 2 * rowCount_,
                  static_cast<std::uint16_t>(rowsStart_ | flags));
        ++rowCount_;
        putUint16(bytes_, kLayout.dataRowCount, static_cast<std::uint16_t>(rowCount_));
        updateFreeSpace();
        return rowCount_ - 1;
    }

    std::size_t rowCount() const { return rowCount_; }
    std::size_t freeSpace() const { return rowsStart_ - (kLayout.dataRowOffsets + 2 * rowCount_); }
    // Moves the bytes out; the page must not be added to afterwards.
    std::vector<std::uint8_t> release() { return std::move(bytes_); }

private:
    void updateFreeSpace() { putUint16(bytes_, kDataFreeSpace, static_cast<std::uint16_t>(freeSpace())); }

    std::vector<std::uint8_t> bytes_;
    std::size_t rowCount_ = 0;
    std::size_t rowsStart_ = kPageSize;
};

// The owner field is the table definition page number as 4 little-endian bytes.
std::array<std::uint8_t, 4> ownerBytes(std::uint32_t tableDefinitionPage)
{
    std::array<std::uint8_t, 4> owner{};
    putUint32(owner, 0, tableDefinitionPage);
    return owner;
}

// Long values (memos longer than kMaxInlineMemo), packed into "LVAL" pages from a known first page.
class LongValueWriter
{
public:
    // firstPage_ is the file page number the first RowPage will take. That lets store write
    // pointers before the pages are placed, but addLongValues must put these pages there, in
    // order.
    explicit LongValueWriter(std::uint32_t firstPage) : firstPage_(firstPage) {}

    // The memo header for `value`, and where the value went.
    std::array<std::uint8_t, kLongValueHeaderSize> store(std::span<const std::uint8_t> value)
    {
        std::array<std::uint8_t, kLongValueHeaderSize> header{};
        const auto totalLength = static_cast<std::uint32_t>(value.size());
        // A value that fits one row shares the current page with other such values; the header
        // points to its row.
        if (value.size() <= kMaxRowLength) {
            if (pages_.empty() || !pages_.back().fits(value.size())) {
                pages_.emplace_back(kLongValuePageOwner);
            }
            std::size_t row = pages_.back().add(value);
            putUint32(header, kLongValueLength, totalLength | kLongValueSinglePage);
            putUint32(header, kLongValuePointer, dataPointer(currentPage(), row));
            return header;
        }
        // A chain: every piece fills a page of its own, and points to the next.
        constexpr std::size_t kPieceLength = kMaxRowLength - kLongValueChainData;
        // Rounds up: a value one byte longer than two pieces needs 3 pages.
        std::size_t pieces = (value.size() + kPieceLength - 1) / kPieceLength;
        // Pieces take fresh pages right after the current last one, so piece k lands on page
        // firstPiecePage + k, always at row 0, and its pointer can be written before that page
        // exists.
        std::uint32_t firstPiecePage = currentPage() + 1;
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            std::size_t start = piece * kPieceLength;
            std::size_t length = std::min(kPieceLength, value.size() - start);
            std::vector<std::uint8_t> row;
            row.reserve(kLongValueChainData + length);
            // Each piece starts with the pointer to the next piece; the last piece holds 0.
            std::uint32_t next = piece + 1 < pieces
                                     ? dataPointer(firstPiecePage + static_cast<std::uint32_t>(piece) + 1, 0)
                                     : 0;
            appendUint32(row, next);
            row.insert(row.end(), value.begin() + static_cast<std::ptrdiff_t>(start),
                       value.begin() + static_cast<std::ptrdiff_t>(start + length));
            pages_.emplace_back(kLongValuePageOwner);
            pages_.back().add(row);
        }
        putUint32(header, kLongValueLength, totalLength | kLongValueChained);
        putUint32(header, kLongValuePointer, dataPointer(firstPiecePage, 0));
        return header;
    }

    std::vector<RowPage>& pages() { return pages_; }

private:
    // The page the last row went to (or, before any, the one before the first).
    std::uint32_t currentPage() const { return firstPage_ + static_cast<std::uint32_t>(pages_.size()) - 1; }

    std::uint32_t firstPage_;
    std::vector<RowPage> pages_;
};

struct ColumnLayout
{
    std::string name;
    ColumnType type = ColumnType::LongInteger;
    std::uint16_t length = 0; // bytes; 0 for long values
    std::uint16_t fixedOffset = 0;
    std::uint16_t variableIndex = 0;
    // Text, Memo and Ole are variable; every other type goes in the fixed area.
    bool fixed() const
    {
        return type != ColumnType::Text && type != ColumnType::Memo && type != ColumnType::Ole;
    }
};

// A table as its definition page needs it. rowCount and both map pointers are set while the file
// is built, before the definition is written.
struct TableLayout
{
    std::vector<ColumnLayout> columns;
    std::uint8_t tableType = kUserTable;
    std::uint32_t rowCount = 0;
    std::uint32_t usedPagesMap = 0; // data pointers to usage map rows
    std::uint32_t freePagesMap = 0;
    std::size_t fixedLength = 0;
    std::size_t variableCount = 0;
};

// Only the fixed types this file writes have sizes; any other type gets 0 and takes no fixed
// space.
std::size_t fixedLengthOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
        return 2;
    case ColumnType::LongInteger:
        return kLongIntegerLength;
    case ColumnType::DateTime:
        return 8;
    default:
        return 0;
    }
}

// Fixed columns get their place in the fixed area, variable ones their index in the offset table.
TableLayout layOut(std::vector<ColumnLayout> columns)
{
    // Places follow column order. For example, Long Integer, Text, Long Integer gives fixed
    // offsets 0 and 4 and variable index 0 for the Text.
    TableLayout table;
    for (ColumnLayout& column : columns) {
        if (column.fixed()) {
            column.fixedOffset = static_cast<std::uint16_t>(table.fixedLength);
            column.length = static_cast<std::uint16_t>(fixedLengthOf(column.type));
            table.fixedLength += column.length;
        } else {
            column.variableIndex = static_cast<std::uint16_t>(table.variableCount++);
        }
    }
    table.columns = std::move(columns);
    return table;
}

// One value as stored: nothing for Null, else the bytes in the fixed area or the variable part.
using StoredValue = std::optional<std::vector<std::uint8_t>>;

// num_cols, fixed area, variable data, end of data, offsets (last first), variable count, null mask.
std::vector<std::uint8_t> encodeRow(const TableLayout& table, const std::vector<StoredValue>& values)
{
    const std::size_t columnCount = table.columns.size();
    // 2 bytes of column count come first, then the zeroed fixed area, so a Null fixed column
    // leaves zeros.
    std::vector<std::uint8_t> row(2 + table.fixedLength, 0);
    putUint16(row, 0, static_cast<std::uint16_t>(columnCount));
    std::vector<std::uint16_t> variableOffsets(table.variableCount, 0);
    std::vector<std::uint8_t> nullMask((columnCount + 7) / 8, 0);
    for (std::size_t i = 0; i < columnCount; ++i) {
        const ColumnLayout& column = table.columns[i];
        if (values[i]) {
            // A set bit means a value is present: column i is bit i % 8 of byte i / 8.
            nullMask[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
        }
        if (column.fixed() && values[i]) {
            std::copy(values[i]->begin(), values[i]->end(), row.begin() + 2 + column.fixedOffset);
        }
    }
    for (std::size_t i = 0; i < columnCount; ++i) {
        const ColumnLayout& column = table.columns[i];
        if (column.fixed()) {
            continue;
        }
        // Offsets count from the row start. A Null variable column gets the same offset as the
        // column after it, which reads as zero length.
        variableOffsets[column.variableIndex] = static_cast<std::uint16_t>(row.size());
        if (values[i]) {
            row.insert(row.end(), values[i]->begin(), values[i]->end());
        }
    }
    // A table without variable columns gets no offset table at all. Otherwise the end-of-data
    // offset gives the last column's end, the offsets follow last index first, and the count comes
    // after them.
    if (table.variableCount > 0) {
        appendUint16(row, static_cast<std::uint16_t>(row.size()));
        for (std::size_t i = table.variableCount; i-- > 0;) {
            appendUint16(row, variableOffsets[i]);
        }
        appendUint16(row, static_cast<std::uint16_t>(table.variableCount));
    }
    row.insert(row.end(), nullMask.begin(), nullMask.end());
    return row;
}

// The whole definition goes on one page, so its next page is 0; validate uses
// tableDefinitionLength to make sure it fits.
std::vector<std::uint8_t> tableDefinitionPage(const TableLayout& table)
{
    std::vector<std::uint8_t> page(kPageSize, 0);
    page[kPageType] = kTableDefinitionPage;
    page[kPageTypeMarker] = kPageTypeMarkerValue;
    putUint32(page, kTdefNextPage, 0);
    putUint32(page, jet4::kTdefTableId, kTableId);
    putUint32(page, kLayout.tdefRowCount, table.rowCount);
    page[jet4::kTdefAutonumberFlag] = 1;
    page[jet4::kTdefTableType] = table.tableType;
    const auto columnCount = static_cast<std::uint16_t>(table.columns.size());
    putUint16(page, jet4::kTdefMaxColumns, columnCount);
    putUint16(page, kLayout.tdefVarColumnCount, static_cast<std::uint16_t>(table.variableCount));
    putUint16(page, kLayout.tdefColumnCount, columnCount);
    putUint32(page, jet4::kTdefIndexCount, 0);
    putUint32(page, kLayout.tdefRealIndexCount, 0);
    putUint32(page, kLayout.tdefUsedPages, table.usedPagesMap);
    putUint32(page, jet4::kTdefFreePages, table.freePagesMap);

    std::size_t at = kLayout.tdefRealIndexes; // no indexes: the columns follow
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnLayout& column = table.columns[i];
        auto entry = std::span(page).subspan(at, kLayout.columnEntrySize);
        entry[kColumnType] = static_cast<std::uint8_t>(column.type);
        putUint32(entry, jet4::kColumnTableId, kTableId);
        // The column number is the column's position. Readers sort by it, and encodeRow uses the
        // same position for the null-mask bit.
        putUint16(entry, kLayout.columnNumber, static_cast<std::uint16_t>(i));
        putUint16(entry, kLayout.columnVarIndex, column.variableIndex);
        putUint16(entry, jet4::kColumnIndex, static_cast<std::uint16_t>(i));
        putUint16(entry, jet4::kColumnSortOrder, jet4::kGeneralSortOrder);
        // Every column is nullable; fixed ones also carry the flag the reader tests to tell fixed
        // from variable.
        entry[kLayout.columnFlags] = column.fixed() ? kFixedLengthColumn | kNullableColumn : kNullableColumn;
        putUint16(entry, kLayout.columnFixedOffset, column.fixedOffset);
        putUint16(entry, kLayout.columnLength, column.length);
        at += kLayout.columnEntrySize;
    }
    for (const ColumnLayout& column : table.columns) {
        std::vector<std::uint8_t> name = utf8ToUtf16le(column.name);
        // The name length is in bytes of UTF-16LE, two per unit.
        putUint16(page, at, static_cast<std::uint16_t>(name.size()));
        std::copy(name.begin(), name.end(), page.begin() + static_cast<std::ptrdiff_t>(at + 2));
        at += 2 + name.size();
    }
    // No long-value column usage maps follow.
    putUint16(page, at, 0xFFFF);
    at += 2;
    // at is now the definition's full length; free space is what is left past the header length.
    putUint32(page, jet4::kTdefLength, static_cast<std::uint32_t>(at));
    putUint16(page, jet4::kTdefFreeSpace,
              static_cast<std::uint16_t>(kPageSize - at - jet4::kTdefHeaderLength));
    return page;
}

// Follows the same layout as tableDefinitionPage: header up to the real indexes, each column
// entry, each name after its 2-byte length, and the 2-byte end mark. For example, one column named
// Id needs tdefRealIndexes + 2 + columnEntrySize + 2 + 4.
std::size_t tableDefinitionLength(const std::vector<NewColumn>& columns)
{
    std::size_t length = kLayout.tdefRealIndexes + 2;
    for (const NewColumn& column : columns) {
        length += kLayout.columnEntrySize + 2 + 2 * utf8ToUtf16(column.name).size();
    }
    return length;
}

std::vector<std::uint8_t> longIntegerBytes(std::int64_t value)
{
    std::vector<std::uint8_t> bytes;
    // Keeps the low 32 bits. storeValue has already checked the range, and catalog values are
    // 32-bit to begin with.
    appendUint32(bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
    return bytes;
}

std::vector<std::uint8_t> integerBytes(std::int16_t value)
{
    std::vector<std::uint8_t> bytes;
    appendUint16(bytes, static_cast<std::uint16_t>(value));
    return bytes;
}

std::vector<std::uint8_t> doubleBytes(double value)
{
    std::vector<std::uint8_t> bytes;
    // The double's bit pattern is written low word first.
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    appendUint32(bytes, static_cast<std::uint32_t>(bits));
    appendUint32(bytes, static_cast<std::uint32_t>(bits >> 32));
    return bytes;
}

// A usage map row listing `pages` (ascending), with the usage map pages an indirect map needs.
struct UsageMap
{
    std::vector<std::uint8_t> row;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> mapPages; // page number, bytes
};

UsageMap usageMap(const std::vector<std::uint32_t>& pages, std::uint32_t firstFreePage)
{
    UsageMap map;
    map.row.assign(kMapRowLength, 0);
    // Inline when the span from the first page to the last fits the row's bitmap; bits count from
    // pages.front(). For example, pages 5 and 9 give first page 5 and bits 0 and 4 of the first
    // byte.
    if (pages.empty() || pages.back() - pages.front() < kInlineMapPages) {
        map.row[kUsageMapType] = kInlineMap;
        std::uint32_t first = pages.empty() ? 0 : pages.front();
        putUint32(map.row, kInlineMapFirstPage, first);
        for (std::uint32_t page : pages) {
            std::uint32_t bit = page - first;
            map.row[kInlineMapBitmap + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
        }
        return map;
    }
    // Indirect: map page i covers pages i * kPagesPerUsageMapPage onwards.
    map.row[kUsageMapType] = kIndirectMap;
    // One slot for each bitmap page up to the one covering the last page; slots with no pages stay
    // 0.
    std::size_t slots = pages.back() / kPagesPerUsageMapPage + 1;
    if (slots > kIndirectMapPointers) {
        fail("The table is too large for a Jet 4 database.");
    }
    std::vector<std::optional<std::size_t>> pageOfSlot(slots);
    for (std::uint32_t page : pages) {
        // Slots are indexed by absolute page number, not from the first page: page p is bit p %
        // kPagesPerUsageMapPage of slot p / kPagesPerUsageMapPage.
        std::size_t slot = page / kPagesPerUsageMapPage;
        if (!pageOfSlot[slot]) {
            std::vector<std::uint8_t> bytes(kPageSize, 0);
            bytes[kPageType] = kUsageBitmapPage;
            bytes[kPageTypeMarker] = kPageTypeMarkerValue;
            // Map pages are numbered from firstFreePage in order of first need; the caller must
            // append them to the file in that order.
            std::uint32_t number = firstFreePage + static_cast<std::uint32_t>(map.mapPages.size());
            putUint32(map.row, kIndirectMapPages + 4 * slot, number);
            pageOfSlot[slot] = map.mapPages.size();
            map.mapPages.emplace_back(number, std::move(bytes));
        }
        std::size_t bit = page % kPagesPerUsageMapPage;
        map.mapPages[*pageOfSlot[slot]].second[kUsageBitmapData + bit / 8] |=
            static_cast<std::uint8_t>(1u << (bit % 8));
    }
    return map;
}

bool validName(std::string_view name)
{
    // Counts UTF-16 units, so a character past the BMP counts twice toward the 64.
    std::u16string units = utf8ToUtf16(name);
    if (units.empty() || units.size() > kMaxNameCharacters || units.front() == u' ') {
        return false;
    }
    return std::none_of(units.begin(), units.end(), [](char16_t unit) {
        return unit < 0x20 || unit == u'.' || unit == u'!' || unit == u'`' || unit == u'[' || unit == u']' ||
               unit == 0xFEFF;
    });
}

void validate(const NewTable& table, const NewDatabaseOptions& options)
{
    if (utf8ToUtf16(options.password).size() > kMaxPasswordCharacters) {
        fail("The database password is longer than 20 characters.");
    }
    if (!validName(table.name)) {
        fail("\"" + table.name + "\" is no valid table name: 1 to 64 characters, without . ! ` [ ].");
    }
    if (table.columns.empty() || table.columns.size() > kMaxColumns) {
        fail("Table \"" + table.name + "\" must have 1 to 255 columns.");
    }
    // Duplicates are found after folding only ASCII letters, so Name and NAME clash.
    std::vector<std::u16string> seen;
    for (const NewColumn& column : table.columns) {
        if (!validName(column.name)) {
            fail("\"" + column.name + "\" is no valid column name: 1 to 64 characters, without . ! ` [ ].");
        }
        std::u16string folded = utf8ToUtf16(column.name);
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - 32 : unit; });
        if (std::find(seen.begin(), seen.end(), folded) != seen.end()) {
            fail("Column \"" + column.name + "\" appears twice in table \"" + table.name + "\".");
        }
        seen.push_back(folded);
        // storeValue encodes only these three types; the catalog's other types are written by
        // catalogRow.
        if (column.type != ColumnType::LongInteger && column.type != ColumnType::Text &&
            column.type != ColumnType::Memo) {
            fail("Column \"" + column.name + "\": only Long Integer, Text and Memo columns can be written.");
        }
        if (column.type == ColumnType::Text &&
            (column.textCharacters == 0 || column.textCharacters > kMaxTextCharacters)) {
            fail("Text column \"" + column.name + "\" must hold 1 to 255 characters.");
        }
    }
    // Checked before anything is built, since tableDefinitionPage writes into a single page.
    if (tableDefinitionLength(table.columns) > kPageSize) {
        fail("The definition of table \"" + table.name +
             "\" does not fit one page: too many or too long names.");
    }
    // Indexes are checked here, so addDataPages only tests membership. A row both deleted and
    // moved is refused.
    for (std::size_t index : options.deletedRows) {
        if (index >= table.rows.size()) {
            fail("Deleted row " + std::to_string(index) + " is no row of the table.");
        }
        if (options.overflowRows.contains(index)) {
            fail("Row " + std::to_string(index) + " cannot be both deleted and moved.");
        }
    }
    for (std::size_t index : options.overflowRows) {
        if (index >= table.rows.size()) {
            fail("Moved row " + std::to_string(index) + " is no row of the table.");
        }
    }
}

std::string where(const NewTable& table, std::size_t row, std::size_t column)
{
    return "Row " + std::to_string(row) + " of table \"" + table.name + "\", column \"" +
           table.columns[column].name + "\": ";
}

// The stored form of one value, checked against its column; long memos go to `longValues`.
StoredValue storeValue(const NewTable& table, std::size_t row, std::size_t column, const NewValue& value,
                       LongValueWriter& longValues)
{
    // An empty variant is Null for every column type.
    if (std::holds_alternative<std::monostate>(value)) {
        return std::nullopt;
    }
    const NewColumn& definition = table.columns[column];
    if (definition.type == ColumnType::LongInteger) {
        const auto* number = std::get_if<std::int64_t>(&value);
        if (!number) {
            fail(where(table, row, column) + "a text where a Long Integer is expected.");
        }
        // Out-of-range numbers are refused here, before longIntegerBytes would cut them to 32
        // bits.
        if (*number < std::numeric_limits<std::int32_t>::min() ||
            *number > std::numeric_limits<std::int32_t>::max()) {
            fail(where(table, row, column) + std::to_string(*number) + " does not fit a Long Integer.");
        }
        return longIntegerBytes(*number);
    }
    const auto* text = std::get_if<std::string>(&value);
    if (!text) {
        fail(where(table, row, column) + "a number where a text is expected.");
    }
    // Characters are counted in UTF-16 units before compression, which matches the column length
    // of two bytes per character.
    const std::size_t characters = utf8ToUtf16(*text).size();
    std::optional<std::vector<std::uint8_t>> stored = jet4TextBytes(*text);
    if (!stored) {
        fail(where(table, row, column) +
             "a text that starts with U+FEFF cannot hold a character U+xx00 in a Jet 4 file.");
    }
    std::vector<std::uint8_t>& bytes = *stored;
    if (definition.type == ColumnType::Text) {
        if (characters > definition.textCharacters) {
            fail(where(table, row, column) + "the text has " + std::to_string(characters) +
                 " characters, the column holds at most " + std::to_string(definition.textCharacters) + ".");
        }
        return bytes;
    }
    // The limit applies to the stored bytes, so it counts the compressed form when one is used.
    if (bytes.size() > kMaxMemoBytes) {
        fail(where(table, row, column) + "the memo is longer than 16 MiB.");
    }
    std::vector<std::uint8_t> memo(kLongValueHeaderSize, 0);
    // Short memos stay in the row after a header whose length carries kLongValueInline. Longer
    // ones go to the long-value pages right away, in row order, and only the header stays in the
    // row.
    if (bytes.size() <= kMaxInlineMemo) {
        putUint32(memo, kLongValueLength, static_cast<std::uint32_t>(bytes.size()) | kLongValueInline);
        memo.insert(memo.end(), bytes.begin(), bytes.end());
    } else {
        auto header = longValues.store(bytes);
        std::copy(header.begin(), header.end(), memo.begin());
    }
    return memo;
}

std::vector<ColumnLayout> catalogColumns()
{
    // Values are given in this order by catalogRow. Name holds 2 * 255 bytes, 255 characters at
    // two bytes each.
    return {{"Id", ColumnType::LongInteger},      {"ParentId", ColumnType::LongInteger},
            {"Name", ColumnType::Text, 2 * 255},  {"Type", ColumnType::Integer},
            {"DateCreate", ColumnType::DateTime}, {"DateUpdate", ColumnType::DateTime},
            {"Flags", ColumnType::LongInteger},   {"LvProp", ColumnType::Ole}};
}

std::vector<std::uint8_t> catalogRow(const TableLayout& catalog, std::int32_t id, std::int32_t parentId,
                                     std::string_view name, std::int16_t type, double date,
                                     std::int32_t flags)
{
    // Both dates get the same value, and LvProp is always Null.
    std::vector<StoredValue> values = {
        longIntegerBytes(id), longIntegerBytes(parentId), utf8ToUtf16le(name),     integerBytes(type),
        doubleBytes(date),    doubleBytes(date),          longIntegerBytes(flags), std::nullopt};
    return encodeRow(catalog, values);
}

// A new file, made in the order its pointers need: rows first, since their long values take the pages
// after the table definition; then the pages that point to what is already placed.
class NewFile
{
public:
    // Both layouts are computed here, so every column's place is known before any row is encoded.
    NewFile(const NewTable& table, const NewDatabaseOptions& options)
        : table_(table), options_(options), user_(layOut(userColumns(table))),
          catalog_(layOut(catalogColumns()))
    {
        catalog_.tableType = kSystemTable;
    }

    std::vector<std::uint8_t> write()
    {
        // The order is required. Rows come first so all long values exist, and long values before
        // data pages, whose numbers follow theirs. Data pages precede the usage maps that list
        // them. The maps and the catalog, which set the pointers and row counts, precede the
        // definitions that store them.
        encodeRows();
        addLongValues();
        addDataPages();
        addUsageMaps();
        addCatalog();
        addTableDefinitions();
        addHeader();
        return joinedPages();
    }

private:
    static std::vector<ColumnLayout> userColumns(const NewTable& table)
    {
        std::vector<ColumnLayout> columns;
        for (const NewColumn& column : table.columns) {
            ColumnLayout layout{column.name, column.type};
            if (column.type == ColumnType::Text) {
                // length is in bytes: two per character.
                layout.length = static_cast<std::uint16_t>(2 * column.textCharacters);
            }
            columns.push_back(std::move(layout));
        }
        return columns;
    }

    // Every row's bytes; memos too long for their row go to the long-value pages.
    void encodeRows()
    {
        rows_.reserve(table_.rows.size());
        for (std::size_t r = 0; r < table_.rows.size(); ++r) {
            const std::vector<NewValue>& values = table_.rows[r];
            // Checked here rather than in validate; storeValue reads values by column position.
            if (values.size() != table_.columns.size()) {
                fail("Row " + std::to_string(r) + " of table \"" + table_.name + "\" has " +
                     std::to_string(values.size()) + " values for " + std::to_string(table_.columns.size()) +
                     " columns.");
            }
            std::vector<StoredValue> stored;
            stored.reserve(values.size());
            for (std::size_t c = 0; c < values.size(); ++c) {
                stored.push_back(storeValue(table_, r, c, values[c], longValues_));
            }
            rows_.push_back(encodeRow(user_, stored));
            // No row may exceed kMaxRowLength, since a longer row could not be placed on any page.
            if (rows_.back().size() > kMaxRowLength) {
                fail("Row " + std::to_string(r) + " of table \"" + table_.name +
                     "\" is longer than a page holds.");
            }
        }
    }

    void addLongValues()
    {
        // Slots below kFirstLongValuePage stay empty for the fixed pages, so the first long-value
        // page lands on the number LongValueWriter gave it.
        pages_.resize(kFirstLongValuePage);
        for (RowPage& page : longValues_.pages()) {
            pages_.push_back(page.release());
        }
    }

    // The rows in order; a moved row leaves a 4-byte pointer in its place, and goes to a page of its own
    // after all others, where the pointer is patched to lead.
    void addDataPages()
    {
        struct Moved
        {
            std::size_t row;
            std::size_t page; // index into dataPages
            std::size_t slot;
        };
        const auto owner = ownerBytes(kUserTableDefinitionPage);
        // Data pages start right after the long-value pages.
        const auto firstDataPage = static_cast<std::uint32_t>(pages_.size());
        std::vector<RowPage> dataPages;
        std::vector<Moved> moved;
        // A moved row's slot holds these 4 zero bytes until the loop below writes its pointer over
        // them.
        const std::array<std::uint8_t, 4> pointerPlaceholder{};
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            const bool isMoved = options_.overflowRows.contains(r);
            const bool isDeleted = options_.deletedRows.contains(r);
            std::span<const std::uint8_t> slot =
                isMoved ? std::span<const std::uint8_t>(pointerPlaceholder) : rows_[r];
            if (dataPages.empty() || !dataPages.back().fits(slot.size())) {
                dataPages.emplace_back(owner);
            }
            // A deleted row keeps its bytes and space, flagged so readers skip it, and it does not
            // count in rowCount.
            std::uint16_t flags = isDeleted ? kDeletedRowFlags : isMoved ? kRowOverflow : 0;
            std::size_t index = dataPages.back().add(slot, flags);
            if (isMoved) {
                moved.push_back({r, dataPages.size() - 1, index});
            }
            if (!isDeleted) {
                ++user_.rowCount;
            }
        }
        for (RowPage& page : dataPages) {
            userPages_.push_back(static_cast<std::uint32_t>(pages_.size()));
            pages_.push_back(page.release());
        }

        std::vector<RowPage> overflowPages;
        for (const Moved& entry : moved) {
            if (overflowPages.empty() || !overflowPages.back().fits(rows_[entry.row].size())) {
                overflowPages.emplace_back(owner);
            }
            std::size_t slot = overflowPages.back().add(rows_[entry.row], kMovedRowTarget);
            // Overflow pages follow the data pages already in pages_, so entry k of overflowPages
            // becomes page pages_.size() + k.
            auto target = static_cast<std::uint32_t>(pages_.size() + overflowPages.size() - 1);
            std::vector<std::uint8_t>& home = pages_[firstDataPage + entry.page];
            std::size_t offsetAt = kLayout.dataRowOffsets + 2 * entry.slot;
            // The row's start is read back from its home page's offset table with the overflow
            // flag masked off; the zero bytes there get the pointer.
            std::size_t rowAt = (home[offsetAt] | home[offsetAt + 1] << 8) & kRowOffsetMask;
            putUint32(home, rowAt, dataPointer(target, slot));
        }
        for (RowPage& page : overflowPages) {
            userPages_.push_back(static_cast<std::uint32_t>(pages_.size()));
            pages_.push_back(page.release());
        }
    }

    // The user table's map pages, if its map is indirect, go last; page 1 holds both tables' map rows.
    void addUsageMaps()
    {
        // Indirect map pages are numbered from the current end of pages_ and appended at once,
        // matching the numbers usageMap wrote into the row.
        UsageMap userMap = usageMap(userPages_, static_cast<std::uint32_t>(pages_.size()));
        for (auto& [number, bytes] : userMap.mapPages) {
            pages_.push_back(std::move(bytes));
        }
        RowPage maps(ownerBytes(0));
        // The catalog's one data page fits an inline map. Both free-page maps are empty inline
        // maps.
        const UsageMap catalogMap = usageMap({kCatalogDataPage}, 0);
        const UsageMap noPages = usageMap({}, 0);
        // Four rows on page 1: catalog used and free, then user used and free; each table stores
        // data pointers to its two rows.
        catalog_.usedPagesMap = dataPointer(kUsageMapsPage, maps.add(catalogMap.row));
        catalog_.freePagesMap = dataPointer(kUsageMapsPage, maps.add(noPages.row));
        user_.usedPagesMap = dataPointer(kUsageMapsPage, maps.add(userMap.row));
        user_.freePagesMap = dataPointer(kUsageMapsPage, maps.add(noPages.row));
        pages_[kUsageMapsPage] = maps.release();
    }

    // The Tables container, MSysObjects and the user table.
    void addCatalog()
    {
        // The container row comes first. Each table row has its definition page number as Id and
        // the container as parent.
        RowPage page(ownerBytes(kCatalogDefinitionPage));
        const double date = options_.creationDate;
        page.add(catalogRow(catalog_, kTablesContainerId, kContainersParentId, "Tables", kContainerObject,
                            date, kSystemObject));
        page.add(catalogRow(catalog_, static_cast<std::int32_t>(kCatalogDefinitionPage), kTablesContainerId,
                            "MSysObjects", kTableObject, date, kSystemObject));
        page.add(catalogRow(catalog_, static_cast<std::int32_t>(kUserTableDefinitionPage), kTablesContainerId,
                            table_.name, kTableObject, date, 0));
        // The catalog definition written next stores this count.
        catalog_.rowCount = static_cast<std::uint32_t>(page.rowCount());
        pages_[kCatalogDataPage] = page.release();
    }

    void addTableDefinitions()
    {
        pages_[kCatalogDefinitionPage] = tableDefinitionPage(catalog_);
        pages_[kUserTableDefinitionPage] = tableDefinitionPage(user_);
    }

    void addHeader()
    {
        pages_[0].assign(kPageSize, 0);
        // Slot 0 was left empty until now; writeJet4Header fills it from the date and password.
        writeJet4Header(pages_[0], options_.creationDate, options_.password);
    }

    std::vector<std::uint8_t> joinedPages() const
    {
        // Pages are joined in slot order, so slot n of pages_ becomes page n of the file.
        std::vector<std::uint8_t> file;
        file.reserve(pages_.size() * kPageSize);
        for (const std::vector<std::uint8_t>& page : pages_) {
            file.insert(file.end(), page.begin(), page.end());
        }
        return file;
    }

    // NewFile keeps references, so table and options must outlive it; writeJet4Database keeps both
    // alive for its single write call.
    const NewTable& table_;
    const NewDatabaseOptions& options_;
    TableLayout user_;
    TableLayout catalog_;
    LongValueWriter longValues_{kFirstLongValuePage};
    std::vector<std::vector<std::uint8_t>> rows_;
    std::vector<std::uint32_t> userPages_; // data and overflow pages, for the usage map
    std::vector<std::vector<std::uint8_t>> pages_;
};

} // namespace

std::vector<std::uint8_t> writeJet4Database(const NewTable& table, const NewDatabaseOptions& options)
{
    // validate checks the table's shape before any encoding, but encodeRows can still refuse a
    // value. In either case a Failure is thrown and no bytes are returned.
    validate(table, options);
    return NewFile(table, options).write();
}

} // namespace platform::jet
