#pragma once
#include "crop/CRectGhost.h"

// Resizes the crop rectangle: keeps the proportions always when built so, and never lets the
// crop shrink to nothing.
class CDOClipRectGhost : public CRectGhost {
public:
    CDOClipRectGhost(CDrawObject& inObject, long inGhostType, Boolean inKeepRatio);

    Boolean KeepRatio(UInt16 inModifiers) override;
    void SetMinSize(UInt16 inModifiers) override;

private:
    Boolean mKeepRatio;
};
