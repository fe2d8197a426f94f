/*
 * Shows draw objects at a scale and edits them with the mouse. A press on an object comes in
 * through ObjectPressed, which settles the selection and fills the ghost list; a press on bare
 * ground goes to ClickSelf, whose loop feeds OnMouseDown, OnMouseMove and OnMouseUp. An empty
 * ghost list means that no edit is prepared. Objects and handles share mSubPanes, later entries in
 * front, and are told apart by dynamic_cast. The handler, if there is one, hears of a mouse step
 * after the view has done its own part.
 */
#include "crop/CDrawSiteView.h"

#include <algorithm>
#include <cmath>

#include "crop/CDOList.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteHandler.h"
#include "crop/COLPivot.h"
#include "crop/COLSelectGhost.h"
#include "platform/framework/LException.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

namespace {
const UInt16 kShift = shiftKey;
}

CDrawSiteView::CDrawSiteView(LStream* inStream) : CView(inStream), mGhostList(this)
{
    mGhostList.SetGhostHandler(this);
    mLogSize.Set(mScaler.ToLogical(static_cast<SInt32>(mFrameSize.width)),
                 mScaler.ToLogical(static_cast<SInt32>(mFrameSize.height)));
}

CDrawSiteView::~CDrawSiteView()
{
    try {
        mGhostList.Cancel();
    } catch (...) {
    }
    // Handles point at objects: they go first, and nobody hears of the objects going.
    for (COLPivot* p : GetPivots()) delete p;
    CDrawSiteHandler* handler = mHandler;
    // Cleared before the delete, so calls made while the handler dies find none.
    mHandler = nullptr;
    if (mOwnsHandler) delete handler;
}

void CDrawSiteView::GetLimitArea(SLogRect& outArea) const { outArea.Set(0, 0, mLogSize.h, mLogSize.v); }

void CDrawSiteView::OnClearGhost()
{
    if (mHandler) mHandler->OnClearGhost(this);
}

void CDrawSiteView::SetLogSize(SInt32 inWidth, SInt32 inHeight, Boolean inRefresh)
{
    if (mLogSize.h == inWidth && mLogSize.v == inHeight) return;
    mLogSize.Set(inWidth, inHeight);
    ScalerChanged(inRefresh);
}

void CDrawSiteView::SetScaler(const CScaler& inScaler, Boolean inRefresh)
{
    if (mScaler == inScaler) return;
    mScaler = inScaler;
    ScalerChanged(inRefresh);
}

// Works out the frame from the logical size and the scale. AddPivot places handles for the scale
// of the moment, so they are hidden here and built anew at the end, if some were visible.
void CDrawSiteView::ScalerChanged(Boolean inRefresh)
{
    const Boolean hadPivots = HidePivots();
    // Frame sizes are 16-bit: a device width of 40000 becomes 32767 rather than wrapping to a
    // negative number.
    const SInt32 w = std::clamp<SInt32>(mScaler.ToDevice(mLogSize.h), 0, 0x7FFF);
    const SInt32 h = std::clamp<SInt32>(mScaler.ToDevice(mLogSize.v), 0, 0x7FFF);
    ResizeFrameTo(static_cast<SInt16>(w), static_cast<SInt16>(h), inRefresh);
    for (LPane* p : std::vector<LPane*>(mSubPanes))
        if (auto* o = dynamic_cast<CDrawObject*>(p)) AdjustObjectBounds(*o);
    if (inRefresh) Refresh();
    if (hadPivots) MakePivots(false);
}

void CDrawSiteView::ToLogical(const Point& inLocal, SLogPoint& outPoint) const
{
    outPoint.Set(mScaler.ToLogical(static_cast<SInt32>(inLocal.h)), mScaler.ToLogical(static_cast<SInt32>(inLocal.v)));
}

void CDrawSiteView::ToDevice(const SLogRect& inRect, Rect& outRect) const { mScaler.ToDevice(inRect, outRect); }

