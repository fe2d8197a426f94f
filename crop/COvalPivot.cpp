/*
 * Draws a round handle, filled inside a coloured ring for a movable object and hollow for a fixed
 * one.
 */
#include "crop/COvalPivot.h"

#include "crop/CDrawObject.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

void COvalPivot::DrawSelf()
{
    StColorPenState pen;
    pen.Normalize();
    Rect r;
    CalcLocalFrameRect(r);
    if (!mObject->IsMovable()) {
        FrameOval(&r);
        InsetRect(&r, 1, 1);
        EraseOval(&r);
        return;
    }
    RGBForeColor(&mFrameColor);
    FrameOval(&r);
    RGBForeColor(&mPaintColor);
    // Shrunk so that the fill leaves the ring standing.
    InsetRect(&r, 1, 1);
    PaintOval(&r);
}
