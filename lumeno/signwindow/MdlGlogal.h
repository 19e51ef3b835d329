#pragma once

#include "platform/VersionProbe.h"

#include <string>
#include <string_view>

namespace lumeno {

// A description of the running system's version, or "no" when it has no translucent windows (the
// 95/98/Me family and NT before version 5). Callers only compare the result with "no".
std::string GetWindowsVersion(const platform::VersionProbe& probe);

// The characters before the first NUL; a text without NUL comes back whole.
std::string CutAtNull(std::string_view text);

} // namespace lumeno
