#pragma once
// A picture toggle button that a click only turns on; turning on tells its radio group
// (msg_ControlClicked with the button), which turns the others off.

#include "PowerPlantLibX/AppearanceClasses/CToggleButton.h"

class CRadioButton : public CToggleButton {
public:
    enum { class_ID = 'RBut' };

    explicit CRadioButton(LStream* inStream) : CToggleButton(inStream) {}
    ~CRadioButton() override = default;

    void SetValue(SInt32 inValue) override;
    void HotSpotResult(SInt16 inHotSpot) override;
};
