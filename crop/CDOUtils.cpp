/*
 * Works out one offset per object and applies it through ForEachWithAction, which wraps each move
 * in a CDOChangeAction. AlignPosition measures against the rectangle enclosing the whole list,
 * ArrangePosition against an area from the caller, and GetOffsetIntoArea moves nothing itself.
 * Since each changed object posts its own action, a caller that wants a single undo step keeps a
 * CDOActionGroup open around the call.
 */
#include "crop/CDOUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "card/SLogPoint.h"
#include "crop/CDOChangeAction.h"
#include "crop/CDOList.h"
#include "crop/CDrawObject.h"
#include "crop/IDOEncloseBounds.h"
#include "crop/IDORotate.h"

void CDOUtils::GetOffsetIntoArea(const SLogRect& inRect, const SLogRect& inArea, SLogPoint& outOffset)
{
    outOffset.Set(0, 0);
    if (inArea.Contains(inRect)) return;
    SLogPoint c;
    inRect.GetCenterPoint(c);
    // Only the centre counts, so the rectangle may still stick out: with the area's left at 0 and
    // a centre at -30, the offset is 0 + 30 + 10 = 40, which puts the centre at 10.
    if (c.h < inArea.left + 10) outOffset.h = inArea.left - c.h + 10;
    else if (c.h > inArea.right - 10) outOffset.h = inArea.right - c.h - 10;
    if (c.v < inArea.top + 10) outOffset.v = inArea.top - c.v + 10;
    else if (c.v > inArea.bottom - 10) outOffset.v = inArea.bottom - c.v - 10;
}

namespace {
const unsigned char kNoName[] = {0};

// Hands inMove the enclosing rectangle and a zero offset to fill in; inMove may also change the
// object directly. When it returns false, the offset is not applied and the action is dropped.
// With inPost false the object still moves, but no undo is kept.
template <class F>
void ForEachWithAction(CDOList& inList, Boolean inPost, F inMove)
{
    for (SInt32 i = 0; i < inList.Count(); ++i) {
        CDrawObject* o = inList[i];
        IDOEncloseBounds* b;
        if (!HasInterface(*o, b)) continue;
        // Made before inMove runs, as it must clone the object and start listening before any
        // change.
        auto* action = new CDOChangeAction(*o, kNoName);
        SLogRect r;
        b->GetRect(r);
        SLogPoint d(0, 0);
        const bool apply = inMove(i, *o, r, d);
        if (apply && (d.h != 0 || d.v != 0)) b->Offset(d.h, d.v);
        if (inPost && apply) action->Post();
        else delete action;
    }
}
}

void CDOUtils::AlignPosition(CDOList& inList, EDOAlign inAlign, Boolean inPost)
{
    SLogRect e;
    // Measured before anything moves, so all objects align to the same frame.
    inList.GetEncloseRect(e);
    SLogPoint ec;
    e.GetCenterPoint(ec);
    std::vector<SInt32> order(static_cast<std::size_t>(inList.Count()));
    std::vector<SInt32> spreadX(order.size(), 0);
    if (inAlign == doAlign_SpreadH || inAlign == doAlign_SpreadV) {
        const bool horiz = inAlign == doAlign_SpreadH;
        std::vector<std::pair<SInt32, SInt32>> keyed;  // centre, index
        SInt64 total = 0;
        for (SInt32 i = 0; i < inList.Count(); ++i) {
            IDOEncloseBounds* b;
            SLogRect r(0, 0, 0, 0);
            if (HasInterface(*inList[i], b)) b->GetRect(r);
            SLogPoint c;
            r.GetCenterPoint(c);
            keyed.emplace_back(horiz ? c.h : c.v, i);
            total += horiz ? r.Width() : r.Height();
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Widths 10, 20 and 30 in a frame from 0 to 100 leave 40 to share, so the objects start at
        // 0, 30 and 70 and the last ends at 100. Overlapping objects can make this negative.
        const SInt64 space = (horiz ? e.Width() : e.Height()) - total;
        const SInt32 n = inList.Count();
        SInt64 x = horiz ? e.left : e.top;
        for (SInt32 k = 0; k < n; ++k) {
            const SInt32 i = keyed[static_cast<std::size_t>(k)].second;
            IDOEncloseBounds* b;
            SLogRect r(0, 0, 0, 0);
            if (HasInterface(*inList[i], b)) b->GetRect(r);
            // The gap is worked out from the start for each k, not added up, so rounding does not
            // build up and the last gap is the whole space.
            const SInt32 gap = CRatio(static_cast<SInt32>(k * space), n - 1).ToInteger();
            // Stored under the list index, not the sorted one, because the moves below run in list
            // order.
            spreadX[static_cast<std::size_t>(i)] = static_cast<SInt32>(gap + x - (horiz ? r.left : r.top));
            x += horiz ? r.Width() : r.Height();
        }
    }
    ForEachWithAction(inList, inPost, [&](SInt32 i, CDrawObject&, const SLogRect& r, SLogPoint& d) {
        SLogPoint rc;
        r.GetCenterPoint(rc);
        switch (inAlign) {
        case doAlign_Left: d.h = e.left - r.left; break;
        case doAlign_Right: d.h = e.right - r.right; break;
        case doAlign_Top: d.v = e.top - r.top; break;
        case doAlign_Bottom: d.v = e.bottom - r.bottom; break;
        case doAlign_CenterH: d.h = ec.h - rc.h; break;
        case doAlign_CenterV: d.v = ec.v - rc.v; break;
        case doAlign_SpreadH: d.h = spreadX[static_cast<std::size_t>(i)]; break;
        case doAlign_SpreadV: d.v = spreadX[static_cast<std::size_t>(i)]; break;
        default: break;
        }
        return d.h != 0 || d.v != 0;
    });
}

void CDOUtils::ArrangePosition(CDOList& inList, const SLogRect& inArea, EDOArrange inArrange, Boolean inPost)
{
    ForEachWithAction(inList, inPost, [&](SInt32, CDrawObject& o, const SLogRect& r, SLogPoint& d) {
        SLogPoint rc;
        r.GetCenterPoint(rc);
        switch (inArrange) {
        case doArrange_Left: d.h = inArea.left - r.left; break;
        case doArrange_Right: d.h = inArea.right - r.right; break;
        case doArrange_Top: d.v = inArea.top - r.top; break;
        case doArrange_Bottom: d.v = inArea.bottom - r.bottom; break;
        // In an area from 0 to 100, an object 20 high with its top at 5 moves by 0 - 5 + 80 / 2 =
        // 35, to 40.
        case doArrange_CenterV: d.v = inArea.top - r.top + (inArea.Height() - r.Height()) / 2; break;
        case doArrange_CenterH: d.h = inArea.left - r.left + (inArea.Width() - r.Width()) / 2; break;
        case doArrange_FaceCenter: {
            IDORotate* rot;
            if (HasInterface(o, rot)) {
                const double a = std::atan2(static_cast<double>(rc.v - inArea.Height() / 2), static_cast<double>(rc.h - inArea.Width() / 2));
                rot->SetAngle(static_cast<long>(a * 180.0 / std::numbers::pi + 90));
            }
            break;
        }
        default: break;
        }
        // True even with no offset, since doArrange_FaceCenter changes only the angle;
        // CDOChangeAction::Post discards the action if no change was reported.
        return true;
    });
}
