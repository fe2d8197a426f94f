/*
 * Turns a picture or offscreen world once, keeps the result and draws it into the current port as
 * often as asked. SetDestRect must come before SetPicture, which gives up on an empty destination.
 * SetPicture makes the source world, MakeDrawImage replaces it in mImage with the turned one, and
 * Draw calls MakeDrawImage itself. Because the source is gone after turning, a new angle, mode or
 * size empties the rotator through Dormant, and the image must then be set again.
 */
#include "card/CImageRotator.h"

#include <cmath>
#include <memory>

#include "PowerPlantLibX/Headers/UGuards.h"
#include "PowerPlantLibX/Utilities/CMaskPicture.h"
#include "PowerPlantLibX/Utilities/CRatio.h"
#include "PowerPlantLibX/Utilities/DegreeMath.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "card/CFloorRotator.h"
#include "card/CPixMap.h"
#include "card/CStroke.h"
#include "card/SLogPoint.h"
#include "platform/framework/UCursor.h"
#include "platform/qd/QuickDraw.h"

namespace {

SInt16 WidthOf(const Rect& r) { return static_cast<SInt16>(r.right - r.left); }
SInt16 HeightOf(const Rect& r) { return static_cast<SInt16>(r.bottom - r.top); }
Rect AtOrigin(const Rect& r) { return Rect{0, 0, HeightOf(r), WidthOf(r)}; }

}  // namespace

CImageRotator::CImageRotator() { Dormant(); }

CImageRotator::~CImageRotator() = default;

void CImageRotator::Assign(const CImageRotator& inOther)
{
    // The world is shared with the other rotator, but the region is copied, since Draw shifts its
    // mask in place.
    mImage = inOther.mImage;
    CopyRgn(inOther.mMask, mMask);
    mDest = inOther.mDest;
    mAngle = inOther.mAngle;
    mFillColor = inOther.mFillColor;
    mDrawMode = inOther.mDrawMode;
    mDirty = inOther.mDirty;
    mWatchCursor = inOther.mWatchCursor;
    mMaskOrigin = inOther.mMaskOrigin;
}

void CImageRotator::Dormant()
{
    mImage = nullptr;
    SetEmptyRgn(mMask);
    mDirty = true;
}

void CImageRotator::SetDrawMode(EDrawMode inMode)
{
    if (inMode == mDrawMode) return;
    mDrawMode = inMode;
    Dormant();
}

void CImageRotator::SetAngle(SInt32 inAngle)
{
    if (inAngle == mAngle) return;
    mAngle = inAngle;
    Dormant();
}

void CImageRotator::SetDestRect(const Rect& inDest)
{
    // A change of position alone keeps the image, because the turned pixels depend only on the
    // destination's size.
    if (WidthOf(inDest) != WidthOf(mDest) || HeightOf(inDest) != HeightOf(mDest)) Dormant();
    mDest = inDest;
}

void CImageRotator::SetGWorld(LGWorld& inWorld)
{
    mImage = new CSharedGWorld(&inWorld);
    mDirty = true;
}

void CImageRotator::SetPicture(PicHandle inPict)
{
    if (!inPict || EmptyRect(&mDest)) return;
    if (mWatchCursor) UCursor::SetWatch();
    Rect frame;
    QDGetPictureBounds(inPict, &frame);
    Rect size = AtOrigin(mDest);
    if (mDrawMode == drawMode_FillColor) {
        // Kept at the picture's own size; RotateGWorld stretches it to mDest, as this mode goes
        // through there even at angle 0 when the colour can be applied.
        size = AtOrigin(frame);
    } else {
        SLogRect dest, pictFrame, fitted;
        dest.FromMacRect(AtOrigin(mDest));
        pictFrame.FromMacRect(AtOrigin(frame));
        SLogRect::FitRect(dest, pictFrame, fitted);
        if (fitted.Width() < dest.Width()) fitted.ToMacRect(size);
        size = AtOrigin(size);
    }
    if (EmptyRect(&size)) return;
    LGWorld* world = PictToGWorld(inPict, &size);
    SetGWorld(*world);
}

