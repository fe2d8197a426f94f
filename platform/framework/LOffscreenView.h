#pragma once
// A view that draws itself and its sub-panes into an offscreen world first and copies the
// result to the window in one go.

#include "platform/framework/LView.h"

class LOffscreenView : public LView {
public:
    enum { class_ID = 'offv' };

    explicit LOffscreenView(LStream* inStream);
    LOffscreenView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);

    void Draw(RgnHandle inSuperDrawRgnH) override;
    GrafPtr GetMacPort() const override;
    static Boolean IsDrawingOffscreen() { return sDrawingOffscreen; }

private:
    GrafPtr mOffscreenPort = nullptr;
    static Boolean sDrawingOffscreen;
};
