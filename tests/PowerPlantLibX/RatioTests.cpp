/*
 * Checks integer scaling arithmetic: a ratio of two integers rounded to the nearest integer with
 * halves going away from zero, and a scaler that applies such ratios to numbers, points and
 * rectangles in both directions. Each expected value was chosen so that cutting off the fraction,
 * or a 32-bit product, would show up in at least one case.
 */
#include <gtest/gtest.h>

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "PowerPlantLibX/Utilities/CScaler.h"

TEST(CRatio, RoundsHalvesAwayFromZero)
{
    struct Case {
        SInt32 n, d, expected;
    } cases[] = {
        {5, 2, 3}, {-5, 2, -3}, {7, 3, 2}, {1, 3, 0}, {5, 0, 0}, {-1, 2, -1}, {0, 2, 0},
        {5, -2, -3}, {-5, -2, 3}, {3, -2, -2}, {1, -3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CRatio(c.n, c.d).ToInteger(), c.expected) << c.n << ":" << c.d;
    // Floating arguments lose their fraction before the ratio is formed: 2.9 becomes 2, where
    // rounding would give 3.
    EXPECT_EQ(CRatio(2.9, 1).ToInteger(), 2);
    EXPECT_EQ(CRatio(-2.9, 1).ToInteger(), -2);
    EXPECT_EQ(CRatio(10, 3.99).ToInteger(), 3);
    EXPECT_EQ((3 * CRatio(1, 2)).ToInteger(), 2);
    EXPECT_EQ((2 + CRatio(1, 2)).ToInteger(), 3);  // (2 x 2 + 1) : 2 = 2.5
}

TEST(CRatio, LargeProductsDoNotOverflow)
{
    // 1440 dpi at 400 % over 25400 units per 100 inches, a coordinate of 10000.
    const CRatio r(1440 * 400, 254 * 100);
    // 10000 x 576000 is 5.76 billion, beyond 32 bits, before the division by 25400 gives
    // 226771.65.
    EXPECT_EQ((10000 * r).ToInteger(), 226772);
    EXPECT_EQ((2000000000 * CRatio(3, 4)).ToInteger(), 1500000000);
}

TEST(CScaler, ConvertsBothWays)
{
    CScaler s;
    EXPECT_EQ(s.ToDevice(SInt32(10)), 10);
    EXPECT_EQ(s.ToLogical(SInt32(10)), 10);
    s.SetDPI(300);
    s.SetUnitDPI(254);
    EXPECT_EQ(s.ToDevice(SInt32(1000)), 1181);
    EXPECT_EQ(s.ToLogical(SInt32(1181)), 1000);
    EXPECT_EQ(s.ToDevice(SInt16(-1000)), -1181);

    // 3 : 2 (scale 150 %, equal resolutions): the size is scaled apart from the origin.
    CScaler z;
    z.SetScale(150.0);
    Rect logical{10, 10, 11, 11};
    Rect device;
    z.ToDevice(logical, device);
    // 10 becomes 15; the size 1 becomes 1.5, rounded to 2, so the far edges are 17.
    EXPECT_EQ(device, (Rect{15, 15, 17, 17}));
    Rect back;
    z.ToLogical(device, back);
    EXPECT_EQ(back, (Rect{10, 10, 11, 11}));
    Point p{-3, 3};
    Point q;
    z.ToDevice(p, q);
    EXPECT_EQ(q, (Point{-5, 5}));

    CScaler copy = z;
    EXPECT_TRUE(copy == z);
    copy.SetDPI(73);
    EXPECT_FALSE(copy == z);
}

TEST(CRatio, MixedWidthArgumentsPickOneConstructor)
{
    const SInt16 n = 7;
    EXPECT_EQ(CRatio(n, 2).ToInteger(), 4);
    EXPECT_EQ(CRatio(n, SInt16(-2)).ToInteger(), -4);
}
