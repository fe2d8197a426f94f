/*
 * Spans a rectangle from the press point to the pointer and selects by it at the release.
 */
#include "crop/COLSelectGhost.h"

#include "crop/CDrawSiteView.h"
#include "platform/framework/LException.h"
#include "platform/qd/QuickDraw.h"

void COLSelectGhost::Start(const SLogPoint& inPoint, UInt16)
{
    mAnchor = mCurrent = inPoint;
}

void COLSelectGhost::Move(const SLogPoint& inOffset, UInt16)
{
    mCurrent = mAnchor;
    mCurrent.OffsetBy(inOffset);
    mCurrent.Shrink(mLimitArea);
}

void COLSelectGhost::DeviceRect(Rect& outRect) const
{
    if (mSite == nullptr) Throw_(err_NilPointer);
    SLogRect r(mAnchor, mCurrent);
    r.Normalize();
    mSite->ToDevice(r, outRect);
}

void COLSelectGhost::Invert()
{
    Rect r;
    DeviceRect(r);
    FrameRect(&r);
}

void COLSelectGhost::Fix(UInt16)
{
    Rect r;
    DeviceRect(r);
    // QuickDraw leaves the right and bottom edges out of a rectangle; a band from 10 to 10 becomes
    // 10 to 11 instead of empty.
    r.right += 1;
    r.bottom += 1;
    mSite->SelectObjByArea(r);
}
