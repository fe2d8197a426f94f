/*
 * Implements the basic rectangle of the view tree: its place, its visible, enabled and active
 * states, its drawing and its clicks. The frame is kept in port coordinates, while drawing and
 * click handling use local ones; conversions, focus, invalidation and colors are passed up through
 * mSuperView. Each state is On, Off or Latent, where Latent means wanted but held back by the
 * super view. Draw and Click prepare the pane, let attachments veto the action, and then call the
 * Self method that does the work.
 */
#include "platform/framework/LPane.h"

#include <cstdlib>
#include <optional>

#include "platform/core/Ticks.h"
#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LView.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UCursor.h"
#include "platform/qd/QuickDraw.h"

using framework::Clamp16;
using framework::MakeRect;

LView* LPane::sDefaultView = nullptr;
SInt16 LPane::sBitDepth = 32;
Boolean LPane::sDeviceHasColor = true;
// These four describe the last click on any pane, so clicks on different panes do not add up to a
// double click.
LPane* LPane::sLastPaneClicked = nullptr;
SInt16 LPane::sClickCount = 0;
UInt32 LPane::sWhenLastMouseDown = 0;
Point LPane::sWhereLastMouseDown{};

LPane::LPane()
{
    mVisible = triState_Latent;
    mEnabled = triState_Latent;
}

LPane::LPane(const SPaneInfo& inPaneInfo) { InitPane(inPaneInfo); }

LPane::LPane(LStream* inStream)
{
    // The reads must keep this order, since it is the layout of the record.
    SPaneInfo info;
    SInt32 superView = 0;
    *inStream >> info.paneID >> info.width >> info.height >> info.visible >> info.enabled
        >> info.bindings.left >> info.bindings.top >> info.bindings.right >> info.bindings.bottom
        >> info.left >> info.top >> info.userCon >> superView;
    // Rejected before InitPane, which would add the values to the super view's position and insert
    // the pane.
    if (!framework::IsRecordCoordinate(info.left) || !framework::IsRecordCoordinate(info.top)) Throw_(err_BadViewData);
    info.superView = (superView == -1) ? sDefaultView : nullptr;
    InitPane(info);
}

// The copy does not take over the super view, so On falls back to Latent until the copy is put
// somewhere. Off is an explicit choice and stays Off.
LPane::LPane(const LPane& inOriginal)
    : LAttachable(inOriginal),
      mPaneID(inOriginal.mPaneID),
      mFrameSize(inOriginal.mFrameSize),
      mFrameLocation(inOriginal.mFrameLocation),
      mUserCon(inOriginal.mUserCon),
      mFrameBinding(inOriginal.mFrameBinding),
      mVisible(inOriginal.mVisible == triState_Off ? triState_Off : triState_Latent),
      mEnabled(inOriginal.mEnabled == triState_Off ? triState_Off : triState_Latent),
      mActive(inOriginal.mActive == triState_Off ? triState_Off : triState_Latent),
      mRefreshAllWhenResized(inOriginal.mRefreshAllWhenResized)
{
}

void LPane::InitPane(const SPaneInfo& inPaneInfo)
{
    mPaneID = inPaneInfo.paneID;
    // Negative sizes become 0, so the frame is never inside out from the start.
    mFrameSize = {std::max<SInt16>(inPaneInfo.width, 0), std::max<SInt16>(inPaneInfo.height, 0)};
    mFrameBinding = inPaneInfo.bindings;
    mUserCon = inPaneInfo.userCon;
    mVisible = inPaneInfo.visible ? triState_Latent : triState_Off;
    mEnabled = inPaneInfo.enabled ? triState_Latent : triState_Off;
    mActive = triState_Latent;
    mFrameLocation = {inPaneInfo.left, inPaneInfo.top};
    if (inPaneInfo.superView) {
        // The location is given in the super view's image coordinates.
        SPoint32 image;
        inPaneInfo.superView->GetImageLocation(image);
        // With the super view's image at 100, a left of 10 puts the pane at 110 in the port.
        mFrameLocation = {inPaneInfo.left + image.h, inPaneInfo.top + image.v};
        // Passing false sets the states without calling ShowSelf, EnableSelf or ActivateSelf. This
        // can run inside the constructor, where a virtual call would not reach a subclass's
        // override.
        PutInside(inPaneInfo.superView, false);
    } else {
        // A root starts shown, enabled and active as far as it is concerned.
        if (mVisible == triState_Latent) mVisible = triState_On;
        if (mEnabled == triState_Latent) mEnabled = triState_On;
    }
}

