/*
 * Connects to a Jet database file and answers one simple select per recordset. The connection
 * parses its connection string on open, checks the provider, takes the data source and optional
 * password, and opens the Database. Each recordset registers itself in the connection's
 * recordsets_: closing the connection closes their rows first, and destroying it nulls their back
 * pointers. A recordset's open resolves the query's table, columns and conditions, then keeps a
 * cursor on the first matching row for field to read. Secrets in the connection string and its
 * parsed values are overwritten before their memory goes.
 */
#include "JetConnection.h"

#include "JetText.h"
#include "SelectQuery.h"
#include "platform/ConnectionString.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string_view>

namespace platform::jet {
namespace {

constexpr std::string_view kProvider = "Microsoft.Jet.OLEDB.4.0";

// Overwrites a secret before its memory is given back.
void wipe(std::string& secret)
{
    // clear() keeps the buffer and the old characters in it, so they are zeroed first.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

Failure unsupportedType(const Column& column, const std::string& table)
{
    return Failure(status::kUnsupportedConversion,
                   "The column \"" + column.name + "\" of the table \"" + table + "\" is of type " +
                       columnTypeName(column.type) + ", which is not supported.");
}

using Literal = std::variant<std::int64_t, double, std::string>;

// Compares a stored number with a numeric literal; the literal is never text here, since
// conditionHolds handles text first. Booleans count as -1 or 0 and dates by their days; Null and
// other kinds never match.
bool numberMatches(const Value& value, const Literal& literal)
{
    if (const auto* currency = std::get_if<Currency>(&value)) {
        // Currency is exact, so a whole number compares exactly too.
        if (const auto* whole = std::get_if<std::int64_t>(&literal)) {
            // kLimit keeps *whole * 10000 from overflowing: 922337203685477 is the largest
            // magnitude that can be scaled. A literal 5 matches 50000 ten-thousandths.
            constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10000;
            return *whole >= -kLimit && *whole <= kLimit && *whole * 10000 == currency->tenThousandths;
        }
        // A double literal meets the currency as a double: 1.5 matches 15000 ten-thousandths.
        return static_cast<double>(currency->tenThousandths) / 10000 == std::get<double>(literal);
    }
    // long double holds every int64 and double exactly where it is wider than double.
    long double number = 0;
    if (const auto* flag = std::get_if<bool>(&value)) {
        // A literal -1 matches a true value; a literal 1 matches neither true nor false.
        number = *flag ? -1 : 0;
    } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        number = static_cast<long double>(*whole);
    } else if (const auto* single = std::get_if<float>(&value)) {
        number = *single;
    } else if (const auto* real = std::get_if<double>(&value)) {
        number = *real;
    } else if (const auto* date = std::get_if<DateTime>(&value)) {
        number = date->days;
    } else {
        return false; // Null
    }
    if (const auto* whole = std::get_if<std::int64_t>(&literal)) {
        return number == static_cast<long double>(*whole);
    }
    return number == static_cast<long double>(std::get<double>(literal));
}

// A text literal matches only a text value, letter case ignored; a numeric literal goes to
// numberMatches.
bool conditionHolds(const Value& value, const Literal& literal)
{
    if (const auto* text = std::get_if<std::string>(&literal)) {
        const auto* stored = std::get_if<std::string>(&value);
        return stored != nullptr && equalsIgnoringCase(*stored, *text);
    }
    return numberMatches(value, literal);
}

// Maps a stored value to what field returns: booleans as -1 or 0, singles and currency as doubles
// (15000 ten-thousandths gives 1.5), dates as their days.
FieldValue toFieldValue(const Value& value)
{
    struct Convert
    {
        FieldValue operator()(std::monostate) const { return std::monostate{}; }
        FieldValue operator()(bool flag) const { return std::int64_t{flag ? -1 : 0}; }
        FieldValue operator()(std::int64_t whole) const { return whole; }
        FieldValue operator()(float single) const { return static_cast<double>(single); }
        FieldValue operator()(double real) const { return real; }
        FieldValue operator()(Currency currency) const
        {
            return static_cast<double>(currency.tenThousandths) / 10000;
        }
        FieldValue operator()(DateTime date) const { return date.days; }
        FieldValue operator()(const std::string& text) const { return text; }
        FieldValue operator()(Unsupported) const { return std::monostate{}; } // refused before reading
    };
    return std::visit(Convert{}, value);
}

} // namespace

// A result set holding at most one row, the first that meets every condition of its query. It
// keeps a raw back pointer to its connection and stays in the connection's list for its whole
// life.
class JetRecordset final : public Recordset
{
public:
    explicit JetRecordset(JetConnection& connection) : connection_(&connection)
    {
        // Registering lets the connection close this set's rows before the database goes and null
        // connection_ when the connection is destroyed first.
        connection.recordsets_.push_back(this);
    }
    ~JetRecordset() override
    {
        close();
        // Once the connection is gone its list is gone too, so only a live connection's list is
        // trimmed.
        if (connection_ != nullptr) {
            std::erase(connection_->recordsets_, this);
        }
    }
    JetRecordset(const JetRecordset&) = delete;
    JetRecordset& operator=(const JetRecordset&) = delete;

