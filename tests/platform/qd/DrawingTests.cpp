// Pixel geometry, transfer modes and pixel layouts of the rasterizer.

#include <cstring>
#include <functional>

#include "tests/platform/qd/QDTestSupport.h"

using namespace qdtest;

TEST(QuickDrawGeometry, FrameLiesInsideTheRectangleAndPenHangsBelowRight)
{
    World w(32, 8, 6);
    Rect r = R(1, 1, 6, 5);
    // The right and bottom edges are outside: with the right edge at 6, the last column painted is
    // 5.
    FrameRect(&r);
    std::vector<std::string> expect = {
        "........",
        ".#####..",
        ".#...#..",
        ".#...#..",
        ".#####..",
        "........",
    };
    EXPECT_EQ(w.picture(), expect);

    World w2(32, 8, 6);
    // The pen hangs right and down from its path. Going from column 1 to 4 with a pen 2 wide
    // covers columns 1 to 5, and its height of 2 covers rows 1 and 2.
    PenSize(2, 2);
    MoveTo(1, 1);
    LineTo(4, 1);  // covers its length plus the pen size
    expect = {
        "........",
        ".#####..",
        ".#####..",
        "........",
        "........",
        "........",
    };
    EXPECT_EQ(w2.picture(), expect);
}

TEST(QuickDrawGeometry, WidePenFramesInsideAndSmallRectanglesFillCompletely)
{
    World w(32, 10, 10);
    // The pen is 2 wide and 3 high, so the upright sides take two columns and the level ones three
    // rows, inward from the edge.
    PenSize(2, 3);
    Rect r = R(0, 0, 10, 10);
    FrameRect(&r);
    EXPECT_NE(w.rgb(1, 5), 0xFFFFFFu);
    EXPECT_EQ(w.rgb(2, 5), 0xFFFFFFu);
    EXPECT_NE(w.rgb(5, 2), 0xFFFFFFu);
    EXPECT_EQ(w.rgb(5, 3), 0xFFFFFFu);

    World w2(32, 6, 6);
    // Two sides of 3 pixels don't fit into a width of 4, so the frame closes up and leaves no
    // hole.
    PenSize(3, 3);
    Rect small = R(1, 1, 5, 5);
    FrameRect(&small);
    for (SInt16 y = 1; y < 5; ++y)
        for (SInt16 x = 1; x < 5; ++x) EXPECT_NE(w2.rgb(x, y), 0xFFFFFFu) << x << "," << y;
}

TEST(QuickDrawGeometry, OvalsAreSymmetricAndInsideTheirRectangle)
{
    World w(8, 22, 13);
    Rect r = R(2, 1, 20, 12);
    PaintOval(&r);
    auto pic = w.picture();
    // Reversing a row compares column x with 21 - x, and row y is compared with 12 - y, which
    // makes row 6 the middle one.
    for (size_t y = 1; y < 12; ++y) {
        const std::string& row = pic[y];
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << y;  // symmetric about x = 11
        EXPECT_EQ(row, pic[12 - y]) << y;                             // and about y = 6.5
    }
    EXPECT_EQ(pic[0], std::string(22, '.'));
    EXPECT_EQ(pic[12], std::string(22, '.'));
    EXPECT_EQ(pic[6], "..##################..");
    EXPECT_EQ(w.rgb(2, 1), 0xFFFFFFu);  // corners stay clear
}

TEST(QuickDrawGeometry, HiddenPenSuppressesDrawingUntilShownAsOftenAsHidden)
{
    World w(32, 4, 4);
    Rect r = R(0, 0, 4, 4);
    HidePen();
    HidePen();
    PaintRect(&r);
    // One ShowPen against two HidePen calls leaves the pen hidden, so the line below must not
    // appear. The second ShowPen brings drawing back.
    ShowPen();
    MoveTo(0, 0);
    LineTo(3, 0);
    EXPECT_EQ(w.rgb(0, 0), 0xFFFFFFu);
    Point pen;
    GetPen(&pen);
    EXPECT_EQ(pen.h, 3);  // the pen still moves
    ShowPen();
    PaintRect(&r);
    EXPECT_EQ(w.rgb(3, 3), 0u);
}

