#pragma once
// A pane with a value between a minimum and a maximum that broadcasts its value message
// (parameter: a pointer to the SInt32 value) when the value changes, and tracks the mouse in
// its hot spots.

#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LPane.h"

class LControl : public LPane, public LBroadcaster {
public:
    enum { class_ID = 'ctrl' };

    LControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMinValue,
             SInt32 inMaxValue);
    explicit LControl(LStream* inStream);

    SInt32 GetValue() const override { return mValue; }
    // Pinned to the range; broadcasts when it changes.
    void SetValue(SInt32 inValue) override;
    SInt32 GetMinValue() const { return mMinValue; }
    SInt32 GetMaxValue() const { return mMaxValue; }
    virtual void SetMinValue(SInt32 inMinValue);
    virtual void SetMaxValue(SInt32 inMaxValue);
    MessageT GetValueMessage() const { return mValueMessage; }
    void SetValueMessage(MessageT inMessage) { mValueMessage = inMessage; }
    virtual void BroadcastValueMessage();

    // Tracking. Hot spot 0 is none.
    virtual SInt16 FindHotSpot(Point inPoint) const;
    virtual Boolean PointInHotSpot(Point inPoint, SInt16 inHotSpot) const;
    virtual Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers);
    virtual void HotSpotAction(SInt16 inHotSpot, Boolean inCurrInside, Boolean inPrevInside);
    virtual void HotSpotResult(SInt16 inHotSpot);
    virtual void DoneTracking(SInt16 inHotSpot, Boolean inGoodTrack);
    // As if the user had clicked the hot spot (default and cancel buttons, scripted tests).
    virtual void SimulateHotSpotClick(SInt16 inHotSpot);
    Boolean IsPushed() const { return mPushed; }

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void EnableSelf() override { Refresh(); }
    void DisableSelf() override { Refresh(); }
    void ActivateSelf() override { Refresh(); }
    void DeactivateSelf() override { Refresh(); }

    MessageT mValueMessage = msg_Nothing;
    SInt32 mValue = 0;
    SInt32 mMinValue = 0;
    SInt32 mMaxValue = 0;
    Boolean mPushed = false;
    SInt32 mInitialValue = 0;  // as given, before pinning (pop-ups get their range later)
};
