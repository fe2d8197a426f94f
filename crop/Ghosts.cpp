/*
 * Runs the drags that move, resize, create, crop and turn drawing objects, and the rubber band
 * selection. A ghost list takes Start, then Move for new pointer positions, then Fix or Cancel,
 * and passes the first three on to its ghosts. Outlines are drawn in XOR mode, so drawing one
 * again in the same place erases it. Object ghosts edit a hidden clone, working from the object
 * and the whole offset since the start, so that rounding does not add up over a drag. Fix copies
 * the result into the object and records it for undo.
 */
#include <cmath>
#include <cstdlib>

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "PowerPlantLibX/Utilities/DegreeMath.h"
#include "card/CRotator.h"
#include "crop/CAdsorber.h"
#include "crop/CDOActionGroup.h"
#include "crop/CDOAddAction.h"
#include "crop/CDOChangeAction.h"
#include "crop/CDOClipRectGhost.h"
#include "crop/CDOUtils.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/CGhostHandler.h"
#include "crop/COLMoveGhost.h"
#include "crop/COLSelectGhost.h"
#include "crop/CRectCreateGhost.h"
#include "crop/CRotateGhost.h"
#include "crop/IDOAutoSize.h"
#include "crop/IDODraw.h"
#include "crop/IDOEncloseBounds.h"
#include "crop/IDORectShape.h"
#include "crop/IDORotate.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Events.h"

namespace {
const UInt16 kCommand = cmdKey;
const UInt16 kShift = shiftKey;
const UInt16 kOption = optionKey;
// Stands for no snap target on an axis. As the largest SInt32 it loses each comparison by size
// against a real offset.
const SInt32 kNoTarget = 0x7FFFFFFF;

// [a x b / c], rounded halves away from zero; 0 when c is 0.
SInt32 MulDiv(SInt64 a, SInt64 b, SInt64 c)
{
    if (c == 0) return 0;
    // Multiplied before dividing, in 64 bits, so nothing is lost before the rounding: 7 * 1 / 2
    // gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4.
    const SInt64 n = a * b;
    const SInt64 half = c / 2;
    return static_cast<SInt32>(n >= 0 ? (n + half) / c : (n - half) / c);
}

void StringName(SInt16 inIndex, std::string& outName)
{
    Str255 s;
    GetIndString(s, STRx_DOActionNames, inIndex);
    outName = pstr::ToStd(s);
}
}  // namespace

// ---- snapping

CAdsorber* CAdsorber::mCurrent = nullptr;

// Snaps each axis on its own; an axis without a target, or the whole point without a current
// adsorber, stays where it is.
void CAdsorber::AdsorbPoint(const SLogPoint& inPoint, SLogPoint& outPoint)
{
    outPoint = inPoint;
    if (mCurrent == nullptr) return;
    SLogPoint d;
    mCurrent->GetOffset(inPoint, d);
    if (d.h == kNoTarget) d.h = 0;
    if (d.v == kNoTarget) d.v = 0;
    outPoint.OffsetBy(d);
}

// Takes the smallest offset for each axis separately, so the horizontal and the vertical snap may
// come from different points. Horizontal offsets of 5 and -2 give -2.
void CAdsorber::GetAdsorbOffset(const CTArray<SLogPoint>& inPoints, SLogPoint& outOffset)
{
    outOffset.Set(0, 0);
    if (mCurrent == nullptr || inPoints.GetCount() == 0) return;
    mCurrent->GetOffset(inPoints[0], outOffset);
    for (SInt32 i = 1; i < static_cast<SInt32>(inPoints.GetCount()); ++i) {
        SLogPoint d;
        mCurrent->GetOffset(inPoints[i], d);
        if (std::llabs(d.h) < std::llabs(outOffset.h)) outOffset.h = d.h;
        if (std::llabs(d.v) < std::llabs(outOffset.v)) outOffset.v = d.v;
    }
    // Replaced after the comparison, because a 0 put in earlier would win over every real offset.
    if (outOffset.h == kNoTarget) outOffset.h = 0;
    if (outOffset.v == kNoTarget) outOffset.v = 0;
}

// ---- ghost and list

void COLGhost::DoInvert()
{
    if (mSite == nullptr) Throw_(err_NilPointer);
    StColorPenState pen;
    PenNormal();
    PenSize(2, 2);
    PenMode(patXor);
    Pattern gray;
    GetQDGlobalsGray(&gray);
    PenPat(&gray);
    Invert();
}

