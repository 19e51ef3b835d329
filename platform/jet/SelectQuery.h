#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::jet {

// The queries this system sends: SELECT * or a list of columns FROM one table, optionally
// WHERE column = number or column = 'text', joined by AND. Keywords in any letter case, any spacing,
// names bare or in [brackets]; a quote inside a 'text' is doubled.
struct Condition
{
    std::string column;
    std::variant<std::int64_t, double, std::string> value;
    friend bool operator==(const Condition&, const Condition&) = default;
};

struct SelectQuery
{
    std::vector<std::string> columns; // empty for *
    std::string table;
    std::vector<Condition> conditions; // all must hold
    friend bool operator==(const SelectQuery&, const SelectQuery&) = default;
};

// Throws Failure 0x80040E14 naming what it did not understand, and where.
SelectQuery parseSelectQuery(std::string_view text);

} // namespace platform::jet