LPane::~LPane()
{
    // The super view must not keep a pointer to a dead pane.
    if (mSuperView) mSuperView->RemoveSubPane(this);
    // A new pane at the same address could otherwise pass for the one clicked last.
    if (sLastPaneClicked == this) sLastPaneClicked = nullptr;
}

LPane* LPane::FindPaneByID(PaneIDT inPaneID) { return inPaneID == mPaneID ? this : nullptr; }

StringPtr LPane::GetDescriptor(Str255 outDescriptor) const
{
    outDescriptor[0] = 0;
    return outDescriptor;
}

void LPane::GetSelection(AEDesc& outDesc) const
{
    outDesc.descriptorType = typeNull;
    outDesc.dataHandle = nullptr;
}

// ---- frame

Boolean LPane::CalcPortFrameRect(Rect& outRect) const
{
    outRect = MakeRect(mFrameLocation.h, mFrameLocation.v, mFrameLocation.h + mFrameSize.width,
                       mFrameLocation.v + mFrameSize.height);
    return true;
}

Boolean LPane::CalcLocalFrameRect(Rect& outRect) const
{
    CalcPortFrameRect(outRect);
    // The corners are converted one by one because the conversion works on points; Point takes v
    // before h.
    Point topLeft{outRect.top, outRect.left};
    Point botRight{outRect.bottom, outRect.right};
    PortToLocalPoint(topLeft);
    PortToLocalPoint(botRight);
    outRect = Rect{topLeft.v, topLeft.h, botRight.v, botRight.h};
    return true;
}

void LPane::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    if (inWidthDelta == 0 && inHeightDelta == 0) return;
    // Refreshed before and after the change, so that both the old and the new area are redrawn.
    if (inRefresh) Refresh();
    // The sum is made in 32 bits and then limited: width 20 with a delta of -50 gives 0.
    mFrameSize.width = Clamp16(std::max<SInt32>(0, mFrameSize.width + inWidthDelta));
    mFrameSize.height = Clamp16(std::max<SInt32>(0, mFrameSize.height + inHeightDelta));
    if (inRefresh) Refresh();
}

void LPane::ResizeFrameTo(SInt16 inWidth, SInt16 inHeight, Boolean inRefresh)
{
    ResizeFrameBy(Clamp16(inWidth - mFrameSize.width), Clamp16(inHeight - mFrameSize.height), inRefresh);
}

void LPane::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    if (inHorizDelta == 0 && inVertDelta == 0) return;
    if (inRefresh) Refresh();
    mFrameLocation.h += inHorizDelta;
    mFrameLocation.v += inVertDelta;
    if (inRefresh) Refresh();
}

void LPane::PlaceInSuperFrameAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh)
{
    SPoint32 superFrame{};
    if (mSuperView) mSuperView->GetFrameLocation(superFrame);
    // An absolute place is turned into a move: a super frame at 50, inHoriz 10 and a pane now at
    // 75 give a move of -15, to 60. Going through MoveBy keeps the refreshing in one place.
    MoveBy(superFrame.h + inHoriz - mFrameLocation.h, superFrame.v + inVert - mFrameLocation.v, inRefresh);
}

void LPane::PlaceInSuperImageAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh)
{
    // Measured from the image rather than the frame, so the result depends on how far the super
    // view is scrolled.
    SPoint32 image{};
    if (mSuperView) mSuperView->GetImageLocation(image);
    MoveBy(image.h + inHoriz - mFrameLocation.h, image.v + inVert - mFrameLocation.v, inRefresh);
}

