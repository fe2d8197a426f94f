/*
 * Drawing runs in a fixed order: focus the view, narrow the clip to what needs redrawing, draw the
 * view itself, then hand the same update region to its sub-panes. Scrolling first moves the
 * pending updates that lie in the scrolled rectangle, then the pixels. The clip-out functions take
 * sub-pane frames away from the current clip and report whether a pending update still touches
 * what is left. Global, port and local coordinates all occur here, so regions are shifted into one
 * system before they are combined.
 */
#include "PowerPlantLibX/Panes/CView.h"

#include <cstdio>
#include <exception>

#include "PowerPlantLibX/Utilities/CRegion.h"
#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UReanimator.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Windows.h"

namespace {

// The update region of a view: its revealed rectangle, within the given region and the port's
// visible region, in port coordinates (as sub-panes take it). False when there is nothing to draw.
bool PortUpdateRegion(LView& view, RgnHandle inSuperDrawRgnH, RgnHandle outRgn)
{
    Rect revealed;
    view.GetRevealedRect(revealed);
    RectRgn(outRgn, &revealed);
    if (inSuperDrawRgnH) SectRgn(outRgn, inSuperDrawRgnH, outRgn);
    if (GrafPtr port = view.GetMacPort()) {
        StRegion vis;
        GetPortVisibleRegion(port, vis);
        // The visible region follows the port's origin, which focusing has moved.
        Rect bounds;
        // Subtracting the bounds brings the visible region back to port coordinates: with
        // bounds.left at 20, a pixel at 20 moves to 0 and lines up with the revealed rectangle.
        GetPortBounds(port, &bounds);
        OffsetRgn(vis, static_cast<SInt16>(-bounds.left), static_cast<SInt16>(-bounds.top));
        SectRgn(outRgn, vis, outRgn);
    }
    return !EmptyRgn(outRgn);
}

}  // namespace

void CView::Draw(RgnHandle inSuperDrawRgnH)
{
    DrawWithSubPanes(*this, inSuperDrawRgnH, [this] { DrawSelf(); }, "a view");
}

void CView::DrawWithSubPanes(LView& inView, RgnHandle inSuperDrawRgnH, const std::function<void()>& inDrawSelf,
                             const char* inWhat)
{
    try {
        if (!inView.FocusExposed()) return;
        StRegion updateRgn;
        if (!PortUpdateRegion(inView, inSuperDrawRgnH, updateRgn)) return;
        // Focusing put the origin so that local coordinates hold; the clip is local too.
        StRegion localRgn;
        // The shift is made on a copy because the sub-panes below need updateRgn in port
        // coordinates. With an origin of h 20, port 5 becomes local 25.
        CopyRgn(updateRgn, localRgn);
        const Point origin = inView.GetPortOrigin();
        OffsetRgn(localRgn, origin.h, origin.v);
        SetClip(localRgn);
        // Taken after SetClip and before inDrawSelf, so that Restore brings back the narrowed clip
        // whatever the view's own drawing did to it.
        CClipRgnState clip;
        Rect frame;
        inView.CalcLocalFrameRect(frame);
        if (inView.ExecuteAttachments(msg_DrawOrPrint, &frame)) inDrawSelf();
        // The loop runs over its own list, so a change to the view's sub-panes during drawing does
        // not upset the iteration.
        const std::vector<LPane*> subs = inView.GetSubPanes();
        for (LPane* sub : subs) {
            // A sub-pane's focus or clip never reaches the next one.
            inView.FocusDraw();
            clip.Restore();
            sub->Draw(updateRgn);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quellmarin: drawing %s failed: %s\n", inWhat, e.what());
    } catch (...) {
        std::fprintf(stderr, "Quellmarin: drawing %s failed\n", inWhat);
    }
    OutOfFocus(nullptr);
}

void CView::ReconcileFrameAndImage(Boolean inRefresh)
{
    // With mReconcileOverhang off, an image scrolled past its end stays where it is. Otherwise the
    // base class works without refreshing, and the whole view is refreshed here if the caller
    // asked for it.
    if (!mReconcileOverhang) return;
    LView::ReconcileFrameAndImage(false);
    if (inRefresh) Refresh();
}

void CView::SafeScrollRect(const Rect& inRect, SInt16 inDH, SInt16 inDV, RgnHandle ioUpdateRgn, LPane* inPane)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    WindowPtr window = port ? GetWindowFromPort(port) : nullptr;
    if (window && inPane) {
        StRegion pending;
        GetWindowRegion(window, kWindowUpdateRgn, pending);
        if (!EmptyRgn(pending)) {
            // Where the global origin lies in the pane's local coordinates.
            Point origin{0, 0};
            // The update region is global. If the pane's local zero lies at global h 100, global 0
            // converts to local -100, and an update at global 110 lands at local 10.
            inPane->GlobalToPortPoint(origin);
            inPane->PortToLocalPoint(origin);
            OffsetRgn(pending, origin.h, origin.v);
            StRegion inside(inRect);
            SectRgn(pending, inside, pending);
            if (!EmptyRgn(pending)) {
                // Local to port for the pane's validation calls.
                Point portOffset{0, 0};
                inPane->LocalToPortPoint(portOffset);
                StRegion portRgn;
                CopyRgn(pending, portRgn);
                OffsetRgn(portRgn, portOffset.h, portOffset.v);
                // The old place is validated before the moved one is invalidated; in the other
                // order, an overlap of the two would be lost. With inDV -10 and a rectangle from 0
                // to 100, an update at 5 to 15 moves to -5 to 5 and is cut to 0 to 5.
                inPane->ValidPortRgn(portRgn);
                OffsetRgn(pending, inDH, inDV);
                SectRgn(pending, inside, pending);
                OffsetRgn(pending, portOffset.h, portOffset.v);
                inPane->InvalPortRgn(pending);
            }
        }
    }
    ScrollRect(&inRect, inDH, inDV, ioUpdateRgn);
}

