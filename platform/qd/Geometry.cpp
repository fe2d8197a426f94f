// Rectangle and point arithmetic.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/qd/QuickDraw.h"

namespace {
// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
SInt16 S16(SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767)); }
}  // namespace

void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    if (r) *r = Rect{top, left, bottom, right};
}

void OffsetRect(Rect* r, SInt16 dh, SInt16 dv)
{
    if (!r) return;
    r->left = static_cast<SInt16>(r->left + dh);
    r->right = static_cast<SInt16>(r->right + dh);
    r->top = static_cast<SInt16>(r->top + dv);
    r->bottom = static_cast<SInt16>(r->bottom + dv);
}

void InsetRect(Rect* r, SInt16 dh, SInt16 dv)
{
    if (!r) return;
    r->left = static_cast<SInt16>(r->left + dh);
    r->right = static_cast<SInt16>(r->right - dh);
    r->top = static_cast<SInt16>(r->top + dv);
    r->bottom = static_cast<SInt16>(r->bottom - dv);
    // A rectangle inset to nothing becomes all zeros: one 10 wide inset by 5 has no width left, so
    // its position is dropped too.
    if (r->right <= r->left || r->bottom <= r->top) *r = Rect{};
}

Boolean SectRect(const Rect* a, const Rect* b, Rect* dst)
{
    if (!a || !b) return false;
    // The result is built in a local first, so dst may be the same rectangle as a or b. Rectangles
    // that only share an edge do not intersect.
    Rect r{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom), std::min(a->right, b->right)};
    bool ok = r.right > r.left && r.bottom > r.top;
    if (dst) *dst = ok ? r : Rect{};
    return ok;
}

void UnionRect(const Rect* a, const Rect* b, Rect* dst)
{
    if (!a || !b || !dst) return;
    // Empty rectangles are left out, or an all-zero one would stretch the union to the origin.
    bool ea = EmptyRect(a), eb = EmptyRect(b);
    if (ea && eb) {
        *dst = Rect{};
        return;
    }
    if (ea) {
        *dst = *b;
        return;
    }
    if (eb) {
        *dst = *a;
        return;
    }
    *dst = Rect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom), std::max(a->right, b->right)};
}

Boolean PtInRect(Point pt, const Rect* r)
{
    // The left and top edges are inside, the right and bottom edges outside.
    return r && pt.h >= r->left && pt.h < r->right && pt.v >= r->top && pt.v < r->bottom;
}

void Pt2Rect(Point a, Point b, Rect* dst)
{
    if (dst) *dst = Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

void PtToAngle(const Rect* r, Point pt, SInt16* angle)
{
    if (!r || !angle) return;
    double cx = (r->left + r->right) / 2.0, cy = (r->top + r->bottom) / 2.0;
    double hw = std::max(1.0, (r->right - r->left) / 2.0), hh = std::max(1.0, (r->bottom - r->top) / 2.0);
    // Angles run clockwise from 0 at the top. Dividing by the half sides puts the corners at
    // multiples of 45 degrees whatever the shape: in a 200 x 100 rectangle at the origin, the
    // point h 200, v 0 gives atan2(1, 1), which is 45.
    double a = std::atan2((pt.h - cx) / hw, -(pt.v - cy) / hh) * 180.0 / M_PI;
    // The remainder below is needed after rounding: 359.7 rounds to 360 and must come out as 0.
    if (a < 0) a += 360.0;
    *angle = static_cast<SInt16>(std::lround(a) % 360);
}

Boolean EqualRect(const Rect* a, const Rect* b) { return a && b && *a == *b; }
Boolean EmptyRect(const Rect* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
Boolean EqualPt(Point a, Point b) { return a == b; }
void SetPt(Point* pt, SInt16 h, SInt16 v)
{
    if (pt) *pt = Point{v, h};
}

void ScalePt(Point* pt, const Rect* s, const Rect* d)
{
    if (!pt || !s || !d) return;
    SInt32 sw = s->right - s->left, sh = s->bottom - s->top;
    if (sw <= 0 || sh <= 0) return;
    SInt32 h = static_cast<SInt32>((SInt64(pt->h) * (d->right - d->left)) / sw);
    SInt32 v = static_cast<SInt32>((SInt64(pt->v) * (d->bottom - d->top)) / sh);
    // A positive size never shrinks to nothing: 3 scaled from 100 to 10 divides to 0 and is raised
    // to 1.
    if (pt->h > 0 && h < 1) h = 1;
    if (pt->v > 0 && v < 1) v = 1;
    pt->h = S16(h);
    pt->v = S16(v);
}

void MapPt(Point* pt, const Rect* s, const Rect* d)
{
    if (!pt || !s || !d) return;
    SInt32 sw = s->right - s->left, sh = s->bottom - s->top;
    if (sw == 0 || sh == 0) return;
    // Maps by proportion, with a 64-bit product because two 16-bit spans multiplied can pass 32
    // bits. With 10..20 mapped to 0..100, 15 gives 5 * 100 / 10 = 50.
    pt->h = S16(d->left + static_cast<SInt32>((SInt64(pt->h - s->left) * (d->right - d->left)) / sw));
    pt->v = S16(d->top + static_cast<SInt32>((SInt64(pt->v - s->top) * (d->bottom - d->top)) / sh));
}

void MapRect(Rect* r, const Rect* s, const Rect* d)
{
    if (!r) return;
    Point tl{r->top, r->left}, br{r->bottom, r->right};
    MapPt(&tl, s, d);
    MapPt(&br, s, d);
    *r = Rect{tl.v, tl.h, br.v, br.h};
}

SInt32 DeltaPoint(Point a, Point b)
{
    // Each difference is cut to 16 bits before packing, so a negative horizontal one cannot
    // disturb the vertical half: 1 down and 1 left gives 0x0001FFFF.
    UInt32 dv = static_cast<UInt16>(a.v - b.v), dh = static_cast<UInt16>(a.h - b.h);
    return static_cast<SInt32>((dv << 16) | dh);
}