// Returns a percentage, measured against the size at 100 percent. A drawing of 600 by 800 pixels
// in a rectangle of 300 by 200 gives 50 and 25; with both flags the smaller, 25, is taken so that
// it fits both ways. With neither flag the answer is 100.
double CDrawSiteView::CalcFitScale(const Rect& inRect, const SLogPoint& inSize, Boolean inFitWidth,
                                   Boolean inFitHeight) const
{
    CScaler full = mScaler;
    full.SetScale(100.0);
    const SInt32 pw = full.ToDevice(inSize.h), ph = full.ToDevice(inSize.v);
    // A drawing without extent fits at any scale; keep the present one.
    if ((inFitWidth && pw <= 0) || (inFitHeight && ph <= 0)) return mScaler.GetScale();
    const double wr = inFitWidth ? (inRect.right - inRect.left) * 100.0 / pw : 0;
    const double hr = inFitHeight ? (inRect.bottom - inRect.top) * 100.0 / ph : 0;
    if (inFitWidth && inFitHeight) return std::min(wr, hr);
    if (inFitWidth) return wr;
    if (inFitHeight) return hr;
    return 100.0;
}

void CDrawSiteView::SetDrawSiteHandler(CDrawSiteHandler* inHandler, Boolean inOwns)
{
    if (mOwnsHandler && mHandler != inHandler) delete mHandler;
    mHandler = inHandler;
    mOwnsHandler = inOwns;
}

// The handler hears just of the step from unmodified to modified; repeated calls and clearing are
// silent.
void CDrawSiteView::SetModified(Boolean inModified)
{
    if (mModified == inModified) return;
    mModified = inModified;
    if (mModified && mHandler) mHandler->OnModified(this);
}

void CDrawSiteView::AddSubPane(LPane* inSub)
{
    CView::AddSubPane(inSub);
    if (auto* o = dynamic_cast<CDrawObject*>(inSub))
        if (mHandler) mHandler->OnObjectAdded(this, *o);
}

void CDrawSiteView::RemoveSubPane(LPane* inSub)
{
    CView::RemoveSubPane(inSub);
    if (auto* o = dynamic_cast<CDrawObject*>(inSub))
        if (mHandler) mHandler->OnObjectRemoved(this, *o);
}

// The object goes inside first, since GetSite needs the superview. SetModified is called outright
// because BringToFront reports nothing when the object is already in place.
void CDrawSiteView::AddObject(CDrawObject& inObject)
{
    inObject.PutInside(this);
    AdjustObjectBounds(inObject);
    inObject.BringToFront(true);
    SetModified(true);
}

void CDrawSiteView::AdjustObjectBounds(CDrawObject& inObject)
{
    SLogRect r;
    inObject.GetEncloseRect(r);
    Rect d;
    ToDevice(r, d);
    // Grows the frame by a pixel on each side: a device rectangle with left 10, top 20, right 50
    // and bottom 60 puts the pane at 9, 19 with a size of 42 by 42.
    InsetRect(&d, -1, -1);
    inObject.PlaceInSuperFrameAt(d.left, d.top, true);
    inObject.ResizeFrameTo(static_cast<SInt16>(d.right - d.left), static_cast<SInt16>(d.bottom - d.top), true);
}

// Searches from the end of the list, so the frontmost of overlapping objects wins; null when none
// is hit.
CDrawObject* CDrawSiteView::FindObjHitBy(const SLogPoint& inPoint)
{
    for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it)
        if (auto* o = dynamic_cast<CDrawObject*>(*it))
            if (o->HitTest(inPoint)) return o;
    return nullptr;
}

// Handles stay as they are, and the caller must clear or make them. Unselectable objects refuse
// selection in SetSelect.
void CDrawSiteView::SelectAll(Boolean inSelect)
{
    CDOList list;
    GetObjectList(list, false);
    for (SInt32 i = 0; i < list.Count(); ++i) list[i]->SetSelect(inSelect);
}

// Adds to the selection the objects whose whole frame lies in the area, edges included: with a
// right edge of 100, a frame ending at 100 counts and one ending at 101 does not.
void CDrawSiteView::SelectObjByArea(const Rect& inLocalArea)
{
    CDOList list;
    GetObjectList(list, false);
    for (SInt32 i = 0; i < list.Count(); ++i) {
        CDrawObject* o = list[i];
        // A disabled object is out of the user's reach, by area as by a click.
        if (!o->IsEnabled()) continue;
        Rect f;
        o->CalcPortFrameRect(f);
        Point tl{f.top, f.left}, br{f.bottom, f.right};
        PortToLocalPoint(tl);
        PortToLocalPoint(br);
        if (tl.h >= inLocalArea.left && tl.v >= inLocalArea.top && br.h <= inLocalArea.right &&
            br.v <= inLocalArea.bottom)
            o->SetSelect(true);
    }
}

