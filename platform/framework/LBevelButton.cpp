#include "platform/framework/LBevelButton.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

LBevelButton::LBevelButton(LStream* inStream) : LControlPane(inStream)
{
    *inStream >> mBevelSize >> mBehavior >> mGraphicType >> mGraphicID >> mMenuID;
    if (mBehavior != behavior_Push && mMaxValue < 1) mMaxValue = 1;
}

void LBevelButton::HotSpotResult(SInt16)
{
    switch (mBehavior) {
    case behavior_Toggle: SetValue(mValue == 0 ? 1 : 0); break;
    case behavior_Sticky:
        if (mValue == 0) SetValue(1);
        break;
    default: BroadcastValueMessage(); break;
    }
}

void LBevelButton::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    ucontrol::DrawBevel(frame, CurrentLook(), mValue != 0);
    RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    ucontrol::DrawTitle(frame, mTitle, teCenter, !IsEnabled());
}
