/*
 * Keeps the band as two logical points, which may lie in any order until DeviceRect normalises
 * them for drawing and selecting.
 */
#pragma once
#include "crop/COLGhost.h"

// The rubber band: selects what it encloses.
class COLSelectGhost : public COLGhost {
public:
    void Start(const SLogPoint& inPoint, UInt16 inModifiers) override;
    void Invert() override;
    void Move(const SLogPoint& inOffset, UInt16 inModifiers) override;
    void Fix(UInt16 inModifiers) override;

private:
    void DeviceRect(Rect& outRect) const;

    SLogPoint mAnchor{0, 0};
    SLogPoint mCurrent{0, 0};
};
