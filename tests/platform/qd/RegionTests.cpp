// Region algebra, regions from bit maps and regions recorded from drawing.

#include "tests/platform/qd/QDTestSupport.h"

using namespace qdtest;

// R takes left, top, right, bottom, while Point takes v before h. The same out region receives
// each result in turn, so every operation must replace what the previous one left there.
TEST(QuickDrawRegions, AlgebraKeepsBoundsAndAnswersContainment)
{
    Rgn a(R(0, 0, 10, 10)), b(R(5, 5, 15, 15)), out;
    UnionRgn(a, b, out);
    Rect bb;
    EXPECT_EQ(*GetRegionBounds(out, &bb), R(0, 0, 15, 15));
    // The 15 by 15 bounding box has two empty corners. The point v 12, h 2 lies in the box but in
    // neither square, so containment must look past the bounds.
    EXPECT_FALSE(IsRegionRectangular(out));
    EXPECT_FALSE(PtInRgn(Point{12, 2}, out));
    EXPECT_TRUE(PtInRgn(Point{12, 12}, out));

    SectRgn(a, b, out);
    EXPECT_EQ((**out).rgnBBox, R(5, 5, 10, 10));
    EXPECT_TRUE(IsRegionRectangular(out));

    DiffRgn(a, b, out);
    EXPECT_FALSE(PtInRgn(Point{7, 7}, out));
    // This probe meets a only from 8 to 10, which is part of the overlap the difference took away.
    Rect probe = R(8, 8, 12, 12);
    EXPECT_FALSE(RectInRgn(&probe, out));
    probe = R(0, 0, 2, 2);
    EXPECT_TRUE(RectInRgn(&probe, out));

    XorRgn(a, b, out);
    EXPECT_FALSE(PtInRgn(Point{7, 7}, out));
    EXPECT_TRUE(PtInRgn(Point{2, 2}, out));
    EXPECT_TRUE(PtInRgn(Point{12, 12}, out));

    OffsetRgn(a, 100, -5);
    EXPECT_EQ((**a).rgnBBox, R(100, -5, 110, 5));
    // A positive inset shrinks each side: 100..110 becomes 102..108 and -5..5 becomes -2..2. The
    // negative inset below must undo it exactly.
    InsetRgn(a, 2, 3);
    EXPECT_EQ((**a).rgnBBox, R(102, -2, 108, 2));
    InsetRgn(a, -2, -3);
    EXPECT_EQ((**a).rgnBBox, R(100, -5, 110, 5));

    Rgn empty;
    // a now starts at h 100 and b ends at 15, so nothing is shared and the result has a zeroed
    // bounding box.
    SectRgn(a, b, empty);
    EXPECT_TRUE(EmptyRgn(empty));
    EXPECT_EQ((**empty).rgnBBox, Rect{});
    Rgn copy;
    CopyRgn(a, copy);
    EXPECT_TRUE(EqualRgn(a, copy));
    SetRectRgn(copy, 5, 5, 3, 3);  // an inverted rectangle is empty
    EXPECT_TRUE(EmptyRgn(copy));
}

TEST(QuickDrawRegions, NullHandlesAreHarmless)
{
    Rgn a(R(0, 0, 4, 4));
    // Either way of treating the missing operand, as empty or as a reason to do nothing, leaves a
    // as it was, which the last line checks.
    UnionRgn(nullptr, a, a);
    SectRgn(a, nullptr, nullptr);
    OffsetRgn(nullptr, 1, 1);
    EXPECT_TRUE(EmptyRgn(nullptr));
    EXPECT_FALSE(PtInRgn(Point{1, 1}, nullptr));
    DisposeRgn(nullptr);
    EXPECT_EQ((**a).rgnBBox, R(0, 0, 4, 4));
}

TEST(QuickDrawRegions, BitMapToRegionTakesTheSetPixels)
{
    World w(1, 20, 4);
    Rect a = R(1, 0, 4, 2), b = R(10, 1, 19, 4);
    PaintRect(&a);
    PaintRect(&b);
    Rgn rgn;
    ASSERT_EQ(BitMapToRegion(rgn, w.bits()), noErr);
    // Right and bottom edges are exclusive: b spans columns 10 to 18 and rows 1 to 3, so v 3, h 18
    // is its last pixel.
    EXPECT_TRUE(PtInRgn(Point{0, 1}, rgn));
    EXPECT_TRUE(PtInRgn(Point{3, 18}, rgn));
    EXPECT_FALSE(PtInRgn(Point{3, 2}, rgn));
    EXPECT_FALSE(PtInRgn(Point{0, 10}, rgn));
    EXPECT_EQ((**rgn).rgnBBox, R(1, 0, 19, 4));

    World deep(32, 4, 4);
    EXPECT_EQ(BitMapToRegion(rgn, deep.bits()), pixmapTooDeepErr);
}

TEST(QuickDrawRegions, RecordedRegionsFollowFramesAndClosedLines)
{
    World w(32, 30, 30);
    Rgn rgn;
    OpenRgn();
    Rect r = R(0, 0, 10, 10);
    FrameRect(&r);
    MoveTo(20, 20);
    LineTo(28, 20);
    LineTo(28, 28);
    LineTo(20, 28);
    // Returning to the start closes the outline, so the square's inside counts as part of the
    // region.
    LineTo(20, 20);
    CloseRgn(rgn);
    EXPECT_EQ(w.rgb(0, 0), 0xFFFFFFu);  // nothing drawn while recording
    EXPECT_TRUE(PtInRgn(Point{5, 5}, rgn));
    EXPECT_TRUE(PtInRgn(Point{24, 24}, rgn));
    EXPECT_FALSE(PtInRgn(Point{15, 15}, rgn));
    PaintRect(&r);  // the pen is back
    EXPECT_EQ(w.rgb(0, 0), 0u);
}

TEST(QuickDrawRegions, FrameRgnDrawsThePenWidthInsideTheRegion)
{
    World w(32, 12, 12);
    Rgn rgn(R(2, 2, 10, 10));
    FrameRgn(rgn);
    EXPECT_EQ(w.rgb(2, 5), 0u);
    // The region's right edge is 10, so column 9 is its last one. Column 3 stays white because the
    // frame is one pixel wide.
    EXPECT_EQ(w.rgb(9, 5), 0u);
    EXPECT_EQ(w.rgb(3, 5), 0xFFFFFFu);
    EXPECT_EQ(w.rgb(10, 5), 0xFFFFFFu);
}
