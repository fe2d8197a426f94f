#pragma once
// A radio button: a click turns it on, and the radio group turns the others off.

#include "platform/framework/LControlPane.h"

class LRadioButton : public LControlPane {
public:
    enum { class_ID = 'rdbt' };
    explicit LRadioButton(LStream* inStream);
    LRadioButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle);
    // A click turns it on; turning on tells the group (msg_ControlClicked, this).
    void HotSpotResult(SInt16 inHotSpot) override;
    void SetValue(SInt32 inValue) override;

protected:
    void DrawSelf() override;
};
