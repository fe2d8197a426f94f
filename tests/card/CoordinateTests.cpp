/*
 * Checks the card's conversion of lengths and its rectangle arithmetic against worked numbers.
 * Tables of cases feed the conversion and the fitting calls, and the remaining checks compare
 * single results where rounding, swapped corners or empty areas decide. The tests share no state.
 */
#include <gtest/gtest.h>

#include "card/CDeciMilli.h"
#include "card/SLogPoint.h"

TEST(CDeciMilli, TenthsOfAMillimetreToPoints)
{
    // A point is 25.4/72 mm, so points are dm x 72 / 254 to the nearest: 2 gives 0.57 and so 1,
    // and -2 mirrors it.
    struct Case {
        SInt32 dm, points;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {-2, -1}, {1000, 283}, {1480, 420}};
    for (const Case& c : cases) EXPECT_EQ(CDeciMilli(c.dm).toPoint(), c.points) << c.dm;
    // Point takes v before h, so the first length, 1000, comes out second as 283.
    EXPECT_EQ(CDMPoint(1000, 1480).toPoint(), (Point{420, 283}));
    CDMRect r(1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
}

TEST(SLogRect, EdgesEmptinessAndContainment)
{
    EXPECT_TRUE(SLogRect(10, 10, 10, 20).IsEmpty());
    EXPECT_TRUE(SLogRect(10, 10, 5, 20).IsEmpty());
    EXPECT_FALSE(SLogRect(10, 10, 11, 11).IsEmpty());

    const SLogRect r(0, 0, 100, 50);
    EXPECT_TRUE(r.Contains(SLogPoint(0, 0)));
    EXPECT_FALSE(r.Contains(SLogPoint(100, 10)));  // right edge outside
    EXPECT_FALSE(r.Contains(SLogPoint(10, 50)));
    EXPECT_TRUE(r.Contains(SLogRect(100, 50, 0, 0)));  // decided on its normalised copy
    EXPECT_FALSE(r.Contains(SLogRect(-1, 0, 10, 10)));

    SLogPoint p(500, -7);
    p.Shrink(r);
    EXPECT_EQ(p, SLogPoint(100, 0));  // can land on the right edge
    SLogPoint q(5, 5);
    // With swapped corners the right and bottom edges win: 5 ends at 0, not at 10.
    q.Shrink(SLogRect(10, 10, 0, 0));
    EXPECT_EQ(q, SLogPoint(0, 0));

    Rect mac;
    // Only the low 16 bits survive: 70000 - 65536 = 4464.
    SLogRect(70000, 0, -70000, 5).ToMacRect(mac);
    EXPECT_EQ(mac.left, 4464);
    EXPECT_EQ(mac.right, -4464);

    SLogRect n(10, 20, 0, 5);
    n.Normalize();
    EXPECT_EQ(n, SLogRect(0, 5, 10, 20));
    SLogRect u(0, 0, 1, 1);
    u |= SLogRect(5, 5, 5, 5);  // empty rectangles take part too
    EXPECT_EQ(u, SLogRect(0, 0, 5, 5));
    SLogPoint c;
    SLogRect(-3, -3, 0, 0).GetCenterPoint(c);
    EXPECT_EQ(c, SLogPoint(-1, -1));  // halved toward zero
}

TEST(SLogRect, FittingAndCircumscribing)
{
    struct Case {
        SLogRect src;
        SInt32 w, h;
        SLogRect fit, circumscribe;
    } cases[] = {
        {{0, 0, 200, 100}, 100, 100, {0, 0, 100, 50}, {0, 0, 200, 100}},
        {{0, 0, 100, 200}, 100, 100, {0, 0, 50, 100}, {0, 0, 100, 200}},
        {{5, 5, 15, 5}, 100, 40, {5, 5, 5, 45}, {5, 5, 105, 5}},  // zero height
        {{0, 0, 3, 2}, 10, 5, {0, 0, 8, 5}, {0, 0, 10, 7}},      // 7.5 and 6.67 rounded
    };
    for (const Case& c : cases) {
        SLogRect out;
        // Keeps the proportions and the top left of src: 200 x 100 put into 100 x 100 gives 100 x
        // 50.
        SLogRect::FitSize(c.src, c.w, c.h, out);
        EXPECT_EQ(out, c.fit);
        SLogRect::CircumscribeSize(c.src, c.w, c.h, out);
        EXPECT_EQ(out, c.circumscribe);
    }
    SLogRect out;
    // The Rect forms also centre the result: (100 - 50) / 2 leaves 25 above and below.
    SLogRect::FitRect(SLogRect(0, 0, 200, 100), SLogRect(0, 0, 100, 100), out);
    EXPECT_EQ(out, SLogRect(0, 25, 100, 75));
    SLogRect::CircumscribeRect(SLogRect(0, 0, 200, 100), SLogRect(0, 0, 100, 100), out);
    EXPECT_EQ(out, SLogRect(-50, 0, 150, 100));
}
