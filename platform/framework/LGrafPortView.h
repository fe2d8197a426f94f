#pragma once
// A root view over any port (an offscreen world, a printing port): panes can live, draw and be
// clicked without a window. It keeps its own update region, drawn by UpdatePort.

#include "platform/framework/LView.h"

class LGrafPortView : public LView {
public:
    enum { class_ID = 'gpvw' };

    // The frame and image cover inSize from the port's (0, 0).
    LGrafPortView(GrafPtr inPort, SDimension16 inSize);
    ~LGrafPortView() override;

    GrafPtr GetMacPort() const override { return mPort; }
    void SetMacPort(GrafPtr inPort) { mPort = inPort; }

    void InvalPortRect(const Rect* inRect) override;
    void InvalPortRgn(RgnHandle inRgn) override;
    void ValidPortRect(const Rect* inRect) override;
    void ValidPortRgn(RgnHandle inRgn) override;
    void GlobalToPortPoint(Point& ioPoint) const override;
    void PortToGlobalPoint(Point& ioPoint) const override;

    // Erases and draws what is invalid, then nothing is.
    virtual void UpdatePort();
    RgnHandle GetUpdateRegion() const { return mUpdateRgn; }

private:
    GrafPtr mPort;
    RgnHandle mUpdateRgn;
};
