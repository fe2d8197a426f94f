#pragma once
// A push button; the default button of a window has the heavier frame.

#include "platform/framework/LControlPane.h"

class LPushButton : public LControlPane {
public:
    enum { class_ID = 'pbut' };
    LPushButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStringPtr inTitle, ResIDT inTraits = 0);
    explicit LPushButton(LStream* inStream);
    Boolean IsDefaultButton() const { return mIsDefault; }
    void SetDefaultButton(Boolean inDefault);

protected:
    void DrawSelf() override;

    Boolean mIsDefault = false;
};
