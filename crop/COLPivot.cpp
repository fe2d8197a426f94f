/*
 * Shows a drag handle, passes a press on it to the site together with its ghost type, and picks
 * the cursor over it. IsMovable decides the look: inverted for an object that can move, hollow for
 * one that cannot.
 */
#include "crop/COLPivot.h"

#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UCursor.h"
#include "platform/qd/QuickDraw.h"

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
    // Under any other kind of super view a press does nothing.
    if (auto* site = dynamic_cast<CDrawSiteView*>(mSuperView)) site->ObjectPressed(inMouseDown, mGhostType, *mObject, this);
}

void COLPivot::AdjustMouseSelf(Point, const EventRecord&, RgnHandle)
{
    UCursor::SetTheCursor(mActive && mObject->IsMovable() ? mCursorID : mObject->GetCursorID());
}

void COLPivot::DrawHollow(const Rect& inFrame)
{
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
    // Inverts what lies beneath, so drawing twice without repainting the background would wipe the
    // handle out.
    if (mObject->IsMovable()) InvertRect(&r);
    else DrawHollow(r);
}
