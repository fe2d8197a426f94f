#pragma once
// A bevel button: pushes, toggles or stays down; or, with a menu, pops the menu up below itself
// and keeps the item last chosen as its current item (checked in the menu). For such a button
// the value is the current item (0 none): choosing an item, the same one again too, sets it
// and broadcasts the value message; closing the menu without a choice changes nothing.

#include "platform/framework/LControlPane.h"
#include "platform/framework/LMenuController.h"

class LBevelButton : public LControlPane, public LMenuController {
public:
    enum { class_ID = 'bbut' };
    enum : SInt16 { behavior_Push = 0, behavior_Toggle = 1, behavior_Sticky = 2 };
    explicit LBevelButton(LStream* inStream);

    Boolean HasMenu() const { return mMenuH != nullptr; }
    SInt16 GetCurrentMenuItem() const { return HasMenu() ? static_cast<SInt16>(mValue) : 0; }
    // Marks the item (0: none) without a message.
    void SetCurrentMenuItem(SInt16 inItem);
    void SetValue(SInt32 inValue) override;
    // Chooses an item as the user would.
    void ChooseItem(SInt16 inItem);

    Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers) override;
    void HotSpotResult(SInt16 inHotSpot) override;
    void SimulateHotSpotClick(SInt16 inHotSpot) override;

protected:
    void FinishCreateSelf() override;
    void MenuChanged() override;
    void DrawSelf() override;

private:
    void markCurrent();

    SInt16 mBevelSize = 1;
    SInt16 mBehavior = behavior_Push;
    ResType mGraphicType = 0;
    ResIDT mGraphicID = 0;
};
