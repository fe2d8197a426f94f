/*
 * Manages the lifetime of one toolbox polygon and recomputes its bounding box from its points.
 */
#include "card/CPoly.h"

#include <algorithm>

CPoly::~CPoly() { SetHandle(nullptr); }

void CPoly::SetHandle(PolyHandle poly)
{
    // Setting the handle already held must not dispose it.
    if (mPoly && mPoly != poly) KillPoly(mPoly);
    mPoly = poly;
}

void CPoly::Frame() const
{
    if (mPoly) FramePoly(mPoly);
}

void CPoly::RecalcBBox()
{
    if (!mPoly) return;
    Polygon& p = **mPoly;
    // The size word counts 10 bytes of header and 4 per point: 22 means three points.
    const SInt32 count = (p.polySize - 10) / 4;
    if (count <= 0) {
        p.polyBBox = Rect{0, 0, 0, 0};
        return;
    }
    Rect r{p.polyPoints[0].v, p.polyPoints[0].h, p.polyPoints[0].v, p.polyPoints[0].h};
    for (SInt32 i = 1; i < count; ++i) {
        const Point& q = p.polyPoints[i];
        r.top = std::min(r.top, q.v);
        r.left = std::min(r.left, q.h);
        r.bottom = std::max(r.bottom, q.v);
        r.right = std::max(r.right, q.h);
    }
    p.polyBBox = r;
}
