#pragma once
// A plain view for print layouts: printed in frame-sized panels.

#include "platform/framework/LView.h"

class CPrintView : public LView {
public:
    enum { class_ID = 'PrtV' };

    explicit CPrintView(LStream* inStream) : LView(inStream) {}
    ~CPrintView() override = default;

    // (image - 1) / frame + 1 panels each way, at least one when either size is 0 or less.
    void CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels) override;
    Boolean ScrollToPanel(const PanelSpec& inPanel) override { return LView::ScrollToPanel(inPanel); }
};
