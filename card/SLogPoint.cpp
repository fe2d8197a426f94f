/*
 * Implements clamping, union, centring and proportional sizing for 32-bit rectangles. FitRect and
 * CircumscribeRect first compute a size at the source's corner, then move the result onto the
 * target's centre.
 */
#include "card/SLogPoint.h"

#include <algorithm>
#include <utility>

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "platform/framework/LStream.h"

SLogPoint& SLogPoint::Shrink(const SLogRect& r)
{
    h = std::min(std::max(h, r.left), r.right);
    v = std::min(std::max(v, r.top), r.bottom);
    return *this;
}

void SLogPoint::ToMacPoint(Point& out) const
{
    out.h = static_cast<SInt16>(h);
    out.v = static_cast<SInt16>(v);
}

void SLogRect::ToMacRect(Rect& out) const
{
    out.left = static_cast<SInt16>(left);
    out.top = static_cast<SInt16>(top);
    out.right = static_cast<SInt16>(right);
    out.bottom = static_cast<SInt16>(bottom);
}

void SLogRect::Normalize()
{
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
}

// Only r is put in order; this rectangle must already be normalised, since an inverted one
// contains nothing.
bool SLogRect::Contains(const SLogRect& r) const
{
    SLogRect c = r;
    c.Normalize();
    return c.left >= left && c.right <= right && c.top >= top && c.bottom <= bottom;
}

// All edges are computed before out is written, which operator|= relies on, as it passes one
// rectangle as both a and out. Empty rectangles still count: 0,0,0,0 joined with 10,10,20,20 gives
// 0,0,20,20.
void SLogRect::UnionRect(const SLogRect& a, const SLogRect& b, SLogRect& out)
{
    out.Set(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
}

void SLogRect::CenteringRect(SLogRect& r, const SLogPoint& centre)
{
    SLogPoint c;
    r.GetCenterPoint(c);
    r.OffsetBy(centre.h - c.h, centre.v - c.v);
}

namespace {
// n x p / q, rounded half away from zero; 0 for q = 0.
SInt32 Scale(SInt32 n, SInt32 p, SInt32 q) { return (n * CRatio(p, q)).ToInteger(); }
}  // namespace

// Tries the full height first and falls back to the full width if that is too wide. A 200 x 100
// source in 100 x 100 would be 200 wide, so it becomes 100 x 50.
void SLogRect::FitSize(const SLogRect& src, SInt32 w, SInt32 h, SLogRect& out)
{
    const SInt32 sw = src.right - src.left;
    const SInt32 sh = src.bottom - src.top;
    SInt32 width = Scale(sw, h, sh);
    SInt32 height = h;
    if (width > w) {
        height = Scale(sh, w, sw);
        width = w;
    }
    out.Set(src.left, src.top, src.left + width, src.top + height);
}

// The opposite test from FitSize: a 100 x 200 source over 100 x 100 would be only 50 wide, so it
// grows to 100 x 200.
void SLogRect::CircumscribeSize(const SLogRect& src, SInt32 w, SInt32 h, SLogRect& out)
{
    const SInt32 sw = src.right - src.left;
    const SInt32 sh = src.bottom - src.top;
    SInt32 width = Scale(sw, h, sh);
    SInt32 height = h;
    if (width < w) {
        height = Scale(sh, w, sw);
        width = w;
    }
    out.Set(src.left, src.top, src.left + width, src.top + height);
}

void SLogRect::FitRect(const SLogRect& src, const SLogRect& target, SLogRect& out)
{
    FitSize(src, target.Width(), target.Height(), out);
    SLogPoint c;
    target.GetCenterPoint(c);
    CenteringRect(out, c);
}

void SLogRect::CircumscribeRect(const SLogRect& src, const SLogRect& target, SLogRect& out)
{
    CircumscribeSize(src, target.Width(), target.Height(), out);
    SLogPoint c;
    target.GetCenterPoint(c);
    CenteringRect(out, c);
}

LStream& operator<<(LStream& s, const SLogRect& r)
{
    return s << r.left << r.top << r.right << r.bottom;
}
