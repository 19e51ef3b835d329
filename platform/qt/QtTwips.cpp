/*
 * Derives a twips scale from the logical DPI of a widget's screen and converts twip rectangles to
 * pixel rectangles.
 */
#include "QtTwips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::qt {

TwipsScale twipsScaleOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (screen == nullptr) {
        // A widget on no screen falls back to the primary screen, and with no screen at all, 96
        // DPI is used on both axes.
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return {96.0, 96.0};
    }
    return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
}

QRect toPixels(const TwipsScale& scale, double left, double top, double width, double height)
{
    return {scale.xToPixels(left), scale.yToPixels(top), scale.xToPixels(width), scale.yToPixels(height)};
}

} // namespace platform::qt
