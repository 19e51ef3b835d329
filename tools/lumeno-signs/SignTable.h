#pragma once

#include "platform/jet/JetDatabase.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace signs {

inline constexpr const char* kSignTableName = "FLASHSIGN";

// One row of the sign table FLASHSIGN. Columns "4" and "3" are the first and the second part of the
// sign; either may be Null.
struct SignRow
{
    int month = 0;
    int day = 0;
    std::optional<std::string> column4;
    std::optional<std::string> column3;

    friend bool operator==(const SignRow&, const SignRow&) = default;
};

// The bytes of a new Jet 4 sign database holding exactly these rows, in this order: table FLASHSIGN
// with Month and Day (Long Integer), "4" (Text, 255 characters) and "3" (Memo). `creationDate` is in
// days since 1899-12-30. Throws Failure 0x80004005 for a row the file cannot hold.
std::vector<std::uint8_t> makeSignDatabase(const std::vector<SignRow>& rows, const std::string& password,
                                           double creationDate);

// Reads FLASHSIGN one row at a time, in stored order, so a command holds one row whatever the table's
// size. Throws Failure 0x80004005 unless the table exists with whole-number columns Month and Day and
// text columns "4" and "3", or, from next(), when a row has no Month or Day or the file is damaged.
// Must not outlive its Database.
class SignRowReader
{
public:
    explicit SignRowReader(const platform::jet::Database& database);

    // Moves to the next row; false when there is none.
    bool next();
    const SignRow& row() const { return row_; }
    const platform::jet::Table& table() const { return table_; }
    std::uint64_t rowsRead() const { return cursor_.rowsRead(); }

private:
    std::string fileName_;
    platform::jet::Table table_;
    std::array<std::size_t, 4> columns_; // Month, Day, "4", "3"
    platform::jet::RowCursor cursor_;
    SignRow row_;
};

} // namespace signs
