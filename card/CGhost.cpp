/*
 * Draws drag outlines with an XOR pen, so framing the same rectangles twice restores the pixels;
 * start stores the limit before the first drawInvert.
 */
#include "card/CGhost.h"

#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

namespace {
constexpr SInt16 kPatXor = 10;
}

void CGhost::start(const Rect& inLimit)
{
    mLimit = inLimit;
    drawInvert();
}

void CGhost::penSetup()
{
    PenNormal();
    PenMode(kPatXor);
}

void CGhost::frameInvert(const Rect* inRects, SInt32 inCount)
{
    StColorPenState pen;
    penSetup();
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    for (SInt32 i = 0; i < inCount; ++i) FrameRect(&inRects[i]);
}
