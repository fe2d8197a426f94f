#pragma once
// A text label drawn with its text traits and justification, in lines broken at carriage returns
// and at its width; clicks pass through it.

#include "platform/framework/LControlPane.h"

class LStaticText : public LControlPane {
public:
    enum { class_ID = 'stxt' };
    explicit LStaticText(LStream* inStream);
    LStaticText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTraits = 0);
    SInt16 GetJustification() const { return mJustification; }

protected:
    void DrawSelf() override;
    SInt16 FindHotSpot(Point) const override { return 0; }

    SInt16 mJustification = teFlushLeft;
};
