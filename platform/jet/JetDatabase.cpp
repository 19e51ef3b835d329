#include "JetDatabase.h"

#include "JetHeader.h"
#include "JetPages.h"
#include "JetTableDefinition.h"
#include "JetText.h"
#include "platform/Failure.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <stdexcept>
#include <unordered_set>

namespace platform::jet {

using namespace detail;

namespace {

[[noreturn]] void throwDamaged(const std::string& fileName, const char* reason)
{
    throw Failure(status::kGeneralFailure,
                  "The database file \"" + fileName + "\" is damaged: " + reason + ".");
}

[[noreturn]] void throwTooLarge(const std::string& fileName)
{
    throw Failure(status::kGeneralFailure,
                  "The database file \"" + fileName + "\" is too large to read in the memory available.");
}

// Runs `read`, turning what the bounds checks find into the damaged-file Failure, and memory the file
// asks for beyond what there is into a Failure too: no bare std::bad_alloc reaches a user.
template <typename Read>
auto guarded(const std::string& fileName, Read&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const Damage& damage) {
        throwDamaged(fileName, damage.reason);
    } catch (const std::bad_alloc&) {
        throwTooLarge(fileName);
    } catch (const std::length_error&) {
        throwTooLarge(fileName);
    }
}

std::size_t fixedValueSize(ColumnType type)
{
    switch (type) {
    case ColumnType::Byte:
        return 1;
    case ColumnType::Integer:
        return 2;
    case ColumnType::LongInteger:
    case ColumnType::Single:
        return 4;
    case ColumnType::Currency:
    case ColumnType::Double:
    case ColumnType::DateTime:
        return 8;
    default:
        return 0;
    }
}

struct CatalogEntry
{
    std::string name;
    std::u16string foldedName;
    std::uint32_t definitionPage = 0;
    bool userTable = false;
};

} // namespace

class DatabaseState
{
public:
    DatabaseState(std::unique_ptr<detail::PageSource> source, const JetHeader& header, std::string fileName)
        : fileName(std::move(fileName)), header(header), file(std::move(source), header)
    {}

    std::string text(std::span<const std::uint8_t> bytes) const
    {
        return header.version == JetVersion::Jet3 ? codePageToUtf8(bytes, header.codePage)
                                                  : jet4TextToUtf8(bytes);
    }

    // A row on a long-value page.
    ByteView longValueRow(std::uint32_t pointer) const
    {
        const RowPointer at = RowPointer::from(pointer);
        const ByteView page = file.page(at.page);
        if (page.u8(detail::kPageType) != detail::kDataPage ||
            !std::equal(kLongValuePageOwner.begin(), kLongValuePageOwner.end(),
                        page.bytes().begin() + detail::kDataPageOwner)) {
            damaged("a long value points to a page that holds none");
        }
        return file.row(page, at.row);
    }

    // `bytesLeft` is what the scan may still read of long values, and is lowered by this one's length.
    std::vector<std::uint8_t> longValue(ByteView field, std::uint64_t& bytesLeft) const
    {
        if (field.size() < kLongValueHeaderSize) {
            damaged("a long value's header is cut short");
        }
        const std::uint32_t stored = field.u32(kLongValueLength);
        const std::size_t length = stored & kLongValueLengthMask;
        if (length > file.fileSize()) {
            damaged("a long value is longer than the file");
        }
        if (length > bytesLeft) {
            damaged("the long values of a table add up to more than the file holds");
        }
        bytesLeft -= length;
        const std::uint32_t pointer = field.u32(kLongValuePointer);
        switch (stored & kLongValueKindMask) {
        case kLongValueInline: {
            const auto bytes = field.sub(kLongValueHeaderSize, length).bytes();
            return {bytes.begin(), bytes.end()};
        }
        case kLongValueSinglePage: {
            const ByteView row = longValueRow(pointer);
            const auto bytes = row.sub(0, length).bytes();
            return {bytes.begin(), bytes.end()};
        }
        case kLongValueChained:
            return chainedLongValue(pointer, length);
        default:
            damaged("a long value is of an unknown kind");
        }
    }

