#pragma once
// A picture button that sends a command to the current target when clicked and, like a menu
// item, enables, disables and marks itself from that target's command status.

#include "PowerPlantLibX/AppearanceClasses/CButton.h"
#include "platform/framework/LPeriodical.h"

class CCmdButton : public CButton, public LPeriodical {
public:
    enum { class_ID = 'CBtn' };

    explicit CCmdButton(LStream* inStream);
    ~CCmdButton() override = default;

    void HotSpotResult(SInt16 inHotSpot) override;
    void SpendTime(const EventRecord& inMacEvent) override;
    CommandT GetCommand() const { return mCommand; }

protected:
    bool ShowsDimmed() const override { return !IsEnabled() || mInBackground; }

private:
    CommandT mCommand = 0;
    bool mInBackground = false;
};
