#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One column value of a row: Null, a whole number, a floating number or a text (UTF-8).
using FieldValue = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool isNull(const FieldValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// A forward-only, read-only result of one query. Every operation may throw Failure.
class Recordset
{
public:
    virtual ~Recordset() = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Runs the query on the connection the result set is bound to and stands on its first row, if any.
    // A missing table or column in the query fails here.
    virtual void open(const std::string& source) = 0;
    // The value of a column of the current row; fails when there is no current row or no such column.
    virtual FieldValue field(std::string_view name) const = 0;
};

// A connection to the sign database, described by a connection string. Every operation may throw
// Failure; the connection string and password never appear in a failure's description.
class Connection
{
public:
    virtual ~Connection() = default;

    // Fails while the connection is open.
    virtual void setConnectionString(const std::string& connectionString) = 0;
    virtual void open() = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // A closed result set bound to this connection.
    virtual std::unique_ptr<Recordset> createRecordset() = 0;
};

} // namespace platform
