/*
 * Writes and reads the sign table: a table named kSignTableName with whole-number Month and Day
 * columns and two text columns named 4 and 3. makeSignDatabase maps SignRow values onto a new Jet
 * 4 database image through writeJet4Database, storing an absent text as null. readSignRows goes
 * the other way. It finds the table, checks each needed column by name and type, then walks the
 * rows with a cursor, turning a missing column or wrong type into a Failure that names the
 * database file.
 */
#include "SignTable.h"

#include "JetWriter.h"
#include "platform/Failure.h"

namespace platform::jet {
namespace {

NewValue newText(const std::optional<std::string>& text)
{
    return text ? NewValue(*text) : NewValue(std::monostate{});
}

bool holdsWholeNumbers(ColumnType type)
{
    return type == ColumnType::Byte || type == ColumnType::Integer || type == ColumnType::LongInteger;
}

Failure notASignTable(const Database& database, const std::string& what)
{
    return Failure(status::kGeneralFailure,
                   "The database \"" + database.fileName() + "\" holds no sign table: " + what + ".");
}

} // namespace

std::vector<std::uint8_t> makeSignDatabase(const std::vector<SignRow>& rows, const std::string& password,
                                           double creationDate)
{
    NewTable table;
    table.name = kSignTableName;
    table.columns = {{"Month", ColumnType::LongInteger},
                     {"Day", ColumnType::LongInteger},
                     {"4", ColumnType::Text, 255},
                     {"3", ColumnType::Memo}};
    table.rows.reserve(rows.size());
    for (const SignRow& row : rows) {
        table.rows.push_back(
            {std::int64_t{row.month}, std::int64_t{row.day}, newText(row.column4), newText(row.column3)});
    }
    NewDatabaseOptions options;
    options.password = password;
    options.creationDate = creationDate;
    return writeJet4Database(table, options);
}

std::vector<SignRow> readSignRows(const Database& database)
{
    std::optional<Table> table;
    try {
        table.emplace(database.table(kSignTableName));
    } catch (const Failure& failure) {
        // Only a missing table is reworded as "holds no sign table". Any other failure from
        // database.table propagates unchanged.
        if (failure.status() != status::kNoSuchTable) {
            throw;
        }
        throw notASignTable(database, "there is no table " + std::string(kSignTableName));
    }

    struct Wanted
    {
        const char* name;
        bool (*typeFits)(ColumnType);
        const char* kind;
        std::size_t index = 0;
    };
    Wanted wanted[] = {{"Month", holdsWholeNumbers, "a whole number"},
                       {"Day", holdsWholeNumbers, "a whole number"},
                       {"4", holdsText, "a text"},
                       {"3", holdsText, "a text"}};
    // Columns are found by name, not position, so extra columns or another column order still
    // read. Month and Day may be Byte, Integer or Long Integer.
    for (Wanted& column : wanted) {
        const std::optional<std::size_t> index = table->findColumn(column.name);
        if (!index) {
            throw notASignTable(database,
                                std::string(kSignTableName) + " has no column \"" + column.name + "\"");
        }
        if (!column.typeFits(table->columns()[*index].type)) {
            throw notASignTable(database, "column \"" + std::string(column.name) + "\" of " + kSignTableName +
                                              " does not hold " + column.kind);
        }
        column.index = *index;
    }

    std::vector<SignRow> rows;
    RowCursor cursor = table->rows();
    const auto wholeNumber = [&](const Wanted& column) {
        const Value value = cursor.value(column.index);
        if (const auto* whole = std::get_if<std::int64_t>(&value)) {
            return static_cast<int>(*whole); // Long Integer values always fit
        }
        // The row number is rows.size() + 1 because the current row is not yet pushed, which gives
        // a 1-based count. A null or non-integer Month or Day stops the whole read.
        throw Failure(status::kGeneralFailure, "Row " + std::to_string(rows.size() + 1) + " of " +
                                                   kSignTableName + " in the database \"" +
                                                   database.fileName() + "\" has no " + column.name + ".");
    };
    // Any stored value that is not a string, null included, becomes an absent text.
    const auto text = [&](const Wanted& column) -> std::optional<std::string> {
        Value value = cursor.value(column.index);
        if (auto* stored = std::get_if<std::string>(&value)) {
            return std::move(*stored);
        }
        return std::nullopt;
    };
    while (cursor.next()) {
        SignRow row;
        row.month = wholeNumber(wanted[0]);
        row.day = wholeNumber(wanted[1]);
        row.column4 = text(wanted[2]);
        row.column3 = text(wanted[3]);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace platform::jet
