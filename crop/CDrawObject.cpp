/*
 * Keeps the state of one drawn element, reports its changes and draws it on screen, into a given
 * port or in print. Changes set flags inside a BeginUpdate and EndUpdate pair, and the outermost
 * EndUpdate turns them into a broadcast, a modified mark on the site and a new frame. Clicks and
 * ghosts go to the site view, which is looked up at each call, so an object on no site has to work
 * too.
 */
#include "crop/CDrawObject.h"

#include "PowerPlantLibX/Utilities/CScaler.h"
#include "card/SLogPoint.h"
#include "crop/CDODesignerList.h"
#include "crop/CDrawSiteView.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UCursor.h"
#include "platform/framework/UTextDrawing.h"
#include "platform/qd/QuickDraw.h"
#include "crop/CDrawObjectUpdater.h"
#include <algorithm>
#include "platform/toolbox/TextEdit.h"

namespace {
// "描画に失敗しました" in Shift-JIS.
const char kDrawFailedText[] = "\x95\x60\x89\xE6\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
}

CDrawObject::CDrawObject() = default;

// The copy takes settings and selection, while the update depth, the pending change flags and the
// ghost mark start from their defaults, so it stands outside a bracket open on the original. A
// drawing failure is copied too.
CDrawObject::CDrawObject(const CDrawObject& inOriginal)
    : LAttachable(inOriginal), IUnknownObject(inOriginal), LPane(inOriginal), LBroadcaster(inOriginal),
      mInterfaceServer(inOriginal.mInterfaceServer), mFrameFlag(inOriginal.mFrameFlag),
      mSelected(inOriginal.mSelected), mDrawFailed(inOriginal.mDrawFailed), mMovable(inOriginal.mMovable),
      mSelectable(inOriginal.mSelectable), mCursorID(inOriginal.mCursorID), mLayer(inOriginal.mLayer)
{
}

CDrawObject::~CDrawObject()
{
    // Listeners hear of the end while the object is still whole.
    BroadcastMessage(msg_BroadcasterDied, static_cast<LBroadcaster*>(this));
    RemoveAllListeners();
}

CDrawSiteView* CDrawObject::GetSite() const { return dynamic_cast<CDrawSiteView*>(mSuperView); }

void CDrawObject::SetSelect(Boolean inSelect)
{
    // Only selecting can be refused. Clearing works on an unselectable object, and SetSelectable
    // depends on that: mSelectable is already false when it calls here.
    if (mSelected == inSelect || (inSelect && !mSelectable)) return;
    mSelected = inSelect;
    BroadcastMessage(msg_DOSelected, this);
}

void CDrawObject::SetSelectable(Boolean inSelectable)
{
    if (mSelectable == inSelectable) return;
    mSelectable = inSelectable;
    if (!mSelectable && mSelected) SetSelect(false);
}

void CDrawObject::SetMovable(Boolean inMovable)
{
    if (mMovable == inMovable) return;
    mMovable = inMovable;
    Modified();
}

void CDrawObject::Modified()
{
    // The bracket lets this work alone or nested: outside another bracket the report goes out at
    // once, inside one it waits.
    BeginUpdate();
    mModified = true;
    EndUpdate();
}

void CDrawObject::AdjustBounds()
{
    BeginUpdate();
    mBoundsChanged = true;
    EndUpdate();
}

void CDrawObject::EndUpdate()
{
    --mUpdateDepth;
    // With two open brackets the inner call lowers the depth from 2 to 1 and returns; the outer
    // one reaches 0 and reports once.
    if (mUpdateDepth > 0 || mInChange) return;
    if (mModified) {
        {
            // While Changed runs, a nested Modified or AdjustBounds sets its flag and returns
            // early from EndUpdate, so the hook cannot call itself in a loop.
            StValueChanger<Boolean> inChange(mInChange, true);
            Changed();
        }
        if (mModified) {
            BroadcastMessage(msg_DOModified, this);
            if (CDrawSiteView* site = GetSite()) site->SetModified(true);
        }
    }
    // Bounds come after Changed, so geometry settled there, or an AdjustBounds called from it,
    // goes into the new frame.
    if (mBoundsChanged)
        if (CDrawSiteView* site = GetSite()) site->AdjustObjectBounds(*this);
    mBoundsChanged = false;
    mModified = false;
}