CGhostList::CGhostList(CDrawSiteView* inSite) : mSite(inSite)
{
    if (mSite == nullptr) Throw_(err_NilPointer);
}

CGhostList::~CGhostList() = default;

void CGhostList::Add(COLGhost* inGhost)
{
    if (inGhost == nullptr) Throw_(err_NilPointer);
    mGhosts.emplace_back(inGhost);
}

void CGhostList::Start(const SLogRect& inLimitArea, const SLogPoint& inPoint, UInt16 inModifiers)
{
    mStartPoint = mLastPoint = inPoint;
    for (auto& g : mGhosts) {
        // Limit area and site come before Start, which already uses the site to place the working
        // copy.
        g->SetLimitArea(inLimitArea);
        g->SetSite(mSite);
        g->Start(inPoint, inModifiers);
    }
    mStarted = true;
    mDrawn = false;
}

void CGhostList::Move(const SLogPoint& inPoint, UInt16 inModifiers)
{
    if (!mStarted || !mSite->FocusExposed()) return;
    // A click that never leaves the start point returns here, so mDrawn stays false and Fix
    // changes nothing.
    if (inPoint == mLastPoint) return;
    // Counted from the start of the drag and not from the last point, because the ghosts work from
    // the original object each time.
    const SLogPoint offset(inPoint.h - mStartPoint.h, inPoint.v - mStartPoint.v);
    // Erase before the ghosts move, since afterwards the old outline could no longer be drawn
    // again.
    if (mDrawn) Invert();
    for (auto& g : mGhosts) g->Move(offset, inModifiers);
    Invert();
    mDrawn = true;
    mLastPoint = inPoint;
}

void CGhostList::Invert()
{
    if (!mSite->FocusExposed()) return;
    for (auto& g : mGhosts) g->DoInvert();
}

void CGhostList::Fix(UInt16 inModifiers)
{
    // Frees the ghosts on each way out, a throw from a ghost's Fix included.
    struct Freer {
        CGhostList& list;
        ~Freer() { list.FreeAll(); }
    } freer{*this};
    if (mStarted && mDrawn) {
        // The outlines must go before the objects below them change, or the XOR would leave
        // traces.
        Invert();
        mDrawn = false;
        // One group turns the changes of several objects into a single undo step. It is closed
        // explicitly below so that a failure while posting reaches the caller; its destructor
        // would swallow it.
        CDOActionGroup group(nullptr);
        for (auto& g : mGhosts) g->Fix(inModifiers);
        group.Close();
    }
}

// Just clones were edited during the drag, so erasing the outlines and dropping the ghosts is
// enough to leave the objects as they were.
void CGhostList::Cancel()
{
    if (mDrawn) {
        Invert();
        mDrawn = false;
    }
    FreeAll();
}

void CGhostList::FreeAll()
{
    mGhosts.clear();
    // Remembered before the reset, so that the handler is told only about a drag that had started,
    // and finds the list already empty.
    const Boolean wasStarted = mStarted;
    mStarted = false;
    mDrawn = false;
    if (wasStarted && mHandler) mHandler->OnClearGhost();
}

// ---- universal

CUniversalGhost::CUniversalGhost(CDrawObject& inObject, long inGhostType)
    : mWorking(inObject.MakeClone()), mObject(&inObject), mGhostType(inGhostType)
{
    mWorking->SetGhostCopy(true);
}

CUniversalGhost::~CUniversalGhost() = default;

void CUniversalGhost::SetActionName(SInt16 inIndex) { StringName(inIndex, mActionName); }

void CUniversalGhost::Start(const SLogPoint& inPoint, UInt16)
{
    mStartPoint = inPoint;
    mWorking->Hide();
    mWorking->PutInside(mSite);
}

void CUniversalGhost::Invert()
{
    IDODraw* draw;
    if (HasInterface(*mWorking, draw)) draw->Invert();
}

// Without an action name the object is changed with no undo record. The create ghost relies on
// this, since it posts an addition of its own.
void CUniversalGhost::Fix(UInt16)
{
    if (mActionName.empty()) {
        mObject->Assign(*mWorking, true);
        return;
    }
    Str255 name;
    pstr::Assign(name, mActionName);
    // Must be built before Assign: its constructor clones the old state and starts listening for
    // the change that Post later requires.
    auto* action = new CDOChangeAction(*mObject, name);
    try {
        mObject->Assign(*mWorking, true);
    } catch (...) {
        delete action;
        throw;
    }
    action->Post();
}