TEST(QuickDrawGeometry, ArcsFollowClockwiseAnglesFromTwelveOClock)
{
    World w(32, 20, 20);
    Rect r = R(0, 0, 20, 20);
    // The second number is the start and the third the sweep, both in degrees, with 0 at the top.
    PaintArc(&r, 0, 90);  // the upper-right quarter
    EXPECT_NE(w.rgb(14, 5), 0xFFFFFFu);
    EXPECT_EQ(w.rgb(5, 5), 0xFFFFFFu);
    EXPECT_EQ(w.rgb(14, 14), 0xFFFFFFu);
    World w2(32, 20, 20);
    // Starts at three o'clock and runs back through twelve to nine, so the lower half stays white.
    PaintArc(&r, 90, -180);  // negative arcs run counterclockwise: the upper half
    EXPECT_NE(w2.rgb(5, 5), 0xFFFFFFu);
    EXPECT_NE(w2.rgb(14, 5), 0xFFFFFFu);
    EXPECT_EQ(w2.rgb(10, 15), 0xFFFFFFu);
}

TEST(QuickDrawGeometry, PolygonsPaintLikeTheirRectangleAndRespectSetOriginAndClip)
{
    World w(32, 12, 12);
    PolyHandle poly = OpenPoly();
    MoveTo(2, 2);
    LineTo(8, 2);
    LineTo(8, 8);
    LineTo(2, 8);
    LineTo(2, 2);
    ClosePoly();
    Rect bb = (**poly).polyBBox;
    EXPECT_EQ(bb, R(2, 2, 8, 8));
    EXPECT_EQ(w.rgb(2, 2), 0xFFFFFFu);  // recording draws nothing
    // Must come before ref is made, because a new world becomes the current port. The byte
    // comparison also shows that the polygon leaves out its right and bottom edges as the
    // rectangle does.
    PaintPoly(poly);
    World ref(32, 12, 12);
    Rect r = R(2, 2, 8, 8);
    PaintRect(&r);
    EXPECT_EQ(w.bytes(), ref.bytes());
    KillPoly(poly);

    World o(32, 10, 10);
    // The upper left corner of the port is now (100, 50), and the clip and the painted rectangle
    // are given in these shifted coordinates.
    SetOrigin(100, 50);
    Rect clip = R(100, 50, 105, 60);
    ClipRect(&clip);
    Rect all = R(100, 50, 110, 60);
    PaintRect(&all);
    EXPECT_EQ(o.rgb(104, 55), 0u);
    EXPECT_EQ(o.rgb(105, 55), 0xFFFFFFu);
    // Point takes the vertical coordinate first, so this is h = 104, v = 55. Taking off the origin
    // leaves h = 4, v = 5.
    Point p{55, 104};
    LocalToGlobal(&p);
    EXPECT_EQ(p.h, 4);
    EXPECT_EQ(p.v, 5);
}

