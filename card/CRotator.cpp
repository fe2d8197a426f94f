/*
 * Turns points about a centre using a sine and cosine worked out only when the angle changes, so
 * many points share one calculation.
 */
#include "card/CRotator.h"

#include "PowerPlantLibX/Utilities/DegreeMath.h"

CRotator::CRotator(SInt32 angle) { SetAngle(angle); }

void CRotator::SetAngle(SInt32 degrees)
{
    // The member defaults already fit angle 0, so returning early is right even for a new rotator.
    if (degrees == mAngle) return;
    mAngle = degrees;
    mCosine = DegCos(degrees);
    mSine = DegSin(degrees);
}

// Leaves the result relative to the centre and unrounded; TransformPoint rounds it and adds the
// centre back.
void CRotator::Rotated(const SLogPoint& p, double& h, double& v) const
{
    const double dx = static_cast<double>(p.h) - mCenter.h;
    const double dy = static_cast<double>(p.v) - mCenter.v;
    h = dx * mCosine - dy * mSine;
    v = dx * mSine + dy * mCosine;
}

void CRotator::TransformPoint(SLogPoint& p)
{
    double h, v;
    Rotated(p, h, v);
    p.Set(mCenter.h + static_cast<SInt32>(RoundOff(h)), mCenter.v + static_cast<SInt32>(RoundOff(v)));
}
