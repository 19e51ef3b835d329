#pragma once

#include "platform/TwipsScale.h"

#include <QRect>

class QWidget;

namespace platform::qt {

// The scale at the logical DPI of the screen a widget is on: 96, so 15 twips a pixel, once Qt scales to
// the desktop's scale (Xft.dpi on X).
TwipsScale twipsScaleOf(const QWidget& widget);

QRect toPixels(const TwipsScale& scale, double left, double top, double width, double height);

} // namespace platform::qt
