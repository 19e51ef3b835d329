#pragma once

#include "platform/TwipsScale.h"

namespace platform::win32 {

// The scale at the screen's DPI.
TwipsScale screenTwipsScale();

// A font's height in pixels, negative as CreateFontW takes a character height.
int fontHeight(const TwipsScale& scale, double points);

} // namespace platform::win32
