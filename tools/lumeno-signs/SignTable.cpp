/*
 * Writes sign rows into a new Jet 4 database and reads them back from one. makeSignDatabase builds
 * a table named kSignTableName with columns Month, Day, "4" and "3". SignRowReader finds that
 * table and those columns by name and checks their types, and each next steps a cursor and fills
 * row_. A missing table, column or value raises a Failure with kGeneralFailure that names the
 * database file.
 */
#include "SignTable.h"

#include "platform/Failure.h"
#include "platform/jet/JetWriter.h"

namespace signs {
namespace {

using platform::Failure;
namespace jet = platform::jet;
namespace status = platform::status;

jet::NewValue newText(const std::optional<std::string>& text)
{
    // An absent text becomes std::monostate instead of a string.
    return text ? jet::NewValue(*text) : jet::NewValue(std::monostate{});
}

// Month and Day may be any of these three whole-number types, not only the Long Integer that
// makeSignDatabase writes.
bool holdsWholeNumbers(jet::ColumnType type)
{
    return type == jet::ColumnType::Byte || type == jet::ColumnType::Integer ||
           type == jet::ColumnType::LongInteger;
}

Failure notASignTable(const std::string& fileName, const std::string& what)
{
    return Failure(status::kGeneralFailure,
                   "The database \"" + fileName + "\" holds no sign table: " + what + ".");
}

jet::Table signTable(const jet::Database& database)
{
    try {
        return database.table(kSignTableName);
    } catch (const Failure& failure) {
        // Only a missing table gets the sign-table message; every other failure is rethrown
        // unchanged.
        if (failure.status() != status::kNoSuchTable) {
            throw;
        }
        throw notASignTable(database.fileName(), "there is no table " + std::string(kSignTableName));
    }
}

struct Wanted
{
    const char* name;
    bool (*typeFits)(jet::ColumnType);
    const char* kind;
};
// The order here is the order of columns_ and of the SignRow fields next fills: Month, Day, "4",
// "3".
constexpr Wanted kColumns[] = {{"Month", holdsWholeNumbers, "a whole number"},
                               {"Day", holdsWholeNumbers, "a whole number"},
                               {"4", jet::holdsText, "a text"},
                               {"3", jet::holdsText, "a text"}};

std::array<std::size_t, 4> signColumns(const std::string& fileName, const jet::Table& table)
{
    std::array<std::size_t, 4> indexes{};
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const Wanted& column = kColumns[i];
        const std::optional<std::size_t> index = table.findColumn(column.name);
        if (!index) {
            throw notASignTable(fileName,
                                std::string(kSignTableName) + " has no column \"" + column.name + "\"");
        }
        // A "Day" column of a text type passes the name lookup but fails here, saying it does not
        // hold a whole number.
        if (!column.typeFits(table.columns()[*index].type)) {
            throw notASignTable(fileName, "column \"" + std::string(column.name) + "\" of " + kSignTableName +
                                              " does not hold " + column.kind);
        }
        indexes[i] = *index;
    }
    return indexes;
}

} // namespace

std::vector<std::uint8_t> makeSignDatabase(const std::vector<SignRow>& rows, const std::string& password,
                                           double creationDate)
{
    jet::NewTable table;
    table.name = kSignTableName;
    table.columns = {{"Month", jet::ColumnType::LongInteger},
                     {"Day", jet::ColumnType::LongInteger},
                     {"4", jet::ColumnType::Text, 255},
                     {"3", jet::ColumnType::Memo}};
    table.rows.reserve(rows.size());
    for (const SignRow& row : rows) {
        table.rows.push_back(
            {std::int64_t{row.month}, std::int64_t{row.day}, newText(row.column4), newText(row.column3)});
    }
    jet::NewDatabaseOptions options;
    options.password = password;
    options.creationDate = creationDate;
    return jet::writeJet4Database(table, options);
}

// Members are built in declaration order, so this list relies on fileName_ and table_ being
// declared before columns_ and cursor_, which use them.
SignRowReader::SignRowReader(const jet::Database& database)
    : fileName_(database.fileName()), table_(signTable(database)), columns_(signColumns(fileName_, table_)),
      cursor_(table_.rows())
{}

bool SignRowReader::next()
{
    // At the end of the table it returns false and leaves row_ as it was.
    if (!cursor_.next()) {
        return false;
    }
    const auto wholeNumber = [this](std::size_t column) {
        const jet::Value value = cursor_.value(columns_[column]);
        // Only a whole-number value passes; a Null or any other kind in Month or Day throws,
        // naming the row by cursor_.rowsRead().
        if (const auto* whole = std::get_if<std::int64_t>(&value)) {
            return static_cast<int>(*whole); // Long Integer values always fit
        }
        throw Failure(status::kGeneralFailure, "Row " + std::to_string(cursor_.rowsRead()) + " of " +
                                                   kSignTableName + " in the database \"" + fileName_ +
                                                   "\" has no " + kColumns[column].name + ".");
    };
    // Anything but a string, a Null included, reads as no text.
    const auto text = [this](std::size_t column) -> std::optional<std::string> {
        jet::Value value = cursor_.value(columns_[column]);
        if (auto* stored = std::get_if<std::string>(&value)) {
            // Moves out of the local copy, so the text is not copied again.
            return std::move(*stored);
        }
        return std::nullopt;
    };
    row_.month = wholeNumber(0);
    row_.day = wholeNumber(1);
    row_.column4 = text(2);
    row_.column3 = text(3);
    return true;
}

} // namespace signs
