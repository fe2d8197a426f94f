#pragma once
// The program's offscreen view, built for every view resource that asks for the framework's:
// on a buffered window (every window here) it erases its frame in its background colour and
// draws its sub-panes directly, since the window's buffer already spares the flicker.

#include "platform/framework/LOffscreenView.h"

class COffscreenView : public LOffscreenView {
public:
    enum { class_ID = 'offv' };

    explicit COffscreenView(LStream* inStream) : LOffscreenView(inStream) {}
    ~COffscreenView() override = default;

    void Draw(RgnHandle inSuperDrawRgnH) override;
};