    bool isOpen() const override { return table_.has_value(); }

    void close() override
    {
        // The cursor goes before the table it walks.
        row_.reset();
        table_.reset();
        resultColumns_.clear();
    }

    void open(const std::string& source) override
    {
        if (isOpen()) {
            throw Failure(status::kObjectOpen, "The result set is already open.");
        }
        if (connection_ == nullptr || !connection_->isOpen()) {
            throw Failure(status::kObjectClosed, "The database connection is closed.");
        }
        // Parsing and every lookup below may throw; the set's members change only in the last
        // three assignments, so a failed open leaves it closed.
        const SelectQuery query = parseSelectQuery(source);
        const Table table = findTable(query.table);

        std::vector<std::size_t> resultColumns;
        // No named columns means every column in table order; named columns follow in query order,
        // duplicates kept.
        if (query.columns.empty()) {
            for (std::size_t i = 0; i < table.columns().size(); ++i) {
                resultColumns.push_back(i);
            }
        }
        for (const std::string& name : query.columns) {
            resultColumns.push_back(findColumn(table, name));
        }

        std::vector<std::pair<std::size_t, const Literal*>> conditions;
        for (const Condition& condition : query.conditions) {
            const std::size_t index = findColumn(table, condition.column);
            // Every condition is resolved and type-checked before any row is read, so a bad query
            // fails even on an empty table.
            checkComparable(table.columns()[index], table.name(), condition.value);
            // These pointers into query.conditions stay valid only while query lives, which is to
            // the end of open.
            conditions.emplace_back(index, &condition.value);
        }

        std::optional<RowCursor> row;
        RowCursor cursor = table.rows();
        // With no conditions all_of is true and the first row is taken; when no row matches, row
        // stays empty and field later reports no current record.
        while (cursor.next()) {
            const bool matches =
                std::all_of(conditions.begin(), conditions.end(), [&](const auto& condition) {
                    return conditionHolds(cursor.value(condition.first), *condition.second);
                });
            if (matches) {
                // The cursor is moved into row, so the loop must stop here.
                row.emplace(std::move(cursor));
                break;
            }
        }

        table_.emplace(table);
        resultColumns_ = std::move(resultColumns);
        row_ = std::move(row);
    }

    FieldValue field(std::string_view name) const override
    {
        if (!isOpen()) {
            throw Failure(status::kObjectClosed, "The result set is closed.");
        }
        // A column of the table that the query did not select is refused like an unknown name.
        const std::optional<std::size_t> index = table_->findColumn(name);
        if (!index ||
            std::find(resultColumns_.begin(), resultColumns_.end(), *index) == resultColumns_.end()) {
            throw Failure(status::kNoSuchField,
                          "The result has no column named \"" + std::string(name) + "\".");
        }
        // The name is checked before the row, so a wrong name is reported even when no row
        // matched.
        if (!row_) {
            throw Failure(status::kNoCurrentRecord, "No row of the database matches the query.");
        }
        const Column& column = table_->columns()[*index];
        if (!column.supported()) {
            throw unsupportedType(column, table_->name());
        }
        return toFieldValue(row_->value(*index));
    }

private:
    friend class JetConnection;

    Table findTable(const std::string& name) const
    {
        // Only a missing-table failure is replaced, by one naming the table and the data source;
        // any other failure passes on unchanged.
        try {
            return connection_->database_->table(name);
        } catch (const Failure& failure) {
            if (failure.status() != status::kNoSuchTable) {
                throw;
            }
        }
        throw Failure(status::kNoSuchTable, "The table \"" + name + "\" does not exist in the database \"" +
                                                connection_->dataSource_ + "\".");
    }

