/*
 * Implements a scrolling container of panes. Frame, image location and revealed rectangle are held
 * in port coordinates, and from them come the port origin, the scroll position and the clipping. A
 * move or scroll shifts the numbers here, passes the same shift to the sub-panes, then recomputes
 * the derived values from this view downwards and drops the focus. Drawing, printing, clicks and
 * state changes also enter at a view and go down through mSubPanes, whose order is the drawing
 * order. sInFocusView is shared by all views, and FocusDraw must have set up the port before
 * anything is drawn in local coordinates.
 */
#include "platform/framework/LView.h"

#include <algorithm>

#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

using framework::Clamp16;
using framework::MakeRect;

LView* LView::sInFocusView = nullptr;

LView::LView()
{
    // With an image as large as the frame there is nothing to scroll, and the view counts as one
    // panel.
    mImageSize = {mFrameSize.width, mFrameSize.height};
    CalcPortOrigin();
    CalcRevealedRect();
}

LView::LView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LPane(inPaneInfo)
{
    InitView(inViewInfo);
}

LView::LView(LStream* inStream) : LPane(inStream)
{
    SViewInfo info;
    *inStream >> info.imageSize.width >> info.imageSize.height >> info.scrollPos.h >> info.scrollPos.v
        >> info.scrollUnit.h >> info.scrollUnit.v >> info.reconcileOverhang;
    // All six numbers are checked before InitView calculates with them. A throw here leaves the
    // constructor, so ~LView does not run, but the base parts are destroyed.
    for (SInt32 v : {info.imageSize.width, info.imageSize.height, info.scrollPos.h, info.scrollPos.v, info.scrollUnit.h,
                     info.scrollUnit.v})
        if (!framework::IsRecordCoordinate(v)) Throw_(err_BadViewData);
    InitView(info);
}

LView::LView(const LView& inOriginal)
    : LAttachable(inOriginal),
      LPane(inOriginal),
      mImageSize(inOriginal.mImageSize),
      mImageLocation(inOriginal.mImageLocation),
      mScrollUnit(inOriginal.mScrollUnit),
      mReconcileOverhang(inOriginal.mReconcileOverhang)
{
    // The derived values are computed afresh instead of copied: without a super view, the copy
    // reveals its whole frame, whatever clipped the original.
    CalcPortOrigin();
    CalcRevealedRect();
}

// Sets up the state shared by the two constructors that take view data. Negative image sizes
// become 0, and scroll units below 1 become 1 so that a scroll step always moves forward.
void LView::InitView(const SViewInfo& inViewInfo)
{
    mImageSize = {std::max<SInt32>(0, inViewInfo.imageSize.width), std::max<SInt32>(0, inViewInfo.imageSize.height)};
    mScrollUnit = inViewInfo.scrollUnit;
    if (mScrollUnit.h <= 0) mScrollUnit.h = 1;
    if (mScrollUnit.v <= 0) mScrollUnit.v = 1;
    mReconcileOverhang = inViewInfo.reconcileOverhang;
    // The scroll position is not stored but kept as the distance between frame and image. A frame
    // at 20 scrolled by 30 puts the image at -10, and GetScrollPosition gives back 20 - (-10) =
    // 30.
    mImageLocation = {mFrameLocation.h - inViewInfo.scrollPos.h, mFrameLocation.v - inViewInfo.scrollPos.v};
    CalcPortOrigin();
    CalcRevealedRect();
}

// The loop ends only because a deleted pane takes itself out of mSubPanes. The static pointers are
// cleared afterwards so that neither keeps pointing to a dead view.
LView::~LView()
{
    while (!mSubPanes.empty()) delete mSubPanes.back();  // each one unlinks itself
    if (sInFocusView == this) sInFocusView = nullptr;
    if (sDefaultView == this) sDefaultView = nullptr;
}

