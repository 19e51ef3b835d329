#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::sqlcipher {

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

// Writes a new encrypted sign database holding exactly these rows, in this order. The file appears
// whole or not at all: it is built beside the destination and renamed into place, replacing any
// file there. Throws Failure.
void writeSignDatabase(const std::string& path, const std::string& password,
                       const std::vector<SignRow>& rows);

// Every row of FLASHSIGN in stored order. Throws Failure.
std::vector<SignRow> readSignDatabase(const std::string& path, const std::string& password);

} // namespace platform::sqlcipher
