#pragma once
// Pop-up menus: the value is the chosen item (1-based), the maximum the item count; choosing an
// item sets the value, which broadcasts the value message.

#include "platform/framework/LControlPane.h"
#include "platform/framework/LMenuController.h"

class LPopupButton : public LControlPane, public LMenuController {
public:
    enum { class_ID = 'popb' };

    explicit LPopupButton(LStream* inStream);
    LPopupButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ResIDT inMenuID, SInt16 inTitleWidth = 0);

    Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers) override;
    void HotSpotResult(SInt16) override {}
    void SimulateHotSpotClick(SInt16) override {}
    // Chooses an item as the user would (scripted tests, keyboard).
    void ChooseItem(SInt16 inItem);

protected:
    void DrawSelf() override;
    void MenuChanged() override;
    void FinishCreateSelf() override;

    SInt16 mTitleWidth = 0;
};

// The older pop-up: the same behaviour with its own data layout.
class LStdPopupMenu : public LPopupButton {
public:
    enum { class_ID = 'pupm' };
    explicit LStdPopupMenu(LStream* inStream);
};

