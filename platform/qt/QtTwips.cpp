#include "QtTwips.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace platform::qt {
namespace {

const QScreen* screenOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

} // namespace

TwipsScale::TwipsScale(const QWidget& widget)
    : dpiX_(screenOf(widget) != nullptr ? screenOf(widget)->logicalDotsPerInchX() : 96.0),
      dpiY_(screenOf(widget) != nullptr ? screenOf(widget)->logicalDotsPerInchY() : 96.0)
{}

int TwipsScale::xToPixels(double twips) const
{
    return static_cast<int>(std::lround(twips * dpiX_ / kTwipsPerInch));
}

int TwipsScale::yToPixels(double twips) const
{
    return static_cast<int>(std::lround(twips * dpiY_ / kTwipsPerInch));
}

QRect TwipsScale::toPixels(double left, double top, double width, double height) const
{
    return {xToPixels(left), yToPixels(top), xToPixels(width), yToPixels(height)};
}

} // namespace platform::qt