void LPane::AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh)
{
    SInt32 widthDelta = 0, heightDelta = 0, horizMove = 0, vertMove = 0;
    // Bound on both sides, the pane stretches; bound on the right only, it moves; otherwise it
    // stays. If the super view grows by 30, a pane bound left and right becomes 30 wider. The
    // vertical direction works the same way.
    if (mFrameBinding.right) {
        if (mFrameBinding.left) widthDelta = inSurrWidthDelta;
        else horizMove = inSurrWidthDelta;
    }
    if (mFrameBinding.bottom) {
        if (mFrameBinding.top) heightDelta = inSurrHeightDelta;
        else vertMove = inSurrHeightDelta;
    }
    if (widthDelta != 0 || heightDelta != 0) ResizeFrameBy(Clamp16(widthDelta), Clamp16(heightDelta), inRefresh);
    if (horizMove != 0 || vertMove != 0) MoveBy(horizMove, vertMove, inRefresh);
}

void LPane::AdaptToSuperScroll(SInt32 inHorizScroll, SInt32 inVertScroll)
{
    // Only the location shifts; nothing is invalidated here, so redrawing is left to the caller.
    mFrameLocation.h += inHorizScroll;
    mFrameLocation.v += inVertScroll;
}

// ---- tree

void LPane::PutInside(LView* inView, Boolean inOrient)
{
    // Returning early keeps the pane from being removed and added again in the same view.
    if (mSuperView == inView) return;
    if (mSuperView) mSuperView->RemoveSubPane(this);
    mSuperView = inView;
    // A null view just takes the pane out of the tree, with its states left as they were.
    if (inView == nullptr) return;
    inView->AddSubPane(this);
    if (inOrient) {
        // Follow the new super view's states.
        if (inView->IsVisible()) SuperShow();
        else SuperHide();
        if (inView->IsEnabled()) SuperEnable();
        else SuperDisable();
        if (inView->IsActive()) SuperActivate();
        else SuperDeactivate();
    } else {
        // Only Latent is raised; a pane that was switched off stays off inside a visible view.
        if (inView->IsVisible() && mVisible == triState_Latent) mVisible = triState_On;
        if (inView->IsEnabled() && mEnabled == triState_Latent) mEnabled = triState_On;
        if (inView->IsActive() && mActive == triState_Latent) mActive = triState_On;
    }
}

// ---- coordinates

void LPane::PortToLocalPoint(Point& ioPoint) const
{
    // A pane has no origin of its own. Without a super view the point stays as it is.
    if (mSuperView) mSuperView->PortToLocalPoint(ioPoint);
}

void LPane::LocalToPortPoint(Point& ioPoint) const
{
    if (mSuperView) mSuperView->LocalToPortPoint(ioPoint);
}

void LPane::GlobalToPortPoint(Point& ioPoint) const
{
    if (mSuperView) mSuperView->GlobalToPortPoint(ioPoint);
}

void LPane::PortToGlobalPoint(Point& ioPoint) const
{
    if (mSuperView) mSuperView->PortToGlobalPoint(ioPoint);
}

Boolean LPane::PointIsInFrame(SInt32 inHorizPort, SInt32 inVertPort) const
{
    // The right and bottom edges are outside: a frame at 10 with width 20 holds 10 to 29, so
    // adjoining panes do not both claim a point.
    return inHorizPort >= mFrameLocation.h && inHorizPort < mFrameLocation.h + mFrameSize.width &&
           inVertPort >= mFrameLocation.v && inVertPort < mFrameLocation.v + mFrameSize.height;
}

Boolean LPane::IsHitBy(SInt32 inHorizPort, SInt32 inVertPort)
{
    return IsVisible() && PointIsInFrame(inHorizPort, inVertPort);
}

// ---- states