// Goes front to back and adds to outList without emptying it first. Callers that must work back to
// front run the index down.
void CDrawSiteView::GetObjectList(CDOList& outList, Boolean inSelectedOnly) const
{
    for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it)
        if (auto* o = dynamic_cast<CDrawObject*>(*it))
            if (!o->IsGhostCopy() && (!inSelectedOnly || o->IsSelected())) outList.Add(o);
}

SInt32 CDrawSiteView::CountSelected() const
{
    CDOList list;
    GetObjectList(list, true);
    return list.Count();
}

// The result is a snapshot, so callers can delete handles while walking it.
std::vector<COLPivot*> CDrawSiteView::GetPivots() const
{
    std::vector<COLPivot*> out;
    for (LPane* p : mSubPanes)
        if (auto* pv = dynamic_cast<COLPivot*>(p)) out.push_back(pv);
    return out;
}

void CDrawSiteView::UpdatePortNow()
{
    if (LWindow* w = LWindow::FetchWindowObject(GetMacPort() ? reinterpret_cast<WindowPtr>(GetMacPort()) : nullptr))
        w->UpdatePort();
}

void CDrawSiteView::ClearPivots(Boolean inUpdate)
{
    const std::vector<COLPivot*> pivots = GetPivots();
    for (COLPivot* p : pivots) {
        p->Hide();
        delete p;
    }
    if (!pivots.empty() && inUpdate) UpdatePortNow();
}

// Handles stay alive. The result tells whether one was visible, which OnMouseMove uses to repaint
// and ScalerChanged to rebuild.
Boolean CDrawSiteView::HidePivots()
{
    Boolean any = false;
    for (COLPivot* p : GetPivots())
        if (p->IsVisible()) {
            p->Hide();
            any = true;
        }
    return any;
}

void CDrawSiteView::SetActiveOfPivots(Boolean inActive)
{
    for (COLPivot* p : GetPivots()) p->SetActive(inActive);
}

void CDrawSiteView::MakePivotOne(CDrawObject& inObject)
{
    inObject.MakePivots();
    // Handles are active for a lone selection, so a second object switches off those already there
    // as well.
    if (CountSelected() > 1) SetActiveOfPivots(false);
    UpdatePortNow();
}

// The object must be deselected first, as the count has to leave it out. When one of two is taken
// off, the count is 1 and the other's handles become active.
void CDrawSiteView::ClearPivotOne(CDrawObject& inObject)
{
    Boolean removed = false;
    for (COLPivot* p : GetPivots())
        if (&p->GetObject() == &inObject) {
            p->Hide();
            delete p;
            removed = true;
        }
    if (CountSelected() == 1) SetActiveOfPivots(true);
    if (removed) UpdatePortNow();
}

void CDrawSiteView::MakePivots(Boolean inUpdate)
{
    ClearPivots(inUpdate);
    CDOList list;
    GetObjectList(list, true);
    // Back to front, so the handles of the frontmost object are added last and lie on top.
    for (SInt32 i = list.Count() - 1; i >= 0; --i) list[i]->MakePivots();
    if (list.Count() > 1) SetActiveOfPivots(false);
}

// The low two bits of inAlign place the handle vertically, the next two horizontally. With s at 60
// and inAt.h at 1000, 0x0C gives 940, 0x08 gives 1000, and 0x04 or 0 gives 970, centred. The size
// stays in pixels, so handles look equally large at any scale.
void CDrawSiteView::AddPivot(COLPivot& inPivot, const SLogPoint& inAt, SInt16 inAlign)
{
    inPivot.Hide();
    inPivot.PutInside(this);
    const SInt32 size = inPivot.GetSize();
    const SInt32 s = mScaler.ToLogical(size);
    SInt32 x, y;
    if ((inAlign & 0x0C) == 0x0C) x = inAt.h - s;
    else if (inAlign & 0x08) x = inAt.h;
    else x = inAt.h - s / 2;
    if ((inAlign & 0x03) == 0x03) y = inAt.v - s;
    else if (inAlign & 0x02) y = inAt.v;
    else y = inAt.v - s / 2;
    Point at;
    mScaler.ToDevice(SLogPoint(x, y), at);
    inPivot.PlaceInSuperFrameAt(at.h, at.v, false);
    inPivot.ResizeFrameTo(static_cast<SInt16>(size), static_cast<SInt16>(size), false);
    inPivot.Show();
}

