/*
 * Keeps a text pen as two offsets, charPos along the line and linePos across the lines, which
 * getScreenPos turns into port coordinates for either writing direction. The caller goes through
 * the text calling draw, which measures or paints one character and then advances by spacing, and
 * calls linefeed to begin another line. Font metrics and the shadow offset come from the current
 * port at construction, so the port's font must be set beforehand.
 */
#include "card/Console.h"

#include <algorithm>

#include "card/CharHandler.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"

namespace {

constexpr Style kShadowFace = 0x10;
constexpr SInt16 kSmallOutlineSize = 10;

// Positions are summed in 32 bits and pinned to the Point range here, so 40000 becomes 32767
// instead of wrapping to a negative coordinate.
SInt16 Clamp16(SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767)); }

SInt16 PortTextSize()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port ? GetPortTextSize(port) : 12;
}

void DrawBytes(const char* inBytes, SInt16 inCount) { DrawText(inBytes, 0, inCount); }

}  // namespace

Console::Console(const Rect& inBox, const STextSpec& inSpec) : box(inBox), spec(inSpec)
{
    GetFontInfo(&fontInfo);
    // MoveTo places the baseline, so the box goes down by the ascent. In vertical writing it also
    // goes left by one column width, which makes its right edge the left side of the first column.
    if (spec.vertical)
        OffsetRect(&box, static_cast<SInt16>(-fontInfo.widMax), fontInfo.ascent);
    else
        OffsetRect(&box, 0, fontInfo.ascent);
    calcShadowOfs();
}

SInt32 Console::available(const Rect& inBox) const
{
    const SInt32 length = spec.vertical ? inBox.bottom - inBox.top : inBox.right - inBox.left;
    // The shadow sticks out past the last character, so its offset is taken from the usable
    // length.
    return length - shadowOffset;
}

void Console::calcShadowOfs()
{
    shadowOffset = 0;
    if (!spec.shadow) return;
    const SInt16 size = PortTextSize();
    // Size 24 gives 2, and with an outline 3, because the outlined text is painted one pixel
    // further right and down. Without a shadow the offset stays 0 even when there is an outline.
    shadowOffset = size <= 16 ? 1 : size <= 32 ? 2 : 3;
    if (spec.outline) ++shadowOffset;
}

void Console::getScreenPos(Point& outPos) const
{
    if (spec.vertical) {
        // Columns run from right to left, so a growing linePos lowers h. The shadow offset keeps
        // the first column's shadow inside the right edge.
        outPos.h = Clamp16(box.right - linePos - shadowOffset);
        outPos.v = Clamp16(box.top + indent + charPos);
    } else {
        outPos.h = Clamp16(box.left + indent + charPos);
        outPos.v = Clamp16(box.top + linePos);
    }
}

void Console::realizeDrawPos() const
{
    Point pos;
    getScreenPos(pos);
    MoveTo(pos.h, pos.v);
}

// Adds the character's width plus its share of the fractional spacing. The share is the difference
// of two running totals, so rounding does not pile up: with 1/3 the first three characters get 0,
// 0 and 1 extra. A denominator of 0 leaves charPos where it is, but the character is still
// counted.
void Console::spacing(const CharHandler& inChar)
{
    const SInt64 den = charSpacing.denominator();
    if (den != 0) {
        const SInt64 num = charSpacing.numerator();
        const SInt64 n = charNo;
        charPos += static_cast<SInt32>(inChar.getWidth() + num * (n + 1) / den - num * n / den);
    }
    ++charNo;
}

void Console::linefeed(const CharHandler& inChar)
{
    const SInt64 num = lineSpacing.numerator();
    const SInt64 den = lineSpacing.denominator();
    const SInt64 k = lineNo;
    // Spreads fractional line spacing as spacing() does, by subtracting the rounded total before
    // this line from the one after it. With spacing 2/1 and height 16 the step is 18.
    const SInt32 step = CRatio(static_cast<SInt32>(inChar.getHeight() * den + (k + 1) * num), static_cast<SInt32>(den)).ToInteger() -
        CRatio(static_cast<SInt32>(k * num), static_cast<SInt32>(den)).ToInteger();
    linePos += step;
    ++lineNo;
    charNo = 0;
    charPos = 0;
}

void Console::addBounds(const Rect& inRect)
{
    // The flag, not an empty rectangle, marks the unset state, so the initial zeros never join the
    // union.
    if (!mHaveBounds) {
        bounds = inRect;
        mHaveBounds = true;
    } else {
        UnionRect(&bounds, &inRect, &bounds);
    }
}

// Both modes end in spacing(), so a measuring pass and a drawing pass over the same text move the
// pen alike.
void Console::draw(const CharHandler& inChar, Boolean inCalcOnly)
{
    char bytes[2];
    const SInt16 count = inChar.getChar(bytes);
    Point pos;
    getScreenPos(pos);
    if (inCalcOnly) {
        Rect r;
        r.left = pos.h;
        r.top = pos.v;
        if (spec.vertical) {
            r.right = Clamp16(pos.h + inChar.getHeight());
            r.bottom = Clamp16(pos.v + inChar.getWidth());
        } else {
            r.right = Clamp16(pos.h + inChar.getWidth());
            r.bottom = Clamp16(pos.v + inChar.getHeight());
        }
        addBounds(r);
    } else if (count > 0) {
        SInt16 h = pos.h;
        const SInt16 v = pos.v;
        // Each glyph stands in the middle of its column.
        if (spec.vertical) h = Clamp16(h + (fontInfo.widMax - TextWidth(bytes, 0, count)) / 2);
        // The layers go from back to front, shadow, outline, then text, so each later one covers
        // what it overlaps.
        if (spec.shadow) {
            RGBForeColor(&spec.shadowColor);
            MoveTo(Clamp16(h + shadowOffset), Clamp16(v + shadowOffset));
            DrawBytes(bytes, count);
        }
        SInt16 textH = h, textV = v;
        if (spec.outline) {
            RGBForeColor(&spec.outlineColor);
            if (PortTextSize() < kSmallOutlineSize) {
                GrafPtr port = nullptr;
                GetPort(&port);
                // The port's face is saved so that the text drawn afterwards gets it back
                // unchanged.
                const Style face = port ? GetPortTextFace(port) : 0;
                TextFace(static_cast<StyleParameter>(face | kShadowFace));
                MoveTo(h, v);
                DrawBytes(bytes, count);
                TextFace(face);
            } else {
                // The copies lie above, left, right and below of (1, 1), where the text itself
                // goes. Nothing is thus painted left of or above the pen position.
                static constexpr SInt16 kCopies[4][2] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}};
                for (const auto& d : kCopies) {
                    MoveTo(Clamp16(h + d[0]), Clamp16(v + d[1]));
                    DrawBytes(bytes, count);
                }
                textH = Clamp16(h + 1);
                textV = Clamp16(v + 1);
            }
        }
        RGBForeColor(&spec.textColor);
        MoveTo(textH, textV);
        DrawBytes(bytes, count);
    }
    spacing(inChar);
}
