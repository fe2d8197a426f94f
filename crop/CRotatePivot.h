#pragma once
#include "crop/COvalPivot.h"

// The green round handle that turns an object.
class CRotatePivot : public COvalPivot {
public:
    CRotatePivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID);
};
