/*
 * Draws text line by line: each pass finds the next carriage return, shortens the line to what
 * fits, measures it and places it by the justification. Measuring and drawing use the current
 * port, so its font, size and style must be set first.
 */
#include "platform/framework/UTextDrawing.h"

#include <algorithm>

#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/Script.h"

SInt16 UTextDrawing::DrawWithJustification(const char* inText, SInt32 inLength, const Rect& inRect,
                                           SInt16 inJustification, Boolean inFirstLineOnly)
{
    if (inText == nullptr || inLength <= 0) return 0;
    FontInfo info;
    GetFontInfo(&info);
    const SInt32 lineHeight = info.ascent + info.descent + info.leading;
    // At least 1, so an empty rectangle still gives the line breaker a positive width.
    const SInt32 width = std::max(1, inRect.right - inRect.left);
    SInt32 baseline = inRect.top + info.ascent;
    SInt32 start = 0;
    // A line is drawn when its top lies above the bottom edge. With top 0, bottom 30 and line
    // height 16, the lines at 0 and 16 are drawn, although the second reaches 32.
    while (start < inLength && baseline - info.ascent < inRect.bottom) {
        // One line: up to a carriage return, then as much as fits.
        SInt32 end = start;
        while (end < inLength && inText[end] != '\r') ++end;
        SInt32 lineEnd = end;
        if (end > start) {
            Fixed room = IntToFixed(width);
            SInt32 offset = 1;
            StyledLineBreak(const_cast<Ptr>(inText), inLength, start, end, 0, &room, &offset);
            // Other offsets keep the whole stretch as one line, so the loop always moves forward.
            if (offset > start && offset < end) lineEnd = offset;
        }
        SInt32 drawEnd = lineEnd;
        while (drawEnd > start && inText[drawEnd - 1] == ' ') --drawEnd;  // trailing blanks of a wrapped line
        const SInt16 count = static_cast<SInt16>(std::min<SInt32>(drawEnd - start, 32767));
        const SInt32 textWidth = qd::MeasureText(inText + start, count);
        SInt32 left = inRect.left;
        if (inJustification == teCenter) left = inRect.left + (width - textWidth) / 2;
        else if (inJustification == teFlushRight) left = inRect.right - textWidth;
        MoveTo(static_cast<SInt16>(left), static_cast<SInt16>(baseline));
        if (count > 0) DrawText(inText + start, 0, count);
        baseline += lineHeight;
        start = lineEnd;
        // Steps over the return that ended the line; an empty line advances only here.
        if (start < inLength && inText[start] == '\r') ++start;
        if (inFirstLineOnly) break;
    }
    // The baseline is already one line further on. With top 10, ascent 12 and two lines of 16 it
    // stands at 54, and 54 - 12 - 10 gives 32.
    return static_cast<SInt16>(std::min<SInt32>(baseline - info.ascent - inRect.top, 32767));
}
