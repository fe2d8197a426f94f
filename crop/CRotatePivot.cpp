/*
 * Sets up a round handle, then replaces its paint colour with green.
 */
#include "crop/CRotatePivot.h"

namespace {
const RGBColor kGreen{0, 0xFFFF, 0};
}

CRotatePivot::CRotatePivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID)
    : COvalPivot(inObject, inGhostType, inCursorID, kBlack, kWhite)
{
    SetPaintColor(kGreen);
}
