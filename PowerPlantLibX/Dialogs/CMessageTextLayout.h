#pragma once
// Lays a message out in lines of at most inLineWidth pixels in the current port's font; answers
// the widest line's width (plus inExtra) and the number of lines.

#include "platform/core/MacTypes.h"

void MeasureMessageLines(ConstStr255Param inText, SInt16 inLineWidth, SInt16 inExtra, SInt16& outWidth,
                         SInt16& outLines);
