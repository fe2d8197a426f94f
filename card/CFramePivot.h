#pragma once

#include "card/CPivot.h"

// A black marker of a multiple selection; clicking it does nothing.
class CFramePivot : public CPivot {
public:
    using CPivot::CPivot;

protected:
    void DrawSelf() override;
};