    std::size_t findColumn(const Table& table, const std::string& name) const
    {
        if (const std::optional<std::size_t> index = table.findColumn(name)) {
            return *index;
        }
        throw Failure(status::kNoSuchQueryColumn,
                      "No value given for one or more required parameters: the table \"" + table.name() +
                          "\" of the database \"" + connection_->dataSource_ + "\" has no column \"" + name +
                          "\".");
    }

    static void checkComparable(const Column& column, const std::string& table, const Literal& literal)
    {
        if (!column.supported()) {
            throw unsupportedType(column, table);
        }
        const bool text = std::holds_alternative<std::string>(literal);
        // A text literal needs a text column and a number literal a numeric one: a number compared
        // with a text column throws kDataTypeMismatch.
        if (text ? !holdsText(column.type) : !holdsNumber(column.type)) {
            throw Failure(status::kDataTypeMismatch,
                          "Data type mismatch in criteria expression: the column \"" + column.name +
                              "\" of type " + columnTypeName(column.type) + " is compared with " +
                              (text ? "a text." : "a number."));
        }
    }

    JetConnection* connection_; // null once the connection is gone
    std::optional<Table> table_;
    std::vector<std::size_t> resultColumns_;
    std::optional<RowCursor> row_; // on the first matching row, if any
};

JetConnection::~JetConnection()
{
    // Closing comes first, while every recordset still points here; cutting their back pointers
    // then keeps their destructors away from this list.
    close();
    for (JetRecordset* recordset : recordsets_) {
        recordset->connection_ = nullptr;
    }
    // The connection string may hold the password.
    wipe(connectionString_);
}

void JetConnection::setConnectionString(const std::string& connectionString)
{
    if (isOpen()) {
        throw Failure(status::kObjectOpen, "The connection string cannot change while the database is open.");
    }
    // The old string is wiped before the new one takes its place, since assignment may reuse or
    // release the buffer holding the secret.
    wipe(connectionString_);
    connectionString_ = connectionString;
}

void JetConnection::open()
{
    if (isOpen()) {
        throw Failure(status::kObjectOpen, "The database connection is already open.");
    }
    auto pairs = parseConnectionString(connectionString_);
    if (!pairs) {
        throw Failure(status::kBadConnectionString, "The database connection is not described correctly.");
    }
    // The parsed values hold the password too.
    struct WipeValues
    {
        std::map<std::string, std::string>& pairs;
        // Runs on every exit from open, the throws included, and only after Database::openFile has
        // read the password through its view.
        ~WipeValues()
        {
            for (auto& [key, value] : pairs) {
                wipe(value);
            }
        }
    } wipeValues{*pairs};

    const auto provider = pairs->find("provider");
    if (provider == pairs->end() || !equalsIgnoringCase(provider->second, kProvider)) {
        // A missing provider is reported with an empty name.
        throw Failure(status::kProviderNotFound,
                      "The database provider \"" +
                          (provider == pairs->end() ? std::string() : provider->second) +
                          "\" is not available; only \"" + std::string(kProvider) + "\" is.");
    }
    const auto source = pairs->find("data source");
    if (source == pairs->end() || source->second.empty()) {
        throw Failure(status::kGeneralFailure, "No database file is named.");
    }
    // Kept for the recordsets' error messages.
    dataSource_ = source->second;

    // Without a password entry the view stays empty.
    std::string_view password;
    if (const auto found = pairs->find("jet oledb:database password"); found != pairs->end()) {
        password = found->second;
    }
    // `password` views a value inside pairs, which stays intact until wipeValues runs after this
    // call.
    database_ = Database::openFile(dataSource_, password);
}

void JetConnection::close()
{
    // Their rows must not outlive the database they lie in.
    for (JetRecordset* recordset : recordsets_) {
        recordset->close();
    }
    // The recordsets stay registered and closed; they can be opened again once this connection is
    // reopened.
    database_.reset();
}

std::unique_ptr<Recordset> JetConnection::createRecordset()
{
    // If the connection is destroyed first, a later open on this set reports the connection
    // closed.
    return std::make_unique<JetRecordset>(*this);
}

} // namespace platform::jet