Boolean CUniversalGhost::ShouldBeAdsorb(UInt16 inModifiers) const { return !(inModifiers & kCommand); }

Boolean CUniversalGhost::ShouldBeAdsorb(const SLogPoint& inOffset, UInt16 inModifiers) const
{
    // A pointer back at its start must give the original place again, so nothing snaps there.
    if (inOffset.h == 0 && inOffset.v == 0) return false;
    return ShouldBeAdsorb(inModifiers);
}

// ---- move

COLMoveGhost::COLMoveGhost(CDrawObject& inObject, long inGhostType, Boolean inMayDuplicate)
    : CUniversalGhost(inObject, inGhostType), mMayDuplicate(inMayDuplicate)
{
    SetActionName(9);
}

void COLMoveGhost::GetOffsetIntoLimitArea(SLogRect& inRect, SLogPoint& outOffset)
{
    CDOUtils::GetOffsetIntoArea(inRect, mLimitArea, outOffset);
}

// Finds the new place from the object's own bounds in a fixed order: offset, snap, limit area,
// Shift. The working copy is then moved from wherever earlier calls left it.
void COLMoveGhost::Move(const SLogPoint& inOffset, UInt16 inModifiers)
{
    IDOEncloseBounds *objB, *workB;
    if (!HasInterface(*mObject, objB) || !HasInterface(*mWorking, workB)) return;
    SLogRect a, b;
    objB->GetRect(a);
    workB->GetRect(b);
    SLogRect r = a;
    r.OffsetBy(inOffset.h, inOffset.v);
    if (ShouldBeAdsorb(inOffset, inModifiers)) {
        // With all four corners offered, either side of the object can snap on each axis.
        CTArray<SLogPoint> corners;
        corners.Add(SLogPoint(r.left, r.top));
        corners.Add(SLogPoint(r.right, r.bottom));
        corners.Add(SLogPoint(r.left, r.bottom));
        corners.Add(SLogPoint(r.right, r.top));
        SLogPoint d;
        CAdsorber::GetAdsorbOffset(corners, d);
        r.OffsetBy(d.h, d.v);
    }
    SLogPoint into;
    // Comes after snapping, since a target may pull the rectangle out of the limit area.
    GetOffsetIntoLimitArea(r, into);
    r.OffsetBy(into.h, into.v);
    // Shift keeps the longer direction of the move: (30, 12) becomes (30, 0). When both are equal
    // the vertical one stays.
    if (inModifiers & kShift) {
        if (std::llabs(static_cast<SInt64>(r.left) - a.left) > std::llabs(static_cast<SInt64>(r.top) - a.top))
            r.OffsetBy(0, a.top - r.top);
        else
            r.OffsetBy(a.left - r.left, 0);
    }
    // Relative to b, the copy's present place, because the copy has already been moved by earlier
    // calls.
    workB->Offset(r.left - b.left, r.top - b.top);
}

void COLMoveGhost::Fix(UInt16 inModifiers)
{
    IDOEncloseBounds *objB, *workB;
    if (HasInterface(*mObject, objB) && HasInterface(*mWorking, workB)) {
        SLogRect a, b;
        objB->GetRect(a);
        workB->GetRect(b);
        // Dropped where it started, so neither a change nor a duplicate is made.
        if (a.left == b.left && a.top == b.top) return;
    }
    if ((inModifiers & kOption) && mMayDuplicate) {
        mObject->SetSelect(false);
        // A clone of its own, because mWorking is destroyed with the ghost after the drag.
        std::unique_ptr<CDrawObject> copy(mWorking->MakeClone());
        copy->SetGhostCopy(false);
        copy->PutInside(mSite);
        copy->SetSelect(true);
        copy->Show();
        Str255 name;
        StringName(11, mActionName);
        pstr::Assign(name, mActionName);
        auto* action = new CDOAddAction(*copy.release(), name);
        action->Post();
        return;
    }
    CUniversalGhost::Fix(inModifiers);
}

// ---- resize

