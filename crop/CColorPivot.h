#pragma once
#include "crop/COLPivot.h"

// A handle painted in one colour with a frame in another.
class CColorPivot : public COLPivot {
public:
    CColorPivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID, const RGBColor& inPaint,
                const RGBColor& inFrame);

    Boolean Inverted() override { return false; }
    virtual void SetFrameColor(const RGBColor& inColor) { mFrameColor = inColor; }
    virtual void SetPaintColor(const RGBColor& inColor) { mPaintColor = inColor; }
    const RGBColor& GetPaintColor() const { return mPaintColor; }
    const RGBColor& GetFrameColor() const { return mFrameColor; }

    // The usual handle: painted black, framed white.
    static constexpr RGBColor kBlack{0, 0, 0};
    static constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

protected:
    RGBColor mPaintColor;
    RGBColor mFrameColor;
};
