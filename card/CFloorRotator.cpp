/*
 * Turns a point about mCenter, flooring each offset: -2.5 becomes -3.
 */
#include "card/CFloorRotator.h"

#include <cmath>

void CFloorRotator::TransformPoint(SLogPoint& p)
{
    double h, v;
    Rotated(p, h, v);
    p.Set(mCenter.h + static_cast<SInt32>(std::floor(h)), mCenter.v + static_cast<SInt32>(std::floor(v)));
}
