/*
 * Breaks a message into lines with the Script Manager and measures each with TextWidth, so the
 * current port's font and size must be set before the call. An empty message gives 0 lines and a
 * width of 0.
 */
#include "PowerPlantLibX/Dialogs/CMessageTextLayout.h"

#include <algorithm>

#include "platform/qd/Fonts.h"
#include "platform/text/Script.h"

void MeasureMessageLines(ConstStr255Param inText, SInt16 inLineWidth, SInt16 inExtra, SInt16& outWidth,
                         SInt16& outLines)
{
    outWidth = 0;
    outLines = 0;
    const SInt32 length = inText[0];
    Ptr text = reinterpret_cast<Ptr>(const_cast<UInt8*>(inText + 1));
    SInt32 start = 0;
    while (start < length) {
        // Width and offset are written back by the call, so they are reset for each line.
        Fixed width = static_cast<Fixed>(inLineWidth) << 16;
        SInt32 offset = length - start;
        StyledLineBreak(text, length, start, length, 0, &width, &offset);
        SInt32 end = offset;
        if (end <= start || end > length) end = length;  // never an empty or runaway line
        const SInt16 w = static_cast<SInt16>(
            TextWidth(text, static_cast<SInt16>(start), static_cast<SInt16>(end - start)) + inExtra);
        outWidth = std::max(outWidth, w);
        ++outLines;
        start = end;
    }
}