CRectGhost::CRectGhost(CDrawObject& inObject, long inGhostType) : CUniversalGhost(inObject, inGhostType)
{
    SetActionName(10);
    ObjectRect(mWork);
}

void CRectGhost::ObjectRect(SLogRect& outRect)
{
    IDORectShape* s;
    if (HasInterface(*mObject, s))
        outRect.Set(s->GetLeft(), s->GetTop(), s->GetLeft() + s->GetWidth(), s->GetTop() + s->GetHeight());
    else
        outRect.Set(0, 0, 0, 0);
}

// Kept as a width and a height instead of a quotient, so that callers can scale with whole
// numbers.
void CRectGhost::GetAspectRatio(SLogPoint& outRatio)
{
    SLogRect o;
    ObjectRect(o);
    outRatio.Set(o.Width(), o.Height());
}

void CRectGhost::GetLimitOffset(SLogPoint& outOffset) { outOffset.Set(0, 0); }

void CRectGhost::GetOffsetIntoLimitArea(SLogRect& inRect, SLogPoint& outOffset)
{
    CDOUtils::GetOffsetIntoArea(inRect, mLimitArea, outOffset);
}

// Shift reverses the object's own setting. An object without width or height has no proportions to
// keep, and refusing here keeps a zero ratio out of the scaling.
Boolean CRectGhost::KeepRatio(UInt16 inModifiers)
{
    IDORectShape* s;
    bool k = HasInterface(*mObject, s) ? s->GetKeepRatio() : false;
    if (inModifiers & kShift) k = !k;
    if (k) {
        SLogRect o;
        ObjectRect(o);
        if (o.Width() == 0 || o.Height() == 0) return false;
    }
    return k;
}

// With kept proportions one minimum is raised so that both sides reach 20: for 200 by 100, 20 *
// 100 / 200 = 10 is not above 20, so the width minimum becomes 20 * 200 / 100 = 40. Shift lowers
// both to 0.
void CRectGhost::SetMinSize(UInt16 inModifiers)
{
    mMinWidth = mMinHeight = (inModifiers & kShift) ? 0 : 20;
    if (KeepRatio(inModifiers)) {
        SLogPoint r;
        GetAspectRatio(r);
        const long t = MulDiv(mMinWidth, r.v, r.h);
        if (t > mMinHeight) mMinHeight = t;
        else mMinWidth = MulDiv(mMinHeight, r.h, r.v);
    }
}

// Snaps the handle and not the pointer, which may have gripped it off centre. The handle's place
// is moved by the offset and snapped, and the offset becomes the distance to the result: a handle
// at 100 moved by 48 towards a target at 150 gets 50.
void CRectGhost::AdsorbOffset(SLogPoint& ioOffset)
{
    SLogRect o;
    ObjectRect(o);
    SLogPoint p(0, 0);
    switch (mGhostType) {
    case 0: case 1: case 2: p.h = o.left; break;
    case 3: case 4: p.h = (o.left + o.right) / 2; break;
    case 5: case 6: case 7: p.h = o.right; break;
    default: break;
    }
    switch (mGhostType) {
    case 0: case 3: case 5: p.v = o.top; break;
    case 2: case 4: case 7: p.v = o.bottom; break;
    case 1: case 6: p.v = (o.top + o.bottom) / 2; break;
    default: break;
    }
    // The point has to be where the handle is seen on the turned object, because the drag offset
    // is measured in the same coordinates.
    IDORotate* rot;
    if (HasInterface(*mObject, rot) && rot->GetAngle() != 0) {
        CRotator r;
        r.SetAngle(static_cast<SInt32>(rot->GetAngle()));
        SLogPoint c;
        o.GetCenterPoint(c);
        r.SetCenter(c);
        r.TransformPoint(p);
    }
    SLogPoint moved = p;
    moved.OffsetBy(ioOffset);
    SLogPoint snapped;
    CAdsorber::AdsorbPoint(moved, snapped);
    ioOffset.Set(snapped.h - p.h, snapped.v - p.v);
}

