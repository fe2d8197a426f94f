#pragma once
#include "crop/CRectPivot.h"

// The crop rectangle's handle: a little larger than a rectangle's.
class CClipRectPivot : public CRectPivot {
public:
    CClipRectPivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID);
};
