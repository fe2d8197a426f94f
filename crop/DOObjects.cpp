/*
 * Implements the label, rectangle and image objects, where each layer's Assign and SaveToStream
 * call the layer below first and then handle their own state. Setters return early on an equal
 * value, so that Modified is called just for a real change. The image keeps an unrotated frame and
 * a rotator about that frame's centre; its enclosing bounds, hit test and outline are derived from
 * these two. A new picture or image source also clears the cache.
 */
#include <cstdlib>

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "PowerPlantLibX/Utilities/CScaler.h"
#include "card/CStroke.h"
#include "crop/CDrawObjectUpdater.h"
#include "crop/CDrawSiteView.h"
#include "crop/CLOImage.h"
#include "platform/framework/LStream.h"
#include "platform/qd/QuickDraw.h"

// ---- label

CLabelObject::CLabelObject() { SetCursorID(30005); }

void CLabelObject::SetDontPrint(bool inDontPrint)
{
    if (mDontPrint == inDontPrint) return;
    mDontPrint = inDontPrint;
    Modified();
}

void CLabelObject::Assign(const CDrawObject& inSource, Boolean inRefresh)
{
    CDrawObjectUpdater update(*this);
    CDrawObject::Assign(inSource, inRefresh);
    if (auto* label = dynamic_cast<const CLabelObject*>(&inSource)) SetDontPrint(label->mDontPrint);
}

void CLabelObject::SaveToStream(LStream& s)
{
    CDrawObject::SaveToStream(s);
    s << static_cast<SInt16>(1) << static_cast<UInt8>(mDontPrint);
}

void CLabelObject::PrintTo(const PanelSpec& inPanel, RgnHandle inRegion)
{
    if (GetVisibleState() == triState_Off) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    // Objects that do not touch the region being printed are skipped before the attachments run.
    if (inRegion && !RectInRgn(&frame, inRegion)) return;
    if (ExecuteAttachments(msg_DrawOrPrint, &frame)) PrintPanelSelf(inPanel, inRegion);
}

void CLabelObject::PrintPanelSelf(const PanelSpec&, RgnHandle inRegion)
{
    if (mDontPrint) return;
    DrawObject();
    Rect frame;
    CalcLocalFrameRect(frame);
    Rect band{0, 0, 0, 0};
    if (inRegion) GetRegionBounds(inRegion, &band);
    // No region, or one with empty bounds, counts as covering the whole object.
    const bool empty = band.right <= band.left || band.bottom <= band.top;
    // Waits until the band reaches the right and bottom edges: an object ending at 300 is not yet
    // finished with a band that ends at 200.
    if (empty || (band.bottom >= frame.bottom && band.right >= frame.right)) Dormant();
}

// ---- rectangle

CLORectBase::CLORectBase(const CLORectBase& inOriginal)
    : LAttachable(inOriginal), IUnknownObject(inOriginal), CLabelObject(inOriginal), IDODraw(inOriginal),
      IDORectShape(inOriginal), IDOEncloseBounds(inOriginal), IDOCoordinateBounds(inOriginal)
{
    mFrame = inOriginal.mFrame;
}

void CLORectBase::SetFrame(const SLogRect& inFrame)
{
    SLogRect r = inFrame;
    // Normalized before the comparison, so that the present frame given with swapped corners
    // counts as no change.
    r.Normalize();
    if (r == mFrame) return;
    mFrame = r;
    AdjustBounds();
    Modified();
}

void CLORectBase::SetLeft(long inLeft)
{
    if (inLeft == mFrame.left) return;
    // The size is carried along, so the whole rectangle moves: left from 10 to 30 with width 50
    // puts the right side at 80.
    SetFrame(SLogRect(inLeft, mFrame.top, inLeft + GetWidth(), mFrame.top + GetHeight()));
}

void CLORectBase::SetTop(long inTop)
{
    if (inTop == mFrame.top) return;
    SetFrame(SLogRect(mFrame.left, inTop, mFrame.left + GetWidth(), inTop + GetHeight()));
}