void LView::GetScrollPosition(SPoint32& outPosition) const
{
    outPosition = {mFrameLocation.h - mImageLocation.h, mFrameLocation.v - mImageLocation.v};
}

// ---- geometry

void LView::CalcPortOrigin()
{
    // The origin is the local coordinate shown at the port's top left, hence the opposite sign: an
    // image at -30 gives origin 30. Clamp16 fits the result into the 16-bit fields of a Point.
    mPortOrigin.h = Clamp16(-mImageLocation.h);
    mPortOrigin.v = Clamp16(-mImageLocation.v);
}

// Computes the part of the frame that no super view cuts off, then does the same for the
// sub-views. It reads the super view's stored rectangle, so that one must be up to date first;
// after a change, start at the topmost view affected.
void LView::CalcRevealedRect()
{
    CalcPortFrameRect(mRevealedRect);
    if (mSuperView) {
        Rect superRevealed;
        mSuperView->GetRevealedRect(superRevealed);
        mRevealedRect = framework::Intersect(mRevealedRect, superRevealed);
    }
    for (LPane* sub : mSubPanes)
        if (auto* view = dynamic_cast<LView*>(sub)) view->CalcRevealedRect();
}

void LView::PropagateFrameChange()
{
    CalcPortOrigin();
    CalcRevealedRect();
    OutOfFocus(nullptr);
}

void LView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    if (inWidthDelta == 0 && inHeightDelta == 0) return;
    const SDimension16 before = mFrameSize;
    LPane::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    PropagateFrameChange();
    // The change is measured, not taken from the arguments, so the sub-panes adapt to what the
    // base class really did to the frame.
    const SInt32 dw = mFrameSize.width - before.width;
    const SInt32 dh = mFrameSize.height - before.height;
    // Loops over a copy, because adapting a pane may change mSubPanes and invalidate the
    // iterators.
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) sub->AdaptToSuperFrameSize(dw, dh, inRefresh);
    ReconcileFrameAndImage(inRefresh);
}

// Moves frame and image together, so the scroll position stays the same. The two Refresh calls
// cover the old place and the new one.
void LView::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    if (inHorizDelta == 0 && inVertDelta == 0) return;
    if (inRefresh) Refresh();
    mFrameLocation.h += inHorizDelta;
    mFrameLocation.v += inVertDelta;
    mImageLocation.h += inHorizDelta;
    mImageLocation.v += inVertDelta;
    for (LPane* sub : mSubPanes) sub->AdaptToSuperScroll(inHorizDelta, inVertDelta);
    // Must follow the shift of the sub-panes. Sub-views have by then recomputed their revealed
    // rectangles against this view's old one, and this pass from the top corrects them.
    PropagateFrameChange();
    if (inRefresh) Refresh();
}

void LView::AdaptToSuperScroll(SInt32 inHorizScroll, SInt32 inVertScroll)
{
    LPane::AdaptToSuperScroll(inHorizScroll, inVertScroll);
    mImageLocation.h += inHorizScroll;
    mImageLocation.v += inVertScroll;
    for (LPane* sub : mSubPanes) sub->AdaptToSuperScroll(inHorizScroll, inVertScroll);
    CalcPortOrigin();
    CalcRevealedRect();
}

void LView::PutInside(LView* inView, Boolean inOrient)
{
    LPane::PutInside(inView, inOrient);
    CalcRevealedRect();
}

void LView::ResizeImageTo(SInt32 inWidth, SInt32 inHeight, Boolean inRefresh)
{
    inWidth = std::max<SInt32>(0, inWidth);
    inHeight = std::max<SInt32>(0, inHeight);
    if (inWidth == mImageSize.width && inHeight == mImageSize.height) return;
    mImageSize = {inWidth, inHeight};
    // A smaller image may leave the view scrolled too far, so the position is corrected before the
    // super view hears of the change.
    ReconcileFrameAndImage(inRefresh);
    if (mSuperView) mSuperView->SubImageChanged(this);
}

