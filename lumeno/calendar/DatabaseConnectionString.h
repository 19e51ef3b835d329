#pragma once

#include <string>
#include <string_view>

namespace lumeno {

// The connection string of the sign database. The path and password stand unchanged unless they hold
// characters that would change the string's meaning; then they are quoted.
std::string DatabaseConnectionString(std::string_view databasePath, std::string_view password);

} // namespace lumeno
