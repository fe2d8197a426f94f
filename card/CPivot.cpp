/*
 * Draws the selection handles and starts a resize when a fill handle is clicked. The click passes
 * the handle's position code and the local mouse point to a new resize ghost, which the site
 * receives through addGhost.
 */
#include "card/CFillPivot.h"
#include "card/CFramePivot.h"
#include "card/CPivot.h"

#include "card/CDisplayObject.h"
#include "card/CObjectList.h"
#include "card/CResizeGhost.h"
#include "card/CSiteView.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UCursor.h"
#include "platform/qd/QuickDraw.h"

namespace {

constexpr SInt16 kPivotSize = 5;

SPaneInfo PivotInfo()
{
    SPaneInfo info;
    info.width = kPivotSize;
    info.height = kPivotSize;
    return info;
}

void PaintAndFrame(LPane& inPane, const RGBColor& inFill, const RGBColor& inFrame)
{
    // The saver puts the port's colours and pen back on return, so the handle's colours do not
    // leak into later drawing.
    StColorPenState pen;
    pen.Normalize();
    Rect r;
    inPane.CalcLocalFrameRect(r);
    RGBForeColor(&inFill);
    PaintRect(&r);
    RGBForeColor(&inFrame);
    FrameRect(&r);
}

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

}  // namespace

CPivot::CPivot(UInt8 inPosition, SInt16 inCursorID) : LPane(PivotInfo()), mPosition(inPosition), mCursorID(inCursorID) {}

void CPivot::AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn)
{
    // A cursor ID of 0 means the handle has no cursor of its own and leaves the choice to LPane.
    if (mCursorID != 0)
        UCursor::SetTheCursor(mCursorID);
    else
        LPane::AdjustMouseSelf(inPortPt, inMacEvent, outMouseRgn);
}

void CFramePivot::DrawSelf() { PaintAndFrame(*this, kBlack, kWhite); }

void CFillPivot::DrawSelf() { PaintAndFrame(*this, kWhite, kBlack); }

void CFillPivot::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    auto* site = dynamic_cast<CSiteView*>(GetSuperView());
    if (site == nullptr) return;
    CObjectList list;
    // An empty list must return here, because the next line takes its first object.
    if (site->makeObjectList(list, true) == 0) return;
    site->addGhost(new CResizeGhost(*list[0], inMouseDown.whereLocal, mPosition));
}