void LView::ResizeImageBy(SInt32 inWidthDelta, SInt32 inHeightDelta, Boolean inRefresh)
{
    ResizeImageTo(mImageSize.width + inWidthDelta, mImageSize.height + inHeightDelta, inRefresh);
}

// Turns the position into a delta for ScrollImageBy. The target is not pinned, so a position
// outside the image is accepted.
void LView::ScrollImageTo(SInt32 inLeftLocation, SInt32 inTopLocation, Boolean inRefresh)
{
    SPoint32 pos;
    GetScrollPosition(pos);
    ScrollImageBy(inLeftLocation - pos.h, inTopLocation - pos.v, inRefresh);
}

void LView::ScrollImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh)
{
    if (inLeftDelta == 0 && inTopDelta == 0) return;
    // Scrolling right by 10 moves the image 10 to the left, so the image and the sub-panes get the
    // negated delta while the frame stays in place.
    mImageLocation.h -= inLeftDelta;
    mImageLocation.v -= inTopDelta;
    CalcPortOrigin();
    for (LPane* sub : mSubPanes) sub->AdaptToSuperScroll(-inLeftDelta, -inTopDelta);
    CalcRevealedRect();
    OutOfFocus(nullptr);
    // Comes after the geometry is updated, since ScrollBits converts its region with the new
    // mPortOrigin.
    if (inRefresh) ScrollBits(inLeftDelta, inTopDelta);
    if (mSuperView) mSuperView->SubImageChanged(this);
}

Boolean LView::ScrollPinnedImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh)
{
    SPoint32 pos;
    GetScrollPosition(pos);
    // Answers the part of the delta that can be used on one axis. With position 90, delta 20,
    // image 200 and frame 100, the largest position is 100, so the answer is 10. At position 120,
    // already past the end, a delta of 10 gives 0 and one of -10 gives -10.
    const auto pin = [](SInt32 position, SInt32 delta, SInt32 imageSize, SInt32 frameSize) {
        const SInt32 maxPos = std::max<SInt32>(0, imageSize - frameSize);
        SInt32 target = position + delta;
        // Never past either end, but never jump back when already beyond one.
        if (delta > 0) target = std::min(target, std::max(maxPos, position));
        else if (delta < 0) target = std::max(target, std::min<SInt32>(0, position));
        return target - position;
    };
    const SInt32 dh = pin(pos.h, inLeftDelta, mImageSize.width, mFrameSize.width);
    const SInt32 dv = pin(pos.v, inTopDelta, mImageSize.height, mFrameSize.height);
    if (dh == 0 && dv == 0) return false;
    ScrollImageBy(dh, dv, inRefresh);
    return true;
}

void LView::ScrollBits(SInt32 inLeftDelta, SInt32 inTopDelta)
{
    if (!FocusExposed()) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    // When the shift is as large as the frame, no pixel on screen can be reused, so the whole
    // frame is redrawn.
    if (std::abs(inLeftDelta) >= mFrameSize.width || std::abs(inTopDelta) >= mFrameSize.height) {
        Refresh();
        return;
    }
    // ScrollRect moves the pixels against the scroll direction and fills this region with the area
    // left to draw. The region comes back in local coordinates: with origin 30, local 40 is port
    // 10.
    StRegion updateRgn;
    ::ScrollRect(&frame, Clamp16(-inLeftDelta), Clamp16(-inTopDelta), updateRgn);
    // The uncovered area, from local to port coordinates.
    OffsetRgn(updateRgn, Clamp16(-mPortOrigin.h), Clamp16(-mPortOrigin.v));
    InvalPortRgn(updateRgn);
}

