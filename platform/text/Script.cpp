/*
 * Answers script queries with fixed Japanese values, classifies bytes of Shift-JIS text, finds
 * line breaks and compares length-prefixed strings. Line breaking adds up the width of one
 * character at a time through a replaceable measuring function, which is held in a function-local
 * static and falls back to fixed widths while none is set. Text is walked from a known character
 * start, because a trail byte on its own cannot be told from an ASCII or lead byte.
 */
#include "platform/text/Script.h"

#include "platform/text/CP932.h"

namespace {

script::TextMeasure& Measure()
{
    static script::TextMeasure m;
    return m;
}

}  // namespace

SInt16 CharacterByteType(Ptr textBuf, SInt16 textOffset, ScriptCode)
{
    if (!textBuf || textOffset < 0) return smSingleByte;
    const auto* b = reinterpret_cast<const UInt8*>(textBuf);
    SInt16 i = 0;
    while (i < textOffset) {
        // No length is passed, so the buffer must reach textOffset. For bytes 82 41 and offset 1,
        // i jumps from 0 to 2 and passes the offset, so 0x41 is a last byte and not the letter A.
        i += cp932::IsLeadByte(b[i]) ? 2 : 1;
    }
    if (i > textOffset) return smLastByte;  // textOffset is the second byte of a pair
    return cp932::IsLeadByte(b[i]) ? smFirstByte : smSingleByte;
}

SInt16 CharByte(Ptr textBuf, SInt16 textOffset) { return CharacterByteType(textBuf, textOffset, smCurrentScript); }

ScriptCode FontScript() { return smJapanese; }
ScriptCode FontToScript(SInt16) { return smJapanese; }
ScriptCode IntlScript() { return smJapanese; }

SInt32 GetScriptManagerVariable(SInt16 selector)
{
    switch (selector) {
    case smVersion: return 0x0710;
    case smEnabled: return 2;
    case smSysScript:
    case smKeyScript:
    case smLastScript: return smJapanese;
    case smDoubleByte: return 1;
    case smRegionCode: return 14;  // Japan
    default: return 0;
    }
}

SInt32 GetScriptVariable(ScriptCode script, SInt16 selector)
{
    bool japanese = script == smJapanese || script == smSystemScript || script == smCurrentScript;
    switch (selector) {
    case smScriptEnabled: return 1;
    case smScriptLang: return japanese ? langJapanese : langEnglish;
    case smScriptSysFond: return japanese ? kJapaneseSystemFontNumber : 0;
    case smScriptAppFond: return japanese ? kJapaneseApplicationFontNumber : 1;
    // Packs the font number in the high 16 bits and the point size in the low 16: 16384 and 12
    // give 0x4000000C.
    case smScriptSysFondSize: return (static_cast<SInt32>(japanese ? kJapaneseSystemFontNumber : 0) << 16) | 12;
    case smScriptAppFondSize:
        return (static_cast<SInt32>(japanese ? kJapaneseApplicationFontNumber : 1) << 16) | 12;
    case smScriptSmallFondSize:
        return (static_cast<SInt32>(japanese ? kJapaneseApplicationFontNumber : 1) << 16) | 10;
    case smScriptEncoding: return japanese ? smJapanese : smRoman;
    default: return 0;
    }
}

StyledLineBreakCode StyledLineBreak(Ptr textPtr, SInt32 textLen, SInt32 textStart, SInt32 textEnd,
                                    SInt32, Fixed* textWidth, SInt32* textOffset)
{
    const auto* b = reinterpret_cast<const UInt8*>(textPtr);
    if (textStart < 0) textStart = 0;
    if (textEnd > textLen) textEnd = textLen;
    // Read before *textOffset is overwritten, since the same variable carries the flag in and the
    // break offset out.
    bool firstRunOfLine = *textOffset != 0;
    // Fixed has 16 fraction bits; the fraction of a pixel is dropped here.
    SInt32 available = *textWidth >> 16;
    SInt32 used = 0;
    SInt32 lastBreak = -1;  // offset after which the line may end
    SInt32 i = textStart;
    while (i < textEnd) {
        SInt32 n = (cp932::IsLeadByte(b[i]) && i + 1 < textEnd) ? 2 : 1;
        if (b[i] == '\r') {
            *textOffset = i + 1;
            return smBreakWord;
        }
        SInt32 w = script::MeasureText(textPtr + i, n);
        if (used + w > available) {
            // With 30 pixels, 6 per character and "ab cde", the five characters "ab cd" fill the
            // line and e does not fit; the break falls back to offset 3, after the space.
            if (lastBreak > textStart) {
                *textOffset = lastBreak;
                return smBreakWord;
            }
            // On a later run of the line i may stay at textStart, which moves the whole run to the
            // next line. On the first run that would repeat without end, so one character is taken
            // even if it is too wide.
            if (i == textStart && firstRunOfLine) i += n;  // always make progress
            *textOffset = i;
            return smBreakChar;
        }
        used += w;
        // A line may end after a space, or on either side of a double-byte character.
        if (n == 2 || b[i] == ' ' || b[i] == '\t') lastBreak = i + n;
        else if (i + n < textEnd && cp932::IsLeadByte(b[i + n])) lastBreak = i + n;
        i += n;
    }
    *textWidth -= used << 16;
    *textOffset = textEnd;
    return smBreakOverflow;
}

namespace script {
void SetTextMeasure(TextMeasure measure) { Measure() = std::move(measure); }

SInt32 MeasureText(const char* text, SInt32 length)
{
    if (Measure()) return Measure()(text, length);
    SInt32 w = 0;
    for (SInt32 i = 0; i < length; ++i) {
        if (cp932::IsLeadByte(static_cast<UInt8>(text[i])) && i + 1 < length) {
            w += 12;
            ++i;
        } else {
            w += 6;
        }
    }
    return w;
}
}  // namespace script

namespace {

// One character as a code (lead x 256 + trail for double-byte ones), folded to upper case.
UInt16 FoldedChar(ConstStr255Param s, UInt8& ioPos, Boolean caseSens)
{
    // Advances ioPos past the character read. A lead byte in the last position has no trail within
    // s[0] and stands as a single-byte code.
    const UInt8 b = s[ioPos++];
    UInt16 code = b;
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (lead && ioPos <= s[0]) code = static_cast<UInt16>((b << 8) | s[ioPos++]);
    if (!caseSens) {
        if (code >= 'a' && code <= 'z') code = static_cast<UInt16>(code - 0x20);
        // Both ranges hold 26 codes in the same order, so 0x8283 becomes 0x8262. Double-byte codes
        // start at 0x8100 and cannot meet the ASCII test above.
        if (code >= 0x8281 && code <= 0x829A) code = static_cast<UInt16>(code - 0x8281 + 0x8260);  // ａ-ｚ
    }
    return code;
}

}  // namespace

Boolean EqualString(ConstStr255Param a, ConstStr255Param b, Boolean caseSens, Boolean)
{
    if (a == nullptr || b == nullptr) return a == b;
    UInt8 i = 1, j = 1;
    while (i <= a[0] && j <= b[0])
        if (FoldedChar(a, i, caseSens) != FoldedChar(b, j, caseSens)) return false;
    // The loop stops when either string runs out; they are equal only if both did, so a prefix
    // does not match a longer string.
    return i > a[0] && j > b[0];
}
