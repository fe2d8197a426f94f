/*
 * Draws a square handle as a one-pixel frame around a filled interior, or hollow when the object
 * cannot be moved.
 */
#include "crop/CRectPivot.h"

#include "crop/CDrawObject.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

void CRectPivot::DrawSelf()
{
    StColorPenState pen;
    pen.Normalize();
    Rect r;
    CalcLocalFrameRect(r);
    if (!mObject->IsMovable()) {
        DrawHollow(r);
        return;
    }
    RGBForeColor(&mFrameColor);
    FrameRect(&r);
    RGBForeColor(&mPaintColor);
    InsetRect(&r, 1, 1);
    PaintRect(&r);
}