// Moves the sides that belong to the handle, in the unrotated frame, then fits the proportions,
// the minimum size and the final position. A side pulled past its opposite leaves mWork flipped
// until RotateAndAdjustFrame normalizes its copy.
void CRectGhost::Move(const SLogPoint& inOffset, UInt16 inModifiers)
{
    SLogPoint d = inOffset;
    if (ShouldBeAdsorb(inOffset, inModifiers)) AdsorbOffset(d);
    IDORotate* rot;
    if (HasInterface(*mWorking, rot) && rot->GetAngle() != 0) {
        CRotator r;
        // Turning the offset back gives the movement along the frame's own axes: at 90 degrees a
        // vertical drag changes the width. The centre is the origin because an offset has no
        // place.
        r.SetAngle(static_cast<SInt32>(-rot->GetAngle()));
        r.SetCenter(SLogPoint(0, 0));
        r.TransformPoint(d);
    }
    SLogRect o;
    ObjectRect(o);
    SLogPoint ratio;
    GetAspectRatio(ratio);
    const Boolean k = KeepRatio(inModifiers);
    mWork = o;
    SLogPoint l;
    GetLimitOffset(l);
    switch (mGhostType) {
    case 0: mWork.left = o.left + d.h + l.h; mWork.top = o.top + d.v + l.v; break;
    case 2: mWork.left = o.left + d.h + l.h; mWork.bottom = o.bottom + d.v + l.v; break;
    case 5: mWork.right = o.right + d.h + l.h; mWork.top = o.top + d.v + l.v; break;
    case 7: mWork.right = o.right + d.h + l.h; mWork.bottom = o.bottom + d.v + l.v; break;
    case 1:
    case 6: {
        SInt32& side = mGhostType == 1 ? mWork.left : mWork.right;
        side = (mGhostType == 1 ? o.left : o.right) + d.h;
        if (k) {
            // The cross axis grows by the height that goes with the new width.
            const SInt32 m = MulDiv(std::llabs(static_cast<SInt64>(mWork.right) - mWork.left), ratio.v, ratio.h);
            // Adding m on both sides makes the frame taller than needed, so that the width decides
            // in AdjustRatio: 200 by 100 pulled to 300 wide gets m = 150 and a height of 400,
            // while 150 is enough.
            mWork.top -= m;
            mWork.bottom += m;
        }
        side += l.h;
        if (k) {
            // Taken from both sides alike, so that the middle of the cross axis stays in place.
            mWork.top += std::abs(l.v);
            mWork.bottom -= std::abs(l.v);
        }
        break;
    }
    case 3:
    case 4: {
        SInt32& side = mGhostType == 3 ? mWork.top : mWork.bottom;
        side = (mGhostType == 3 ? o.top : o.bottom) + d.v;
        // The same as for the side handles with the axes exchanged: the height leads and the width
        // follows.
        if (k) {
            const SInt32 m = MulDiv(std::llabs(static_cast<SInt64>(mWork.bottom) - mWork.top), ratio.h, ratio.v);
            mWork.left -= m;
            mWork.right += m;
        }
        side += l.v;
        if (k) {
            mWork.left += std::abs(l.h);
            mWork.right -= std::abs(l.h);
        }
        break;
    }
    default:
        mWork.OffsetBy(d.h + l.h, d.v + l.v);
        break;
    }
    if (k) AdjustRatio();
    // Comes after the proportions. SetMinSize derives both minimums in the same ratio, so
    // enforcing them keeps the shape.
    AdjustFrameSize(inModifiers);
    RotateAndAdjustFrame();
}

void CRectGhost::AdjustRatio()
{
    // Remembers which sides were flipped, so that the flip can be put back after the fitting.
    const SLogRect s = mWork;
    mWork.Normalize();
    const SInt32 x = mWork.Width(), y = mWork.Height();
    SLogPoint ratio;
    GetAspectRatio(ratio);
    SInt32 x2, y2;
    // Finds a rectangle in the ratio that covers x by y, to be fitted into the dragged frame. With
    // ratio 200 by 100 and a frame of 300 by 400, yy is 150, not above 400, so it becomes 800 by
    // 400.
    const SInt32 yy = MulDiv(x, ratio.v, ratio.h);
    if (yy <= y) {
        x2 = MulDiv(y, ratio.h, ratio.v);
        y2 = y;
    } else {
        x2 = x;
        y2 = yy;
    }
    SLogRect fitted;
    SLogRect::FitRect(SLogRect(0, 0, x2, y2), mWork, fitted);
    mWork = fitted;
    if (s.right < s.left) std::swap(mWork.left, mWork.right);
    if (s.bottom < s.top) std::swap(mWork.top, mWork.bottom);
    // Fitting may shift the side that has to stand still, so the frame is moved until the side
    // opposite the handle lies where the object has it. The flip must be restored first, or left
    // and right would be confused here. Handles 1, 3, 4 and 6 hold one side and keep the cross
    // axis as fitted.
    SLogRect o;
    ObjectRect(o);
    SInt32 dh = 0, dv = 0;
    switch (mGhostType) {
    case 0: dh = o.right - mWork.right; dv = o.bottom - mWork.bottom; break;
    case 1: dh = o.right - mWork.right; break;
    case 2: dh = o.right - mWork.right; dv = o.top - mWork.top; break;
    case 3: dv = o.bottom - mWork.bottom; break;
    case 4: dv = o.top - mWork.top; break;
    case 5: dh = o.left - mWork.left; dv = o.bottom - mWork.bottom; break;
    case 6: dh = o.left - mWork.left; break;
    case 7: dh = o.left - mWork.left; dv = o.top - mWork.top; break;
    default: break;
    }
    mWork.OffsetBy(dh, dv);
}

