/*
 * Asks the installed snapper, if there is one, how far to move a point or a group of points, and
 * turns its "no target" value into no movement.
 */
#include "crop/CAdsorber.h"

#include <cstdlib>

namespace {
const SInt32 kNoTarget = 0x7FFFFFFF;
}

CAdsorber* CAdsorber::mCurrent = nullptr;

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

void CAdsorber::GetAdsorbOffset(const CTArray<SLogPoint>& inPoints, SLogPoint& outOffset)
{
    outOffset.Set(0, 0);
    if (mCurrent == nullptr || inPoints.GetCount() == 0) return;
    mCurrent->GetOffset(inPoints[0], outOffset);
    for (SInt32 i = 1; i < static_cast<SInt32>(inPoints.GetCount()); ++i) {
        SLogPoint d;
        mCurrent->GetOffset(inPoints[i], d);
        // Each axis keeps its smallest shift, perhaps from different points: (5, -2) and (-3, 9)
        // give (-3, -2).
        if (std::llabs(d.h) < std::llabs(outOffset.h)) outOffset.h = d.h;
        if (std::llabs(d.v) < std::llabs(outOffset.v)) outOffset.v = d.v;
    }
    if (outOffset.h == kNoTarget) outOffset.h = 0;
    if (outOffset.v == kNoTarget) outOffset.v = 0;
}
