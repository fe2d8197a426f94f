/*
 * Checks the helper objects that change drawing or broadcasting state for one block and put it
 * back in their destructors, along with regions, scaling and font lookups. The tests open an inner
 * scope, change the state there and look at it again after the closing brace. Those that need a
 * port make an OffscreenPort first, which becomes the current port and gives back the previous one
 * at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "PowerPlantLibX/Headers/UGuards.h"
#include "PowerPlantLibX/Utilities/CRegion.h"
#include "PowerPlantLibX/Utilities/CScaler.h"
#include "PowerPlantLibX/Utilities/JString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "tests/support/TestSupport.h"

namespace {

// An offscreen port made current for the test.
class OffscreenPort {
public:
    OffscreenPort()
    {
        // The old port and device must be read before SetGWorld replaces them.
        GetGWorld(&mSavedPort, &mSavedDevice);
        Rect bounds{0, 0, 100, 100};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        SetGWorld(mWorld, nullptr);
    }
    ~OffscreenPort()
    {
        // Switches back before disposing, so the world being freed is not the current port.
        SetGWorld(mSavedPort, mSavedDevice);
        DisposeGWorld(mWorld);
    }
    GWorldPtr world() const { return mWorld; }

private:
    GWorldPtr mWorld = nullptr;
    CGrafPtr mSavedPort = nullptr;
    GDHandle mSavedDevice = nullptr;
};

// Copies the clip of the current port and returns only its bounding box, which is enough here as
// the tests clip to rectangles.
Rect ClipBounds()
{
    CRegion clip;
    GetClip(clip.getHandle());
    Rect r;
    GetRegionBounds(clip.getHandle(), &r);
    return r;
}

}  // namespace

TEST(CRgnPool, ReusesTheLastReleasedRegionEmptied)
{
    CRgnPool pool;
    RgnHandle a = pool.Allocate();
    RgnHandle b = pool.Allocate();
    // Gives b some area so that the check below can tell an emptied region from one that was never
    // filled.
    SetRectRgn(b, 0, 0, 10, 10);
    pool.Release(a);
    pool.Release(b);
    RgnHandle again = pool.Allocate();
    EXPECT_EQ(again, b);
    EXPECT_TRUE(EmptyRgn(again));
    pool.Release(again);
    EXPECT_EQ(pool.GetFreeCount(), 2);
}

TEST(CRegion, IntersectsAndOffsets)
{
    CRegion r(Rect{0, 0, 20, 20});
    CRegion s(Rect{10, 10, 30, 30});
    r &= s;
    // Rect lists top, left, bottom, right. The overlap {10, 10, 20, 20} moves 5 right and 5 up,
    // giving {5, 15, 15, 25}.
    r.offset(5, -5);
    Rect bounds;
    GetRegionBounds(r, &bounds);
    EXPECT_EQ(bounds, (Rect{5, 15, 15, 25}));
}

TEST(CClipRgnState, ClipsRelativeToTheSavedClipAndRestoresInReverseOrder)
{
    OffscreenPort port;
    const Rect all{0, 0, 100, 100};
    // Sets a known clip, so that the last check has an exact rectangle to come back to.
    ClipRect(&all);
    {
        CClipRgnState outer;
        outer.ClipToIntersection(Rect{10, 10, 50, 50});
        EXPECT_EQ(ClipBounds(), (Rect{10, 10, 50, 50}));
        {
            CClipRgnState inner;
            inner.ClipToIntersection(Rect{0, 0, 20, 20});
            EXPECT_EQ(ClipBounds(), (Rect{10, 10, 20, 20}));
            // This rectangle does not meet the current clip {10, 10, 20, 20}; intersecting with
            // that would leave nothing.
            inner.ClipToIntersection(Rect{30, 30, 40, 40});  // from the saved clip, not the current one
            EXPECT_EQ(ClipBounds(), (Rect{30, 30, 40, 40}));
        }
        EXPECT_EQ(ClipBounds(), (Rect{10, 10, 50, 50}));
    }
    EXPECT_EQ(ClipBounds(), (Rect{0, 0, 100, 100}));
}

TEST(CFontInfo, HeightsFromThePortsFont)
{
    OffscreenPort port;
    TextFont(kFontIDJapaneseGothic);
    TextSize(12);
    // Reads the metrics of the current port on construction, so font and size have to be set
    // first.
    CFontInfo info;
    EXPECT_GT(info.ascent, 0);
    EXPECT_EQ(info.TextHeight(), info.ascent + info.descent);
    EXPECT_EQ(info.LineHeight(), info.ascent + info.descent + info.leading);
    EXPECT_EQ(CRGBColor(), (RGBColor{0, 0, 0}));
    EXPECT_EQ(CRGBColor(0xFFFF, 1, 2), (RGBColor{0xFFFF, 1, 2}));
}

TEST(Guards, BroadcastingStopperRestoresWhatWasThere)
{
    LBroadcaster on;
    {
        CBroadcastingStopper stop(&on);
        EXPECT_FALSE(on.IsBroadcasting());
    }
    EXPECT_TRUE(on.IsBroadcasting());
    LBroadcaster off;
    // Already stopped before the guard sees it: the guard must restore that state, not simply
    // start broadcasting.
    off.StopBroadcasting();
    {
        CBroadcastingStopper stop(&off);
    }
    EXPECT_FALSE(off.IsBroadcasting());
    CBroadcastingStopper none(nullptr);
}

TEST(Guards, FileDeleterAndCurrentWorld)
{
    testing_support::TempDir dir;
    const std::string path = dir / "doomed";
    std::ofstream(path) << "x";
    FSSpec spec;
    // An assertion, since the deleters below need a valid spec.
    ASSERT_EQ(files::FSSpecFromPath(path, &spec), noErr);
    {
        CFileDeleter deleter(spec);
    }
    EXPECT_FALSE(std::ifstream(path).good());
    {
        CFileDeleter gone(spec);  // already gone: ignored
    }

    OffscreenPort first;
    CGrafPtr before;
    GDHandle device;
    GetGWorld(&before, &device);
    {
        CCurGWorld saver;
        // Destroyed before saver, as locals go in reverse order, so saver is the last to set the
        // port.
        OffscreenPort second;
        (void)second;
    }
    CGrafPtr after;
    GetGWorld(&after, &device);
    EXPECT_EQ(after, before);
}

TEST(CScaler, ThirtyTwoBitForms)
{
    CScaler s;
    s.SetScale(50.0);
    Point p;
    s.ToDevice(SPoint32{100000, -7}, p);
    // Half of 100000 is 50000, beyond a 16-bit coordinate, so the expected value is the wrapped
    // one. Halves round away from zero: -3.5 becomes -4, and below 1.5 becomes 2.
    EXPECT_EQ(p.h, static_cast<SInt16>(50000));
    EXPECT_EQ(p.v, -4);
    SRect32 r;
    s.ToLogical(Rect{1, 2, 3, 4}, r);
    // At 50 percent, logical values are doubled. SRect32 lists left before top, so {1, 2, 3, 4}
    // appears as {4, 2, 8, 6}.
    EXPECT_EQ(r, (SRect32{4, 2, 8, 6}));
    Rect d;
    s.ToDevice(SRect32{3, 3, 5, 5}, d);
    EXPECT_EQ(d, (Rect{2, 2, 3, 3}));
}

TEST(JString, FontsWithoutAVerticalShiftGiveTheDefault)
{
    EXPECT_EQ(GetTateShiftFromFontNumber(0), 0x6A00);
    EXPECT_EQ(GetTateShiftFromFontNumber(kFontIDJapaneseMincho), 0x6A00);
    // A non-null start value, never dereferenced, proves that the failed lookup clears the handle.
    Handle h = reinterpret_cast<Handle>(1);
    EXPECT_NE(GetFontFamilyResource(kFontIDJapaneseGothic, &h), noErr);
    EXPECT_EQ(h, nullptr);
}

#include "PowerPlantLibX/Headers/UGWorldGuards.h"

TEST(Guards, PixelLockerKeepsPixelsLockedThatWereLocked)
{
    LGWorld image(Rect{0, 0, 8, 8});
    PixMapHandle pm = image.GetPixMap();
    const GWorldFlags unlocked = GetPixelsState(pm);
    {
        CPixelLocker lock(image);
        EXPECT_EQ(static_cast<PixMapHandle>(lock), pm);
        SetPixelsState(pm, pixelsLocked);  // whatever happens inside
    }
    EXPECT_EQ(GetPixelsState(pm), unlocked);
    // The reverse case: locked beforehand and unlocked inside the block, the pixels must be locked
    // again afterwards.
    SetPixelsState(pm, pixelsLocked);
    {
        CPixelLocker lock(image);
        SetPixelsState(pm, 0);
    }
    EXPECT_EQ(GetPixelsState(pm), GWorldFlags{pixelsLocked});
}

TEST(Guards, GWorldBuilderDrawsIntoTheImageForABlock)
{
    OffscreenPort port;
    LGWorld image(Rect{0, 0, 8, 8});
    CGrafPtr before;
    GDHandle device;
    GetGWorld(&before, &device);
    {
        CGWorldBuilder builder(image);
        CGrafPtr now;
        GetGWorld(&now, &device);
        // Constructing the builder is enough to make the image's world current; its destructor
        // brings the earlier port back.
        EXPECT_EQ(now, image.GetMacGWorld());
    }
    CGrafPtr after;
    GetGWorld(&after, &device);
    EXPECT_EQ(after, before);
}
