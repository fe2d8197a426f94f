#pragma once
// A picture toggle button with a picture of its own for the disabled state and the option to
// release its picture after drawing; it redraws at once when toggled, enabled or disabled.

#include "platform/framework/LButton.h"

class CToggleButton : public LToggleButton {
public:
    enum { class_ID = 'TBut' };

    explicit CToggleButton(LStream* inStream);
    ~CToggleButton() override = default;

    // The same value again changes nothing and sends nothing.
    void SetValue(SInt32 inValue) override;
    void DoneTracking(SInt16 inHotSpot, Boolean inGoodTrack) override;
    void DrawGraphic(ResIDT inGraphicID) override;

protected:
    void EnableSelf() override;
    void DisableSelf() override;

    ResIDT mDisabledID = 32767;
    Boolean mReleaseGraphic = false;
};
