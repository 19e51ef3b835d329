#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Connection strings: "key=value" pairs separated by ';'. Keys are matched without regard to case and
// spaces around keys and values are dropped. A value that starts with a double or single quote runs to
// the matching quote, ';' included; a doubled quote inside stands for one.

// The value as it must stand in a connection string: unchanged when it can, else between double quotes.
std::string quoteConnectionValue(std::string_view value);

// Keys (in lower case) to values; nothing when the string is malformed (an unclosed quote, a pair
// without '=', a key given twice).
std::optional<std::map<std::string, std::string>> parseConnectionString(std::string_view text);

} // namespace platform
