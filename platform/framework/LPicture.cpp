/*
 * Draws a picture resource by its ID, fetched anew for each drawing, in a view whose image
 * FinishCreateSelf sizes to the picture through SetPictureID.
 */
#include "platform/framework/LPicture.h"

#include "platform/framework/LStream.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

LPicture::LPicture(LStream* inStream) : LView(inStream) { *inStream >> mPICTid; }

LPicture::LPicture(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ResIDT inPICTid)
    : LView(inPaneInfo, inViewInfo), mPICTid(inPICTid)
{
}

void LPicture::FinishCreateSelf() { SetPictureID(mPICTid); }

void LPicture::SetPictureID(ResIDT inPICTid)
{
    mPICTid = inPICTid;
    auto pict = reinterpret_cast<PicHandle>(GetResource('PICT', inPICTid));
    // When the resource can't be had, the new ID stays set but the image keeps its old size.
    if (pict == nullptr) return;
    Rect bounds;
    QDGetPictureBounds(pict, &bounds);
    ResizeImageTo(bounds.right - bounds.left, bounds.bottom - bounds.top, false);
    Refresh();
}

void LPicture::DrawSelf()
{
    auto pict = reinterpret_cast<PicHandle>(GetResource('PICT', mPICTid));
    if (pict == nullptr) return;
    Rect bounds;
    QDGetPictureBounds(pict, &bounds);
    // Moves the bounds to the image's origin: left 10 and right 110 become 0 and 100.
    OffsetRect(&bounds, static_cast<SInt16>(-bounds.left), static_cast<SInt16>(-bounds.top));
    DrawPicture(pict, &bounds);
}
