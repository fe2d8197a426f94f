#include "PowerPlantLibX/AppearanceClasses/CCmdButton.h"

#include "platform/framework/LCommander.h"
#include "platform/framework/LStream.h"
#include "platform/toolbox/Events.h"

CCmdButton::CCmdButton(LStream* inStream) : CButton(inStream)
{
    *inStream >> mCommand;
    StartRepeating();
}

void CCmdButton::HotSpotResult(SInt16 inHotSpot)
{
    CButton::HotSpotResult(inHotSpot);
    LCommander* target = LCommander::GetTarget();
    if (mCommand != 0 && target) {
        SInt32 value = GetValue();
        target->ProcessCommand(mCommand, &value);
    }
}

void CCmdButton::SpendTime(const EventRecord&)
{
    // In the background every command button is dimmed alike; the command status it follows
    // is its window's, so it is not asked while the window is behind a dialog or inactive.
    const bool background = events::InBackground();
    if (background != mInBackground) {
        mInBackground = background;
        Draw(nullptr);
    }
    if (background || !IsActive()) return;
    LCommander* target = LCommander::GetTarget();
    if (!LCommander::GetUpdateCommandStatus() || mCommand == 0 || target == nullptr) return;
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    target->ProcessCommandStatus(mCommand, enabled, usesMark, mark, name);
    if (enabled != IsEnabled()) enabled ? Enable() : Disable();
    if (usesMark) SetValue(mark != 0 ? 1 : 0);
}
