#pragma once
// Regions whose handles come from one process-wide pool (last released, first reused), the
// saver of the current port's clip region, and small drawing-state types.

#include "PowerPlantLibX/Array/CTArray.h"
#include "platform/qd/QuickDraw.h"

class CRgnPool {
public:
    CRgnPool() = default;
    ~CRgnPool();
    CRgnPool(const CRgnPool&) = delete;
    CRgnPool& operator=(const CRgnPool&) = delete;

    // A free region (the one released last), or a new empty one.
    RgnHandle Allocate();
    // Empties the region and keeps it for reuse.
    void Release(RgnHandle rgn);
    SInt32 GetFreeCount() const { return static_cast<SInt32>(mFree.GetCount()); }

    static CRgnPool& Shared();

private:
    CTArray<RgnHandle> mFree;
};

class CRegion {
public:
    CRegion() = default;
    explicit CRegion(const Rect& r);
    ~CRegion() { dispose(); }
    CRegion(const CRegion&) = delete;
    CRegion& operator=(const CRegion&) = delete;

    // Taken from the pool on first use.
    RgnHandle getHandle();
    operator RgnHandle() { return getHandle(); }

    CRegion& operator&=(RgnHandle other);
    void offset(SInt16 dh, SInt16 dv);
    // Ends a recording opened on the handle.
    void close();
    // Gives the handle back to the pool.
    void dispose();

private:
    RgnHandle mHandle = nullptr;
    bool mRecording = false;
};

// Saves the current port's clip region and puts it back (also when it goes).
class CClipRgnState {
public:
    CClipRgnState() { Save(); }
    ~CClipRgnState() { Restore(); }
    CClipRgnState(const CClipRgnState&) = delete;
    CClipRgnState& operator=(const CClipRgnState&) = delete;

    void Save();
    // The clip becomes the saved clip intersected with rgn (never with the current clip).
    void ClipToIntersection(RgnHandle rgn);
    void ClipToIntersectionRgn(RgnHandle rgn) { ClipToIntersection(rgn); }
    void ClipToIntersection(const Rect& r);
    void Restore();

private:
    CRegion mSaved;
};

class CRGBColor : public RGBColor {
public:
    CRGBColor() = default;  // black
    CRGBColor(UInt16 r, UInt16 g, UInt16 b) { Assign(r, g, b); }
    void Assign(UInt16 r, UInt16 g, UInt16 b)
    {
        red = r;
        green = g;
        blue = b;
    }
};

// The current port's font metrics and the heights made from them.
class CFontInfo : public FontInfo {
public:
    CFontInfo() { InitFontInfo(); }
    virtual ~CFontInfo();

    void InitFontInfo();
    SInt16 TextHeight() const { return mTextHeight; }
    SInt16 LineHeight() const { return static_cast<SInt16>(ascent + descent + leading); }

private:
    SInt16 mTextHeight = 0;
};