// Every XOR-style drawing, done twice, leaves every byte as it was, at every depth.
TEST(QuickDrawModes, XorDrawingTwiceRestoresEveryByte)
{
    // Each entry sets what pen state it needs and leaves it changed, relying on the loop to call
    // PenNormal between runs.
    const std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"frame rect", [] { Rect r = R(1, 1, 17, 11); PenMode(patXor); FrameRect(&r); }},
        {"invert oval", [] { Rect r = R(2, 0, 19, 12); InvertOval(&r); }},
        {"invert round rect", [] { Rect r = R(0, 0, 20, 13); InvertRoundRect(&r, 8, 6); }},
        {"grey xor line", [] { PenMode(patXor); PenPat(GetGrayPat()); PenSize(3, 2); MoveTo(0, 0); LineTo(17, 9); }},
        {"xor arc frame", [] { Rect r = R(1, 1, 19, 13); PenMode(patXor); FrameArc(&r, 30, 200); }},
        {"invert region", [] {
             Rgn a(R(0, 0, 10, 10)), b(R(5, 5, 18, 12));
             // The result goes into one of its own operands, so both have to be read before a is
             // replaced.
             XorRgn(a, b, a);
             InvertRgn(a);
         }},
        {"xor polygon", [] {
             PolyHandle p = OpenPoly();
             MoveTo(1, 1); LineTo(15, 3); LineTo(9, 12); LineTo(1, 1);
             ClosePoly();
             PenMode(patXor);
             FramePoly(p);
             InvertPoly(p);
             KillPoly(p);
         }},
        {"hilite", [] { Rect r = R(0, 0, 20, 13); SetHiliteMode(); InvertRect(&r); }},
    };
    for (SInt16 depth : {1, 2, 4, 8, 16, 32}) {
        for (const auto& [name, draw] : draws) {
            World w(depth, 20, 13);
            // Some content first, so the XOR has something to flip back.
            RGBColor red = C(0xCC3311), blue = C(0x2255EE);
            RGBForeColor(&red);
            Rect a = R(0, 0, 9, 6);
            PaintRect(&a);
            RGBForeColor(&blue);
            Rect b = R(6, 4, 16, 12);
            PaintOval(&b);
            RGBColor black{};
            RGBForeColor(&black);
            PenNormal();
            std::vector<UInt8> before = w.bytes();
            draw();
            PenNormal();
            // With the two colours of a one-bit world, highlighting isn't required to change
            // anything visible. The check that the second run restores the bytes still applies.
            if (!(std::string(name) == "hilite" && depth == 1)) {
                EXPECT_NE(w.bytes(), before) << name << " depth " << depth;
            }
            // The same drawing again, from the same pen state. A pixel touched twice within one
            // run would cancel itself there, but the second run must still undo the first exactly.
            draw();
            PenNormal();
            EXPECT_EQ(w.bytes(), before) << name << " depth " << depth;
        }
    }
}

TEST(QuickDrawModes, SrcXorFromAnotherMapTogglesBack)
{
    for (SInt16 depth : {1, 8, 16, 32}) {
        World src(32, 10, 10);
        RGBColor grey = C(0x404040);
        RGBForeColor(&grey);
        Rect r = R(2, 2, 8, 8);
        PaintOval(&r);
        World w(depth, 10, 10);
        Rect x = R(0, 0, 5, 10);
        // Half the target is black and half white, so the XOR is tried over both.
        PaintRect(&x);
        auto before = w.bytes();
        Rect all = R(0, 0, 10, 10);
        CopyBits(src.bits(), w.bits(), &all, &all, srcXor, nullptr);
        EXPECT_NE(w.bytes(), before) << depth;
        CopyBits(src.bits(), w.bits(), &all, &all, srcXor, nullptr);
        EXPECT_EQ(w.bytes(), before) << depth;
    }
}