void CLORectBase::SetWidth(long inWidth)
{
    SetFrame(SLogRect(mFrame.left, mFrame.top, mFrame.left + inWidth, mFrame.top + GetHeight()));
}

void CLORectBase::SetHeight(long inHeight)
{
    SetFrame(SLogRect(mFrame.left, mFrame.top, mFrame.left + GetWidth(), mFrame.top + inHeight));
}

// A diagonal move changes the frame twice, first across and then down, each with its own Modified.
void CLORectBase::Offset(long inDH, long inDV)
{
    SetLeft(mFrame.left + inDH);
    SetTop(mFrame.top + inDV);
}

void CLORectBase::Assign(const CDrawObject& inSource, Boolean inRefresh)
{
    CDrawObjectUpdater update(*this);
    CLabelObject::Assign(inSource, inRefresh);
    // A source that is not a rectangle leaves the frame as it is.
    if (auto* rect = dynamic_cast<const CLORectBase*>(&inSource)) SetFrame(rect->mFrame);
}

void CLORectBase::SaveToStream(LStream& s)
{
    CLabelObject::SaveToStream(s);
    s << static_cast<SInt16>(1) << mFrame;
}

// ---- image

CLOImage::CLOImage() : mPicture(new CSharedPicture(nullptr)) {}

CLOImage::CLOImage(const CLOImage& inOriginal)
    : LAttachable(inOriginal), IUnknownObject(inOriginal), CLORectBase(inOriginal), IDORotate(inOriginal),
      mPicture(inOriginal.mPicture), mRotator(inOriginal.mRotator), mImageSource(inOriginal.mImageSource)
{
    mImageRotator.Assign(inOriginal.mImageRotator);
}

void CLOImage::SetFrame(const SLogRect& inFrame)
{
    if (!(inFrame == mFrame)) {
        SLogPoint c;
        inFrame.GetCenterPoint(c);
        // The rotator turns about the frame's centre, so the centre must follow before the base
        // class adjusts the bounds.
        mRotator.SetCenter(c);
    }
    CLORectBase::SetFrame(inFrame);
}

void CLOImage::SetAngle(long inDegrees)
{
    // Brings the angle into 0 to 359. The addition is for negative input: -90 % 360 stays -90, and
    // adding 360 gives 270.
    const SInt32 b = static_cast<SInt32>(((inDegrees % 360) + 360) % 360);
    if (b == mRotator.GetAngle()) return;
    mRotator.SetAngle(b);
    Modified();
    AdjustBounds();
}

// Turns the frame's outline and takes its bounds: a 100 by 40 frame at 90 degrees encloses 40 by
// 100.
void CLOImage::GetEncloseRect(SLogRect& outRect)
{
    CStroke stroke;
    stroke.MakeRectStroke(mFrame);
    CRotator rot = mRotator;
    rot.TransformStroke(stroke);
    stroke.GetEncloseRect(outRect);
}

// Turns the point back by the image's angle instead of turning the frame, so that a plain
// rectangle test is enough.
Boolean CLOImage::HitTestSelf(const SLogPoint& inPoint)
{
    CRotator back = mRotator;
    back.SetAngle(-mRotator.GetAngle());
    SLogPoint p = inPoint;
    back.TransformPoint(p);
    return mFrame.Contains(p);
}

void CLOImage::Invert()
{
    CStroke stroke;
    stroke.MakeRectStroke(mFrame);
    CRotator rot = mRotator;
    rot.TransformStroke(stroke);
    CScaler scaler;
    GetScaler(scaler);
    stroke.ToDevice(scaler);
    stroke.Draw(true);
}

