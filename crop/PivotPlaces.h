#pragma once
// How the designers put handles on a site: the eight handle places of a rectangle and the
// placing of one handle at one of them.

#include <memory>
#include <utility>

#include "card/CStroke.h"
#include "card/SLogPoint.h"
#include "crop/CDrawSiteView.h"

namespace pivot_places {

// The eight handle places, in the order of the ghost types 0 to 7.
inline void HandlePositions(const SLogRect& r, CStroke& outStroke)
{
    SLogPoint c;
    r.GetCenterPoint(c);
    outStroke.Add(r.left, r.top, 0);
    outStroke.Add(r.left, c.v, 0);
    outStroke.Add(r.left, r.bottom, 0);
    outStroke.Add(c.h, r.top, 0);
    outStroke.Add(c.h, r.bottom, 0);
    outStroke.Add(r.right, r.top, 0);
    outStroke.Add(r.right, c.v, 0);
    outStroke.Add(r.right, r.bottom, 0);
}

inline SLogPoint At(CStroke& s, SInt32 i)
{
    const SStrokeRec& rec = s.GetStrokeRec(i);
    return rec.pt;
}

template <class Pivot, class... Args>
void Place(CDrawSiteView& site, CStroke& positions, SInt32 index, Args&&... args)
{
    auto pivot = std::make_unique<Pivot>(std::forward<Args>(args)...);
    site.AddPivot(*pivot, At(positions, index), 0);
    pivot.release();  // the site's now
}

}  // namespace pivot_places