void LPane::Show()
{
    // On and Latent already mean that the pane is wanted, so only Off has work to do.
    if (mVisible != triState_Off) return;
    if (mSuperView == nullptr || mSuperView->IsVisible()) {
        // Must come before Refresh, which does nothing for a pane that is not visible.
        mVisible = triState_On;
        ShowSelf();
        Refresh();
    } else {
        // SuperShow will turn this to On when the super view appears.
        mVisible = triState_Latent;
    }
}

void LPane::Hide()
{
    if (mVisible == triState_On) {
        // Invalidates while the pane still counts as visible; after the change Refresh would
        // return at once.
        Refresh();
        HideSelf();
    }
    // Also turns Latent to Off, so that a later SuperShow does not bring the pane back.
    mVisible = triState_Off;
}

void LPane::SuperShow()
{
    if (mVisible == triState_Latent) {
        mVisible = triState_On;
        ShowSelf();
    }
}

void LPane::SuperHide()
{
    if (mVisible == triState_On) {
        // Latent rather than Off remembers that the pane should return with its super view.
        mVisible = triState_Latent;
        HideSelf();
    }
}

void LPane::Enable()
{
    if (mEnabled != triState_Off) return;
    if (mSuperView == nullptr || mSuperView->IsEnabled()) {
        mEnabled = triState_On;
        EnableSelf();
    } else {
        mEnabled = triState_Latent;
    }
}

void LPane::Disable()
{
    if (mEnabled == triState_On) {
        // Set before the hook runs, so that DisableSelf finds the new state.
        mEnabled = triState_Off;
        DisableSelf();
    }
    // Covers a Latent pane, which needs no DisableSelf because it was not On.
    mEnabled = triState_Off;
}

void LPane::SuperEnable()
{
    if (mEnabled == triState_Latent) {
        mEnabled = triState_On;
        EnableSelf();
    }
}

void LPane::SuperDisable()
{
    if (mEnabled == triState_On) {
        mEnabled = triState_Latent;
        DisableSelf();
    }
}

void LPane::Activate()
{
    // Both Off and Latent go on from here, unlike in Show and Enable, which act only on Off.
    if (mActive == triState_On) return;
    if (mSuperView == nullptr || mSuperView->IsActive()) {
        mActive = triState_On;
        ActivateSelf();
    } else {
        mActive = triState_Latent;
    }
}

void LPane::Deactivate()
{
    if (mActive == triState_On) {
        mActive = triState_Off;
        DeactivateSelf();
    }
    mActive = triState_Off;
}

void LPane::SuperActivate()
{
    // Unlike SuperShow and SuperEnable, this turns on a pane that is Off too, so a Deactivate
    // lasts only until the super view is next activated.
    if (mActive != triState_On) {
        mActive = triState_On;
        ActivateSelf();
    }
}

void LPane::SuperDeactivate()
{
    if (mActive == triState_On) {
        mActive = triState_Latent;
        DeactivateSelf();
    }
}

// ---- drawing

GrafPtr LPane::GetMacPort() const { return mSuperView ? mSuperView->GetMacPort() : nullptr; }

Boolean LPane::FocusDraw(LPane*)
{
    // The pane names itself to its super view, which does the focusing; a pane outside a tree
    // cannot be focused.
    return mSuperView ? mSuperView->FocusDraw(this) : false;
}

Boolean LPane::CalcRevealedFrame(Rect& outRect) const
{
    CalcPortFrameRect(outRect);
    if (mSuperView) {
        Rect revealed;
        mSuperView->GetRevealedRect(revealed);
        // Cuts the frame down to what the super view reveals; the answer is false when nothing is
        // left.
        outRect = framework::Intersect(outRect, revealed);
    }
    return !framework::IsEmptyRect(outRect);
}

// The exposed area is the frame unless a subclass overrides this. Refresh and FocusForDrawing both
// use it, so what gets invalidated and what may be drawn stay in step.
Boolean LPane::CalcPortExposedRect(Rect& outRect) const { return CalcPortFrameRect(outRect); }