TEST(QuickDrawModes, PatternModesCombineForegroundBackgroundAndDestination)
{
    // One row of a pattern 0xF0 over a destination half black (left) and half white.
    struct Case {
        SInt16 mode;
        const char* expect;  // 16 pixels: F fore (red), B back (green), K black, W white
    };
    // The bits of 0xF0 are 11110000, so in each group of eight the first four pixels are set and
    // the last four clear. With patOr, set pixels take the foreground and clear ones keep the
    // target: FFFFKKKK over the black half, FFFFWWWW over the white. With patXor, set pixels flip
    // the target and the foreground colour plays no part.
    const Case cases[] = {
        {patCopy, "FFFFBBBBFFFFBBBB"},
        {patOr, "FFFFKKKKFFFFWWWW"},
        {patXor, "WWWWKKKKKKKKWWWW"},
        {patBic, "BBBBKKKKBBBBWWWW"},
        {notPatCopy, "BBBBFFFFBBBBFFFF"},
        {notPatOr, "KKKKFFFFWWWWFFFF"},
        {srcCopy, "FFFFBBBBFFFFBBBB"},  // pen modes below 8 act as pattern modes
    };
    for (const Case& c : cases) {
        World w(32, 16, 1);
        Rect left = R(0, 0, 8, 1);
        PaintRect(&left);
        RGBColor fore = C(0xFF0000), back = C(0x00FF00);
        RGBForeColor(&fore);
        RGBBackColor(&back);
        Pattern p;
        // The eight rows are alike, so it doesn't matter which one falls on the single row of the
        // world.
        for (auto& b : p.pat) b = 0xF0;
        PenPat(&p);
        PenMode(c.mode);
        Rect all = R(0, 0, 16, 1);
        PaintRect(&all);
        std::string got;
        for (SInt16 x = 0; x < 16; ++x) {
            UInt32 v = w.rgb(x, 0);
            // A colour outside the four expected ones becomes a question mark and so fails the
            // comparison.
            got += v == 0xFF0000 ? 'F' : v == 0x00FF00 ? 'B' : v == 0 ? 'K' : v == 0xFFFFFF ? 'W' : '?';
        }
        EXPECT_EQ(got, c.expect) << "mode " << c.mode;
    }
}

TEST(QuickDrawModes, CopyModesFromOneBitSource)
{
    // Source: 1-bit, left half black. Destination: grey everywhere.
    struct Case {
        SInt16 mode;
        UInt32 left, right;
    };
    // Left is the result under set source bits, right under clear ones. With srcXor a set bit
    // inverts the grey, 0x80 to 0x7F, and a clear bit keeps it; with srcOr a clear bit also keeps
    // it.
    const Case cases[] = {
        {srcCopy, 0x000000, 0xFFFFFF}, {srcOr, 0x000000, 0x808080},      {srcBic, 0xFFFFFF, 0x808080},
        {srcXor, 0x7F7F7F, 0x808080},  {notSrcCopy, 0xFFFFFF, 0x000000}, {notSrcOr, 0x808080, 0x000000},
        {transparent, 0x000000, 0x808080},
    };
    World src(1, 8, 1);
    Rect half = R(0, 0, 4, 1);
    PaintRect(&half);
    for (const Case& c : cases) {
        World w(32, 8, 1);
        RGBColor grey = C(0x808080);
        RGBForeColor(&grey);
        Rect all = R(0, 0, 8, 1);
        PaintRect(&all);
        RGBColor black{};
        // Set bits of the source are drawn in the foreground colour, so the grey used for the fill
        // has to be replaced by black before the copy.
        RGBForeColor(&black);
        CopyBits(src.bits(), w.bits(), &all, &all, c.mode, nullptr);
        EXPECT_EQ(w.rgb(1, 0), c.left) << "mode " << c.mode;
        EXPECT_EQ(w.rgb(6, 0), c.right) << "mode " << c.mode;
    }
}

TEST(QuickDrawModes, ArithmeticModesWorkPerChannel)
{
    struct Case {
        SInt16 mode;
        UInt32 op, expect;
    };
    // source 0x604020 over destination 0x30A0F0
    const Case cases[] = {
        {blend, 0x808080, 0x487088}, {addOver, 0, 0x90E010}, {addPin, 0xFFC0FF, 0x90C0FF},
        {subOver, 0, 0xD060D0},       {addMax, 0, 0x60A0F0},  {adMin, 0, 0x304020},
    };
    // Channels are worked out apart from each other. For addOver, 0x20 + 0xF0 = 0x110 wraps to
    // 0x10, while addPin stops the same sum at 0xFF and green, 0xE0, at its limit of 0xC0. subOver
    // takes the source from the target, so 0x30 - 0x60 wraps to 0xD0.
    for (const Case& c : cases) {
        World src(32, 1, 1);
        RGBColor s = C(0x604020);
        SetCPixel(0, 0, &s);
        World w(32, 1, 1);
        RGBColor d = C(0x30A0F0), op = C(c.op);
        SetCPixel(0, 0, &d);
        // Needed before the copy: blend reads this colour as the weight of the source and addPin
        // as the upper limit of each channel. For blend, 0x80 is about half, so red becomes (0x60
        // + 0x30) / 2 = 0x48.
        OpColor(&op);
        Rect r = R(0, 0, 1, 1);
        CopyBits(src.bits(), w.bits(), &r, &r, c.mode, nullptr);
        EXPECT_EQ(w.rgb(0, 0), c.expect) << "mode " << c.mode;
    }
}

