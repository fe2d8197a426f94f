#pragma once
// A snapping service that pulls dragged points onto targets. None is installed; the calls
// stay so that one can be.

#include "PowerPlantLibX/Array/CTArray.h"
#include "card/SLogPoint.h"

class CAdsorber {
public:
    virtual ~CAdsorber() = default;
    // The offset that moves the point onto the nearest target; 0x7FFFFFFF on an axis without.
    virtual void GetOffset(const SLogPoint& inPoint, SLogPoint& outOffset) = 0;

    static void AdsorbPoint(const SLogPoint& inPoint, SLogPoint& outPoint);
    static void GetAdsorbOffset(const CTArray<SLogPoint>& inPoints, SLogPoint& outOffset);

    static CAdsorber* mCurrent;
};
