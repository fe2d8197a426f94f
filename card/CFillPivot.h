#pragma once

#include "card/CPivot.h"

// A white resize handle of a single selection.
class CFillPivot : public CPivot {
public:
    using CPivot::CPivot;

protected:
    void DrawSelf() override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
};
