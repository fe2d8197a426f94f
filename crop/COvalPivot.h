/*
 * Replaces just the drawing of CColorPivot and inherits its constructors.
 */
#pragma once
#include "crop/CColorPivot.h"

// A round handle.
class COvalPivot : public CColorPivot {
public:
    using CColorPivot::CColorPivot;

protected:
    void DrawSelf() override;
};
