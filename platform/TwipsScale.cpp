/*
 * Turns twips and points into whole pixels at the stored DPI, rounding to nearest with halves away
 * from zero.
 */
#include "TwipsScale.h"

#include <cmath>

namespace platform {

int TwipsScale::xToPixels(double twips) const
{
    return static_cast<int>(std::lround(twips * dpiX_ / kTwipsPerInch));
}

int TwipsScale::yToPixels(double twips) const
{
    return static_cast<int>(std::lround(twips * dpiY_ / kTwipsPerInch));
}

int TwipsScale::pointsToPixels(double points) const
{
    return static_cast<int>(std::lround(points * dpiY_ / kPointsPerInch));
}

} // namespace platform
