/*
 * Wraps an offscreen QuickDraw world that is drawn into between BeginDrawing and EndDrawing and
 * can then be copied to a port. BeginDrawing saves the current port and device and locks the
 * pixels; EndDrawing undoes both, and repeating either call does nothing. StOffscreenGWorld ties
 * one such cycle to a scope.
 */
#include "platform/framework/LGWorld.h"

#include "platform/core/MacErrors.h"
#include "platform/framework/LException.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"

LGWorld::LGWorld(const Rect& inBounds, SInt16 inPixelDepth, GWorldFlags inFlags, CTabHandle inCTableH,
                 GDHandle inGDeviceH, const RGBColor* inBackColor)
    : mBounds(inBounds), mDepth(inPixelDepth == 24 || inPixelDepth == 0 ? 32 : inPixelDepth), mCTable(inCTableH)
{
    if (inBackColor) mBackColor = *inBackColor;
    // Uses mDepth, in which a requested depth of 0 or 24 has already become 32.
    const QDErr err = NewGWorld(&mMacGWorld, mDepth, &inBounds, inCTableH, inGDeviceH, inFlags);
    if (err != noErr || mMacGWorld == nullptr) ThrowOSErr_(err != noErr ? err : static_cast<OSErr>(memFullErr));
    if (inBackColor) {
        // RGBBackColor and EraseRect act on the current port, so the world has to be current for
        // them.
        BeginDrawing();
        RGBBackColor(&mBackColor);
        EraseRect(&mBounds);
        EndDrawing();
    }
}

LGWorld::~LGWorld()
{
    // Puts the saved port back first; otherwise the disposed world would remain the current port.
    if (mDrawing) EndDrawing();
    if (mMacGWorld) DisposeGWorld(mMacGWorld);
}

PixMapHandle LGWorld::GetPixMap() const { return GetGWorldPixMap(mMacGWorld); }

Boolean LGWorld::BeginDrawing()
{
    if (mDrawing) return true;
    GetGWorld(&mSavedPort, &mSavedDevice);
    LockPixels(GetPixMap());
    SetGWorld(mMacGWorld, nullptr);
    mDrawing = true;
    return true;
}

void LGWorld::EndDrawing()
{
    if (!mDrawing) return;
    UnlockPixels(GetPixMap());
    SetGWorld(mSavedPort, mSavedDevice);
    mDrawing = false;
}

void LGWorld::CopyImage(GrafPtr inDestPort, const Rect& inDestRect, SInt16 inXferMode, RgnHandle inMaskRegion) const
{
    if (inDestPort == nullptr) return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(inDestPort);
    const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    // CopyBits tints the image with the destination's colours; black on white copies it unchanged.
    // The port's own colours are put back afterwards.
    RGBForeColor(&black);
    RGBBackColor(&white);
    CopyBits(GetPortBitMapForCopyBits(mMacGWorld), GetPortBitMapForCopyBits(inDestPort), &mBounds, &inDestRect,
             inXferMode, inMaskRegion);
    RGBForeColor(&fore);
    RGBBackColor(&back);
    SetPort(saved);
}

void LGWorld::SetBounds(const Rect& inBounds)
{
    if (mDrawing) EndDrawing();
    GWorldPtr world = nullptr;
    // The new world is made before the old one is disposed of, so a failed allocation leaves the
    // old image and bounds in place.
    const QDErr err = NewGWorld(&world, mDepth, &inBounds, mCTable, nullptr, 0);
    if (err != noErr || world == nullptr) ThrowOSErr_(err != noErr ? err : static_cast<OSErr>(memFullErr));
    DisposeGWorld(mMacGWorld);
    mMacGWorld = world;
    mBounds = inBounds;
}

void LGWorld::MoveBounds(SInt16 inLeft, SInt16 inTop)
{
    // Same pixels, new coordinates: the port's origin moves.
    const SInt16 width = static_cast<SInt16>(mBounds.right - mBounds.left);
    const SInt16 height = static_cast<SInt16>(mBounds.bottom - mBounds.top);
    // A Rect lists top, left, bottom, right: a world 10 wide and 20 high moved to left 5, top 7
    // becomes {7, 5, 27, 15}.
    mBounds = Rect{inTop, inLeft, static_cast<SInt16>(inTop + height), static_cast<SInt16>(inLeft + width)};
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(mMacGWorld);
    SetOrigin(inLeft, inTop);
    SetPort(saved);
    PixMapHandle pm = GetPixMap();
    (*pm)->bounds = mBounds;
}

// GetPort runs inside mWorld's first argument, so the destination is noted before the world
// exists. This relies on mDestPort being declared before mWorld.
StOffscreenGWorld::StOffscreenGWorld(const Rect& inBounds, SInt16 inPixelDepth, GWorldFlags inFlags,
                                     CTabHandle inCTableH, GDHandle inGDeviceH, const RGBColor* inBackColor)
    : mBounds(inBounds), mWorld((GetPort(&mDestPort), inBounds), inPixelDepth, inFlags, inCTableH, inGDeviceH, inBackColor)
{
    mWorld.BeginDrawing();
}

StOffscreenGWorld::~StOffscreenGWorld()
{
    // Ended first, so the pixels are unlocked and the earlier port is back before the copy. Source
    // and destination use the same rectangle, so nothing is scaled.
    mWorld.EndDrawing();
    mWorld.CopyImage(mDestPort, mBounds);
}
