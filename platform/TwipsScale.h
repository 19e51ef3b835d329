#pragma once

namespace platform {

// Twips (1/1440 inch) to pixels and back, at a screen's DPI: 96 gives 15 twips a pixel. Fonts in points
// use the same DPI, so text and the sizes around it scale together. Each toolkit supplies its screen's DPI.
class TwipsScale
{
public:
    TwipsScale(double dpiX, double dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}

    int xToPixels(double twips) const;
    int yToPixels(double twips) const;
    double xToTwips(double pixels) const { return pixels * kTwipsPerInch / dpiX_; }
    double yToTwips(double pixels) const { return pixels * kTwipsPerInch / dpiY_; }
    // A font's character height, at the vertical DPI.
    int pointsToPixels(double points) const;
    double pixelsToPoints(double pixels) const { return pixels * kPointsPerInch / dpiY_; }

    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr double kPointsPerInch = 72.0;

private:
    double dpiX_;
    double dpiY_;
};

} // namespace platform