    std::vector<std::uint8_t> chainedLongValue(std::uint32_t pointer, std::size_t length) const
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
            const ByteView row = longValueRow(pointer);
            pointer = row.u32(kLongValueNextPointer);
            const auto piece = row.bytes().subspan(kLongValueChainData);
            const std::size_t taken = std::min(piece.size(), length - value.size());
            value.insert(value.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(taken));
        }
        return value;
    }

    std::string fileName;
    JetHeader header;
    PageFile file;
    std::vector<CatalogEntry> catalog;
};

class TableState
{
public:
    std::shared_ptr<const DatabaseState> database;
    std::string name;
    detail::TableDefinition definition;
    std::vector<std::u16string> foldedColumnNames;

    // The row that maps the table's data pages.
    ByteView usageMap() const
    {
        const PageFile& file = database->file;
        return file.row(file.page(definition.usedPages.page), definition.usedPages.row);
    }
};

// ---------------------------------------------------------------------------------------------------
// Usage maps

// The pages a usage map names, in file order, one at a time: a map may name more pages than any file
// holds, so each is handed out and checked before the next is looked for.
class UsagePages
{
public:
    UsagePages(const PageFile& file, ByteView map) : file_(file)
    {
        switch (map.u8(kUsageMapType)) {
        case kInlineMap:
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

    std::optional<std::uint32_t> next()
    {
        for (;;) {
            for (; bit_ < 8 * bitmap_.size(); ++bit_) {
                const std::uint8_t bits = bitmap_.u8(bit_ / 8);
                if (bits == 0) {
                    bit_ |= 7; // eight pages not in use, passed at once
                    continue;
                }
                if ((bits >> (bit_ % 8) & 1) != 0) {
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

private:
    // An indirect map lists bitmap pages, each covering the pages its bits can count.
    bool openNextBitmap()
    {
        const std::uint64_t pagesPerBitmap = (file_.pageSize() - detail::kUsageBitmapData) * 8;
        for (; 4 * nextBitmapPage_ + 4 <= indirect_.size(); ++nextBitmapPage_) {
            const std::uint32_t bitmapPage = indirect_.u32(4 * nextBitmapPage_);
            if (bitmapPage == 0) {
                continue;
            }
            const ByteView page = file_.page(bitmapPage);
            if (page.u8(detail::kPageType) != detail::kUsageBitmapPage) {
                damaged("a usage map points to a page that holds none");
            }
            bitmap_ = page.sub(detail::kUsageBitmapData, page.size() - detail::kUsageBitmapData);
            firstPage_ = nextBitmapPage_++ * pagesPerBitmap;
            bit_ = 0;
            return true;
        }
        return false;
    }

    const PageFile& file_;
    ByteView bitmap_;
    std::uint64_t firstPage_ = 0;
    std::size_t bit_ = 0;
    ByteView indirect_; // empty for an inline map
    std::size_t nextBitmapPage_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// Rows

class RowCursor::State
{
public:
    explicit State(std::shared_ptr<const TableState> table)
        : table_(std::move(table)), database_(*table_->database), file_(database_.file),
          layout_(file_.layout()), jet3_(database_.header.version == JetVersion::Jet3),
          pages_(file_, table_->usageMap()), longValueBytesLeft_(file_.fileSize()),
          longValueRead_(table_->definition.placements.size())
    {}

    const std::string& fileName() const { return database_.fileName; }
    std::uint64_t rowsRead() const { return rowsRead_; }

    bool next()
    {
        hasRow_ = false;
        for (;;) {
            if (nextRow_ >= pageRowCount_) {
                if (!openNextPage()) {
                    return false;
                }
                continue;
            }
            const std::uint8_t rowNumber = static_cast<std::uint8_t>(nextRow_++);
            const std::uint16_t stored = page_.u16(layout_.dataRowOffsets + 2 * std::size_t{rowNumber});
            if ((stored & detail::kRowDeleted) != 0) {
                continue;
            }
            ByteView row = file_.row(page_, rowNumber);
            if ((stored & detail::kRowOverflow) != 0) {
                if (!followOverflow(row)) {
                    continue;
                }
            }
            setRow(row);
            ++rowsRead_;
            return true;
        }
    }

    Value value(std::size_t column) const
    {
        if (!hasRow_) {
            throw Failure(status::kNoCurrentRecord, "There is no current row.");
        }
        const auto& placements = table_->definition.placements;
        if (column >= placements.size()) {
            throw Failure(status::kNoSuchField, "The table has no column " + std::to_string(column) + ".");
        }
        const detail::ColumnPlacement& placement = placements[column];
        const bool present = placement.number < rowColumnCount_ && maskBit(placement.number);
        if (placement.type == ColumnType::Boolean) {
            return present; // the value is the mask bit
        }
        if (holdsNumber(placement.type)) {
            return present ? fixedValue(placement) : Value{};
        }
        if (holdsText(placement.type)) {
            return present ? textValue(column, table_->definition.columns[column].length) : Value{};
        }
        return Unsupported{};
    }

private:
    bool openNextPage()
    {
        while (const std::optional<std::uint32_t> number = pages_.next()) {
            const ByteView page = file_.pageForScan(*number, pageBuffer_);
            if (std::all_of(page.bytes().begin(), page.bytes().end(),
                            [](std::uint8_t byte) { return byte == 0; })) {
                damaged("a usage map names a page that was never written");
            }
            // A usage map may name pages since given to another table: those rows are not ours.
            if (page.u8(detail::kPageType) != detail::kDataPage ||
                page.u32(detail::kDataPageOwner) != table_->definition.page) {
                continue;
            }
            const std::size_t rowCount = page.u16(layout_.dataRowCount);
            if (rowCount > detail::kMaxRowsPerPage || layout_.dataRowOffsets + 2 * rowCount > page.size()) {
                damaged("a data page counts more rows than a page can hold");
            }
            page_ = page;
            pageRowCount_ = rowCount;
            nextRow_ = 0;
            return true;
        }
        return false;
    }

    // An overflow row holds only a pointer to the row's bytes on another page of the same table.
    // Followed once: a pointer to another pointer is damage, which also stops a row naming itself.
    bool followOverflow(ByteView& row) const
    {
        const RowPointer at = RowPointer::from(row.u32(0));
        const ByteView page = file_.page(at.page);
        if (page.u8(detail::kPageType) != detail::kDataPage ||
            page.u32(detail::kDataPageOwner) != table_->definition.page) {
            damaged("an overflow row points outside its table");
        }
        // The target carries the deleted flag so that scans pass it by; both flags mark a deleted pointer.
        std::uint16_t flags = 0;
        row = file_.row(page, at.row, &flags);
        if (flags == detail::kRowOverflow) {
            damaged("an overflow row points to another overflow row");
        }
        return flags != detail::kDeletedRowFlags;
    }

    void setRow(ByteView row)
    {
        const std::size_t field = layout_.rowFieldSize;
        rowColumnCount_ = field == 1 ? row.u8(0) : row.u16(0);
        const std::size_t maskSize = (rowColumnCount_ + 7) / 8;
        if (field + maskSize > row.size()) {
            damaged("a row is shorter than its null mask");
        }
        maskStart_ = row.size() - maskSize;
        varCount_ = 0;
        if (table_->definition.varColumnCount > 0) {
            const std::size_t countAt = maskStart_ - field;
            if (countAt < field) {
                damaged("a row is shorter than its variable column table");
            }
            varCount_ = field == 1 ? row.u8(countAt) : row.u16(countAt);
        }
        row_ = row;
        jet3OffsetsRead_ = false;
        std::fill(longValueRead_.begin(), longValueRead_.end(), false);
        hasRow_ = true;
    }

    bool maskBit(std::size_t number) const
    {
        return (row_.u8(maskStart_ + number / 8) >> (number % 8) & 1) != 0;
    }

    // The start of variable column `index`; index varCount_ is the end of the variable data.
    std::size_t varOffset(std::size_t index) const
    {
        if (!jet3_) {
            const std::size_t entry = 2 + 2 * (index + 1);
            if (entry > maskStart_) {
                damaged("a row is shorter than its variable column table");
            }
            return row_.u16(maskStart_ - entry);
        }
        if (!jet3OffsetsRead_) {
            readJet3Offsets();
        }
        return jet3Offsets_[index];
    }

    // Jet 3 stores one byte per offset plus a table of where offsets pass each multiple of 256. Its
    // length follows from the row's length, which the table itself lengthens: of the two candidates,
    // the one giving ordered offsets ending within the row is right.
    void readJet3Offsets() const
    {
        const std::size_t beforeCount = maskStart_ - 1;
        const std::size_t longest = (row_.size() - 1) / 256;
        for (std::size_t jumps = longest + 1; jumps-- > 0;) {
            if (jumps + varCount_ + 1 + 1 > beforeCount) {
                continue;
            }
            const std::size_t entries = beforeCount - jumps;
            bool ordered = true;
            for (std::size_t i = 0; i <= varCount_; ++i) {
                std::size_t offset = row_.u8(entries - (i + 1));
                for (std::size_t j = 0; j < jumps; ++j) {
                    if (row_.u8(beforeCount - (j + 1)) <= i) {
                        offset += 256;
                    }
                }
                jet3Offsets_[i] = static_cast<std::uint16_t>(offset);
                if ((i > 0 && offset < jet3Offsets_[i - 1]) || offset > entries - (varCount_ + 1)) {
                    ordered = false;
                    break;
                }
            }
            if (ordered) {
                jet3OffsetsRead_ = true;
                return;
            }
        }
        damaged("a row's variable column offsets are out of order");
    }

    ByteView varField(const detail::ColumnPlacement& placement) const
    {
        const std::size_t start = varOffset(placement.varIndex);
        const std::size_t end = varOffset(placement.varIndex + 1u);
        if (start > end || end > maskStart_) {
            damaged("a value's length passes its row");
        }
        return row_.sub(start, end - start);
    }

    Value fixedValue(const detail::ColumnPlacement& placement) const
    {
        const std::size_t size = fixedValueSize(placement.type);
        ByteView field;
        if (placement.fixed) {
            field = row_.sub(layout_.rowFieldSize + placement.fixedOffset, size);
        } else if (placement.varIndex < varCount_) {
            field = varField(placement);
            if (field.size() < size) {
                damaged("a value is shorter than its type");
            }
        } else {
            return {};
        }
        switch (placement.type) {
        case ColumnType::Byte:
            return std::int64_t{field.u8(0)};
        case ColumnType::Integer:
            return std::int64_t{static_cast<std::int16_t>(field.u16(0))};
        case ColumnType::LongInteger:
            return std::int64_t{static_cast<std::int32_t>(field.u32(0))};
        case ColumnType::Single:
            return std::bit_cast<float>(field.u32(0));
        case ColumnType::Double:
            return std::bit_cast<double>(field.u64(0));
        case ColumnType::DateTime:
            return DateTime{std::bit_cast<double>(field.u64(0))};
        default: // Currency
            return Currency{static_cast<std::int64_t>(field.u64(0))};
        }
    }

    Value textValue(std::size_t column, std::uint16_t columnLength) const
    {
        const detail::ColumnPlacement& placement = table_->definition.placements[column];
        ByteView field;
        if (placement.fixed) {
            field = row_.sub(layout_.rowFieldSize + placement.fixedOffset, columnLength);
        } else if (placement.varIndex < varCount_) {
            field = varField(placement);
        } else {
            return {};
        }
        if (placement.type == ColumnType::Memo) {
            // A file holds each long value once, so a scan reads no more of them than the file's length:
            // rows sharing one value pass that as soon as they name it more often than the file could.
            // A value read again for the same row is not counted again.
            std::uint64_t bytesLeft = longValueRead_[column] ? UINT64_MAX : longValueBytesLeft_;
            std::string text = database_.text(database_.longValue(field, bytesLeft));
            if (!longValueRead_[column]) {
                longValueBytesLeft_ = bytesLeft;
                longValueRead_[column] = true;
            }
            return text;
        }
        return database_.text(field.bytes());
    }

    std::shared_ptr<const TableState> table_;
    const DatabaseState& database_;
    const PageFile& file_;
    const detail::Layout& layout_;
    bool jet3_;
    UsagePages pages_;
    std::vector<std::uint8_t> pageBuffer_; // the data page being scanned, unless the file keeps it anyway
    ByteView page_;
    std::size_t pageRowCount_ = 0;
    std::size_t nextRow_ = 0;

    bool hasRow_ = false;
    ByteView row_;
    std::size_t rowColumnCount_ = 0;
    std::size_t maskStart_ = 0;
    std::size_t varCount_ = 0;
    mutable bool jet3OffsetsRead_ = false;
    mutable std::array<std::uint16_t, 257> jet3Offsets_{};
    std::uint64_t rowsRead_ = 0;
    mutable std::uint64_t longValueBytesLeft_;
    mutable std::vector<bool> longValueRead_; // per column, for the current row
};

RowCursor::RowCursor(std::shared_ptr<const TableState> table)
{
    const std::string& fileName = table->database->fileName;
    state_ = guarded(fileName, [&] { return std::make_unique<State>(std::move(table)); });
}

RowCursor::RowCursor(RowCursor&&) noexcept = default;
RowCursor& RowCursor::operator=(RowCursor&&) noexcept = default;
RowCursor::~RowCursor() = default;

bool RowCursor::next()
{
    return guarded(state_->fileName(), [&] { return state_->next(); });
}

Value RowCursor::value(std::size_t column) const
{
    return guarded(state_->fileName(), [&] { return state_->value(column); });
}

std::uint64_t RowCursor::rowsRead() const
{
    return state_->rowsRead();
}

// ---------------------------------------------------------------------------------------------------
// Tables and the catalog

bool holdsNumber(ColumnType type)
{
    switch (type) {
    case ColumnType::Boolean:
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::LongInteger:
    case ColumnType::Currency:
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime:
        return true;
    default:
        return false;
    }
}

bool holdsText(ColumnType type)
{
    return type == ColumnType::Text || type == ColumnType::Memo;
}

std::string columnTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Boolean:
        return "Yes/No";
    case ColumnType::Byte:
        return "Byte";
    case ColumnType::Integer:
        return "Integer";
    case ColumnType::LongInteger:
        return "Long Integer";
    case ColumnType::Currency:
        return "Currency";
    case ColumnType::Single:
        return "Single";
    case ColumnType::Double:
        return "Double";
    case ColumnType::DateTime:
        return "Date/Time";
    case ColumnType::Binary:
        return "Binary";
    case ColumnType::Text:
        return "Text";
    case ColumnType::Ole:
        return "OLE Object";
    case ColumnType::Memo:
        return "Memo";
    case ColumnType::Guid:
        return "Replication ID";
    case ColumnType::Numeric:
        return "Decimal";
    }
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(type));
    return std::string("type ") + code;
}

bool Column::supported() const
{
    return holdsNumber(type) || holdsText(type);
}

namespace {

std::shared_ptr<const TableState> loadTable(std::shared_ptr<const DatabaseState> database, std::string name,
                                            std::uint32_t definitionPage)
{
    auto table = std::make_shared<TableState>();
    table->definition = detail::readTableDefinition(database->file, database->header, definitionPage);
    table->database = std::move(database);
    table->name = std::move(name);
    for (const Column& column : table->definition.columns) {
        table->foldedColumnNames.push_back(foldCase(column.name));
    }
    return table;
}

std::vector<CatalogEntry> readCatalog(const std::shared_ptr<const DatabaseState>& database)
{
    const Table catalog(loadTable(database, "MSysObjects", kCatalogDefinitionPage));
    const auto id = catalog.findColumn("Id");
    const auto name = catalog.findColumn("Name");
    const auto type = catalog.findColumn("Type");
    const auto flags = catalog.findColumn("Flags");
    if (!id || !name || !type) {
        damaged("the catalog lacks the columns that name the tables");
    }
    std::vector<CatalogEntry> entries;
    RowCursor rows = catalog.rows();
    while (rows.next()) {
        const Value typeValue = rows.value(*type);
        const auto* typeNumber = std::get_if<std::int64_t>(&typeValue);
        if (typeNumber == nullptr || *typeNumber != kTableObject) {
            continue;
        }
        Value nameValue = rows.value(*name);
        const Value idValue = rows.value(*id);
        auto* tableName = std::get_if<std::string>(&nameValue);
        const auto* tableId = std::get_if<std::int64_t>(&idValue);
        if (tableName == nullptr || tableId == nullptr) {
            continue;
        }
        std::uint32_t flagBits = 0;
        if (flags) {
            const Value flagsValue = rows.value(*flags);
            if (const auto* number = std::get_if<std::int64_t>(&flagsValue)) {
                flagBits = static_cast<std::uint32_t>(*number);
            }
        }
        CatalogEntry entry;
        entry.foldedName = foldCase(*tableName);
        entry.name = std::move(*tableName);
        entry.definitionPage = static_cast<std::uint32_t>(*tableId) & kCatalogIdPageMask;
        entry.userTable = (flagBits & kNotUserObjectMask) == 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The database file, read a page at a time as the reader needs it.
class FileSource final : public detail::PageSource
{
public:
    explicit FileSource(const std::string& path)
    {
        std::error_code error;
        if (std::filesystem::is_directory(utf8Path(path), error)) {
            throw Failure(status::kGeneralFailure,
                          "The database file \"" + path + "\" cannot be opened: it is a folder.");
        }
        file_.open(utf8Path(path), std::ios::binary);
        if (!file_) {
            throw Failure(status::kGeneralFailure, "The database file \"" + path +
                                                       "\" cannot be opened: " + std::strerror(errno) + ".");
        }
        file_.seekg(0, std::ios::end);
        const std::streamoff size = file_.tellg();
        if (size < 0) {
            throw Failure(status::kGeneralFailure, "The database file \"" + path + "\" cannot be read.");
        }
        size_ = static_cast<std::uint64_t>(size);
    }

    std::uint64_t size() const override { return size_; }

    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        if (offset > size_ || out.size() > size_ - offset) {
            return false;
        }
        // Scans read pages in order: a seek only where they skip.
        if (offset != position_) {
            file_.clear();
            file_.seekg(static_cast<std::streamoff>(offset));
        }
        if (!file_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
            position_ = UINT64_MAX;
            return false;
        }
        position_ = offset + out.size();
        return true;
    }

private:
    std::ifstream file_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = UINT64_MAX;
};

class MemorySource final : public detail::PageSource
{
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t size() const override { return bytes_.size(); }

    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
            return false;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

std::shared_ptr<const DatabaseState> openSource(std::unique_ptr<detail::PageSource> source,
                                                const std::string& fileName, std::string_view password)
{
    std::vector<std::uint8_t> page0(
        static_cast<std::size_t>(std::min<std::uint64_t>(source->size(), kJet4PageSize)));
    if (!source->read(0, page0)) {
        throw Failure(status::kGeneralFailure, "The database file \"" + fileName + "\" cannot be read.");
    }
    const JetHeader header = readJetHeader(page0, fileName);
    if (!passwordOpens(header, password)) {
        throw Failure(status::kAuthenticationFailed, "Not a valid password.");
    }
    return guarded(fileName, [&] {
        auto state = std::make_shared<DatabaseState>(std::move(source), header, fileName);
        state->catalog = readCatalog(state);
        return std::shared_ptr<const DatabaseState>(std::move(state));
    });
}

} // namespace

Table::Table(std::shared_ptr<const TableState> state) : state_(std::move(state)) {}

const std::string& Table::name() const
{
    return state_->name;
}

const std::vector<Column>& Table::columns() const
{
    return state_->definition.columns;
}

std::optional<std::size_t> Table::findColumn(std::string_view name) const
{
    const std::u16string folded = foldCase(name);
    const auto& names = state_->foldedColumnNames;
    const auto found = std::find(names.begin(), names.end(), folded);
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - names.begin());
}

std::uint32_t Table::storedRowCount() const
{
    return state_->definition.storedRowCount;
}

RowCursor Table::rows() const
{
    return RowCursor(state_);
}

Database::Database(std::shared_ptr<const DatabaseState> state) : state_(std::move(state)) {}

Database Database::openFile(const std::string& path, std::string_view password)
{
    return Database(openSource(std::make_unique<FileSource>(path), path, password));
}

Database Database::openBytes(std::vector<std::uint8_t> bytes, const std::string& fileName,
                             std::string_view password)
{
    return Database(openSource(std::make_unique<MemorySource>(std::move(bytes)), fileName, password));
}

const JetHeader& Database::header() const
{
    return state_->header;
}

const std::string& Database::fileName() const
{
    return state_->fileName;
}

std::vector<std::string> Database::tableNames() const
{
    std::vector<std::string> names;
    for (const CatalogEntry& entry : state_->catalog) {
        if (entry.userTable) {
            names.push_back(entry.name);
        }
    }
    return names;
}

Table Database::table(std::string_view name) const
{
    const std::u16string folded = foldCase(name);
    for (const CatalogEntry& entry : state_->catalog) {
        if (entry.foldedName == folded) {
            return guarded(state_->fileName,
                           [&] { return Table(loadTable(state_, entry.name, entry.definitionPage)); });
        }
    }
    throw Failure(status::kNoSuchTable, "The database file \"" + state_->fileName + "\" has no table \"" +
                                            std::string(name) + "\".");
}

} // namespace platform::jet
