#pragma once
#include "crop/CUniversalGhost.h"

// Turns an object about its centre; Shift snaps to 45 degrees.
class CRotateGhost : public CUniversalGhost {
public:
    CRotateGhost(CDrawObject& inObject, long inGhostType);

    void Move(const SLogPoint& inOffset, UInt16 inModifiers) override;
};