Boolean LPane::CalcRevealedExposedRect(Rect& outRect) const
{
    CalcPortExposedRect(outRect);
    if (mSuperView) {
        Rect revealed;
        mSuperView->GetRevealedRect(revealed);
        outRect = framework::Intersect(outRect, revealed);
    }
    return !framework::IsEmptyRect(outRect);
}

Boolean LPane::FocusExposed(Boolean inAlwaysFocus)
{
    Rect revealed;
    const Boolean exposed = IsVisible() && GetMacPort() != nullptr && CalcRevealedFrame(revealed);
    // inAlwaysFocus sets the focus even for a pane that cannot be seen, but the answer still tells
    // whether it is exposed.
    if (exposed || inAlwaysFocus) {
        if (!FocusDraw()) return false;
    }
    return exposed;
}

Boolean LPane::FocusForDrawing(RgnHandle inSuperRgnH, std::optional<StClipRgnState>& outClip)
{
    Rect exposed;
    if (!IsVisible() || !CalcRevealedExposedRect(exposed)) return false;
    // Both are in port coordinates here; a pane outside the region being updated is skipped before
    // any focusing.
    if (inSuperRgnH && !RectInRgn(&exposed, inSuperRgnH)) return false;
    // Focus comes before the clipping below, which applies to the current port.
    if (!FocusDraw()) return false;
    Rect frame, portFrame;
    CalcLocalFrameRect(frame);
    CalcPortFrameRect(portFrame);
    // The exposed rectangle in local coordinates.
    const Rect drawn = framework::Offset(exposed, frame.left - portFrame.left, frame.top - portFrame.top);
    // Only the part being updated is drawn, so that drawing which toggles pixels (XOR,
    // inverting) is never done twice over pixels that were not erased.
    outClip.emplace();
    outClip->ClipToIntersection(drawn);
    if (inSuperRgnH && mSuperView) {
        // Works on a copy, because the caller's region must stay in port coordinates for its
        // further use.
        StRegion local;
        CopyRgn(inSuperRgnH, local);
        const Point origin = mSuperView->GetPortOrigin();
        // Port becomes local by adding the origin: with an origin of 100, port position 30 is
        // local 130.
        OffsetRgn(local, origin.h, origin.v);
        StRegion current;
        GetClip(current);
        SectRgn(current, local, current);
        SetClip(current);
    }
    return true;
}

void LPane::Draw(RgnHandle inSuperDrawRgnH)
{
    // Declared here so that the clip state lives until DrawSelf has returned.
    std::optional<StClipRgnState> clip;
    if (!FocusForDrawing(inSuperDrawRgnH, clip)) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    // An attachment that answers false replaces the pane's own drawing.
    if (ExecuteAttachments(msg_DrawOrPrint, &frame)) DrawSelf();
}

void LPane::SuperPrintPanel(const PanelSpec& inSuperPanel, RgnHandle inSuperPrintRgnH)
{
    std::optional<StClipRgnState> clip;
    if (!FocusForDrawing(inSuperPrintRgnH, clip)) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    if (ExecuteAttachments(msg_DrawOrPrint, &frame)) PrintPanelSelf(inSuperPanel);
}

// Printing draws the same as the screen unless a subclass overrides this.
void LPane::PrintPanelSelf(const PanelSpec&) { DrawSelf(); }

void LPane::Refresh()
{
    Rect exposed;
    if (!IsVisible() || !CalcRevealedExposedRect(exposed)) return;
    InvalPortRect(&exposed);
}

void LPane::RefreshRect(const Rect& inLocalRect)
{
    if (!IsVisible()) return;
    Point topLeft{inLocalRect.top, inLocalRect.left};
    Point botRight{inLocalRect.bottom, inLocalRect.right};
    LocalToPortPoint(topLeft);
    LocalToPortPoint(botRight);
    Rect portRect{topLeft.v, topLeft.h, botRight.v, botRight.h};
    Rect revealed;
    if (!CalcRevealedFrame(revealed)) return;
    // Limited to the revealed frame, so a caller may pass a rectangle larger than the pane.
    portRect = framework::Intersect(portRect, revealed);
    if (!framework::IsEmptyRect(portRect)) InvalPortRect(&portRect);
}