TEST(QuickDrawPixels, MemoryLayoutsMatchTheOriginalFormats)
{
    {
        World w(32, 2, 1);
        RGBColor c = C(0x123456);
        SetCPixel(1, 0, &c);
        // Pixel 1 begins at byte 4. Its first byte is left unchecked, and red, green and blue
        // follow in that order.
        const UInt8* p = w.row(0) + 4;
        EXPECT_EQ(p[1], 0x12);
        EXPECT_EQ(p[2], 0x34);
        EXPECT_EQ(p[3], 0x56);
    }
    {
        World w(16, 2, 1);
        RGBColor c = C(0xF80408);  // 5 bits: 31, 0, 1
        SetCPixel(0, 0, &c);
        // Each channel keeps its top five bits: 0xF8 >> 3 = 31, 0x04 >> 3 = 0 and 0x08 >> 3 = 1.
        // The mask drops the highest bit, which holds no colour.
        EXPECT_EQ(endian::ReadBE16(w.row(0)) & 0x7FFF, (31 << 10) | (0 << 5) | 1);
    }
    {
        World w(1, 16, 1);
        RGBColor black{};
        SetCPixel(0, 0, &black);
        SetCPixel(9, 0, &black);
        // The leftmost pixel is the highest bit of a byte. Pixel 9 is the second bit of the second
        // byte, hence 0x40.
        EXPECT_EQ(w.row(0)[0], 0x80);
        EXPECT_EQ(w.row(0)[1], 0x40);
    }
    {
        World w(8, 4, 1);
        RGBColor red = C(0xFF0000);
        SetCPixel(2, 0, &red);
        CTabHandle ct = (**w.pm()).pmTable;
        ASSERT_NE(ct, nullptr);
        // ctSize is the index of the last entry, so 255 means 256 colours.
        EXPECT_EQ((**ct).ctSize, 255);
        UInt8 index = w.row(0)[2];
        // Red is looked up through the index actually stored, so the test doesn't depend on where
        // the table keeps it.
        EXPECT_EQ((**ct).ctTable[index].rgb, red);
        EXPECT_EQ(w.row(0)[0], 0);  // white is index 0
        EXPECT_EQ((**ct).ctTable[255].rgb, RGBColor{});
    }
    {
        World w(4, 4, 1);
        RGBColor black{};
        SetCPixel(1, 0, &black);
        // Two pixels share a byte, the left one in the high half. White at pixel 0 is index 0 and
        // black at pixel 1 is 15, giving 0x0F.
        EXPECT_EQ(w.row(0)[0], 0x0F);
    }
}