// Works when mReconcileOverhang is set. With position 80, frame 100 and image 150 the overhang is
// 30, so the view scrolls back by 30 to 50. The step is limited by the position itself, so an
// image smaller than the frame ends at 0, not at a negative position.
void LView::ReconcileFrameAndImage(Boolean inRefresh)
{
    if (!mReconcileOverhang) return;
    SPoint32 pos;
    GetScrollPosition(pos);
    SInt32 dh = 0, dv = 0;
    // Scroll back so that no empty space shows past the right or bottom of the image.
    const SInt32 overhangH = pos.h + mFrameSize.width - mImageSize.width;
    if (overhangH > 0 && pos.h > 0) dh = -std::min(overhangH, pos.h);
    const SInt32 overhangV = pos.v + mFrameSize.height - mImageSize.height;
    if (overhangV > 0 && pos.v > 0) dv = -std::min(overhangV, pos.v);
    if (dh != 0 || dv != 0) ScrollImageBy(dh, dv, inRefresh);
}

void LView::SubImageChanged(LView*) {}

// Scrolls one unit on each axis where the point lies outside the frame; right and bottom count as
// outside. Answers false when the point is inside or the image is already at its end, so a caller
// can tell that nothing moved.
Boolean LView::AutoScrollImage(Point inLocalPt)
{
    Rect frame;
    CalcLocalFrameRect(frame);
    SInt32 dh = 0, dv = 0;
    if (inLocalPt.h < frame.left) dh = -mScrollUnit.h;
    else if (inLocalPt.h >= frame.right) dh = mScrollUnit.h;
    if (inLocalPt.v < frame.top) dv = -mScrollUnit.v;
    else if (inLocalPt.v >= frame.bottom) dv = mScrollUnit.v;
    if (dh == 0 && dv == 0) return false;
    return ScrollPinnedImageBy(dh, dv, true);
}

void LView::CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels)
{
    const auto count = [](SInt32 image, SInt32 frame) -> UInt32 {
        if (frame <= 0 || image <= 0) return 1;
        // Rounds up so that a partly filled panel counts: image 250 with frame 100 gives 349 / 100
        // = 3, and image 200 gives 2.
        return static_cast<UInt32>((image + frame - 1) / frame);
    };
    outHorizPanels = count(mImageSize.width, mFrameSize.width);
    outVertPanels = count(mImageSize.height, mFrameSize.height);
}

Boolean LView::ScrollToPanel(const PanelSpec& inPanel)
{
    UInt32 horiz = 1, vert = 1;
    CountPanels(horiz, vert);
    if (inPanel.horizIndex < 1 || inPanel.horizIndex > horiz || inPanel.vertIndex < 1 || inPanel.vertIndex > vert)
        return false;
    // Panel 3 of a 100-wide frame starts at 200. The scroll is not pinned, so a partly filled last
    // panel still starts at its own edge and does not repeat part of the one before. No refresh is
    // asked for.
    ScrollImageTo(static_cast<SInt32>(inPanel.horizIndex - 1) * mFrameSize.width,
                  static_cast<SInt32>(inPanel.vertIndex - 1) * mFrameSize.height, false);
    return true;
}

PanelSpec LView::PanelForPage(UInt32 inPage)
{
    UInt32 horiz = 1, vert = 1;
    CountPanels(horiz, vert);
    const UInt64 panels = UInt64{horiz} * vert;
    if (panels == 0 || inPage == 0) return PanelSpec{1, 1, inPage};
    // Panels run across first, then down. With 3 across and 2 down, page 5 has index 4 and gives
    // column 2, row 2; page 9 is held to index 5, column 3, row 2.
    const UInt32 index = static_cast<UInt32>(std::min<UInt64>(inPage, panels) - 1);
    return PanelSpec{index % horiz + 1, index / horiz + 1, inPage};
}

