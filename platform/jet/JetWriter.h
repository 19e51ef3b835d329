#pragma once

#include "JetFormat.h"

#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace platform::jet {

// A new Jet 4 database holding one user table: just what sign databases need, Long Integer, Text and
// Memo columns, accepted by Access's other readers.
struct NewColumn
{
    std::string name;
    ColumnType type = ColumnType::LongInteger; // LongInteger, Text or Memo
    std::uint16_t textCharacters = 255;        // Text only: the most characters a value holds
};

// Null, a Long Integer, or a text (UTF-8) for a Text or Memo column.
using NewValue = std::variant<std::monostate, std::int64_t, std::string>;

struct NewTable
{
    std::string name;
    std::vector<NewColumn> columns;
    std::vector<std::vector<NewValue>> rows; // one value per column
};

struct NewDatabaseOptions
{
    std::string password;    // UTF-8, at most 20 characters; empty for none
    double creationDate = 0; // days since 1899-12-30; Jet masks the password with it

    // Layouts Access makes when a file is edited, produced on purpose so readers can be tested on them:
    // rows (by index into NewTable::rows) written and then marked deleted (row offset flags 0xC000, as
    // Access marks them), and rows moved to another data page with only a pointer left in their place
    // (overflow rows: the pointer's offset has flag 0x4000; the moved row, on a page after all others,
    // has flag 0x8000 so it is reached only through its pointer). Readers must skip the first and follow
    // the second. Readers that do not follow pointers (mdbtools, mdb-reader) skip every row with 0x4000
    // and read the moved rows where they lie, after the others.
    std::set<std::size_t> deletedRows;
    std::set<std::size_t> overflowRows;
};

// The bytes of the whole file. Throws Failure 0x80004005 for a table this writer cannot make (a value
// that does not fit its column, a password longer than 20 characters, ...), naming what is wrong.
std::vector<std::uint8_t> writeJet4Database(const NewTable& table, const NewDatabaseOptions& options);

} // namespace platform::jet