// A plain press on an unselected object replaces the selection, shift toggles the object, and a
// plain press on a selected one keeps the selection so that several can be dragged together. A
// press on a handle leaves the selection alone. Ghosts already in the list skip all this and go
// straight to tracking.
void CDrawSiteView::ObjectPressed(const SMouseDownEvent& inMouseDown, long inGhostType, CDrawObject& inObject,
                                  COLPivot* inPivot)
{
    const Boolean shift = (inMouseDown.macEvent.modifiers & kShift) != 0;
    if (GetClickCount() >= 2 && !shift) {
        if (mHandler) mHandler->OnObjectDoubleClick(this, inObject);
        return;
    }
    if (mGhostList.IsEmpty()) {
        if (inPivot == nullptr) {
            if (!inObject.IsSelected()) {
                if (!shift) {
                    SelectAll(false);
                    ClearPivots(true);
                }
                inObject.SetSelect(true);
                if (inObject.IsSelected()) MakePivotOne(inObject);
            } else if (shift) {
                inObject.SetSelect(false);
                ClearPivotOne(inObject);
            }
        }
        if (!StillDown()) return;
        CDOList list;
        GetObjectList(list, true);
        // A lone object takes the ghost type passed in by the press; several together get -1, the
        // type an object passes when it is pressed itself.
        const long type = list.Count() < 2 ? inGhostType : -1;
        for (SInt32 i = list.Count() - 1; i >= 0; --i)
            if (list[i]->IsMovable()) list[i]->MakeGhost(type);
    }
    SMouseDownEvent local = inMouseDown;
    local.whereLocal = inMouseDown.wherePort;
    PortToLocalPoint(local.whereLocal);
    ClickSelf(local);
}

void CDrawSiteView::Click(SMouseDownEvent& inMouseDown)
{
    if (ExecuteAttachments(msg_Click, &inMouseDown)) CView::Click(inMouseDown);
}

void CDrawSiteView::AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn)
{
    if (ExecuteAttachments(msg_AdjustCursor, const_cast<EventRecord*>(&inMacEvent)))
        CView::AdjustMouse(inPortPt, inMacEvent, outMouseRgn);
}

void CDrawSiteView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    UInt16 modifiers = inMouseDown.macEvent.modifiers & ~btnState;
    OnMouseDown(inMouseDown.whereLocal, modifiers);
    Point last = inMouseDown.whereLocal;
    Boolean moved = false;
    try {
        while (StillDown()) {
            EventRecord key;
            // EventAvail only peeks, so the flush is what removes the Escape. After the break the
            // code still runs on to OnMouseUp, and the handler gets its closing call.
            if (EventAvail(keyDownMask, &key) && (key.message & charCodeMask) == kEscapeCharCode) {
                FlushEvents(keyDownMask | keyUpMask | autoKeyMask, 0);
                mGhostList.Cancel();
                MakePivots(true);
                break;
            }
            // GetMouse answers in the coordinates of the current port, so the focus must come
            // first.
            FocusDraw();
            Point now;
            GetMouse(&now);
            const UInt16 nowMods = GetCurrentKeyModifiers() & ~btnState;
            const Boolean pointMoved = now.h != last.h || now.v != last.v;
            if (pointMoved) moved = true;
            // A modifier change counts once the pointer has moved; pressing shift during a still
            // click starts nothing.
            if (pointMoved || (moved && nowMods != modifiers)) {
                OnMouseMove(now, nowMods);
                last = now;
                modifiers = nowMods;
            }
        }
    } catch (...) {
        mGhostList.Cancel();
        MakePivots(true);
        throw;
    }
    // Only input is dropped: updates and window events stay for the loop.
    FlushEvents(mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask, 0);
    FocusDraw();
    Point now;
    GetMouse(&now);
    OnMouseUp(now, modifiers);
}

void CDrawSiteView::OnMouseDown(Point inLocal, UInt16 inModifiers)
{
    SLogPoint p;
    ToLogical(inLocal, p);
    if (mGhostList.IsEmpty()) {
        CDrawObject* hit = FindObjHitBy(p);
        // The list is empty here when no movable object was pressed. Dragging from bare ground or
        // an unselectable object begins a new area selection, and shift keeps the old one.
        if (hit == nullptr || !hit->IsSelectable()) {
            if (!(inModifiers & kShift)) {
                SelectAll(false);
                ClearPivots(true);
            }
        }
        mGhostList.Add(new COLSelectGhost);
    }
    if (!mGhostList.IsEmpty()) {
        SLogRect limit;
        GetLimitArea(limit);
        mGhostList.Start(limit, p, inModifiers);
    }
    if (mHandler) mHandler->OnMouseDown(this, p, inModifiers);
}