void LView::SuperPrintPanel(const PanelSpec& inSuperPanel, RgnHandle inSuperPrintRgnH)
{
    if (!IsVisible() || framework::IsEmptyRect(mRevealedRect)) return;
    if (inSuperPrintRgnH && !RectInRgn(&mRevealedRect, inSuperPrintRgnH)) return;
    const PanelSpec panel = PanelForPage(inSuperPanel.pageNumber);
    if (!ScrollToPanel(panel) || !FocusDraw()) return;

    StRegion printRgn(mRevealedRect);
    if (inSuperPrintRgnH) SectRgn(printRgn, inSuperPrintRgnH, printRgn);
    if (EmptyRgn(printRgn)) return;
    {
        // A separate local copy is used for clipping, because printRgn must stay in port
        // coordinates for the sub-panes. The block ends the clip state before they print.
        StRegion localRgn;
        CopyRgn(printRgn, localRgn);
        OffsetRgn(localRgn, mPortOrigin.h, mPortOrigin.v);
        StClipRgnState clip(localRgn);
        Rect frame;
        CalcLocalFrameRect(frame);
        if (ExecuteAttachments(msg_DrawOrPrint, &frame)) PrintPanelSelf(panel);
    }
    // Lends the region to PrintSubPanes and puts the old handle back on leaving, also after an
    // exception. It is declared after printRgn, so mPrintRgnH is restored before that region is
    // disposed of.
    StValueChanger<RgnHandle> region(mPrintRgnH, printRgn);
    PrintSubPanes(panel);
    FocusDraw();
}

void LView::PrintSubPanes(const PanelSpec& inPanel)
{
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) sub->SuperPrintPanel(inPanel, mPrintRgnH);
}

// ---- coordinates

void LView::PortToLocalPoint(Point& ioPoint) const
{
    // With origin 30, port 10 becomes local 40; LocalToPortPoint subtracts the origin again.
    ioPoint.h = Clamp16(ioPoint.h + mPortOrigin.h);
    ioPoint.v = Clamp16(ioPoint.v + mPortOrigin.v);
}

void LView::LocalToPortPoint(Point& ioPoint) const
{
    ioPoint.h = Clamp16(ioPoint.h - mPortOrigin.h);
    ioPoint.v = Clamp16(ioPoint.v - mPortOrigin.v);
}

// ---- sub-panes

void LView::AddSubPane(LPane* inSub)
{
    if (inSub && std::find(mSubPanes.begin(), mSubPanes.end(), inSub) == mSubPanes.end()) {
        mSubPanes.push_back(inSub);
        if (auto* view = dynamic_cast<LView*>(inSub)) view->CalcRevealedRect();
    }
}

// Unlinks the pane without deleting it. The focus is dropped whichever view has it, since it may
// lie inside the removed pane.
void LView::RemoveSubPane(LPane* inSub)
{
    std::erase(mSubPanes, inSub);
    if (inSub && inSub->mSuperView == this) inSub->mSuperView = nullptr;
    OutOfFocus(nullptr);
}

void LView::MoveSubPane(SInt32 inFrom, SInt32 inTo)
{
    const SInt32 n = CountSubPanes();
    if (inFrom < 1 || inFrom > n || inTo < 1 || inTo > n || inFrom == inTo) return;
    LPane* pane = mSubPanes[static_cast<size_t>(inFrom - 1)];
    mSubPanes.erase(mSubPanes.begin() + (inFrom - 1));
    // inTo is the place in the finished list, so it needs no correction after the erase: moving 1
    // to 3 in A B C D gives B C D, then B C A D.
    mSubPanes.insert(mSubPanes.begin() + (inTo - 1), pane);
}

void LView::SwapSubPanes(SInt32 inFirst, SInt32 inSecond)
{
    const SInt32 n = CountSubPanes();
    if (inFirst < 1 || inFirst > n || inSecond < 1 || inSecond > n) return;
    std::swap(mSubPanes[static_cast<size_t>(inFirst - 1)], mSubPanes[static_cast<size_t>(inSecond - 1)]);
}

// Searches depth first, beginning with this view. If an ID occurs twice, the first match in
// drawing order wins.
LPane* LView::FindPaneByID(PaneIDT inPaneID)
{
    if (inPaneID == mPaneID) return this;
    for (LPane* sub : mSubPanes)
        if (LPane* found = sub->FindPaneByID(inPaneID)) return found;
    return nullptr;
}