Boolean CDrawObject::HitTest(const SLogPoint& inPoint) { return IsEnabled() && HitTestSelf(inPoint); }

Boolean CDrawObject::IsHitBy(SInt32 inHorizPort, SInt32 inVertPort)
{
    CDrawSiteView* site = GetSite();
    // Without a site there is no scale to reach logical units, so the inherited frame test
    // decides; a disabled object takes the same way.
    if (site == nullptr || !IsEnabled()) return LPane::IsHitBy(inHorizPort, inVertPort);
    Point pt{static_cast<SInt16>(inVertPort), static_cast<SInt16>(inHorizPort)};
    site->PortToLocalPoint(pt);
    SLogPoint logical;
    site->ToLogical(pt, logical);
    return HitTest(logical);
}

void CDrawObject::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    if (CDrawSiteView* site = GetSite()) site->ObjectPressed(inMouseDown, -1, *this, nullptr);
}

void CDrawObject::AdjustMouseSelf(Point, const EventRecord&, RgnHandle) { UCursor::SetTheCursor(mCursorID); }

void CDrawObject::MakePivots() { CDODesignerList::sList.MakePivot(*this); }

Boolean CDrawObject::MakeGhost(long inGhostType)
{
    CDrawSiteView* site = GetSite();
    return site ? CDODesignerList::sList.MakeGhost(*this, site->GetGhostList(), inGhostType) : false;
}

void CDrawObject::GetScaler(CScaler& outScaler) const
{
    if (CDrawSiteView* site = GetSite()) outScaler = site->GetScaler();
    else outScaler = CScaler();
}

// Moves the object by inDelta places within the band of its own layer, stopping at the ends. With
// layers 0, 0, 1, 2 and a new layer 0 object last, current is 4, lowest 0 and count 3; a large
// positive delta gives target 2, just below layer 1.
void CDrawObject::ChangeLayer(long inDelta, Boolean inRefresh)
{
    if (mSuperView == nullptr) return;
    // The band is counted among the draw objects only, so handles between them do not count.
    std::vector<CDrawObject*> objects;
    for (LPane* p : mSuperView->GetSubPanes())
        if (auto* o = dynamic_cast<CDrawObject*>(p)) objects.push_back(o);
    long lastLower = -1, firstSame = -1, count = 0, current = -1;
    for (long i = 0; i < static_cast<long>(objects.size()); ++i) {
        if (objects[i] == this) current = i;
        if (objects[i]->mLayer == mLayer) {
            if (firstSame < 0) firstSame = i;
            ++count;
        } else if (objects[i]->mLayer < mLayer) {
            lastLower = i;
        }
    }
    if (current < 0) return;
    // A newly added object may still lie beyond a higher layer. With layers 0, 2, 1 the band of
    // the last one starts at 1, not at its present place 2.
    const long lowest = std::min(lastLower + 1, firstSame);
    long target;
    // Comparing the delta with the room left, before adding it, keeps the 0x7FFFFFFF of
    // BringToFront from overflowing.
    if (inDelta < lowest - current) target = lowest;
    else if (inDelta >= lowest + count - current) target = lowest + count - 1;
    else target = current + inDelta;
    if (target == current) return;
    // Move in the whole list: before the object now at the target place, or after it.
    const auto& subs = mSuperView->GetSubPanes();
    auto indexOf = [&subs](const LPane* p) {
        return static_cast<SInt32>(std::find(subs.begin(), subs.end(), p) - subs.begin()) + 1;
    };
    mSuperView->MoveSubPane(indexOf(this), indexOf(objects[target]));
    Modified();
    if (inRefresh) Refresh();
}

void CDrawObject::Assign(const CDrawObject& inSource, Boolean inRefresh)
{
    CDrawObjectUpdater update(*this);
    if (inRefresh) Refresh();
    mPaneID = inSource.mPaneID;
    SDimension16 size;
    inSource.GetFrameSize(size);
    ResizeFrameTo(size.width, size.height, false);
    SPoint32 loc;
    inSource.GetFrameLocation(loc);
    MoveBy(loc.h - mFrameLocation.h, loc.v - mFrameLocation.v, false);
    mFrameBinding = inSource.mFrameBinding;
    mUserCon = inSource.mUserCon;
    mRefreshAllWhenResized = inSource.mRefreshAllWhenResized;
    mFrameFlag = inSource.mFrameFlag;
    // Written directly, because SetSelect would broadcast, and would refuse while the old
    // mSelectable is false.
    mSelected = inSource.mSelected;
    SetMovable(inSource.mMovable);
    SetSelectable(inSource.mSelectable);
    mCursorID = inSource.mCursorID;
    mLayer = inSource.mLayer;
    mInterfaceServer = inSource.mInterfaceServer;
    if (inRefresh) Refresh();
}

