/*
 * Holds the one ratio all conversions share, built on first use; 1000 units give 283 points.
 */
#include "card/CDeciMilli.h"

const CRatio& CDeciMilli::DMtoPointRatio()
{
    static const CRatio sRatio(SInt32(72), SInt32(254));
    return sRatio;
}

Point CDMPoint::toPoint() const
{
    Point p;
    p.h = static_cast<SInt16>(h.toPoint());
    p.v = static_cast<SInt16>(v.toPoint());
    return p;
}
