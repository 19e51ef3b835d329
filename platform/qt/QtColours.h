#pragma once

#include <QColor>
#include <cstdint>

namespace platform::qt {

// A colour value 0x00BBGGRR, or a system colour (top bit set, index in the low byte) taken from the
// application's palette.
QColor toQColor(std::uint32_t colour);

} // namespace platform::qt