TEST(QuickDrawPixels, GWorldsAtEveryDepthStartWhiteAndKeepTheirBounds)
{
    for (SInt16 depth : {0, 1, 2, 4, 8, 16, 24, 32}) {
        GWorldPtr world = nullptr;
        // The left edge is negative on purpose; the width is 45 - (-5) = 50 pixels, which the row
        // size check below uses.
        Rect bounds = R(-5, 10, 45, 40);
        ASSERT_EQ(NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0), noErr) << depth;
        PixMapHandle pm = GetGWorldPixMap(world);
        EXPECT_TRUE(LockPixels(pm));
        // Depths 0 and 24 both give a world of 32 bits.
        SInt16 expectDepth = depth == 0 || depth == 24 ? 32 : depth;
        EXPECT_EQ(GetPixDepth(pm), expectDepth);
        // A row must hold 50 pixels and be a multiple of 4 bytes. At depth 1, 50 bits need 7
        // bytes, so the row takes at least 8.
        EXPECT_GE(GetPixRowBytes(pm) * 8, 50 * expectDepth);
        EXPECT_EQ(GetPixRowBytes(pm) % 4, 0);
        Rect b;
        GetPixBounds(pm, &b);
        EXPECT_EQ(b, bounds);
        EXPECT_EQ(world->portRect, bounds);
        EXPECT_EQ(qd::GetPixelRGB(reinterpret_cast<BitMap*>(*pm), 0, 20), 0xFFFFFFu);
        DisposeGWorld(world);
    }
    GWorldPtr bad = nullptr;
    Rect r = R(0, 0, 10, 10);
    EXPECT_NE(NewGWorld(&bad, 3, &r, nullptr, nullptr, 0), noErr);
    // A refused depth must not leave a half-made world in the caller's pointer.
    EXPECT_EQ(bad, nullptr);
}

TEST(QuickDrawPixels, HiliteModeSwapsBackgroundAndHiliteColoursOnly)
{
    World w(32, 4, 1);
    RGBColor hi = C(0xFFFF00), red = C(0xFF0000);
    HiliteColor(&hi);
    SetCPixel(1, 0, &hi);
    SetCPixel(2, 0, &red);
    Rect r = R(0, 0, 4, 1);
    // Arms highlighting for the next invert. White, the background, and yellow change places,
    // while red is neither of the two and stays.
    SetHiliteMode();
    InvertRect(&r);
    EXPECT_EQ(w.rgb(0, 0), 0xFFFF00u);
    EXPECT_EQ(w.rgb(1, 0), 0xFFFFFFu);
    EXPECT_EQ(w.rgb(2, 0), 0xFF0000u);
    InvertRect(&r);  // the mode lasts for one invert only
    // With the mode used up this is a plain invert, and 0xFF0000 becomes 0x00FFFF.
    EXPECT_EQ(w.rgb(2, 0), 0x00FFFFu);
}

TEST(QuickDrawGeometry, WidePenLinesSweepThePenBetweenTheEnds)
{
    World w(32, 40, 40);
    PenSize(8, 6);
    MoveTo(2, 2);
    LineTo(28, 30);
    // Points are vertical first. The pen of 8 by 6 covers columns 2 to 9 and rows 2 to 7 at the
    // start, so (7, 9) is its last pixel there, and (35, 35) is its last at the end: 28 + 7 and 30
    // + 5.
    for (Point p : {Point{2, 2}, Point{7, 9}, Point{30, 28}, Point{35, 35}, Point{16, 16}}) EXPECT_EQ(w.rgb(p.h, p.v), 0u) << p.h << "," << p.v;
    // The first two lie in the corners of the line's bounding box that the sweep passes by, the
    // other two just beyond its ends.
    for (Point p : {Point{30, 2}, Point{2, 30}, Point{37, 37}, Point{1, 1}}) EXPECT_EQ(w.rgb(p.h, p.v), 0xFFFFFFu) << p.h << "," << p.v;
    // A pen far larger than the port still draws at once.
    World big(32, 20, 20);
    PenSize(30000, 30000);
    MoveTo(-20000, -10000);
    // The far edge lies at 25000 + 30000 = 55000, more than a 16-bit coordinate can hold, so the
    // sweep has to be worked out in a wider type and cut down to the port.
    LineTo(25000, 31000);
    EXPECT_EQ(big.rgb(10, 10), 0u);
}

TEST(QuickDrawPatterns, SystemPatternTwentyEightIsItsOwnHatchNotGrey)
{
    Pattern hatch, gray;
    GetIndPattern(&hatch, 0, 28);
    GetQDGlobalsGray(&gray);
    const Pattern want{{0x81, 0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(hatch.pat[i], want.pat[i]) << i;
    // Guards against a lookup that falls back to the grey pattern.
    EXPECT_NE(std::memcmp(hatch.pat, gray.pat, 8), 0);
}
