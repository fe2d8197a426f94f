/*
 * Checks stroke geometry from the bottom up: exact degree trigonometry and rounding, point
 * rotation, flattening of lines and Bezier curves, scaling, and QuickDraw polygons. Strokes are
 * filled through Add or MakeRectStroke, may be changed in place by a rotator or ToDevice, and are
 * then read back through Flatten, GetEncloseRect or MakePoly. Logical points and rectangles are
 * written h first, while QuickDraw's Point and Rect put v and top first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PowerPlantLibX/Utilities/DegreeMath.h"
#include "PowerPlantLibX/Utilities/CScaler.h"
#include "card/CFloorRotator.h"
#include "card/CPoly.h"
#include "card/CRotator.h"
#include "card/CStroke.h"

namespace {
std::vector<Point> Flat(const CStroke& s, bool doubled)
{
    CTArray<Point> out;
    s.Flatten(out, doubled);
    std::vector<Point> v;
    for (UInt32 i = 0; i < out.GetCount(); ++i) v.push_back(out[static_cast<SInt32>(i)]);
    return v;
}
}  // namespace

TEST(DegreeMath, ExactAtTheCommonAngles)
{
    EXPECT_EQ(DegCos(-90), 0.0);
    EXPECT_EQ(DegSin(30), 0.5);
    EXPECT_EQ(DegCos(720), 1.0);
    // -32768 is the smallest 16-bit value; adding 360 * 91 = 32760 leaves -8, so both calls must
    // reduce to the same angle.
    EXPECT_EQ(DegSin(-32768), DegSin(-32768 + 360 * 91));
    EXPECT_EQ(static_cast<SInt32>(RoundOff(-2.5)), -3);
    EXPECT_EQ(static_cast<SInt32>(RoundOff(2.4)), 2);
}

TEST(CRotator, TurnsByWholeDegrees)
{
    // In the 45 degree rows 10 turns into about 7.07 on each axis. Both rotators give 7 for the
    // positive point, but -7.07 rounds to -7 and floors to -8.
    struct Case {
        SInt32 angle;
        SLogPoint centre, in, rounded, floored;
    } cases[] = {
        {90, {0, 0}, {10, 0}, {0, 10}, {0, 10}},
        {90, {0, 0}, {0, 10}, {-10, 0}, {-10, 0}},
        {0, {100, 100}, {99, 100}, {99, 100}, {99, 100}},
        {45, {0, 0}, {10, 0}, {7, 7}, {7, 7}},
        {45, {0, 0}, {-10, 0}, {-7, -7}, {-8, -8}},
        {180, {5, 5}, {7, 5}, {3, 5}, {3, 5}},
        {-90, {0, 0}, {10, 0}, {0, -10}, {0, -10}},
    };
    for (const Case& c : cases) {
        CRotator r(c.angle);
        r.SetCenter(c.centre);
        SLogPoint p = c.in;
        r.TransformPoint(p);
        EXPECT_EQ(p, c.rounded) << c.angle;
        CFloorRotator f(c.angle);
        f.SetCenter(c.centre);
        p = c.in;
        f.TransformPoint(p);
        EXPECT_EQ(p, c.floored) << c.angle;
    }
}

TEST(CStroke, RectangleOutlinesAndEnclosingRectangles)
{
    CStroke s;
    SLogRect r;
    s.GetEncloseRect(r);
    EXPECT_EQ(r, SLogRect(0, 0, 0, 0));
    s.Add(3, 4, kPointStart);
    s.GetEncloseRect(r);
    EXPECT_EQ(r, SLogRect(3, 4, 3, 4));

    CStroke rect;
    rect.MakeRectStroke(SLogRect(0, 0, 10, 20));
    const auto plain = Flat(rect, false);
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(plain.front(), plain.back());
    EXPECT_EQ(Flat(rect, true).size(), 9u);

    // A quarter turn about the origin sends (h, v) to (-v, h), so the corner (10, 20) lands on
    // (-20, 10).
    CRotator turn(90);
    turn.TransformStroke(rect);
    rect.GetEncloseRect(r);
    EXPECT_EQ(r, SLogRect(-20, 0, 0, 10));
}

TEST(CStroke, FlatteningDropsRepeatsAndEndsCurvesExactly)
{
    CStroke s;
    s.Add(0, 0, kPointStart);
    s.Add(5, 5, kPointLineTo);
    s.Add(5, 5, kPointLineTo);  // a repeat is dropped
    s.Add(9, 9, -1);            // skipped
    EXPECT_EQ(Flat(s, false).size(), 2u);

    CStroke curve;
    curve.Add(0, 0, kPointStart);
    curve.Add(100, 0, kPointBezier);
    curve.Add(100, 100, kPointBezier);
    curve.Add(0, 100, kPointBezier);
    const auto pts = Flat(curve, false);
    EXPECT_EQ(pts.front(), (Point{0, 0}));
    EXPECT_EQ(pts.back(), (Point{100, 0}));  // Point is {v, h}: the curve ends at (0, 100)
    // Neighbours that round to the same integer point are merged, so the count may fall below 51.
    EXPECT_LE(pts.size(), 51u);
    EXPECT_GT(pts.size(), 40u);
    for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_FALSE(pts[i] == pts[i - 1]);
    // The middle of the curve (t = 1/2) is at (75, 50).
    EXPECT_EQ(pts[25], (Point{50, 75}));
}

TEST(CStroke, ToDeviceMapsEveryPoint)
{
    CStroke s;
    s.Add(10, -10, kPointStart);
    CScaler scaler;
    scaler.SetScale(200.0);
    s.ToDevice(scaler);
    EXPECT_EQ(s.GetStrokeRec(0).pt, SLogPoint(20, -20));
}

TEST(CPoly, PolygonsFromStrokes)
{
    CStroke rect;
    rect.MakeRectStroke(SLogRect(0, 0, 10, 20));
    CPoly poly;
    rect.MakePoly(poly, false);
    ASSERT_NE(poly.GetHandle(), nullptr);
    // p points into this first polygon and is dead after the next MakePoly, so the later checks go
    // through GetHandle again.
    const Polygon& p = **poly.GetHandle();
    // The size is 10 bytes of header (2 for the size, 8 for the box) plus 4 for each point.
    EXPECT_EQ(p.polySize, 10 + 4 * 5);
    EXPECT_EQ(p.polyBBox, (Rect{0, 0, 20, 10}));
    rect.MakePoly(poly, true);  // the old polygon is disposed (ASan watches)
    EXPECT_EQ((**poly.GetHandle()).polySize, 10 + 4 * 9);

    CStroke empty;
    empty.MakePoly(poly, false);
    EXPECT_EQ((**poly.GetHandle()).polySize, 10);
    EXPECT_EQ((**poly.GetHandle()).polyBBox, (Rect{0, 0, 0, 0}));
}
