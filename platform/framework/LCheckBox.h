#pragma once
// A check box: a click turns it on or off.

#include "platform/framework/LControlPane.h"

class LCheckBox : public LControlPane {
public:
    enum { class_ID = 'chbx' };
    explicit LCheckBox(LStream* inStream);
    LCheckBox(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle);
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    void DrawSelf() override;
};
