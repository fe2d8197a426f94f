#pragma once
// A scroll bar: vertical when taller than wide. While the mouse is down in an arrow or the page
// area it broadcasts msg_ScrollAction (SScrollBarAction) repeatedly; dragging the thumb with
// live tracking broadcasts msg_ScrollAction with part 129 and the value under the mouse;
// msg_ThumbDragged (parameter: the bar) ends a thumb drag and msg_ControlClicked (the bar) every
// click. The value message goes out whenever the value changes.

#include "platform/framework/LControlPane.h"

enum : SInt16 {
    kControlUpButtonPart = 20,
    kControlDownButtonPart = 21,
    kControlPageUpPart = 22,
    kControlPageDownPart = 23,
    kControlIndicatorPart = 129,
};

class LScrollBar;

struct SScrollBarAction {
    LScrollBar* scrollBar = nullptr;
    SInt16 part = 0;
    SInt32 value = 0;
};

class LScrollBar : public LControlPane {
public:
    enum { class_ID = 'sbar' };

    LScrollBar(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMin, SInt32 inMax,
               Boolean inLiveTracking);
    explicit LScrollBar(LStream* inStream);

    Boolean IsVertical() const { return mFrameSize.height > mFrameSize.width; }
    Boolean GetLiveTracking() const { return mLiveTracking; }
    // How much of the range shows at once; the thumb's length follows it (0: a fixed thumb).
    SInt32 GetViewSize() const { return mViewSize; }
    void SetViewSize(SInt32 inViewSize);
    void SetLiveTracking(Boolean inLive) { mLiveTracking = inLive; }

    SInt16 FindHotSpot(Point inPoint) const override;
    Boolean PointInHotSpot(Point inPoint, SInt16 inHotSpot) const override;
    Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers) override;
    void HotSpotResult(SInt16 inHotSpot) override;
    void SimulateHotSpotClick(SInt16 inHotSpot) override;

protected:
    void DrawSelf() override;
    SInt32 ValueForThumbAt(Point inLocal, SInt32 inGrabOffset) const;
    void SendScrollAction(SInt16 inPart, SInt32 inValue);

    Boolean mLiveTracking = true;
    SInt16 mPressedPart = 0;
    SInt32 mViewSize = 0;
};
