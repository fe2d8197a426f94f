// Pixel copies: scaling, clipping, masks, depths and scrolling.

#include "tests/platform/qd/QDTestSupport.h"
#include "platform/core/MacMemory.h"
#include "platform/qd/Pictures.h"

using namespace qdtest;

namespace {
// Paints red, green, blue and black quarters in the current port, so it has to run right after its
// world is made. The column is q % 2 and the row q / 2: with size 8, q = 1 gives h = 4, v = 0, the
// green quarter at the upper right. Black is put back as the foreground for later drawing.
void Quadrants(SInt16 size)
{
    const UInt32 colors[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
    for (int q = 0; q < 4; ++q) {
        RGBColor c = C(colors[q]);
        RGBForeColor(&c);
        SInt16 h = static_cast<SInt16>((q % 2) * size / 2), v = static_cast<SInt16>((q / 2) * size / 2);
        Rect r = R(h, v, static_cast<SInt16>(h + size / 2), static_cast<SInt16>(v + size / 2));
        PaintRect(&r);
    }
    RGBColor black{};
    RGBForeColor(&black);
}
}  // namespace

TEST(QuickDrawCopyBits, CopiesBetweenEveryPairOfDepthsKeepTheColoursTheTargetCanHold)
{
    for (SInt16 from : {1, 2, 4, 8, 16, 32}) {
        for (SInt16 to : {1, 2, 4, 8, 16, 32}) {
            World src(from, 8, 8);
            Quadrants(8);
            World dst(to, 8, 8);
            Rect all = R(0, 0, 8, 8);
            CopyBits(src.bits(), dst.bits(), &all, &all, srcCopy, nullptr);
            // Black stays black and each quadrant stays one colour, whatever the depths.
            EXPECT_EQ(dst.rgb(6, 6), 0u) << from << "->" << to;
            // With quarters 4 pixels wide, the corners (h, v) and (h + 3, v + 3) are the opposite
            // ends of one quarter.
            for (SInt16 q = 0; q < 4; ++q) {
                SInt16 h = (q % 2) * 4, v = (q / 2) * 4;
                EXPECT_EQ(dst.rgb(h, v), dst.rgb(h + 3, v + 3)) << from << "->" << to;
            }
            // Depths of 16 and 32 hold pure red and green directly. Smaller depths go through a
            // limited set of colours, so exact values aren't asked of them.
            if (from >= 16 && to >= 16) {
                EXPECT_EQ(dst.rgb(1, 1), 0xFF0000u);
                EXPECT_EQ(dst.rgb(5, 5 - 4), 0x00FF00u);
            }
        }
    }
}

TEST(QuickDrawCopyBits, ScalesByNearestPixelAndClipsToThePortAndMask)
{
    World src(32, 8, 8);
    Quadrants(8);
    World dst(32, 32, 32);
    Rect s = R(0, 0, 8, 8), d = R(0, 0, 32, 32);
    Rect clip = R(0, 0, 32, 20);
    ClipRect(&clip);
    // Three limits meet here: the target is 32 by 32, the port's clip ends it at row 20 and the
    // mask at column 30.
    Rgn mask(R(0, 0, 30, 32));
    CopyBits(src.bits(), dst.bits(), &s, &d, srcCopy, mask);
    // The scale is 4, so target column 15 reads source column 15 / 4 = 3, still red, and column 16
    // reads column 4, the first green one.
    EXPECT_EQ(dst.rgb(15, 15), 0xFF0000u);
    EXPECT_EQ(dst.rgb(16, 0), 0x00FF00u);
    EXPECT_EQ(dst.rgb(0, 16), 0x0000FFu);
    EXPECT_EQ(dst.rgb(16, 19), 0u);
    EXPECT_EQ(dst.rgb(16, 20), 0xFFFFFFu);  // the port's clip
    EXPECT_EQ(dst.rgb(30, 5), 0xFFFFFFu);   // the mask region

    // Shrinking with dither averages into greys.
    World stripes(1, 8, 1);
    for (SInt16 x = 0; x < 8; x += 2) {
        RGBColor black{};
        SetCPixel(x, 0, &black);
    }
    World small(32, 2, 1);
    Rect from = R(0, 0, 8, 1), to = R(0, 0, 2, 1);
    CopyBits(stripes.bits(), small.bits(), &from, &to, ditherCopy, nullptr);
    UInt32 g = small.rgb(0, 0);
    EXPECT_EQ(g & 0xFF, (g >> 8) & 0xFF);
    // Each target pixel covers four source pixels, two black and two white: 2 * 255 / 4 = 127.5,
    // with some room for rounding.
    EXPECT_NEAR(static_cast<int>(g & 0xFF), 128, 2);
}

TEST(QuickDrawCopyBits, SourceOutsideItsBoundsIsLeftOut)
{
    World src(32, 4, 4);
    Rect all = R(0, 0, 4, 4);
    PaintRect(&all);
    World dst(32, 8, 8);
    // Both rectangles are 8 by 8, so nothing is scaled and target (x, y) reads source (x - 4, y -
    // 4). Target (1, 1) asks for (-3, -3), which doesn't exist, and stays white; (5, 5) reads the
    // black pixel (1, 1).
    Rect s = R(-4, -4, 4, 4), d = R(0, 0, 8, 8);
    CopyBits(src.bits(), dst.bits(), &s, &d, srcCopy, nullptr);
    EXPECT_EQ(dst.rgb(1, 1), 0xFFFFFFu);
    EXPECT_EQ(dst.rgb(5, 5), 0u);
}

TEST(QuickDrawCopyBits, MasksSelectAndDeepMasksBlend)
{
    World src(32, 4, 1);
    RGBColor red = C(0xFF0000);
    RGBForeColor(&red);
    Rect all = R(0, 0, 4, 1);
    PaintRect(&all);
    World mask(32, 4, 1);
    RGBColor black{}, grey = C(0x808080);
    SetCPixel(0, 0, &black);
    SetCPixel(1, 0, &grey);
    World dst(32, 4, 1);
    // Black in the mask takes the source, white keeps the target, and grey mixes the two. Red over
    // white at about half gives 0xFF in red, which both have in full, and about 0x80 in green and
    // blue.
    CopyDeepMask(src.bits(), mask.bits(), dst.bits(), &all, &all, &all, srcCopy, nullptr);
    EXPECT_EQ(dst.rgb(0, 0), 0xFF0000u);
    UInt32 mid = dst.rgb(1, 0);
    EXPECT_EQ(mid >> 16, 0xFFu);
    EXPECT_NEAR(static_cast<int>(mid & 0xFF), 0x80, 2);
    EXPECT_EQ(dst.rgb(2, 0), 0xFFFFFFu);

    World mask1(1, 4, 1);
    // Drawn into mask1, the world made last. Its one black pixel lets the source through at column
    // 3 alone.
    SetCPixel(3, 0, &black);
    World dst2(32, 4, 1);
    CopyMask(src.bits(), mask1.bits(), dst2.bits(), &all, &all, &all);
    EXPECT_EQ(dst2.rgb(3, 0), 0xFF0000u);
    EXPECT_EQ(dst2.rgb(2, 0), 0xFFFFFFu);
}

TEST(QuickDrawCopyBits, ColourisesThroughForeAndBackColours)
{
    World src(1, 2, 1);
    RGBColor black{};
    SetCPixel(0, 0, &black);
    World dst(32, 2, 1);
    RGBColor fore = C(0x0000FF), back = C(0xFFFF00);
    RGBForeColor(&fore);
    RGBBackColor(&back);
    Rect all = R(0, 0, 2, 1);
    // Set bits of the one-bit source take the port's foreground colour and clear bits its
    // background, so black becomes blue and white becomes yellow.
    CopyBits(src.bits(), dst.bits(), &all, &all, srcCopy, nullptr);
    EXPECT_EQ(dst.rgb(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.rgb(1, 0), 0xFFFF00u);
}

TEST(QuickDrawCopyBits, ScrollRectMovesPixelsAndReturnsTheUncoveredArea)
{
    World w(32, 10, 10);
    Rect dot = R(2, 2, 3, 3);
    PaintRect(&dot);
    Rect area = R(0, 0, 10, 10);
    Rgn update;
    // Moving by 3 right and 1 down carries the dot from (2, 2) to (5, 3). Columns 0 to 2 and row 0
    // are left uncovered, an L shape whose bounding box is still the whole area. The points below
    // give the vertical coordinate first.
    ScrollRect(&area, 3, 1, update);
    EXPECT_EQ(w.rgb(5, 3), 0u);
    EXPECT_EQ(w.rgb(2, 2), 0xFFFFFFu);
    EXPECT_TRUE(PtInRgn(Point{5, 1}, update));
    EXPECT_TRUE(PtInRgn(Point{0, 5}, update));
    EXPECT_FALSE(PtInRgn(Point{5, 5}, update));
    EXPECT_EQ((**update).rgnBBox, R(0, 0, 10, 10));
}

TEST(QuickDrawCopyBits, OverlappingCopyInOneMapUsesTheOriginalPixels)
{
    World w(32, 6, 1);
    RGBColor c[3] = {C(0x110000), C(0x220000), C(0x330000)};
    for (SInt16 x = 0; x < 3; ++x) SetCPixel(x, 0, &c[x]);
    Rect s = R(0, 0, 3, 1), d = R(1, 0, 4, 1);
    // The target begins one pixel inside the source. Copying from left to right in place would
    // read pixels already overwritten and spread 0x110000 over the row.
    CopyBits(w.bits(), w.bits(), &s, &d, srcCopy, nullptr);
    EXPECT_EQ(w.rgb(1, 0), 0x110000u);
    EXPECT_EQ(w.rgb(2, 0), 0x220000u);
    EXPECT_EQ(w.rgb(3, 0), 0x330000u);
}

TEST(QuickDrawWorlds, UpdateMovesOrStretchesAndNothingLeaks)
{
    { World warm(32, 1, 1); }  // the screen device is made once, on first use
    // The count that each part below has to return to. The parts are scoped so that their worlds
    // and regions are destroyed before the blocks are counted again.
    SInt32 before = memtest::LiveBlocks();
    {
        World w(32, 8, 8);
        Rect dot = R(0, 0, 4, 4);
        PaintRect(&dot);
        GWorldPtr g = w.get();
        Rect moved = R(100, 100, 108, 108);
        // The size is unchanged, so no flag is returned and the world stays the same. The black
        // pixel at (1, 1) is now found at (101, 101).
        EXPECT_EQ(UpdateGWorld(&g, 0, &moved, nullptr, nullptr, 0), 0u);
        EXPECT_EQ(g, w.get());
        EXPECT_EQ(qd::GetPixelRGB(GetPortBitMapForCopyBits(g), 101, 101), 0u);  // the pixels stay, the coordinates move
    }
    EXPECT_EQ(memtest::LiveBlocks(), before);
    {
        GWorldPtr g = nullptr;
        Rect r = R(0, 0, 4, 4);
        ASSERT_EQ(NewGWorld(&g, 8, &r, nullptr, nullptr, 0), noErr);
        CGrafPtr save;
        GDHandle dev;
        GetGWorld(&save, &dev);
        SetGWorld(g, nullptr);
        Rect left = R(0, 0, 2, 4);
        PaintRect(&left);
        // The former port comes back before the world is changed or disposed of, so the current
        // port isn't left pointing at it.
        SetGWorld(save, dev);
        Rect bigger = R(0, 0, 8, 8);
        // The new size and depth need new pixel memory, hence reallocPix. Stretching from 4 to 8
        // columns turns the two black ones into four, so column 3 is black and column 4 white.
        EXPECT_EQ(UpdateGWorld(&g, 32, &bigger, nullptr, nullptr, stretchPix), static_cast<GWorldFlags>(reallocPix));
        EXPECT_EQ(GetPixDepth(GetGWorldPixMap(g)), 32);
        EXPECT_EQ(qd::GetPixelRGB(GetPortBitMapForCopyBits(g), 3, 7), 0u);
        EXPECT_EQ(qd::GetPixelRGB(GetPortBitMapForCopyBits(g), 4, 0), 0xFFFFFFu);
        DisposeGWorld(g);
    }
    EXPECT_EQ(memtest::LiveBlocks(), before);
    {
        // A world over the caller's memory draws into it and leaves it to the caller.
        std::vector<UInt8> pixels(4 * 4 * 4, 0xFF);
        GWorldPtr g = nullptr;
        Rect r = R(0, 0, 4, 4);
        ASSERT_EQ(NewGWorldFromPtr(&g, k32ARGBPixelFormat, &r, nullptr, nullptr, 0, reinterpret_cast<Ptr>(pixels.data()), 16), noErr);
        CGrafPtr save;
        GDHandle dev;
        GetGWorld(&save, &dev);
        SetGWorld(g, nullptr);
        Rect one = R(1, 1, 2, 2);
        PaintRect(&one);
        SetGWorld(save, dev);
        DisposeGWorld(g);
        // Row 1 starts at byte 16 and its pixel 1 four bytes later; the 1 skips the alpha byte and
        // lands on red.
        EXPECT_EQ(pixels[16 + 4 + 1], 0);
        EXPECT_EQ(pixels[0 + 1], 0xFF);
        // Four pixels of four bytes need 16 bytes a row, so a row of 8 is refused.
        EXPECT_NE(NewGWorldFromPtr(&g, k32ARGBPixelFormat, &r, nullptr, nullptr, 0, reinterpret_cast<Ptr>(pixels.data()), 8), noErr);
    }
    EXPECT_EQ(memtest::LiveBlocks(), before);
    {
        World w(8, 10, 10);
        Rect f = R(0, 0, 10, 10);
        PicHandle pic = OpenPicture(&f);
        FrameRect(&f);
        Rgn rgn(R(2, 2, 5, 5));
        PaintRgn(rgn);
        ClosePicture();
        DrawPicture(pic, &f);
        PictInfo info;
        GetPictInfo(pic, &info, returnColorTable, 0, systemMethod, 0);
        // The colour table asked for with returnColorTable belongs to the caller and isn't
        // released with the picture, so it needs a call of its own for the count to come out even.
        DisposeCTable(info.theColorTable);
        KillPicture(pic);
    }
    EXPECT_EQ(memtest::LiveBlocks(), before);
}
