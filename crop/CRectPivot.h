/*
 * Declares the square handle, which overrides just the drawing of its base.
 */
#pragma once
#include "crop/CColorPivot.h"

// A square handle.
class CRectPivot : public CColorPivot {
public:
    using CColorPivot::CColorPivot;

protected:
    void DrawSelf() override;
};