void CImageRotator::MakeDrawImage()
{
    if (!mDirty) return;
    LGWorld* image = GetImage();
    if (!image || EmptyRect(&mDest)) return;
    EDrawMode mode = mDrawMode;
    if (mode == drawMode_FillColor && !CanColorApply(*image, mFillColor)) mode = drawMode_Masked;
    // In the other modes an unturned image stays as it is, and CopyBits in Draw stretches it to
    // the destination.
    if (mAngle != 0 || mode == drawMode_FillColor) {
        if (mWatchCursor) UCursor::SetWatch();
        const SInt16 angle = static_cast<SInt16>(mAngle);
        LGWorld* turned = nullptr;
        if (mode == drawMode_Masked) {
            turned = RotateGWorld(*image, angle, nullptr, &mDest, mMask);
            Rect mb;
            GetRegionBounds(mMask, &mb);
            // Remembered because Draw moves the region onto the destination and must then find its
            // place in the image again.
            mMaskOrigin = Point{mb.top, mb.left};
        } else if (mode == drawMode_White) {
            const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
            turned = RotateGWorld(*image, angle, &white, &mDest, nullptr);
        } else {
            turned = RotateGWorld(*image, angle, &mFillColor, &mDest, nullptr);
        }
        mImage = new CSharedGWorld(turned);
    }
    mDirty = false;
}

void CImageRotator::Draw()
{
    StColorPenState saved;
    MakeDrawImage();
    LGWorld* image = GetImage();
    if (!image || EmptyRect(&mDest)) return;
    Rect r;
    GetRotatedRect(mDest, static_cast<SInt16>(mAngle), r);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    Rect bounds;
    image->GetBounds(bounds);
    const BitMap* src = GetPortBitMapForCopyBits(image->GetMacGWorld());
    const BitMap* dst = GetPortBitMapForCopyBits(port);
    if (mDrawMode == drawMode_FillColor && CanColorApply(*image, mFillColor)) {
        TransparentImage(r, *image, mFillColor);
        return;
    }
    if (mDrawMode == drawMode_White) {
        const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF}, black{0, 0, 0};
        RGBForeColor(&black);
        RGBBackColor(&white);
        // With black on white, srcOr lets white source pixels leave the destination as it is, so
        // the white corners do not show.
        CopyBits(src, dst, &bounds, &r, srcOr, nullptr);
        return;
    }
    saved.Normalize();
    if (mAngle == 0) {
        CopyBits(src, dst, &bounds, &r, srcCopy, nullptr);
        return;
    }
    Rect mb;
    GetRegionBounds(mMask, &mb);
    // The mask lies in image coordinates: with its origin at 3 and r.left at 100, its left edge
    // must go to 103.
    OffsetRgn(mMask, static_cast<SInt16>(mMaskOrigin.h + r.left - mb.left), static_cast<SInt16>(mMaskOrigin.v + r.top - mb.top));
    CopyBits(src, dst, &bounds, &r, srcCopy, mMask);
    // Back where the turned image has it, so the next drawing moves it from there.
    GetRegionBounds(mMask, &mb);
    OffsetRgn(mMask, static_cast<SInt16>(mMaskOrigin.h - mb.left), static_cast<SInt16>(mMaskOrigin.v - mb.top));
}

void CImageRotator::GetRotatedRect(const Rect& inRect, SInt16 inAngle, Rect& outRect)
{
    SLogRect r;
    r.FromMacRect(inRect);
    SLogPoint centre;
    r.GetCenterPoint(centre);
    CFloorRotator rotator(inAngle);
    rotator.SetCenter(centre);
    CStroke stroke;
    stroke.MakeRectStroke(r);
    rotator.TransformStroke(stroke);
    SLogRect enclosing;
    stroke.GetEncloseRect(enclosing);
    enclosing.ToMacRect(outRect);
}

