#pragma once
// A root view over an offscreen port for drawing a site into an image: while it exists panes
// draw at 32 bits, and nothing drawn inside it marks a window for update.

#include "platform/framework/LGrafPortView.h"

class CGrafPortViewForBugFix : public LGrafPortView {
public:
    CGrafPortViewForBugFix(GrafPtr inPort, SDimension16 inSize);
    ~CGrafPortViewForBugFix() override;

    void InvalPortRect(const Rect*) override {}
    void InvalPortRgn(RgnHandle) override {}

private:
    SInt16 mSavedBitDepth;
};
