#pragma once

#include <QRect>

class QWidget;

namespace platform::qt {

// Twips (1/1440 inch) to Qt's logical pixels and back, at the logical DPI of the screen a widget is on:
// 96, so 15 twips a pixel, once Qt scales to the desktop's scale (Xft.dpi on X). Fonts in points use the
// same DPI, so text and the sizes around it scale together.
class TwipsScale
{
public:
    explicit TwipsScale(const QWidget& widget);
    TwipsScale(double dpiX, double dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}

    int xToPixels(double twips) const;
    int yToPixels(double twips) const;
    double xToTwips(double pixels) const { return pixels * kTwipsPerInch / dpiX_; }
    double yToTwips(double pixels) const { return pixels * kTwipsPerInch / dpiY_; }
    QRect toPixels(double left, double top, double width, double height) const;

    static constexpr double kTwipsPerInch = 1440.0;

private:
    double dpiX_;
    double dpiY_;
};

} // namespace platform::qt
