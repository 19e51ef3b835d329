/*
 * Checks the conversions against hand-worked values at several DPIs with both axes alike, then
 * with different horizontal and vertical DPIs.
 */
#include "TwipsScale.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TwipsScale, FollowsTheDpi)
{
    struct Case
    {
        double dpi;
        double twips;
        int pixels;
        double points;
        int fontPixels;
    };
    // At 144 DPI, 8850 twips times 144 over 1440 is exactly 885 pixels, and 8 points times 144
    // over 72 is 16.
    const Case cases[] = {
        {96, 8950, 597, 12, 16}, // 596.67 pixels round up
        {96, 7, 0, 10.5, 14},
        {120, 1440, 120, 12, 20},
        {144, 8850, 885, 8, 16},
    };
    for (const Case& c : cases) {
        const TwipsScale scale(c.dpi, c.dpi);
        EXPECT_EQ(scale.xToPixels(c.twips), c.pixels) << c.dpi << " " << c.twips;
        EXPECT_EQ(scale.yToPixels(c.twips), c.pixels) << c.dpi << " " << c.twips;
        EXPECT_EQ(scale.pointsToPixels(c.points), c.fontPixels) << c.dpi << " " << c.points;
    }
}

TEST(TwipsScale, EachAxisHasItsOwnDpi)
{
    const TwipsScale scale(96, 120);
    // One pixel is 1440/96 = 15 twips across but 1440/120 = 12 twips down.
    EXPECT_EQ(scale.xToTwips(1), 15);
    EXPECT_EQ(scale.yToTwips(1), 12);
    EXPECT_EQ(scale.xToPixels(1440), 96);
    EXPECT_EQ(scale.yToPixels(1440), 120);
    // 20 pixels at 120 DPI: 20 times 72 over 120 is 12 points.
    EXPECT_EQ(scale.pixelsToPoints(20), 12) << "fonts follow the vertical DPI";
}

} // namespace
} // namespace platform
