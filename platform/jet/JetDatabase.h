#pragma once

#include "JetFormat.h"
#include "JetHeader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::jet {

// The types this reader reads: numbers (Boolean among them) and texts. Others read as Unsupported.
bool holdsNumber(ColumnType type);
bool holdsText(ColumnType type);
// As Access names the type ("Long Integer", "Replication ID", ...), or its code.
std::string columnTypeName(ColumnType type);

struct Currency
{
    std::int64_t tenThousandths = 0; // exact: Jet keeps currency as a count of 1/10000
    friend bool operator==(const Currency&, const Currency&) = default;
};

struct DateTime
{
    double days = 0; // since 1899-12-30; the fraction is the time of day
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A value of a column whose type this reader does not read.
struct Unsupported
{
    friend bool operator==(const Unsupported&, const Unsupported&) = default;
};

// One value of a row. Byte, Integer and Long Integer read as int64; Text and Memo as UTF-8.
using Value = std::variant<std::monostate, bool, std::int64_t, float, double, Currency, DateTime, std::string,
                           Unsupported>;

struct Column
{
    std::string name; // UTF-8
    ColumnType type = ColumnType::Text;
    std::uint16_t length = 0; // stored size in bytes (Text: twice its characters in Jet 4)
    bool supported() const;
};

class DatabaseState;
class TableState;

// Walks the live rows of a table in stored order (deleted rows skipped, overflow rows followed).
// Values are decoded on demand, so a scan that reads two numbers never touches long values.
// Throws Failure 0x80004005 when the file is damaged. Must not outlive its Database.
class RowCursor
{
public:
    explicit RowCursor(std::shared_ptr<const TableState> table);
    RowCursor(RowCursor&&) noexcept;
    RowCursor& operator=(RowCursor&&) noexcept;
    ~RowCursor();

    // Moves to the next live row; false when there is none.
    bool next();
    // A value of the current row; Unsupported for a column whose type is not read. The long values a
    // scan reads add up to no more than the file's length: more is damage (rows sharing one value).
    Value value(std::size_t column) const;
    // The live rows next() has moved to so far; at the end, compare with Table::storedRowCount().
    std::uint64_t rowsRead() const;

private:
    class State;
    std::unique_ptr<State> state_;
};

class Table
{
public:
    explicit Table(std::shared_ptr<const TableState> state);

    const std::string& name() const;
    const std::vector<Column>& columns() const;
    // Column names are matched without regard to letter case, as Jet does.
    std::optional<std::size_t> findColumn(std::string_view name) const;
    // The row count the table definition records. Other writers may append rows without counting them;
    // a scan yielding fewer hints at damage.
    std::uint32_t storedRowCount() const;
    RowCursor rows() const;

private:
    std::shared_ptr<const TableState> state_;
};

// A Jet 3 or Jet 4 database file, opened read-only. The validation contract: every byte read is checked
// against the page it lies in and every page number against the file; a damaged file fails with
// Failure 0x80004005 "The database file "NAME" is damaged." (plus what is wrong), never with a crash,
// a hang or an allocation larger than the file. Nothing is written.
class Database
{
public:
    // Checks the password as the provider does: a wrong or missing password on a protected file fails
    // with 0x80040E4D "Not a valid password."; any password opens an unprotected file. Throws Failure
    // 0x80004005 for a file that cannot be read or is no Jet 3/4 database.
    static Database openFile(const std::string& path, std::string_view password);
    static Database openBytes(std::vector<std::uint8_t> bytes, const std::string& fileName,
                              std::string_view password);

    const JetHeader& header() const;
    const std::string& fileName() const;
    // The user tables, in catalog order.
    std::vector<std::string> tableNames() const;
    // A user or system table by name, matched without regard to letter case. Throws Failure 0x80040E37
    // when there is none.
    Table table(std::string_view name) const;

private:
    explicit Database(std::shared_ptr<const DatabaseState> state);
    std::shared_ptr<const DatabaseState> state_;
};

} // namespace platform::jet