LGWorld* CImageRotator::RotateGWorld(LGWorld& inSource, SInt16 inAngle, const RGBColor* inFill, const Rect* inSourceRect,
                                     RgnHandle ioMask)
{
    Rect srcBounds;
    inSource.GetBounds(srcBounds);
    RGBColor background{0xFFFF, 0xFFFF, 0xFFFF};
    if (inFill) {
        background = *inFill;
    } else {
        CCurGWorld saved;
        inSource.BeginDrawing();
        // GetCPixel reads from the current port, so the source has to be current for this one
        // pixel.
        GetCPixel(srcBounds.left, srcBounds.top, &background);
        inSource.EndDrawing();
    }
    const Rect b = AtOrigin(srcBounds);
    const Rect s = inSourceRect ? AtOrigin(*inSourceRect) : b;
    Rect d;
    GetRotatedRect(s, inAngle, d);
    d = AtOrigin(d);
    double sw = WidthOf(s), sh = HeightOf(s);

    const SInt16 depth = inSource.GetPixelDepth();
    if (!QDHasLongRowBytes()) {
        const SInt32 p = depth / 8;
        // Without long row bytes, a wide image is shrunk to keep its rows short. At 32 bits p is
        // 4, so a width of 5000 needs 20000 bytes and becomes 16128 / 4 = 4032, and a height of
        // 2500 becomes 2016. The unturned size, sw by sh, shrinks by the same ratio, so the turned
        // image still fits.
        if (p > 0 && SInt32(WidthOf(d)) * p > 16382) {
            const CRatio ratio(16128 / p, WidthOf(d));
            d.right = static_cast<SInt16>(d.left + 16128 / p);
            d.bottom = static_cast<SInt16>(d.top + (ratio * HeightOf(d)).ToInteger());
            sw = (ratio * static_cast<SInt32>(sw)).ToInteger();
            sh = (ratio * static_cast<SInt32>(sh)).ToInteger();
        }
    }

    PixMapHandle srcPM = inSource.GetPixMap();
    // The background goes in here, since the loop below skips the pixels that miss the source.
    auto turned = std::make_unique<LGWorld>(d, depth, useTempMem, (**srcPM).pmTable, nullptr, &background);
    std::unique_ptr<LGWorld> maskImage;
    if (ioMask) maskImage = std::make_unique<LGWorld>(d, 1, useTempMem);

    {
        CPixMap from(srcPM);
        CPixMap to(turned->GetPixMap());
        std::unique_ptr<CPixMap> maskPixels;
        if (maskImage) maskPixels = std::make_unique<CPixMap>(maskImage->GetPixMap());
        // Works backwards: for each destination pixel, a turn by the opposite angle finds the
        // source pixel, so the result has no holes.
        const double c = DegCos(-inAngle), sn = DegSin(-inAngle);
        // Source pixels per unturned destination pixel: a source 200 wide shown 100 wide gives 2.
        const double kx = sw > 0 ? WidthOf(b) / sw : 0, ky = sh > 0 ? HeightOf(b) / sh : 0;
        const double W = WidthOf(d), H = HeightOf(d);
        const double bw2 = WidthOf(b) / 2.0, bh2 = HeightOf(b) / 2.0;
        for (SInt32 r = 0; r < HeightOf(d); ++r) {
            // Pixel centres, hence the 0.5, are measured from the middle of the new image, turned
            // back, scaled and set off from the middle of the source. The inner loop then only
            // adds the step for one column.
            double x = bw2 + kx * (c * (0.5 - W / 2) - sn * (r + 0.5 - H / 2));
            double y = bh2 + ky * (sn * (0.5 - W / 2) + c * (r + 0.5 - H / 2));
            for (SInt32 j = 0; j < WidthOf(d); ++j, x += kx * c, y += ky * sn) {
                const double fx = std::floor(x), fy = std::floor(y);
                // Outside the source: the corner keeps the background and gets no mask bit.
                if (fx < 0 || fy < 0 || fx >= WidthOf(b) || fy >= HeightOf(b)) continue;
                const SInt32 v = from.getPixel(static_cast<SInt16>(fx), static_cast<SInt16>(fy));
                to.setPixel(static_cast<SInt16>(j), static_cast<SInt16>(r), v);
                if (maskPixels) maskPixels->setPixel(static_cast<SInt16>(j), static_cast<SInt16>(r), 1);
            }
        }
    }
    if (maskImage) {
        BitMapToRegion(ioMask, GetPortBitMapForCopyBits(maskImage->GetMacGWorld()));
    }
    return turned.release();
}
