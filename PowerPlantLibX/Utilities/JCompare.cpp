/*
 * Compares two texts by walking them in step, one character at a time. Next turns the character at
 * a position into a weight and reports how many bytes it took, folding width and script through
 * zentohan. JCompareText returns at the first difference in kind or primary weight, but only
 * remembers the first secondary and tertiary ones until both texts have ended.
 */
#include "PowerPlantLibX/Utilities/JCompare.h"

#include <cstring>

#include "PowerPlantLibX/Utilities/JString.h"
#include "platform/text/CP932.h"

namespace {

// The numeric order is the sort order of the kinds.
enum Kind : SInt32 { kSymbol = 0, kDigit = 1, kLetter = 2, kKana = 3, kOther = 4 };

struct Weight {
    SInt32 kind = 0;
    SInt32 primary = 0;
    SInt32 secondary = 0;  // voicing, small kana, hiragana/katakana
    SInt32 tertiary = 0;   // case and width
};

// Position of a (large, unvoiced) half-width katakana in the kana table; the long vowel mark
// comes first, wo between wa and n.
SInt32 KanaOrder(UInt8 b)
{
    // Positions are doubled to leave odd gaps: wa is 86, wo takes 87 and n is 88. The long vowel
    // mark at -1 precedes a at 0.
    if (b == 0xB0) return -1;
    if (b == 0xA6) return (0xDC - 0xB1) * 2 + 1;
    return (b - 0xB1) * 2;
}

// Large form of a small half-width katakana.
UInt8 LargeKana(UInt8 b, bool& small)
{
    small = true;
    if (b >= 0xA7 && b <= 0xAB) return static_cast<UInt8>(0xB1 + (b - 0xA7));
    if (b >= 0xAC && b <= 0xAE) return static_cast<UInt8>(0xD4 + (b - 0xAC));
    if (b == 0xAF) return 0xC2;
    small = false;
    return b;
}

// Whether the voicing mark (0xDE or 0xDF) after a half-width kana voices it.
bool Voices(UInt8 kana, UInt8 mark)
{
    if (mark == 0xDE) return kana == 0xB3 || (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
    if (mark == 0xDF) return kana >= 0xCA && kana <= 0xCE;
    return false;
}

// Lets half-width punctuation share a primary weight with its full-width form, 0xA1 with 0x8142
// for instance.
UInt16 HalfSymbolToZen(UInt8 b)
{
    switch (b) {
    case 0xA1: return 0x8142;
    case 0xA2: return 0x8175;
    case 0xA3: return 0x8176;
    case 0xA4: return 0x8141;
    case 0xA5: return 0x8145;
    case 0xDE: return 0x814A;
    case 0xDF: return 0x814B;
    default: return b;
    }
}

Weight AsciiWeight(UInt8 c, SInt32 width)
{
    Weight w;
    w.tertiary = width;
    if (c >= '0' && c <= '9') {
        w.kind = kDigit;
        w.primary = c;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        w.kind = kLetter;
        w.primary = c | 0x20;
        // Width is 0 or 2 and case adds 0 or 1, so the order is half-width A, half-width a,
        // full-width A, full-width a.
        w.tertiary += (c <= 'Z') ? 0 : 1;
    } else {
        w.kind = kSymbol;
        w.primary = c;
    }
    return w;
}

Weight HalfKanaWeight(UInt8 b, UInt8 mark, SInt32 script, SInt32 width)
{
    bool small = false;
    const UInt8 large = LargeKana(b, small);
    Weight w;
    w.kind = kKana;
    w.primary = KanaOrder(large);
    // The steps keep the parts apart: voicing outranks size, and size outranks script. Full-width
    // katakana ga gets 20 + 10 + 1 = 31, its hiragana 30.
    w.secondary = (mark == 0xDE ? 20 : mark == 0xDF ? 40 : 0) + (small ? 0 : 10) + script;
    w.tertiary = width;
    return w;
}

// The next character of the text at i: its weight and its byte length.
Weight Next(const UInt8* t, SInt32 n, SInt32 i, SInt32& used)
{
    const UInt8 b = t[i];
    used = 1;
    if (b < 0x80) return AsciiWeight(b, 0);
    if (cp932::IsHalfWidthKana(b)) {
        // A mark joins the kana only if it can voice it; otherwise it is read next as a symbol.
        if (i + 1 < n && Voices(b, t[i + 1])) {
            used = 2;
            return HalfKanaWeight(b, t[i + 1], 1, 0);
        }
        if (b >= 0xA6 && b <= 0xDD) return HalfKanaWeight(b, 0, 1, 0);
        Weight w;  // half-width punctuation and lone voicing marks weigh as their full-width forms
        w.kind = kSymbol;
        w.primary = 0x10000 + HalfSymbolToZen(b);
        return w;
    }
    if (cp932::IsLeadByte(b) && i + 1 < n) {
        used = 2;
        const UInt16 code = static_cast<UInt16>((b << 8) | t[i + 1]);
        // Noted before zentohan folds hiragana into katakana.
        const bool hiragana = code >= 0x829F && code <= 0x82F1;
        const UInt16 narrow = zentohan(code, true);
        if (narrow < 0x80) return AsciiWeight(static_cast<UInt8>(narrow), 2);
        const UInt8 hi = static_cast<UInt8>(narrow >> 8);
        const UInt8 lo = static_cast<UInt8>(narrow & 0xFF);
        // Shift-JIS lead bytes never lie in 0xA6-0xDD, so a high byte there means a narrowed kana
        // with its voicing mark in the low byte.
        if (hi >= 0xA6 && hi <= 0xDD && hi != 0xB0) return HalfKanaWeight(hi, lo, hiragana ? 0 : 1, 2);
        if (narrow >= 0xA6 && narrow <= 0xDD) return HalfKanaWeight(static_cast<UInt8>(narrow), 0, hiragana ? 0 : 1, 2);
        if (narrow == 0xB0) return HalfKanaWeight(0xB0, 0, 1, 2);
        Weight w;
        // Kanji start at 0x889F; codes below that not handled above sort as symbols.
        w.kind = (code >= 0x889F) ? kOther : kSymbol;
        w.primary = 0x10000 + code;
        return w;
    }
    Weight w;  // a lone lead byte at the end
    w.kind = kOther;
    // Above 0x10000 plus any two-byte code.
    w.primary = 0x20000 + b;
    return w;
}

int Sign(SInt32 x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

}  // namespace

SInt16 JCompareText(const void* a, SInt32 lengthA, const void* b, SInt32 lengthB)
{
    const auto* ta = static_cast<const UInt8*>(a);
    const auto* tb = static_cast<const UInt8*>(b);
    // A null text or negative length counts as empty.
    if (lengthA < 0 || !ta) lengthA = 0;
    if (lengthB < 0 || !tb) lengthB = 0;
    int secondary = 0;
    int tertiary = 0;
    SInt32 i = 0, j = 0;
    while (i < lengthA && j < lengthB) {
        SInt32 ua, ub;
        const Weight wa = Next(ta, lengthA, i, ua);
        const Weight wb = Next(tb, lengthB, j, ub);
        if (wa.kind != wb.kind) return static_cast<SInt16>(Sign(wa.kind - wb.kind));
        if (wa.primary != wb.primary) return static_cast<SInt16>(Sign(wa.primary - wb.primary));
        // Only the first difference is kept, and a later primary one overrides it: "ab" precedes
        // "AC" although a follows A on the tertiary level.
        if (!secondary) secondary = Sign(wa.secondary - wb.secondary);
        if (!tertiary) tertiary = Sign(wa.tertiary - wb.tertiary);
        i += ua;
        j += ub;
    }
    // A text that continues sorts after its prefix, before finer differences are looked at.
    if (i < lengthA) return 1;
    if (j < lengthB) return -1;
    if (secondary) return static_cast<SInt16>(secondary);
    if (tertiary) return static_cast<SInt16>(tertiary);
    // Reached when all weights agree though the bytes may not, as with 0xA1 and 0x8142.
    const SInt32 common = lengthA < lengthB ? lengthA : lengthB;
    if (common > 0) {
        const int c = std::memcmp(ta, tb, static_cast<std::size_t>(common));
        if (c) return static_cast<SInt16>(c < 0 ? -1 : 1);
    }
    return static_cast<SInt16>(Sign(lengthA - lengthB));
}

SInt16 JCompareString(ConstStr255Param a, ConstStr255Param b)
{
    return JCompareText(a ? a + 1 : nullptr, a ? a[0] : 0, b ? b + 1 : nullptr, b ? b[0] : 0);
}
