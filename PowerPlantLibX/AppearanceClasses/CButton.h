#pragma once
// Picture buttons with a picture of their own for the disabled state, and command buttons that
// send a command to the target and follow its command status like a menu item.

#include "platform/framework/LButton.h"
#include "platform/framework/LPeriodical.h"

class CButton : public LButton {
public:
    enum { class_ID = 'Butn' };
    static constexpr ResIDT kNoGraphic = 32767;

    explicit CButton(LStream* inStream);
    ~CButton() override = default;

    void DoneTracking(SInt16 inHotSpot, Boolean inGoodTrack) override;
    void DrawGraphic(ResIDT inGraphicID) override;

protected:
    void EnableSelf() override;
    void DisableSelf() override;

    ResIDT mDisabledID = kNoGraphic;
    Boolean mReleaseGraphic = false;
};

class CCmdButton : public CButton, public LPeriodical {
public:
    enum { class_ID = 'CBtn' };

    explicit CCmdButton(LStream* inStream);
    ~CCmdButton() override = default;

    void HotSpotResult(SInt16 inHotSpot) override;
    void SpendTime(const EventRecord& inMacEvent) override;
    CommandT GetCommand() const { return mCommand; }

private:
    CommandT mCommand = 0;
};
