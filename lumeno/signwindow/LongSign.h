#pragma once

#include <functional>
#include <string>

namespace lumeno {

inline constexpr const char* kEllipsis = "\u2026";

// The sign as the label shows it: the whole text when `fits` accepts it, else the longest start of it
// that `fits` accepts with an ellipsis after it, cut between characters (never inside a UTF-8 sequence or
// before a combining mark) and without the spaces before the cut. `fits` must accept every start of a
// text it accepts; it is asked about a few starts not much longer than the answer, so a sign of megabytes
// costs little more than one that fits.
std::string cutToFit(const std::string& text, const std::function<bool(const std::string&)>& fits);

} // namespace lumeno
