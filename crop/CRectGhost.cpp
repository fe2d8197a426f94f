/*
 * Resizes an object by one of eight handles, numbered down the columns: 0, 1, 2 are the left
 * side's top, middle and bottom, 3 and 4 the middle of top and bottom, 5, 6, 7 the right side's
 * top, middle and bottom. Move builds mWork afresh from the object's frame: it snaps the offset,
 * turns it into the frame's axes, moves the edges, fits the ratio, enforces the minimum size and
 * sets the result on the working object. Until that last step mWork may have swapped edges.
 */
#include "crop/CRectGhost.h"

#include <cstdlib>
#include <utility>

#include "card/CRotator.h"
#include "crop/CAdsorber.h"
#include "crop/CDOUtils.h"
#include "crop/CDrawObject.h"
#include "crop/IDOAutoSize.h"
#include "crop/IDORectShape.h"
#include "crop/IDORotate.h"
#include "platform/toolbox/Events.h"

namespace {
// [a x b / c], rounded halves away from zero; 0 when c is 0.
SInt32 MulDiv(SInt64 a, SInt64 b, SInt64 c)
{
    if (c == 0) return 0;
    const SInt64 n = a * b;
    // Rounds by adding half the divisor: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives (-7
    // - 1) / 2 = -4.
    const SInt64 half = c / 2;
    return static_cast<SInt32>(n >= 0 ? (n + half) / c : (n - half) / c);
}
}  // namespace

CRectGhost::CRectGhost(CDrawObject& inObject, long inGhostType) : CUniversalGhost(inObject, inGhostType)
{
    SetActionName(10);
    ObjectRect(mWork);
}

// Reads mObject and not mWorking, which each Move rewrites; offsets counted from the start would
// otherwise add up.
void CRectGhost::ObjectRect(SLogRect& outRect)
{
    IDORectShape* s;
    if (HasInterface(*mObject, s))
        outRect.Set(s->GetLeft(), s->GetTop(), s->GetLeft() + s->GetWidth(), s->GetTop() + s->GetHeight());
    else
        outRect.Set(0, 0, 0, 0);
}

void CRectGhost::GetAspectRatio(SLogPoint& outRatio)
{
    SLogRect o;
    ObjectRect(o);
    outRatio.Set(o.Width(), o.Height());
}

// No shift here; a subclass can override it to move the dragged edges further, and Move adds the
// result.
void CRectGhost::GetLimitOffset(SLogPoint& outOffset) { outOffset.Set(0, 0); }

void CRectGhost::GetOffsetIntoLimitArea(SLogRect& inRect, SLogPoint& outOffset)
{
    CDOUtils::GetOffsetIntoArea(inRect, mLimitArea, outOffset);
}

Boolean CRectGhost::KeepRatio(UInt16 inModifiers)
{
    IDORectShape* s;
    bool k = HasInterface(*mObject, s) ? s->GetKeepRatio() : false;
    // Shift reverses the object's own preference, so it frees an image and constrains a plain
    // rectangle.
    if (inModifiers & shiftKey) k = !k;
    if (k) {
        SLogRect o;
        ObjectRect(o);
        // An object without width or height has no proportions to keep.
        if (o.Width() == 0 || o.Height() == 0) return false;
    }
    return k;
}

void CRectGhost::SetMinSize(UInt16 inModifiers)
{
    mMinWidth = mMinHeight = (inModifiers & shiftKey) ? 0 : 20;
    if (KeepRatio(inModifiers)) {
        SLogPoint r;
        GetAspectRatio(r);
        // Raises one minimum so that the pair has the object's ratio. For 200 by 100, t = 20 * 100
        // / 200 = 10, so the width rises to 20 * 200 / 100 = 40; for 100 by 200, t = 40 becomes
        // the minimum height.
        const long t = MulDiv(mMinWidth, r.v, r.h);
        if (t > mMinHeight) mMinHeight = t;
        else mMinWidth = MulDiv(mMinHeight, r.h, r.v);
    }
}

// Snaps the handle's own point, not the pointer, and returns the offset that leads there. A handle
// at 100 with an offset of 47 is tried at 147; if that snaps to 150, the offset becomes 50.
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
    IDORotate* rot;
    // The handle of a turned object sits on the turned frame, so its point is turned about the
    // frame's centre before it is snapped.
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