// The screen path focuses the view itself and tests the frame in port coordinates, whereas DrawTo
// relies on the caller's port and tests in local ones. Exceptions stop here, so one object cannot
// end the drawing of its siblings.
void CDrawObject::Draw(RgnHandle inRegion)
{
    if (mVisible != triState_On) return;
    try {
        Rect portFrame;
        if (!CalcPortFrameRect(portFrame)) return;
        if (inRegion && !RectInRgn(&portFrame, inRegion)) return;
        if (!FocusDraw()) return;
        Rect frame;
        CalcLocalFrameRect(frame);
        DrawInFrame(frame);
    } catch (...) {
    }
}

void CDrawObject::DrawTo(RgnHandle inRegion)
{
    if (mVisible == triState_Off) return;
    try {
        Rect frame;
        CalcLocalFrameRect(frame);
        if (inRegion && !RectInRgn(&frame, inRegion)) return;
        DrawInFrame(frame);
    } catch (...) {
    }
}

void CDrawObject::DrawInFrame(const Rect& inLocalFrame)
{
    StColorDrawLoop loop(inLocalFrame);
    SInt16 depth;
    while (loop.NextDepth(depth)) {
        SetBitDepth(depth);
        // An attachment gets a pointer it may write through, so each pass starts from a fresh
        // copy.
        Rect frame = inLocalFrame;
        if (ExecuteAttachments(msg_DrawOrPrint, &frame)) DrawObject();
    }
}

void CDrawObject::PrintTo(const PanelSpec&, RgnHandle inRegion)
{
    if (mVisible == triState_Off) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    if (inRegion && !RectInRgn(&frame, inRegion)) return;
    if (ExecuteAttachments(msg_DrawOrPrint, &frame)) DrawObject();
}

void CDrawObject::DrawObject()
{
    try {
        StColorPenState pen;
        pen.Normalize();
        Rect frame;
        CalcLocalFrameRect(frame);
        if (mDrawFailed) {
            const RGBColor red{0xFFFF, 0, 0};
            RGBForeColor(&red);
            FrameRect(&frame);
            InsetRect(&frame, 1, 1);
            Pattern pat;
            GetIndPattern(&pat, 0, 28);
            FillRect(&frame, &pat);
            StTextState text;
            StTextState::Normalize();
            UTextDrawing::DrawWithJustification(kDrawFailedText, sizeof kDrawFailedText - 1, frame, teFlushDefault);
        } else {
            // Set before the call and cleared after it, so a throw leaves it true. Later draws
            // then take the branch above, paint the red-framed notice and do not try DrawSelf
            // again.
            mDrawFailed = true;
            DrawSelf();
            if (mFrameFlag) {
                PenNormal();
                FrameRect(&frame);
            }
            mDrawFailed = false;
        }
    } catch (...) {
    }
}

// The order and the cast widths are the stream layout, so a change here must be matched by
// whatever reads it. Selection, ghost mark and failure state are left out.
void CDrawObject::SaveToStream(LStream& s)
{
    s << static_cast<SInt32>(mPaneID) << mFrameSize.width << mFrameSize.height;
    s << static_cast<UInt8>(IsVisible()) << static_cast<UInt8>(IsEnabled());
    s << static_cast<UInt8>(mFrameBinding.left) << static_cast<UInt8>(mFrameBinding.top)
      << static_cast<UInt8>(mFrameBinding.right) << static_cast<UInt8>(mFrameBinding.bottom);
    Rect frame;
    CalcLocalFrameRect(frame);
    s << static_cast<SInt32>(frame.left) << static_cast<SInt32>(frame.top) << mUserCon << static_cast<SInt32>(-1);
    s << static_cast<SInt16>(1) << static_cast<UInt8>(mFrameFlag) << static_cast<UInt8>(mMovable)
      << static_cast<UInt8>(mSelectable) << mCursorID << mLayer;
}