void CDrawSiteView::OnMouseMove(Point inLocal, UInt16 inModifiers)
{
    if (mSuperView && mAutoScroll) {
        Rect superFrame;
        mSuperView->CalcLocalFrameRect(superFrame);
        Point inSuper = inLocal;
        LocalToPortPoint(inSuper);
        mSuperView->PortToLocalPoint(inSuper);
        if (!PtInRect(inSuper, &superFrame)) {
            // The outline is inverted away before the pixels scroll and back afterwards, or a copy
            // of it would move with the image. FocusDraw comes between because scrolling may
            // change the focus.
            mGhostList.Invert();
            mSuperView->AutoScrollImage(inSuper);
            FocusDraw();
            mGhostList.Invert();
        }
    }
    SLogPoint p;
    ToLogical(inLocal, p);
    if (!mGhostList.IsEmpty()) {
        // Before the first outline appears, the handles go and their area is repainted; doing that
        // later would draw over the inverted outline.
        if (!mGhostList.IsDrawn() && HidePivots()) {
            UpdatePortNow();
            FocusDraw();
        }
        mGhostList.Move(p, inModifiers);
    }
    if (mHandler) mHandler->OnMouseMove(this, p, inModifiers);
}

void CDrawSiteView::OnMouseUp(Point inLocal, UInt16 inModifiers)
{
    SLogPoint p;
    ToLogical(inLocal, p);
    if (!mGhostList.IsEmpty()) {
        mGhostList.Move(p, inModifiers);
        // Read before Fix finishes the ghosts. A drag had hidden the handles, so they are rebuilt;
        // a click that drew no ghost leaves them.
        const Boolean drawn = mGhostList.IsDrawn();
        mGhostList.Fix(inModifiers);
        if (drawn) MakePivots(true);
    }
    if (mHandler) mHandler->OnMouseUp(this, p, inModifiers);
}

void CDrawSiteView::Draw(RgnHandle inRegion)
{
    CView::Draw(inRegion);
    if (mHandler == nullptr || !FocusExposed()) return;
    Rect revealed;
    if (!CalcRevealedFrame(revealed)) return;
    StRegion area(revealed);
    if (inRegion) SectRgn(area, inRegion, area);
    if (EmptyRgn(area)) return;
    mHandler->OnDrawAfter(this);
}

// Draws objects but no handles, into the port the caller set. The region decides whether to draw
// at all; it is not passed on, so objects outside it are not skipped.
void CDrawSiteView::DrawTo(RgnHandle inRegion)
{
    if (mVisible == triState_Off) return;
    Rect revealed;
    if (!CalcRevealedFrame(revealed)) return;
    StRegion area(revealed);
    if (inRegion) SectRgn(area, inRegion, area);
    if (EmptyRgn(area)) return;
    StClipRgnState clip;
    Rect frame;
    CalcLocalFrameRect(frame);
    if (ExecuteAttachments(msg_DrawOrPrint, &frame)) DrawSelf();
    for (LPane* p : std::vector<LPane*>(mSubPanes))
        if (auto* o = dynamic_cast<CDrawObject*>(p)) o->DrawTo(nullptr);
    // Drops the remembered focus, so the next FocusDraw sets the view up again.
    OutOfFocus(nullptr);
}

void CDrawSiteView::PrintTo(const PanelSpec& inPanel, RgnHandle inRegion)
{
    if (mVisible != triState_On) return;
    Rect revealed;
    if (!CalcRevealedFrame(revealed)) return;
    StRegion area(revealed);
    if (inRegion) SectRgn(area, inRegion, area);
    if (EmptyRgn(area)) return;
    StClipRgnState clip;
    Rect frame;
    CalcLocalFrameRect(frame);
    if (ExecuteAttachments(msg_DrawOrPrint, &frame)) DrawSelf();
    for (LPane* p : std::vector<LPane*>(mSubPanes))
        if (auto* o = dynamic_cast<CDrawObject*>(p)) o->PrintTo(inPanel, nullptr);
}