SInt32 LView::GetValueForPaneID(PaneIDT inPaneID)
{
    LPane* pane = FindPaneByID(inPaneID);
    return pane ? pane->GetValue() : 0;
}

void LView::SetValueForPaneID(PaneIDT inPaneID, SInt32 inValue)
{
    if (LPane* pane = FindPaneByID(inPaneID)) pane->SetValue(inValue);
}

StringPtr LView::GetDescriptorForPaneID(PaneIDT inPaneID, Str255 outDescriptor)
{
    // Makes an empty Pascal string first, which is what the caller gets when the pane is missing.
    outDescriptor[0] = 0;
    if (LPane* pane = FindPaneByID(inPaneID)) pane->GetDescriptor(outDescriptor);
    return outDescriptor;
}

void LView::SetDescriptorForPaneID(PaneIDT inPaneID, ConstStringPtr inDescriptor)
{
    if (LPane* pane = FindPaneByID(inPaneID)) pane->SetDescriptor(inDescriptor);
}

LPane* LView::FindSubPaneHitBy(SInt32 inHorizPort, SInt32 inVertPort) const
{
    // Goes backwards because the last pane is in front and must win where panes overlap.
    for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it)
        if ((*it)->IsHitBy(inHorizPort, inVertPort)) return *it;
    return nullptr;
}

LPane* LView::FindDeepSubPaneContaining(SInt32 inHorizPort, SInt32 inVertPort) const
{
    LPane* hit = FindSubPaneHitBy(inHorizPort, inVertPort);
    if (auto* view = dynamic_cast<LView*>(hit)) {
        if (LPane* deeper = view->FindDeepSubPaneContaining(inHorizPort, inVertPort)) return deeper;
    }
    // If nothing deeper is hit, the direct sub-pane is the answer, or null when there was none.
    return hit;
}

// ---- states carried to the sub-panes

void LView::Show()
{
    const bool wasVisible = IsVisible();
    LPane::Show();
    if (!wasVisible && IsVisible())
        for (LPane* sub : mSubPanes) sub->SuperShow();
}
void LView::Hide()
{
    const bool wasVisible = IsVisible();
    LPane::Hide();
    if (wasVisible)
        for (LPane* sub : mSubPanes) sub->SuperHide();
}
void LView::SuperShow()
{
    const bool wasVisible = IsVisible();
    LPane::SuperShow();
    if (!wasVisible && IsVisible())
        for (LPane* sub : mSubPanes) sub->SuperShow();
}
void LView::SuperHide()
{
    const bool wasVisible = IsVisible();
    LPane::SuperHide();
    if (wasVisible)
        for (LPane* sub : mSubPanes) sub->SuperHide();
}
void LView::Enable()
{
    const bool was = IsEnabled();
    LPane::Enable();
    if (!was && IsEnabled())
        for (LPane* sub : mSubPanes) sub->SuperEnable();
}
void LView::Disable()
{
    const bool was = IsEnabled();
    LPane::Disable();
    if (was)
        for (LPane* sub : mSubPanes) sub->SuperDisable();
}
void LView::SuperEnable()
{
    const bool was = IsEnabled();
    LPane::SuperEnable();
    if (!was && IsEnabled())
        for (LPane* sub : mSubPanes) sub->SuperEnable();
}
void LView::SuperDisable()
{
    const bool was = IsEnabled();
    LPane::SuperDisable();
    if (was)
        for (LPane* sub : mSubPanes) sub->SuperDisable();
}
void LView::Activate()
{
    const bool was = IsActive();
    LPane::Activate();
    if (!was && IsActive())
        for (LPane* sub : mSubPanes) sub->SuperActivate();
}
void LView::Deactivate()
{
    const bool was = IsActive();
    LPane::Deactivate();
    if (was)
        for (LPane* sub : mSubPanes) sub->SuperDeactivate();
}
void LView::SuperActivate()
{
    const bool was = IsActive();
    LPane::SuperActivate();
    if (!was && IsActive())
        for (LPane* sub : mSubPanes) sub->SuperActivate();
}
void LView::SuperDeactivate()
{
    const bool was = IsActive();
    LPane::SuperDeactivate();
    if (was)
        for (LPane* sub : mSubPanes) sub->SuperDeactivate();
}

