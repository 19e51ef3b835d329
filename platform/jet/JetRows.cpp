#include "JetDatabaseState.h"
#include "JetLongValues.h"
#include "JetUsageMap.h"

#include <algorithm>
#include <array>
#include <bit>

// Rows of a table: the data pages its usage map names, each row's fixed and variable fields and null
// mask, overflow rows followed to where they live.

namespace platform::jet {

using namespace detail;

namespace {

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

} // namespace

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
            std::string text = database_.text(readLongValue(file_, field, bytesLeft));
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

} // namespace platform::jet
