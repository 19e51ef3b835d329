/*
 * Classifies column types by what the reader can read, and gives Access names for them. Opens a
 * Jet database from a file or from bytes: page 0 is read, the header parsed and the password
 * checked, and only then is a shared DatabaseState built and its catalog read. Database and Table
 * are thin handles over that shared state, and they look up table and column names by comparing
 * case-folded forms.
 */
#include "JetDatabase.h"

#include "JetCatalog.h"
#include "JetDatabaseState.h"
#include "JetPages.h"
#include "JetText.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cstdio>

namespace platform::jet {

using namespace detail;

// Boolean counts as a number, so Yes/No values read as numbers; this and holdsText together decide
// Column::supported.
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
    // Reached only for a code no case names, such as a byte taken from a damaged file. Code 200
    // gives "type 0xC8", and snprintf truncates anything longer than the buffer.
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(type));
    return std::string("type ") + code;
}

bool Column::supported() const
{
    return holdsNumber(type) || holdsText(type);
}

namespace {

// At most the first kJet4PageSize bytes are read as page 0, fewer for a shorter file.
std::shared_ptr<const DatabaseState> openSource(std::unique_ptr<detail::PageSource> source,
                                                const std::string& fileName, std::string_view password)
{
    std::vector<std::uint8_t> page0(
        static_cast<std::size_t>(std::min<std::uint64_t>(source->size(), kJet4PageSize)));
    if (!source->read(0, page0)) {
        throw Failure(status::kGeneralFailure, "The database file \"" + fileName + "\" cannot be read.");
    }
    const JetHeader header = readJetHeader(page0, fileName);
    // The password is checked before the catalog is read, so a wrong password fails with
    // kAuthenticationFailed and no further pages are read.
    if (!passwordOpens(header, password)) {
        throw Failure(status::kAuthenticationFailed, "Not a valid password.");
    }
    return guarded(fileName, [&] {
        // The state is built as mutable so that readCatalog can read pages through it; only
        // afterwards is it handed out as const.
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

// The name is folded the same way as the stored names, and the position of the first match is
// returned.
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
    return Database(openSource(fileSource(path), path, password));
}

Database Database::openBytes(std::vector<std::uint8_t> bytes, const std::string& fileName,
                             std::string_view password)
{
    return Database(openSource(memorySource(std::move(bytes)), fileName, password));
}

const JetHeader& Database::header() const
{
    return state_->header;
}

const std::string& Database::fileName() const
{
    return state_->fileName;
}

// System tables in the catalog are skipped; the table() lookup still finds them.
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

// The whole catalog, system entries included, is scanned for the first folded match, and the
// definition is reloaded on each call. An unknown name fails with kNoSuchTable, quoting both the
// file and the table name.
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
