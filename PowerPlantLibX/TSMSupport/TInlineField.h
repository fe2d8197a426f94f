#pragma once
// The single-line inline-input fields over the framework's edit field or edit text control:
// text set by program confirms the composition, puts the caret at the start and leaves nothing
// to undo; a click into a field that is not the target starts at the text's start; the field
// has a white background and a lighter look when disabled; disabling the target field hands
// the target to its super commander.

#include "PowerPlantLibX/TSMSupport/TInlineText.h"

template <class Base>
class TInlineField : public TInlineText<Base> {
public:
    using TInlineText<Base>::TInlineText;

    void SetDescriptor(ConstStringPtr inDescriptor) override;
    void SetSelection(SInt16 inStart, SInt16 inEnd);
    Boolean FocusDraw(LPane* inSubPane = nullptr) override;

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void DrawSelf() override;
    void DrawBox() override;
    void EnableSelf() override;
    void DisableSelf() override;
    // The foreground colour of a disabled field: halfway to white.
    static RGBColor Lighter(const RGBColor& inColor);
};

extern template class TInlineField<LEditField>;
extern template class TInlineField<LEditText>;
