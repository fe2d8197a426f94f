/*
 * Stores the two colours, which the setters can change later, and sets the size.
 */
#include "crop/CColorPivot.h"

CColorPivot::CColorPivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID, const RGBColor& inPaint,
                         const RGBColor& inFrame)
    : COLPivot(inObject, inGhostType, inCursorID), mPaintColor(inPaint), mFrameColor(inFrame)
{
    mSize = 6;
}
