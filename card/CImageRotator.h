#pragma once
// Draws an image turned by whole degrees into a destination rectangle. The turned image is
// made by nearest-neighbour sampling and kept until the angle, the destination's size or the
// drawing mode changes.

#include "card/CSharedGWorld.h"
#include "platform/framework/LSharable.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/Pictures.h"

class CImageRotator {
public:
    // What fills the corners around the turned image.
    enum EDrawMode : SInt16 {
        drawMode_Masked = 0,     // nothing: only the turned pixels are drawn
        drawMode_White = 1,      // white
        drawMode_FillColor = 2,  // the fill colour, then drawn transparent
    };

    CImageRotator();
    ~CImageRotator();
    CImageRotator(const CImageRotator&) = delete;
    CImageRotator& operator=(const CImageRotator&) = delete;

    void Assign(const CImageRotator& inOther);
    bool IsEmpty() const { return !mImage || !mImage->GetWorld(); }
    void Dormant();
    void SetDrawMode(EDrawMode inMode);
    void SetAngle(SInt32 inAngle);
    void SetDestRect(const Rect& inDest);
    void SetFillColor(const RGBColor& inColor) { mFillColor = inColor; }
    void SetWatchCursor(bool inShow) { mWatchCursor = inShow; }
    // The world becomes the source image (and the rotator's).
    void SetGWorld(LGWorld& inWorld);
    void SetPicture(PicHandle inPict);
    void MakeDrawImage();
    void Draw();

    LGWorld* GetImage() const { return mImage ? mImage->GetWorld() : nullptr; }
    bool IsDirty() const { return mDirty; }
    RgnHandle GetMask() const { return mMask; }

    // A new image (the caller's): src stretched to *inSource's size (or its own) and turned;
    // the corners get *inFill or src's top-left colour. With ioMask, the region of the pixels
    // that came from src.
    static LGWorld* RotateGWorld(LGWorld& inSource, SInt16 inAngle, const RGBColor* inFill, const Rect* inSourceRect,
                                 RgnHandle ioMask);
    // The bounds of r turned about its centre.
    static void GetRotatedRect(const Rect& inRect, SInt16 inAngle, Rect& outRect);

private:
    TSharablePtr<CSharedGWorld> mImage;
    Rect mDest{};
    SInt32 mAngle = 0;
    RGBColor mFillColor{0xF0F0, 0xF0F0, 0xF0F0};
    EDrawMode mDrawMode = drawMode_Masked;
    bool mDirty = true;
    bool mWatchCursor = true;
    StRegion mMask;
    Point mMaskOrigin{0, 0};
};
