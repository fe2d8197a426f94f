#pragma once
// An offscreen image that can become the current port: bounds, depth (1 to 32; 24 becomes 32),
// an optional colour table; erased white when made. Failing to get memory throws memFullErr.

#include "platform/qd/QDTypes.h"

class LGWorld {
public:
    LGWorld(const Rect& inBounds, SInt16 inPixelDepth = 32, GWorldFlags inFlags = 0, CTabHandle inCTableH = nullptr,
            GDHandle inGDeviceH = nullptr, const RGBColor* inBackColor = nullptr);
    LGWorld(const LGWorld&) = delete;
    LGWorld& operator=(const LGWorld&) = delete;
    virtual ~LGWorld();

    // Makes the world the current port (saving the one that was); EndDrawing goes back.
    virtual Boolean BeginDrawing();
    virtual void EndDrawing();
    // Copies the whole world (or inSourceRect of it) into inDestRect of the current port.
    virtual void CopyImage(GrafPtr inDestPort, const Rect& inDestRect, SInt16 inXferMode = 0,
                           RgnHandle inMaskRegion = nullptr) const;

    GWorldPtr GetMacGWorld() const { return mMacGWorld; }
    PixMapHandle GetPixMap() const;
    void GetBounds(Rect& outBounds) const { outBounds = mBounds; }
    SInt16 GetPixelDepth() const { return mDepth; }
    // New bounds of the same depth; the pixels are kept where the two overlap when inKeep.
    virtual void SetBounds(const Rect& inBounds);
    void MoveBounds(SInt16 inLeft, SInt16 inTop);

private:
    GWorldPtr mMacGWorld = nullptr;
    Rect mBounds{};
    SInt16 mDepth = 32;
    CTabHandle mCTable = nullptr;
    GrafPtr mSavedPort = nullptr;
    GDHandle mSavedDevice = nullptr;
    Boolean mDrawing = false;
    RGBColor mBackColor{0xFFFF, 0xFFFF, 0xFFFF};
};

// A world for the scope of a drawing: drawn into between construction and destruction, then
// copied to the port that was current at construction.
class StOffscreenGWorld {
public:
    StOffscreenGWorld(const Rect& inBounds, SInt16 inPixelDepth = 32, GWorldFlags inFlags = 0,
                      CTabHandle inCTableH = nullptr, GDHandle inGDeviceH = nullptr, const RGBColor* inBackColor = nullptr);
    StOffscreenGWorld(const StOffscreenGWorld&) = delete;
    StOffscreenGWorld& operator=(const StOffscreenGWorld&) = delete;
    ~StOffscreenGWorld();
    LGWorld& GetWorld() { return mWorld; }

private:
    GrafPtr mDestPort = nullptr;
    Rect mBounds;
    LGWorld mWorld;
};
