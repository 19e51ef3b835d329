/*
 * Lists a database's tables by reading its catalog table. loadTable reads a table definition from
 * its first page and pairs it with the case-folded column names. readCatalog loads the catalog
 * itself that way from a fixed page and walks its rows. It keeps those whose Type marks a table,
 * taking the definition page from the Id and the user status from the Flags.
 */
#include "JetCatalog.h"

namespace platform::jet::detail {

std::shared_ptr<const TableState> loadTable(std::shared_ptr<const DatabaseState> database, std::string name,
                                            std::uint32_t definitionPage)
{
    auto table = std::make_shared<TableState>();
    table->definition = detail::readTableDefinition(database->file, database->header, definitionPage);
    // The definition is read before `database` is moved into the table, since the read goes
    // through that pointer.
    table->database = std::move(database);
    table->name = std::move(name);
    for (const Column& column : table->definition.columns) {
        // One folded name per column, in the same order as definition.columns.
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
    // Flags may be missing; without Id, Name or Type no table could be named or found, so the read
    // fails.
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
        // A row whose name or id is not of the expected kind, Null included, is skipped rather
        // than failing the read.
        if (tableName == nullptr || tableId == nullptr) {
            continue;
        }
        // A missing Flags column or a non-number value leaves flagBits 0, which counts as a user
        // table.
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
        // Only the Id's bits inside kCatalogIdPageMask give the page.
        entry.definitionPage = static_cast<std::uint32_t>(*tableId) & kCatalogIdPageMask;
        entry.userTable = (flagBits & kNotUserObjectMask) == 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace platform::jet::detail
