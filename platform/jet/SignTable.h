#pragma once

#include "JetDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::jet {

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

// Every row of FLASHSIGN in stored order. Throws Failure 0x80004005 unless the table exists with
// whole-number columns Month and Day and text columns "4" and "3", or when a row has no Month or Day.
std::vector<SignRow> readSignRows(const Database& database);

} // namespace platform::jet
