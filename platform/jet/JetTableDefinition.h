#pragma once

// Internal to the reader: a table definition (tdef) as the reader needs it.

#include "JetDatabase.h"
#include "JetPages.h"

#include <cstdint>
#include <vector>

namespace platform::jet::detail {

// Where a column's value lies in a row.
struct ColumnPlacement
{
    ColumnType type = ColumnType::Text;
    std::uint16_t number = 0;      // null mask bit; rows holding fewer columns lack this one
    std::uint16_t varIndex = 0;    // variable columns: entry in the row's offset table
    std::uint16_t fixedOffset = 0; // fixed columns: from the start of the fixed data
    bool fixed = false;
};

struct TableDefinition
{
    std::uint32_t page = 0;
    std::uint32_t storedRowCount = 0;
    std::uint16_t varColumnCount = 0;
    RowPointer usedPages;
    std::vector<Column> columns;
    std::vector<ColumnPlacement> placements; // one per column
};

// Reads the definition starting at `page`, following its continuation pages.
TableDefinition readTableDefinition(const PageFile& file, const JetHeader& header, std::uint32_t page);

} // namespace platform::jet::detail