// Moves the dragged side away from the fixed one until the minimum is reached: for handle 0, left
// 90 and right 100 with a minimum of 20 give left 80. A frame flipped by less than the minimum
// returns to its unflipped side.
void CRectGhost::AdjustFrameSize(UInt16 inModifiers)
{
    SetMinSize(inModifiers);
    if (std::llabs(static_cast<SInt64>(mWork.right) - mWork.left) < mMinWidth) {
        switch (mGhostType) {
        case 0: case 1: case 2: mWork.left = mWork.right - mMinWidth; break;
        case 5: case 6: case 7: mWork.right = mWork.left + mMinWidth; break;
        default:
            // The handle does not control this axis, so it grows about its middle: 95 to 105 with
            // a minimum of 20 becomes 90 to 110.
            mWork.left = static_cast<SInt32>((static_cast<SInt64>(mWork.left) + mWork.right - mMinWidth) / 2);
            mWork.right = mWork.left + mMinWidth;
            break;
        }
    }
    if (std::llabs(static_cast<SInt64>(mWork.bottom) - mWork.top) < mMinHeight) {
        switch (mGhostType) {
        case 0: case 3: case 5: mWork.top = mWork.bottom - mMinHeight; break;
        case 2: case 4: case 7: mWork.bottom = mWork.top + mMinHeight; break;
        default:
            mWork.top = static_cast<SInt32>((static_cast<SInt64>(mWork.top) + mWork.bottom - mMinHeight) / 2);
            mWork.bottom = mWork.top + mMinHeight;
            break;
        }
    }
}

void CRectGhost::RotateAndAdjustFrame()
{
    // Starts again from the object, because earlier calls have already resized the copy.
    mWorking->Assign(*mObject, false);
    IDOAutoSize* autoSize;
    // Switched off so that the copy keeps the size given by the drag.
    if (HasInterface(*mWorking, autoSize)) autoSize->SetAutoSize(false);
    SLogRect r = mWork;
    r.Normalize();
    IDORectShape* shape;
    if (!HasInterface(*mWorking, shape)) return;
    IDORotate* rot;
    if (HasInterface(*mWorking, rot) && rot->GetAngle() != 0) {
        SLogRect o;
        ObjectRect(o);
        // The object turns about its own centre, and resizing moves that centre. Turning the new
        // centre about the old one gives the place where it has to appear, so that the fixed side
        // stays still on screen. With the old centre at (50, 50), the new one at (60, 50) and 90
        // degrees, the frame is placed around a point 10 units vertically from the old centre.
        SLogPoint c0, c;
        o.GetCenterPoint(c0);
        r.GetCenterPoint(c);
        CRotator turn;
        turn.SetAngle(static_cast<SInt32>(rot->GetAngle()));
        turn.SetCenter(c0);
        turn.TransformPoint(c);
        r.OffsetBy(c.h - r.Width() / 2 - r.left, c.v - r.Height() / 2 - r.top);
    }
    SLogPoint into;
    GetOffsetIntoLimitArea(r, into);
    r.OffsetBy(into.h, into.v);
    shape->SetLeft(r.left);
    shape->SetTop(r.top);
    shape->SetWidth(r.Width());
    shape->SetHeight(r.Height());
}

// ---- create

