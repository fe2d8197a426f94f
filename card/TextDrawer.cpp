/*
 * Lays out and draws lines of text, horizontally or in vertical columns. One loop, calcOrDraw,
 * serves both measuring and drawing, so the two follow the same steps; setupLine prepares the
 * console's indent and spacing for each line. drawTextBlock shifts the box or changes the line
 * spacing according to the block alignment, using the size cached by getFitSize. The font comes
 * from the current port, which must be set up before construction as well as before measuring or
 * drawing.
 */
#include "card/TextDrawer.h"

#include "PowerPlantLibX/Utilities/JString.h"
#include "card/CharHandler.h"
#include "card/Console.h"
#include "card/MString.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"

namespace {

// Room left on each side of a vertical block, in pixels.
constexpr SInt16 kVerticalInkMargin = 1;

UInt16 PortTateShift()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return GetTateShiftFromFontNumber(port ? GetPortTextFont(port) : 0);
}

bool SameMetrics(const FontInfo& a, const FontInfo& b)
{
    return a.ascent == b.ascent && a.descent == b.descent && a.widMax == b.widMax && a.leading == b.leading;
}

}  // namespace

TextDrawer::TextDrawer(const MStringList& inLines, const CRatio& inScale, const STextSpec& inSpec)
    : mLines(inLines), mTateShift(PortTateShift()), mSpec(inSpec), mScale(inScale)
{
}

void TextDrawer::setupLine(Console& ioConsole, SInt32 inAvailable, const char* inLine, SInt32 inCharCount,
                           Boolean inCalcOnly) const
{
    const SInt64 num = mScale.numerator();
    const SInt64 den = mScale.denominator();
    CharHandler ch(inLine, mSpec.vertical, ioConsole.fontInfo, mTateShift);
    const SInt64 spaceTotal = static_cast<SInt64>(mSpec.charSpace) * inCharCount * num;
    const SInt32 length = CRatio(static_cast<SInt32>(ch.getTotalWidth() * den + spaceTotal), static_cast<SInt32>(den)).ToInteger();

    // A single character stands in the middle of its line when drawn.
    const SInt32 mode = (!inCalcOnly && inCharCount <= 1) ? STextSpec::align_Center : mSpec.charAlign;
    SInt32 indent = 0, extra = 0;
    switch (mode) {
    case STextSpec::align_Center: indent = (inAvailable - length) / 2; break;
    case STextSpec::align_End: indent = inAvailable - length; break;
    case STextSpec::align_Spread: extra = inAvailable - length; break;
    default: break;
    }
    // With at most one character there is no gap to spread anything over.
    if (inCharCount <= 1)
        ioConsole.charSpacing = CRatio(0, 1);
    else if (mode == STextSpec::align_Spread)
        ioConsole.charSpacing = CRatio(extra, inCharCount - 1);
    else
        ioConsole.charSpacing = CRatio(static_cast<SInt32>(spaceTotal), static_cast<SInt32>((inCharCount - 1) * den));
    ioConsole.indent = indent;
}

Rect TextDrawer::calcOrDraw(const Rect& inBox, Boolean inCalcOnly)
{
    Console console(inBox, mSpec);
    const SInt32 available = console.available(inBox);
    console.lineSpacing = CRatio(static_cast<SInt32>(mSpec.lineSpace * mScale.numerator()), static_cast<SInt32>(mScale.denominator()));

    const SInt32 lines = mLines.count();
    for (SInt32 i = 0; i < lines; ++i) {
        MString line;
        mLines.getLine(line, i);
        setupLine(console, available, line.text(), line.charCount(), inCalcOnly);
        // setupLine measured with a handler of its own; this one starts afresh and walks the
        // characters.
        CharHandler ch(line.text(), mSpec.vertical, console.fontInfo, mTateShift);
        while (!ch.atEnd()) {
            console.draw(ch, inCalcOnly);
            ch.next();
        }
        console.linefeed(ch);
    }

    Rect bounds = console.bounds;
    // The shadow takes precedence: with both effects on, only its offset enlarges the bounds.
    if (mSpec.shadow) {
        bounds.right = static_cast<SInt16>(bounds.right + console.shadowOffset);
        bounds.bottom = static_cast<SInt16>(bounds.bottom + console.shadowOffset);
    } else if (mSpec.outline) {
        bounds.right = static_cast<SInt16>(bounds.right + 2);
        bounds.bottom = static_cast<SInt16>(bounds.bottom + 2);
    }
    return bounds;
}

Point TextDrawer::getFitSize()
{
    FontInfo info;
    GetFontInfo(&info);
    // A size of 0,0 means not measured yet. Otherwise the cached size holds until the port's font
    // metrics differ from those it was measured with.
    if ((mFitSize.h != 0 || mFitSize.v != 0) && SameMetrics(info, mFitInfo)) return mFitSize;
    mFitInfo = info;
    const SInt32 savedAlign = mSpec.charAlign;
    // The measuring box is arbitrary, so any alignment that depends on the room in it would
    // distort the result; Start does not.
    mSpec.charAlign = STextSpec::align_Start;
    const Rect measureBox{0, 0, 100, 100};
    const Rect bounds = calcOrDraw(measureBox, true);
    mSpec.charAlign = savedAlign;
    mFitSize.v = static_cast<SInt16>(bounds.bottom - bounds.top);
    mFitSize.h = static_cast<SInt16>(bounds.right - bounds.left);
    if (mSpec.vertical) mFitSize.h = static_cast<SInt16>(mFitSize.h + 2 * kVerticalInkMargin);
    return mFitSize;
}

void TextDrawer::drawTextBlock(const Rect& inBox)
{
    StClipRgnState clip;
    // Clips to the whole box, before r is narrowed, so the margin strip stays drawable. The saved
    // clip returns when this object goes.
    clip.ClipToIntersection(inBox);
    Rect r = inBox;
    // The columns keep off the frame's sides: a glyph's ink may pass its column's width.
    if (mSpec.vertical) r.right = static_cast<SInt16>(r.right - kVerticalInkMargin);
    const SInt16 savedLineSpace = mSpec.lineSpace;
    const SInt32 lines = mLines.count();
    // Start needs no measuring, and an empty text has nothing to place.
    if (mSpec.blockAlign != STextSpec::align_Start && lines > 0) {
        const Point fit = getFitSize();
        const SInt32 w = inBox.right - inBox.left;
        const SInt32 h = inBox.bottom - inBox.top;
        const SInt32 align = mSpec.blockAlign;
        if (align == STextSpec::align_End) {
            // Vertical text is placed by its right edge. In a box 100 wide with columns of 40,
            // fit.h is 42 with its margins, so the edge moves from 99 to 41 and the columns cover
            // 1 to 41.
            if (mSpec.vertical)
                r.right = static_cast<SInt16>(r.right - (w - fit.h));
            else
                r.top = static_cast<SInt16>(r.top + (h - fit.v));
        } else if (align == STextSpec::align_Center || (align == STextSpec::align_Spread && lines == 1)) {
            if (mSpec.vertical)
                r.right = static_cast<SInt16>(r.right - (w - fit.h) / 2);
            else
                r.top = static_cast<SInt16>(r.top + (h - fit.v) / 2);
        } else if (align == STextSpec::align_Spread) {
            // Spread only for this drawing: a later measure must see the spacing it was given.
            mSpec.lineSpace = static_cast<SInt16>(mSpec.vertical ? (w - fit.h) / (lines - 1) : (h - fit.v) / (lines - 1));
        }
    }
    calcOrDraw(r, false);
    mSpec.lineSpace = savedLineSpace;
}
