/*
 * Draws the handles of an object and passes presses on them to the site. A press carries the
 * handle's ghost type and the object, so the site can tell which handle was taken. Each DrawSelf
 * has two looks: inverted or coloured while the object is movable, hollow while it is not. A
 * handle keeps a plain pointer to its object, so the object must outlive it.
 */
#include "crop/CClipRectPivot.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/CRotatePivot.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UCursor.h"
#include "platform/qd/QuickDraw.h"

namespace {
const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kGreen{0, 0xFFFF, 0};
}

COLPivot::COLPivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID)
    : mObject(&inObject), mGhostType(inGhostType), mCursorID(inCursorID)
{
    mVisible = triState_On;
    mEnabled = triState_On;
    mActive = true;
}

Boolean COLPivot::Inverted() { return !mObject->IsMovable(); }

void COLPivot::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    // The press is dropped unless the handle sits directly in a CDrawSiteView.
    if (auto* site = dynamic_cast<CDrawSiteView*>(mSuperView)) site->ObjectPressed(inMouseDown, mGhostType, *mObject, this);
}

void COLPivot::AdjustMouseSelf(Point, const EventRecord&, RgnHandle)
{
    UCursor::SetTheCursor(mActive && mObject->IsMovable() ? mCursorID : mObject->GetCursorID());
}

void COLPivot::DrawHollow(const Rect& inFrame)
{
    // The frame is one pixel wide and the erasing starts one pixel in, so a 6 by 6 handle keeps an
    // empty 4 by 4 centre.
    Rect r = inFrame;
    FrameRect(&r);
    InsetRect(&r, 1, 1);
    EraseRect(&r);
}

void COLPivot::DrawSelf()
{
    StColorPenState pen;
    pen.Normalize();
    Rect r;
    CalcLocalFrameRect(r);
    if (mObject->IsMovable()) InvertRect(&r);
    else DrawHollow(r);
}

CColorPivot::CColorPivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID, const RGBColor& inPaint,
                         const RGBColor& inFrame)
    : COLPivot(inObject, inGhostType, inCursorID), mPaintColor(inPaint), mFrameColor(inFrame)
{
    mSize = 6;
}

void CRectPivot::DrawSelf()
{
    StColorPenState pen;
    pen.Normalize();
    Rect r;
    CalcLocalFrameRect(r);
    if (!mObject->IsMovable()) {
        DrawHollow(r);
        return;
    }
    RGBForeColor(&mFrameColor);
    FrameRect(&r);
    RGBForeColor(&mPaintColor);
    // The inset keeps the paint off the frame just drawn.
    InsetRect(&r, 1, 1);
    PaintRect(&r);
}

void COvalPivot::DrawSelf()
{
    StColorPenState pen;
    pen.Normalize();
    Rect r;
    CalcLocalFrameRect(r);
    if (!mObject->IsMovable()) {
        FrameOval(&r);
        InsetRect(&r, 1, 1);
        EraseOval(&r);
        return;
    }
    RGBForeColor(&mFrameColor);
    FrameOval(&r);
    RGBForeColor(&mPaintColor);
    InsetRect(&r, 1, 1);
    PaintOval(&r);
}

CRotatePivot::CRotatePivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID)
    : COvalPivot(inObject, inGhostType, inCursorID, kBlack, kWhite)
{
    SetPaintColor(kGreen);
}

CClipRectPivot::CClipRectPivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID)
    : CRectPivot(inObject, inGhostType, inCursorID, kBlack, kWhite)
{
    // Runs after the base constructors, so 7 replaces the 6 set by CColorPivot.
    mSize = 7;
}
