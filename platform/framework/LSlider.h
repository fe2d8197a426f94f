/*
 * Declares a control pane that settles its value inside TrackHotSpot while the mouse is down,
 * which leaves its HotSpotResult override nothing to do.
 */
#pragma once
// A slider whose value follows the mouse.

#include "platform/framework/LControlPane.h"

class LSlider : public LControlPane {
public:
    enum { class_ID = 'slid' };
    explicit LSlider(LStream* inStream);
    Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers) override;
    void HotSpotResult(SInt16) override {}

protected:
    void DrawSelf() override;
    SInt32 ValueAt(Point inLocal) const;

    Boolean mLiveTracking = true;
    Boolean mVertical = false;
};
