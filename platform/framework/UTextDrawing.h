#pragma once
// Draws Shift-JIS text inside a rectangle, broken into lines at carriage returns and at the
// rectangle's width (never inside a double-byte character), with a justification.

#include "platform/core/MacTypes.h"

class UTextDrawing {
public:
    // inJustification: teFlushDefault/teFlushLeft, teCenter or teFlushRight. Lines that fall
    // below the rectangle are not drawn. Answers the height used.
    static SInt16 DrawWithJustification(const char* inText, SInt32 inLength, const Rect& inRect,
                                        SInt16 inJustification, Boolean inFirstLineOnly = false);
};