void CLOImage::ResizeTo(long inWidth, long inHeight)
{
    CDrawObjectUpdater update(*this);
    if (mRotator.GetAngle() == 0) {
        SetWidth(inWidth);
        SetHeight(inHeight);
        return;
    }
    SLogRect e;
    GetEncloseRect(e);
    // Each frame side is scaled by the wanted over the present enclosing size: width 100 with 200
    // enclosing and 300 wanted gives 100 * 300 / 200 = 150.
    const long w = CRatio(static_cast<SInt32>(GetWidth() * inWidth), e.Width()).ToInteger();
    const long h = CRatio(static_cast<SInt32>(GetHeight() * inHeight), e.Height()).ToInteger();
    SetWidth(w);
    SetHeight(h);
}

void CLOImage::SetPicture(CSharedPicture& inPicture)
{
    CSharedPicture* current = mPicture.GetObject();
    if (current == &inPicture) return;
    // Replacing a missing picture by an empty one, or one empty picture by another, is not a
    // change.
    if ((current == nullptr || current->GetPict() == nullptr) && inPicture.GetPict() == nullptr) return;
    mPicture = &inPicture;
    ClearCache();
    Modified();
    Refresh();
}

void CLOImage::SetImageSource(EImageSource inSource)
{
    if (inSource == mImageSource) return;
    mImageSource = inSource;
    ClearCache();
    Modified();
    Refresh();
}

void CLOImage::GetPictureSourceRect(Rect& outRect) const
{
    outRect = Rect{0, 0, 0, 0};
    if (mPicture && mPicture->GetPict()) QDGetPictureBounds(mPicture->GetPict(), &outRect);
}

void CLOImage::GetPictureSize(SLogRect& outRect) const
{
    Rect src;
    GetPictureSourceRect(src);
    SInt32 w = src.right - src.left, h = src.bottom - src.top;
    if (w > 0 && h > 0) {
        // Scales pixels by 254 over the resolution: 300 pixels at 150 dpi give 300 * 254 / 150 =
        // 508. An empty picture skips this and stays at its raw size.
        w = CRatio(w * 254, GetPictureDPI()).ToInteger();
        h = CRatio(h * 254, GetPictureDPI()).ToInteger();
    }
    outRect.Set(0, 0, w, h);
}

void CLOImage::Assign(const CDrawObject& inSource, Boolean inRefresh)
{
    CDrawObjectUpdater update(*this);
    CLORectBase::Assign(inSource, inRefresh);
    auto* image = dynamic_cast<const CLOImage*>(&inSource);
    if (image == nullptr) return;
    // A source without a picture leaves the present one in place.
    if (image->mPicture) SetPicture(*image->mPicture);
    SetAngle(image->mRotator.GetAngle());
    SetImageSource(image->mImageSource);
    // Copied outright, because SetFrame moves the centre just when the frame differs.
    mRotator.SetCenter(image->mRotator.GetCenter());
    mImageRotator.Assign(image->mImageRotator);
}

void CLOImage::SaveToStream(LStream& s)
{
    CLORectBase::SaveToStream(s);
    s << static_cast<SInt16>(0);
    // A missing picture is written as -1 in the picture's place.
    if (mPicture) s << *mPicture;
    else s << static_cast<SInt32>(-1);
    s << static_cast<SInt16>(mRotator.GetAngle()) << static_cast<SInt16>(mImageSource);
}

void CLOImage::DrawSelf()
{
    if (!mPicture || mPicture->GetPict() == nullptr || mFrame.IsEmpty()) return;
    CScaler scaler;
    GetScaler(scaler);
    Rect dest;
    scaler.ToDevice(mFrame, dest);
    mImageRotator.SetDrawMode(mImageSource == imageSource_Transparent ? CImageRotator::drawMode_FillColor
                                                                      : CImageRotator::drawMode_Masked);
    mImageRotator.SetDestRect(dest);
    mImageRotator.SetAngle(mRotator.GetAngle());
    // The picture is loaded into an empty rotator and then reused for later drawing, which is why
    // the setters clear the cache.
    if (mImageRotator.IsEmpty()) mImageRotator.SetPicture(mPicture->GetPict());
    mImageRotator.Draw();
}