namespace {

// Removes the pane's frame from the current clip; the frame in the view's local coordinates.
void SubtractFrame(LView* inView, LPane* inPane, RgnHandle ioClip)
{
    Rect frame;
    inPane->CalcPortFrameRect(frame);
    // Point holds v before h, and Rect runs top, left, bottom, right, hence the swapped order here
    // and in the rebuilt rectangle.
    Point topLeft{frame.top, frame.left};
    Point botRight{frame.bottom, frame.right};
    inView->PortToLocalPoint(topLeft);
    inView->PortToLocalPoint(botRight);
    const Rect local{topLeft.v, topLeft.h, botRight.v, botRight.h};
    StRegion frameRgn(local);
    DiffRgn(ioClip, frameRgn, ioClip);
}

Boolean ClipMeetsUpdate(LView* inView, RgnHandle inClip)
{
    WindowPtr window = GetWindowFromPort(inView->GetMacPort());
    if (window == nullptr) return false;
    StRegion update;
    GetWindowRegion(window, kWindowUpdateRgn, update);
    if (EmptyRgn(update)) return false;
    // Global to the view's local coordinates.
    Point origin{0, 0};
    inView->GlobalToPortPoint(origin);
    inView->PortToLocalPoint(origin);
    OffsetRgn(update, origin.h, origin.v);
    SectRgn(update, inClip, update);
    return !EmptyRgn(update);
}

}  // namespace

Boolean CView::ClipOutSubPane(LView* inView, LPane* inPane)
{
    if (inView == nullptr) Throw_(err_NilPointer);
    // A null or hidden pane leaves the clip alone and answers true without looking at the update
    // region.
    if (inPane == nullptr || !inPane->IsVisible()) return true;
    StRegion clip;
    GetClip(clip);
    SubtractFrame(inView, inPane, clip);
    SetClip(clip);
    return ClipMeetsUpdate(inView, clip);
}

Boolean CView::ClipOutSubPane(LView* inView, PaneIDT inPaneID)
{
    if (inView == nullptr) Throw_(err_NilPointer);
    // A null result from the lookup takes the early exit of the other overload.
    return ClipOutSubPane(inView, inView->FindPaneByID(inPaneID));
}

Boolean CView::ClipOutAllSubPanes(LView* inView)
{
    if (inView == nullptr) Throw_(err_NilPointer);
    StRegion clip;
    // The frames are all taken from one copy of the clip, which is set once at the end.
    GetClip(clip);
    for (LPane* sub : inView->GetSubPanes())
        if (sub->IsVisible()) SubtractFrame(inView, sub, clip);
    SetClip(clip);
    return ClipMeetsUpdate(inView, clip);
}

LView* CView::CreateViewFromResource(ResIDT inPPobID, LView* inSuperView, LCommander* inCommander)
{
    LView* savedView = LPane::GetDefaultView();
    LCommander* savedCommander = LCommander::GetDefaultCommander();
    LAttachable* savedAttachable = LAttachable::GetDefaultAttachable();
    // The destructor puts the three defaults back after CreateView has finished, and also when it
    // throws.
    struct Restore {
        LView* v;
        LCommander* c;
        LAttachable* a;
        ~Restore()
        {
            LPane::SetDefaultView(v);
            LCommander::SetDefaultCommander(c);
            LAttachable::SetDefaultAttachable(a);
        }
    } restore{savedView, savedCommander, savedAttachable};
    return UReanimator::CreateView(inPPobID, inSuperView, inCommander);
}
