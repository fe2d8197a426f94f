#pragma once
// A view with colours of its own, given in its view resource: whenever it is focused for
// drawing they become the port's colours, and its frame shows the background colour behind
// its sub-panes, which inherit both colours.

#include "PowerPlantLibX/Panes/CView.h"

class CColorApplyView : public CView {
public:

    explicit CColorApplyView(LStream* inStream);
    ~CColorApplyView() override = default;

    void ApplyForeAndBackColors() const override;
    void GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const override;
    Boolean FocusDraw(LPane* inSubPane = nullptr) override;
    // An enclosing scroller hears of image changes of views nested inside the panel.
    void SubImageChanged(LView* inSubView) override;

    const RGBColor& GetForeColor() const { return mForeColor; }
    const RGBColor& GetBackColor() const { return mBackColor; }
    void SetForeColor(const RGBColor& inColor) { mForeColor = inColor; }
    void SetBackColor(const RGBColor& inColor) { mBackColor = inColor; }

protected:
    void DrawSelf() override;

private:
    RGBColor mForeColor{0, 0, 0};
    RGBColor mBackColor{0xFFFF, 0xFFFF, 0xFFFF};
};
