/*
 * Draws a shared picture into a logical frame and turns it through mRotator, whose centre follows
 * the frame's. The frame itself stays upright; outline, bounds and hit test apply the rotation
 * when asked. SetPicture and SetImageSource drop the picture cached in mImageRotator, and DrawSelf
 * loads it again when needed.
 */
#include "crop/CLOImage.h"

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "PowerPlantLibX/Utilities/CScaler.h"
#include "card/CStroke.h"
#include "crop/CDrawObjectUpdater.h"
#include "platform/framework/LStream.h"
#include "platform/qd/QuickDraw.h"

// Starts with a holder whose picture is null, so DrawSelf has to test both the holder and its
// content.
CLOImage::CLOImage() : mPicture(new CSharedPicture(nullptr)) {}

// A clone shares the picture holder with its original but has an image rotator of its own.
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
        // The centre moves before the base stores the frame and calls AdjustBounds, so that bounds
        // worked out there see the new centre.
        mRotator.SetCenter(c);
    }
    CLORectBase::SetFrame(inFrame);
}

void CLOImage::SetAngle(long inDegrees)
{
    // Brings the angle into 0 to 359. A remainder keeps its sign in C++, so -90 stays -90, plus
    // 360 gives 270.
    const SInt32 b = static_cast<SInt32>(((inDegrees % 360) + 360) % 360);
    if (b == mRotator.GetAngle()) return;
    mRotator.SetAngle(b);
    Modified();
    AdjustBounds();
}

// Measures the turned outline: a frame 100 wide and 40 high comes out about 40 wide and 100 high
// at 90 degrees.
void CLOImage::GetEncloseRect(SLogRect& outRect)
{
    CStroke stroke;
    stroke.MakeRectStroke(mFrame);
    CRotator rot = mRotator;
    rot.TransformStroke(stroke);
    stroke.GetEncloseRect(outRect);
}

Boolean CLOImage::HitTestSelf(const SLogPoint& inPoint)
{
    // Turns the point back instead of the frame forward, so that an upright Contains can answer.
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
    // The arguments are weighed against the enclosing rectangle, and the frame is scaled by the
    // same ratio. A frame 100 wide, enclosed by 200 and asked for 300, becomes 100 * 300 / 200 =
    // 150 wide.
    const long w = CRatio(static_cast<SInt32>(GetWidth() * inWidth), e.Width()).ToInteger();
    const long h = CRatio(static_cast<SInt32>(GetHeight() * inHeight), e.Height()).ToInteger();
    SetWidth(w);
    SetHeight(h);
}

void CLOImage::SetPicture(CSharedPicture& inPicture)
{
    CSharedPicture* current = mPicture.GetObject();
    if (current == &inPicture) return;
    // Two holders without a picture count as equal, so the present one stays and nothing is
    // redrawn.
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
        // Reckons 254 logical units to the inch: 360 source pixels at 180 dpi give 360 * 254 / 180
        // = 508.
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
    // A source of another kind passes on just what the base classes could take from it.
    if (image == nullptr) return;
    if (image->mPicture) SetPicture(*image->mPicture);
    SetAngle(image->mRotator.GetAngle());
    SetImageSource(image->mImageSource);
    // Comes after the base Assign, whose SetFrame has already set the centre from the frame, so
    // the source's own centre wins.
    mRotator.SetCenter(image->mRotator.GetCenter());
    mImageRotator.Assign(image->mImageRotator);
}

void CLOImage::SaveToStream(LStream& s)
{
    CLORectBase::SaveToStream(s);
    s << static_cast<SInt16>(0);
    // Without a holder a -1 stands in the picture's place; angle and image source follow in both
    // cases, and a reader must keep this order.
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
    // The picture is loaded once and then kept, so a change of picture shows only after
    // ClearCache.
    if (mImageRotator.IsEmpty()) mImageRotator.SetPicture(mPicture->GetPict());
    mImageRotator.Draw();
}
