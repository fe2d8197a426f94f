/*
 * Keeps one colour, draws it as a framed swatch and lets a click change it through the colour
 * picker. A new colour is stored first, then redrawn and broadcast, so listeners already find it
 * in place.
 */
#include "platform/framework/LGAColorSwatchControl.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Events.h"

LGAColorSwatchControl::LGAColorSwatchControl(LStream* inStream) : LControlPane(inStream)
{
    *inStream >> mColor.red >> mColor.green >> mColor.blue;
}

void LGAColorSwatchControl::SetSwatchColor(const RGBColor& inColor)
{
    if (inColor == mColor) return;
    mColor = inColor;
    Refresh();
    BroadcastValueMessage();
}

void LGAColorSwatchControl::HotSpotResult(SInt16)
{
    // The picker fills a copy, so mColor is unchanged on Cancel and can be compared afterwards.
    RGBColor chosen = mColor;
    if (!GetColor(Point{-1, -1}, mTitle, &mColor, &chosen)) return;
    // SetSwatchColor returns early for an equal colour and would tell nobody.
    if (chosen == mColor) BroadcastValueMessage();  // confirmed as it was: still told
    else SetSwatchColor(chosen);
}

void LGAColorSwatchControl::BroadcastValueMessage()
{
    if (mValueMessage != msg_Nothing) BroadcastMessage(mValueMessage, &mColor);
}

void LGAColorSwatchControl::DrawSelf()
{
    StColorPenState savePen;
    Rect frame;
    CalcLocalFrameRect(frame);
    const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&white);
    PaintRect(&frame);
    RGBForeColor(&black);
    FrameRect(&frame);
    // With a one-pixel frame, the inset of 3 leaves a white ring two pixels wide around the
    // colour.
    InsetRect(&frame, 3, 3);
    RGBForeColor(&mColor);
    PaintRect(&frame);
}
