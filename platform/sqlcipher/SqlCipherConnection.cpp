/*
 * Implements the Connection and Recordset ports over an encrypted SQLite file opened read-only.
 * open parses the stored connection string, checks the provider, takes the file name and password,
 * and passes them to openSignDatabase, zeroing its copy of the password however the attempt ends.
 * A result set borrows the connection's handle, prepares one read-only query, steps it once, and
 * serves the columns of that first row by case-insensitive name. Opening either object again
 * without closing it throws kObjectOpen.
 */
#include "SqlCipherConnection.h"

#include "platform/ConnectionString.h"
#include "platform/Failure.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

#include <sqlite3.h>

namespace platform::sqlcipher {
namespace {

constexpr std::string_view kProvider = "Microsoft.Jet.OLEDB.4.0";

// Compares byte by byte with tolower on unsigned values, so only letters the current C locale
// folds are matched; strings of different lengths never match.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Overwrites a secret before its memory is given back.
void wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

class SqlCipherRecordset final : public Recordset
{
public:
    explicit SqlCipherRecordset(SqlCipherConnection& connection) : connection_(connection) {}
    ~SqlCipherRecordset() override { close(); }

    bool isOpen() const override { return statement_ != nullptr; }

    void close() override
    {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        hasRow_ = false;
    }

    void open(const std::string& source) override
    {
        if (isOpen()) {
            throw Failure(status::kObjectOpen, "The result set is already open.");
        }
        if (!connection_.isOpen()) {
            throw Failure(status::kObjectClosed, "The database connection is closed.");
        }
        sqlite3* db = connection_.db_.get();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, source.c_str(), static_cast<int>(source.size()), &statement, nullptr) !=
            SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(statement);
            throw queryFailure(message);
        }
        // A null statement comes from text that holds no SQL. It, and any statement that would
        // write, is refused before stepping; for example, "DELETE FROM FLASHSIGN" fails here with
        // a query error.
        if (statement == nullptr || sqlite3_stmt_readonly(statement) == 0) {
            sqlite3_finalize(statement);
            throw Failure(status::kQueryError,
                          "The sign database \"" + connection_.dataSource_ +
                              "\" is opened for reading only; the query would change it.");
        }
        // The first step runs now, so a run-time engine error fails open itself, and later reads
        // see only this one row.
        const int stepped = sqlite3_step(statement);
        if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(statement);
            throw queryFailure(message);
        }
        statement_ = statement;
        hasRow_ = stepped == SQLITE_ROW;
    }

    // The column is looked up before the row is checked, so an unknown name is reported as a
    // missing field even when the query matched nothing.
    FieldValue field(std::string_view name) const override
    {
        if (!isOpen()) {
            throw Failure(status::kObjectClosed, "The result set is closed.");
        }
        const int column = columnIndex(name);
        if (column < 0) {
            throw Failure(status::kNoSuchField,
                          "The result has no column named \"" + std::string(name) + "\".");
        }
        if (!hasRow_) {
            throw Failure(status::kNoCurrentRecord, "No row of the database matches the query.");
        }
        // Integers come back as 64-bit values, reals as double, and NULL as an empty variant; text
        // and any other type are returned as the column's bytes.
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            return std::monostate{};
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement_, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, column);
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            const int bytes = sqlite3_column_bytes(statement_, column);
            return std::string(text != nullptr ? text : "", static_cast<std::size_t>(bytes));
        }
        }
    }

private:
    // Returns the first column whose name matches ignoring case, or -1; for example, "month" finds
    // Month.
    int columnIndex(std::string_view name) const
    {
        const int count = sqlite3_column_count(statement_);
        for (int i = 0; i < count; ++i) {
            const char* columnName = sqlite3_column_name(statement_, i);
            if (columnName != nullptr && equalsIgnoringCase(columnName, name)) {
                return i;
            }
        }
        return -1;
    }

    Failure queryFailure(const std::string& message) const
    {
        std::uint32_t code = status::kQueryError;
        // rfind from position 0 tests whether the message starts with the prefix. The engine's "no
        // such table" and "no such column" texts are mapped to their own codes, and everything
        // else stays a query error.
        if (message.rfind("no such table", 0) == 0) {
            code = status::kNoSuchTable;
        } else if (message.rfind("no such column", 0) == 0) {
            code = status::kNoSuchQueryColumn;
        }
        return Failure(code, "The sign database \"" + connection_.dataSource_ +
                                 "\" cannot answer the query: " + message + ".");
    }

    SqlCipherConnection& connection_;
    sqlite3_stmt* statement_ = nullptr;
    bool hasRow_ = false;
};

SqlCipherConnection::~SqlCipherConnection()
{
    // The stored string carries the password, so it is zeroed when the connection goes away.
    wipe(connectionString_);
}

void SqlCipherConnection::setConnectionString(const std::string& connectionString)
{
    if (isOpen()) {
        throw Failure(status::kObjectOpen, "The connection string cannot change while the database is open.");
    }
    wipe(connectionString_);
    connectionString_ = connectionString;
}

void SqlCipherConnection::open()
{
    if (isOpen()) {
        throw Failure(status::kObjectOpen, "The database connection is already open.");
    }
    auto pairs = parseConnectionString(connectionString_);
    if (!pairs) {
        throw Failure(status::kBadConnectionString, "The database connection is not described correctly.");
    }
    // Keys are looked up in lower case. The provider's value is compared ignoring case, so any
    // spelling of the one provider is accepted.
    const auto provider = pairs->find("provider");
    if (provider == pairs->end() || !equalsIgnoringCase(provider->second, kProvider)) {
        throw Failure(status::kProviderNotFound,
                      "The database provider \"" +
                          (provider == pairs->end() ? std::string() : provider->second) +
                          "\" is not available; only \"" + std::string(kProvider) + "\" is.");
    }
    const auto source = pairs->find("data source");
    if (source == pairs->end() || source->second.empty()) {
        throw Failure(status::kGeneralFailure, "No database file is named.");
    }
    dataSource_ = source->second;

    std::string password;
    // Moving the value out means the local copy, once wiped, no longer holds the password; the
    // connection string itself still does.
    if (const auto found = pairs->find("jet oledb:database password"); found != pairs->end()) {
        password = std::move(found->second);
    }
    // The copy is wiped on both paths; the catch rethrows the same exception after zeroing it.
    try {
        db_ = openSignDatabase(dataSource_, password, OpenMode::ReadOnly);
    } catch (...) {
        wipe(password);
        throw;
    }
    wipe(password);
}

void SqlCipherConnection::close()
{
    // isOpen turns false once the handle is reset, and result sets check exactly that before
    // opening.
    db_.reset();
}

std::unique_ptr<Recordset> SqlCipherConnection::createRecordset()
{
    return std::make_unique<SqlCipherRecordset>(*this);
}

} // namespace platform::sqlcipher
