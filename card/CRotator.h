#pragma once

#include "card/CTransformer.h"
#include "card/SLogPoint.h"

// Turns points about a centre; with v growing downwards a positive angle turns clockwise.
class CRotator : public CTransformer {
public:
    CRotator() = default;
    explicit CRotator(SInt32 angle);
    CRotator(const CRotator&) = default;
    CRotator& operator=(const CRotator&) = default;

    void SetAngle(SInt32 degrees);
    void SetCenter(const SLogPoint& centre) { mCenter = centre; }
    SInt32 GetAngle() const { return mAngle; }
    const SLogPoint& GetCenter() const { return mCenter; }

    // Rounded halves away from zero.
    void TransformPoint(SLogPoint& p) override;

protected:
    void Rotated(const SLogPoint& p, double& h, double& v) const;

    SInt32 mAngle = 0;
    SLogPoint mCenter{0, 0};
    double mSine = 0.0;
    double mCosine = 1.0;
};
