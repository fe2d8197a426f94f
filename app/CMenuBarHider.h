#pragma once
// Keeps the menu bar hidden on small screens, except while the mouse is over it; while the
// program is in the background the menu bar stays shown.

#include "platform/framework/LPeriodical.h"
#include "platform/qd/QDTypes.h"

class CMenuBarHider : public LPeriodical {
public:
    CMenuBarHider();
    ~CMenuBarHider() override;

    void Hide();
    void SpendTime(const EventRecord& inMacEvent) override;

    Boolean IsVisible() const { return mVisible; }
    Boolean IsSuspended() const { return mSuspended; }

private:
    void CalcRegion();
    void Show();

    RgnHandle mMenuBarRgn;
    SInt16 mMenuBarHeight = 0;
    Boolean mVisible = true;
    Boolean mSuspended = false;
};

// A main screen at most 640 pixels wide or at most 480 high.
bool IsSmallScreen(const Rect& inScreenBounds);