void LPane::DontRefresh(Boolean inOKIfHidden)
{
    Rect revealed;
    if (!IsVisible() && !inOKIfHidden) return;
    CalcPortFrameRect(revealed);
    ValidPortRect(&revealed);
}

void LPane::InvalPortRect(const Rect* inRect)
{
    // Passed up until a view overrides it; without a super view the request is dropped.
    if (mSuperView) mSuperView->InvalPortRect(inRect);
}
void LPane::InvalPortRgn(RgnHandle inRgn)
{
    if (mSuperView) mSuperView->InvalPortRgn(inRgn);
}
void LPane::ValidPortRect(const Rect* inRect)
{
    if (mSuperView) mSuperView->ValidPortRect(inRect);
}
void LPane::ValidPortRgn(RgnHandle inRgn)
{
    if (mSuperView) mSuperView->ValidPortRgn(inRgn);
}

void LPane::ApplyForeAndBackColors() const
{
    RGBColor fore, back;
    GetForeAndBackColors(&fore, &back);
    RGBForeColor(&fore);
    RGBBackColor(&back);
}

void LPane::GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const
{
    // Colors are inherited; the top of the chain falls back to black on white, and there either
    // pointer may be null.
    if (mSuperView) {
        mSuperView->GetForeAndBackColors(outForeColor, outBackColor);
        return;
    }
    if (outForeColor) *outForeColor = RGBColor{0, 0, 0};
    if (outBackColor) *outBackColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

// ---- mouse

void LPane::Click(SMouseDownEvent& inMouseDown)
{
    // Returns before the click is counted, so a delayed or disabled click leaves the click count
    // alone.
    if (inMouseDown.delaySelect || !IsEnabled()) return;
    inMouseDown.whereLocal = inMouseDown.wherePort;
    PortToLocalPoint(inMouseDown.whereLocal);
    // Counted before the attachments and ClickSelf run, so both can tell a single click from a
    // double.
    UpdateClickCount(inMouseDown);
    if (ExecuteAttachments(msg_Click, &inMouseDown)) ClickSelf(inMouseDown);
}

void LPane::ClickSelf(const SMouseDownEvent&) {}

void LPane::UpdateClickCount(const SMouseDownEvent& inMouseDown)
{
    const UInt32 when = inMouseDown.macEvent.when;
    // Time is measured from the previous click, not the first, so a steady series keeps counting
    // 1, 2, 3. The unsigned subtraction also holds when the tick count wraps around.
    if (sLastPaneClicked == this && sClickCount > 0 && when - sWhenLastMouseDown <= GetDblTime() &&
        PointsAreClose(sWhereLastMouseDown, inMouseDown.macEvent.where)) {
        ++sClickCount;
    } else {
        sClickCount = 1;
    }
    sLastPaneClicked = this;
    sWhenLastMouseDown = when;
    sWhereLastMouseDown = inMouseDown.macEvent.where;
}

Boolean LPane::PointsAreClose(Point inFirstPt, Point inSecondPt) const
{
    // Up to 4 pixels on each axis count as the same place: (10, 10) and (14, 6) are close, (10,
    // 10) and (15, 10) are not.
    return std::abs(inFirstPt.h - inSecondPt.h) <= 4 && std::abs(inFirstPt.v - inSecondPt.v) <= 4;
}

void LPane::AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn)
{
    // The cast is needed because attachments take a plain pointer; they can also keep the pane
    // from setting its own cursor.
    if (ExecuteAttachments(msg_AdjustCursor, const_cast<EventRecord*>(&inMacEvent)))
        AdjustMouseSelf(inPortPt, inMacEvent, outMouseRgn);
}

// The arrow replaces whatever cursor another pane has left behind.
void LPane::AdjustMouseSelf(Point, const EventRecord&, RgnHandle) { UCursor::SetArrow(); }

void LPane::FinishCreate()
{
    FinishCreateSelf();
}
