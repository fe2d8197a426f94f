/*
 * Lets a click turn the button on but not off, and announces the change from off to on. The
 * message goes out from SetValue, so a click and a call from code reach the group alike.
 */
#include "platform/framework/LRadioButton.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

LRadioButton::LRadioButton(LStream* inStream) : LControlPane(inStream)
{
    // On is the value 1, so a streamed range has to reach it.
    if (mMaxValue < 1) mMaxValue = 1;
}

LRadioButton::LRadioButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle)
    : LControlPane(inPaneInfo, inValueMessage, inValue, 0, 1, 0, inTitle)
{
}

void LRadioButton::HotSpotResult(SInt16)
{
    if (mValue == 0) SetValue(1);
}

void LRadioButton::SetValue(SInt32 inValue)
{
    const SInt32 old = mValue;
    LControlPane::SetValue(inValue);
    // The group casts the void pointer back to LControl, so it must be passed as exactly that
    // type.
    if (old == 0 && mValue != 0) BroadcastMessage(msg_ControlClicked, static_cast<LControl*>(this));
}

void LRadioButton::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    ucontrol::DrawCheckMark(frame, mTitle, CurrentLook(), mValue, true);
}
