#pragma once

#include "card/CRotator.h"

// The same turn, rounded down.
class CFloorRotator : public CRotator {
public:
    explicit CFloorRotator(SInt32 angle) : CRotator(angle) {}
    void TransformPoint(SLogPoint& p) override;
};