CRectCreateGhost::CRectCreateGhost(CDrawObject& inObject, long inGhostType) : CRectGhost(inObject, inGhostType)
{
    // The base class named this a resize. An empty name makes the inherited Fix assign without an
    // undo record.
    mActionName.clear();
}

CRectCreateGhost::~CRectCreateGhost()
{
    // An object being drawn out that was never placed belongs to nobody else.
    if (!mFixed && mObject && mObject->GetSuperView() == nullptr) delete mObject;
}

void CRectCreateGhost::Start(const SLogPoint& inPoint, UInt16 inModifiers)
{
    CUniversalGhost::Start(inPoint, inModifiers);
    // From here on the drag counts as one of the bottom right handle, so the top left corner stays
    // put.
    mGhostType = 7;
    if (mSite) {
        mSite->SelectAll(false);
    }
    SLogPoint p = inPoint;
    if (ShouldBeAdsorb(inModifiers)) CAdsorber::AdsorbPoint(inPoint, p);
    mWork.Set(p.h, p.v, p.h, p.v);
    IDORectShape* shape;
    if (HasInterface(*mWorking, shape)) {
        shape->SetLeft(p.h);
        shape->SetTop(p.v);
        shape->SetWidth(1);
        shape->SetHeight(1);
    }
    mActionName.clear();
}

void CRectCreateGhost::Fix(UInt16 inModifiers)
{
    CUniversalGhost::Fix(inModifiers);
    // Set before the steps below, so that the destructor leaves the object alone even if one of
    // them throws.
    mFixed = true;
    mObject->SetSelect(true);
    mObject->Show();
    Str255 name;
    std::string text;
    StringName(8, text);
    pstr::Assign(name, text);
    auto* action = new CDOAddAction(*mObject, name);
    action->Post();
}

// ---- clip rectangle

CDOClipRectGhost::CDOClipRectGhost(CDrawObject& inObject, long inGhostType, Boolean inKeepRatio)
    : CRectGhost(inObject, inGhostType), mKeepRatio(inKeepRatio)
{
}

// The crop's own flag comes first, so Shift cannot release it; without the flag Shift reverses the
// object's setting as usual.
Boolean CDOClipRectGhost::KeepRatio(UInt16 inModifiers)
{
    return mKeepRatio || CRectGhost::KeepRatio(inModifiers);
}

void CDOClipRectGhost::SetMinSize(UInt16 inModifiers)
{
    CRectGhost::SetMinSize(inModifiers);
    // A crop keeps at least one unit each way, with Shift too.
    if (mMinWidth < 1) mMinWidth = 1;
    if (mMinHeight < 1) mMinHeight = 1;
}

// ---- rotate

CRotateGhost::CRotateGhost(CDrawObject& inObject, long inGhostType) : CUniversalGhost(inObject, inGhostType)
{
    SetActionName(12);
}

void CRotateGhost::Move(const SLogPoint& inOffset, UInt16 inModifiers)
{
    IDOEncloseBounds* bounds;
    IDORotate *workRot, *objRot;
    if (!HasInterface(*mWorking, bounds) || !HasInterface(*mWorking, workRot) || !HasInterface(*mObject, objRot))
        return;
    SLogRect r;
    bounds->GetRect(r);
    SLogPoint c;
    r.GetCenterPoint(c);
    const SLogPoint& s = mStartPoint;
    // Compares the directions from the centre to the pointer now and at the start, so that
    // gripping the handle off centre causes no jump.
    const double a1 = std::atan2(static_cast<double>(s.v + inOffset.v - c.v), static_cast<double>(s.h + inOffset.h - c.h));
    const double a0 = std::atan2(static_cast<double>(s.v - c.v), static_cast<double>(s.h - c.h));
    long angle = objRot->GetAngle() + Rad2Deg(a1 - a0);
    // Snaps the resulting angle and not the swept part: -70 gives (-92 / 45) * 45 = -90, whatever
    // angle the object started from.
    if (inModifiers & kShift) angle = angle >= 0 ? ((angle + 22) / 45) * 45 : ((angle - 22) / 45) * 45;
    workRot->SetAngle(angle);
}

// ---- rubber band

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
    // The pointer may be above or to the left of the anchor, so the corners are put in order
    // before the conversion.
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
    // One pixel more each way, so that a band without width or height still covers an area.
    r.right += 1;
    r.bottom += 1;
    mSite->SelectObjByArea(r);
}
