/*
 * Reads a table definition into the columns and placements the row reader uses.
 * joinDefinitionPages follows the chain of definition pages from the first, refuses a loop or a
 * page of another type, and joins the pages so layout offsets run as on one long page.
 * readTableDefinition then reads the header counts and skips the real-index entries. It reads one
 * fixed-size entry per column, then the names that follow all the entries. Last, it reorders
 * columns and placements together by column number, so index i in both vectors is the same column.
 */
#include "JetTableDefinition.h"

#include "JetText.h"

#include <algorithm>

namespace platform::jet::detail {
namespace {

// The definition's pages joined: the first page whole, then each continuation past its header.
std::vector<std::uint8_t> joinDefinitionPages(const PageFile& file, std::uint32_t first)
{
    std::vector<std::uint8_t> joined;
    std::vector<std::uint32_t> visited;
    for (std::uint32_t number = first; number != 0;) {
        // Without this check, a next-page pointer that leads back to a page already read would
        // make the loop run forever.
        if (std::find(visited.begin(), visited.end(), number) != visited.end()) {
            damaged("a table definition's pages form a loop");
        }
        visited.push_back(number);
        const ByteView page = file.page(number);
        if (page.u8(kPageType) != kTableDefinitionPage) {
            damaged("a table definition page holds something else");
        }
        // Continuation pages begin with their own header up to kTdefContinuationData; dropping it
        // lets layout offsets that point past the first page still land on definition bytes.
        const std::size_t from = joined.empty() ? 0 : kTdefContinuationData;
        joined.insert(joined.end(), page.bytes().begin() + static_cast<std::ptrdiff_t>(from),
                      page.bytes().end());
        // A next page of 0 ends the chain; a first page of 0 gives an empty result without reading
        // any page.
        number = page.u32(kTdefNextPage);
    }
    return joined;
}

} // namespace

TableDefinition readTableDefinition(const PageFile& file, const JetHeader& header, std::uint32_t page)
{
    const std::vector<std::uint8_t> joined = joinDefinitionPages(file, page);
    const ByteView tdef(joined);
    const Layout& layout = file.layout();

    TableDefinition definition;
    definition.page = page;
    // Every field is read at an offset from the file's layout, so one routine serves each layout
    // the file can have.
    definition.storedRowCount = tdef.u32(layout.tdefRowCount);
    definition.varColumnCount = tdef.u16(layout.tdefVarColumnCount);
    definition.usedPages = RowPointer::from(tdef.u32(layout.tdefUsedPages));
    const std::size_t columnCount = tdef.u16(layout.tdefColumnCount);
    const std::uint64_t realIndexCount = tdef.u32(layout.tdefRealIndexCount);
    // The count is 64-bit before the multiply, so a damaged huge count cannot wrap below the size
    // and pass the check.
    if (realIndexCount * layout.realIndexEntrySize > joined.size()) {
        damaged("a table definition counts more indexes than it holds");
    }
    // The real-index entries lie between the fixed header and the column entries. For example, 2
    // indexes of 12 bytes each put the first column entry 24 bytes past tdefRealIndexes.
    std::size_t at =
        layout.tdefRealIndexes + static_cast<std::size_t>(realIndexCount) * layout.realIndexEntrySize;
    if (columnCount * layout.columnEntrySize > joined.size()) {
        damaged("a table definition counts more columns than it holds");
    }

    definition.columns.resize(columnCount);
    definition.placements.resize(columnCount);
    // at keeps moving after this loop, so the name loop below starts right after the last column
    // entry.
    for (std::size_t i = 0; i < columnCount; ++i, at += layout.columnEntrySize) {
        const ByteView entry = tdef.sub(at, layout.columnEntrySize);
        ColumnPlacement& placement = definition.placements[i];
        placement.type = static_cast<ColumnType>(entry.u8(kColumnType));
        placement.number = entry.u16(layout.columnNumber);
        placement.varIndex = entry.u16(layout.columnVarIndex);
        placement.fixedOffset = entry.u16(layout.columnFixedOffset);
        placement.fixed = (entry.u8(layout.columnFlags) & kFixedLengthColumn) != 0;
        definition.columns[i].type = placement.type;
        definition.columns[i].length = entry.u16(layout.columnLength);
    }
    for (std::size_t i = 0; i < columnCount; ++i) {
        // Names follow all entries, each after a length of 1 or 2 bytes as the layout says. Jet 3
        // names are in the header's code page; other versions' names are UTF-16LE.
        const std::size_t nameLength = layout.columnNameLengthSize == 1 ? tdef.u8(at) : tdef.u16(at);
        at += layout.columnNameLengthSize;
        const ByteView name = tdef.sub(at, nameLength);
        at += nameLength;
        definition.columns[i].name = header.version == JetVersion::Jet3
                                         ? codePageToUtf8(name.bytes(), header.codePage)
                                         : utf16leToUtf8(name.bytes());
    }
    // Definitions list columns in no useful order (Jet 4 sorts them by name); rows and users number them.
    std::vector<std::size_t> order(columnCount);
    for (std::size_t i = 0; i < columnCount; ++i) {
        order[i] = i;
    }
    // stable_sort keeps two entries with the same number in definition order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return definition.placements[a].number < definition.placements[b].number;
    });
    // The copy gives sorted the page, counts and usedPages. Its columns and placements are then
    // overwritten by position, moving from definition, which is not read afterwards.
    TableDefinition sorted = definition;
    for (std::size_t i = 0; i < columnCount; ++i) {
        sorted.columns[i] = std::move(definition.columns[order[i]]);
        sorted.placements[i] = definition.placements[order[i]];
    }
    return sorted;
}

} // namespace platform::jet::detail
