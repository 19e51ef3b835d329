#pragma once

#include "platform/jet/JetDatabase.h"

#include <optional>
#include <string>

namespace signs {

// A value as an export writes it: nothing for Null (and for a column of an unsupported type), whole
// numbers in decimal, Boolean as 0 or 1, Date/Time as "yyyy-mm-dd hh:mm:ss", Single, Double and Currency
// in the shortest decimal form that is exact, texts as stored.
std::optional<std::string> exportText(const platform::jet::Value& value);

} // namespace signs
