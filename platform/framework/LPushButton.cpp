/*
 * Draws a titled push button and keeps its default flag, which here affects only the look. Text
 * and pen state are saved around the drawing, and a changed flag asks for a redraw.
 */
#include "platform/framework/LPushButton.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

// The three zeros are value, minimum and maximum, so the button has no range of values.
LPushButton::LPushButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStringPtr inTitle, ResIDT inTraits)
    : LControlPane(inPaneInfo, inValueMessage, 0, 0, 0, inTraits, inTitle)
{
}

LPushButton::LPushButton(LStream* inStream) : LControlPane(inStream) { *inStream >> mIsDefault; }

void LPushButton::SetDefaultButton(Boolean inDefault)
{
    if (inDefault == mIsDefault) return;
    mIsDefault = inDefault;
    Refresh();
}

void LPushButton::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    ucontrol::DrawPushButton(frame, mTitle, CurrentLook(), mIsDefault);
}
