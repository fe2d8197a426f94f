#pragma once
// A bevel button: pushes, toggles or stays down.

#include "platform/framework/LControlPane.h"

class LBevelButton : public LControlPane {
public:
    enum { class_ID = 'bbut' };
    enum : SInt16 { behavior_Push = 0, behavior_Toggle = 1, behavior_Sticky = 2 };
    explicit LBevelButton(LStream* inStream);
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    void DrawSelf() override;

    SInt16 mBevelSize = 1;
    SInt16 mBehavior = behavior_Push;
    ResType mGraphicType = 0;
    ResIDT mGraphicID = 0;
    ResIDT mMenuID = 0;
};