// ---- drawing

void LView::OutOfFocus(LView* inView)
{
    // Null drops the focus of any view; otherwise it is dropped only if inView holds it.
    if (inView == nullptr || sInFocusView == inView) sInFocusView = nullptr;
}

void LView::EstablishPort()
{
    if (GrafPtr port = GetMacPort()) SetPort(port);
}

Boolean LView::FocusDraw(LPane*)
{
    GrafPtr port = GetMacPort();
    if (port == nullptr) return false;
    // Always set up afresh: the program's own drawing may have changed origin and clip.
    SetPort(port);
    // SetOrigin and ClipRect act on the current port, so SetPort comes first. The clip is then
    // given in local coordinates: with origin 30, a revealed left edge at port 20 becomes 50.
    SetOrigin(mPortOrigin.h, mPortOrigin.v);
    Rect clip = framework::Offset(mRevealedRect, mPortOrigin.h, mPortOrigin.v);
    ClipRect(&clip);
    sInFocusView = this;
    return true;
}

void LView::Draw(RgnHandle inSuperDrawRgnH)
{
    if (!IsVisible() || framework::IsEmptyRect(mRevealedRect)) return;
    if (inSuperDrawRgnH && !RectInRgn(&mRevealedRect, inSuperDrawRgnH)) return;
    if (!FocusDraw()) return;

    // The part of the update region this view reveals, in local coordinates.
    StRegion drawRgn(mRevealedRect);
    if (inSuperDrawRgnH) SectRgn(drawRgn, inSuperDrawRgnH, drawRgn);
    if (EmptyRgn(drawRgn)) return;
    // drawRgn stays in port coordinates because the sub-panes receive it, so the clip uses its own
    // shifted copy.
    StRegion localRgn;
    CopyRgn(drawRgn, localRgn);
    OffsetRgn(localRgn, mPortOrigin.h, mPortOrigin.v);
    {
        StClipRgnState clip(localRgn);
        Rect frame;
        CalcLocalFrameRect(frame);
        // An attachment can suppress DrawSelf by its answer, but the sub-panes are still drawn.
        if (ExecuteAttachments(msg_DrawOrPrint, &frame)) DrawSelf();
    }
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) sub->Draw(drawRgn);
    // The sub-panes may have left their own origin and clip in the port, so this view's are set
    // again.
    FocusDraw();
}

// A disabled view also blocks clicks on its sub-panes. Otherwise the front pane under the point
// gets the click, and the view handles it itself when there is none.
void LView::Click(SMouseDownEvent& inMouseDown)
{
    if (!IsEnabled()) return;
    if (LPane* hit = FindSubPaneHitBy(inMouseDown.wherePort.h, inMouseDown.wherePort.v)) {
        hit->Click(inMouseDown);
    } else {
        LPane::Click(inMouseDown);
    }
}

void LView::AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn)
{
    if (LPane* hit = FindSubPaneHitBy(inPortPt.h, inPortPt.v)) hit->AdjustMouse(inPortPt, inMacEvent, outMouseRgn);
    else LPane::AdjustMouse(inPortPt, inMacEvent, outMouseRgn);
}

// Sub-panes finish before their view, so its FinishCreate can rely on theirs having run.
void LView::FinishCreateTree()
{
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        if (auto* view = dynamic_cast<LView*>(sub)) view->FinishCreateTree();
        else sub->FinishCreate();
    }
    FinishCreate();
}
