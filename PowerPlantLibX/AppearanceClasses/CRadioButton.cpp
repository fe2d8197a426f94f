#include "PowerPlantLibX/AppearanceClasses/CRadioButton.h"

#include "platform/framework/StSavers.h"

void CRadioButton::SetValue(SInt32 inValue)
{
    const SInt32 old = mValue;
    CToggleButton::SetValue(inValue);
    // Only a change tells the group: a button that is on stays quiet.
    if (inValue == 1 && old != 1) BroadcastMessage(msg_ControlClicked, this);
}

void CRadioButton::HotSpotResult(SInt16 inHotSpot)
{
    {
        StValueChanger<SInt32> on(mValue, 1);
        HotSpotAction(inHotSpot, false, true);
    }
    SetValue(1);
}
