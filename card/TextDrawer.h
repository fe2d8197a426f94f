#pragma once
// Lays out and draws the lines of a text in a box, horizontally or in vertical columns, in the
// current port's font, size and face; measures the block so callers can choose a size that fits.

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "card/STextSpec.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QDTypes.h"

class Console;
class MStringList;

class TextDrawer {
public:
    // Saves the port's text state (restored when the drawer goes) and notes the font's
    // vertical shift. inScale multiplies the character and line spacing.
    TextDrawer(const MStringList& inLines, const CRatio& inScale, const STextSpec& inSpec);
    virtual ~TextDrawer() = default;
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    // Measures (and answers the bounds of the characters) or draws every line in the box.
    Rect calcOrDraw(const Rect& inBox, Boolean inCalcOnly);
    // Height (v) and width (h) of the whole block at the port's current font; kept per metrics.
    Point getFitSize();
    // Draws the block in the box, placed by the STextSpec's block alignment, clipped.
    void drawTextBlock(const Rect& inBox);

    STextSpec& spec() { return mSpec; }

protected:
    // Sets up the console for line i: its indent and spacing; answers the line's length.
    void setupLine(Console& ioConsole, SInt32 inAvailable, const char* inLine, SInt32 inCharCount,
                   Boolean inCalcOnly) const;

    StTextState mTextState;
    const MStringList& mLines;
    UInt16 mTateShift;
    STextSpec mSpec;
    Point mFitSize{0, 0};
    FontInfo mFitInfo{};
    CRatio mScale;
};
