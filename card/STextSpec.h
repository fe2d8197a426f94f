#pragma once
// How a block of text is laid out and coloured: copied by value into the text engine.

#include "platform/core/MacTypes.h"
#include "platform/qd/QDTypes.h"

struct STextSpec {
    // Placement along a line (charAlign) and of the lines across the box (blockAlign).
    enum { align_Start = 0, align_End = 1, align_Center = 2, align_Spread = 3 };

    RGBColor textColor{0, 0, 0};
    RGBColor shadowColor{0x8000, 0x8000, 0x8000};
    RGBColor outlineColor{0xFFFF, 0xFFFF, 0xFFFF};
    Boolean shadow = false;
    Boolean outline = false;
    SInt32 charAlign = align_Start;
    Boolean vertical = false;
    SInt16 charSpace = 0;
    SInt16 lineSpace = 0;
    SInt32 blockAlign = align_Start;
};
