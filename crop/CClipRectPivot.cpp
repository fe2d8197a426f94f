/*
 * Passes black and white to the base, then replaces its size.
 */
#include "crop/CClipRectPivot.h"

CClipRectPivot::CClipRectPivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID)
    : CRectPivot(inObject, inGhostType, inCursorID, kBlack, kWhite)
{
    mSize = 7;
}
