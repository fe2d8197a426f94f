#pragma once
#include "crop/CRectGhost.h"

// Draws a new rectangle out from a point by its bottom-right corner.
class CRectCreateGhost : public CRectGhost {
public:
    CRectCreateGhost(CDrawObject& inObject, long inGhostType);
    ~CRectCreateGhost() override;

    void Start(const SLogPoint& inPoint, UInt16 inModifiers) override;
    void Fix(UInt16 inModifiers) override;

private:
    Boolean mFixed = false;
};