void CRectGhost::Move(const SLogPoint& inOffset, UInt16 inModifiers)
{
    SLogPoint d = inOffset;
    if (ShouldBeAdsorb(inOffset, inModifiers)) AdsorbOffset(d);
    IDORotate* rot;
    if (HasInterface(*mWorking, rot) && rot->GetAngle() != 0) {
        // Turns the offset back into the frame's own axes, about 0, 0 because it is a distance and
        // not a place. Snapping comes earlier, since it works with positions on the site.
        CRotator r;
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
            // Makes the frame taller than needed, so that AdjustRatio goes by the new width. A 200
            // by 100 object widened to 300 gives m = 150 and a height of 100 + 2 * 150 = 400.
            mWork.top -= m;
            mWork.bottom += m;
        }
        side += l.h;
        if (k) {
            // The cross axis gives way by the same amount at both ends, whatever the sign of the
            // limit offset.
            mWork.top += std::abs(l.v);
            mWork.bottom -= std::abs(l.v);
        }
        break;
    }
    case 3:
    case 4: {
        SInt32& side = mGhostType == 3 ? mWork.top : mWork.bottom;
        side = (mGhostType == 3 ? o.top : o.bottom) + d.v;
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
        // A type outside 0 to 7 moves the whole frame without resizing it.
        mWork.OffsetBy(d.h + l.h, d.v + l.v);
        break;
    }
    if (k) AdjustRatio();
    // Follows the ratio step, because the minimum width and height already form a pair in that
    // ratio.
    AdjustFrameSize(inModifiers);
    RotateAndAdjustFrame();
}

void CRectGhost::AdjustRatio()
{
    // Remembers which edges were dragged past each other, since the fit needs a normalised
    // rectangle.
    const SLogRect s = mWork;
    mWork.Normalize();
    const SInt32 x = mWork.Width(), y = mWork.Height();
    SLogPoint ratio;
    GetAspectRatio(ratio);
    SInt32 x2, y2;
    const SInt32 yy = MulDiv(x, ratio.v, ratio.h);
    // Finds the smallest rectangle of the right ratio that covers mWork, for FitRect to bring into
    // it. With a ratio of 200 to 100, 300 by 120 gives yy = 150 and so 300 by 150, while 300 by
    // 180 gives 360 by 180.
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
    // Swaps the edges back, so that left and right again mean the dragged and the fixed edge
    // below.
    if (s.right < s.left) std::swap(mWork.left, mWork.right);
    if (s.bottom < s.top) std::swap(mWork.top, mWork.bottom);
    SLogRect o;
    ObjectRect(o);
    SInt32 dh = 0, dv = 0;
    // Fitting can shift the frame, so the corner or side opposite the handle returns to its place.
    // For handle 0, an object's right of 500 and a fitted right of 480 give dh = 20. Side handles
    // pin one axis and leave the other as fitted.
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

void CRectGhost::AdjustFrameSize(UInt16 inModifiers)
{
    SetMinSize(inModifiers);
    // The distance counts without its sign, so a slight crossing springs back: with right at 100,
    // left at 105 and a minimum of 20, left becomes 80.
    if (std::llabs(static_cast<SInt64>(mWork.right) - mWork.left) < mMinWidth) {
        switch (mGhostType) {
        case 0: case 1: case 2: mWork.left = mWork.right - mMinWidth; break;
        case 5: case 6: case 7: mWork.right = mWork.left + mMinWidth; break;
        default:
            // The top and bottom handles widen about the middle: 100 to 110 with a minimum of 20
            // gives (100 + 110 - 20) / 2 = 95, so 95 to 115.
            mWork.left = static_cast<SInt32>((static_cast<SInt64>(mWork.left) + mWork.right - mMinWidth) / 2);
            mWork.right = mWork.left + mMinWidth;
            break;
        }
    }
    // The same by rows: 0, 3 and 5 give way at the top, 2, 4 and 7 at the bottom, and 1 and 6
    // about the middle.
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
    // Starts over from the object, so that nothing an earlier Move set is left in the working
    // object.
    mWorking->Assign(*mObject, false);
    IDOAutoSize* autoSize;
    // The size set below has to stand, so automatic sizing goes off first.
    if (HasInterface(*mWorking, autoSize)) autoSize->SetAutoSize(false);
    SLogRect r = mWork;
    r.Normalize();
    IDORectShape* shape;
    if (!HasInterface(*mWorking, shape)) return;
    IDORotate* rot;
    if (HasInterface(*mWorking, rot) && rot->GetAngle() != 0) {
        SLogRect o;
        ObjectRect(o);
        SLogPoint c0, c;
        o.GetCenterPoint(c0);
        r.GetCenterPoint(c);
        CRotator turn;
        turn.SetAngle(static_cast<SInt32>(rot->GetAngle()));
        turn.SetCenter(c0);
        // A resized frame turns about a new centre. mWork was worked out in the axes turned about
        // the old centre c0, so its centre is turned about c0 to find its place on the site.
        // Widening a 200 by 100 object to 300 by its right side moves the centre 50 along the
        // width, which at 90 degrees is 50 vertically.
        turn.TransformPoint(c);
        r.OffsetBy(c.h - r.Width() / 2 - r.left, c.v - r.Height() / 2 - r.top);
    }
    SLogPoint into;
    GetOffsetIntoLimitArea(r, into);
    r.OffsetBy(into.h, into.v);
    // In CLORectBase the position setters keep the size and the size setters keep the top left, so
    // the four calls end at r.
    shape->SetLeft(r.left);
    shape->SetTop(r.top);
    shape->SetWidth(r.Width());
    shape->SetHeight(r.Height());
}
