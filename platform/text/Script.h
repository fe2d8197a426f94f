#pragma once
// The Script Manager for one script: Japanese, Shift-JIS.

#include <functional>

#include "platform/core/MacTypes.h"

enum : ScriptCode { smRoman = 0, smJapanese = 1, smSystemScript = -1, smCurrentScript = -2 };
enum : LangCode { langEnglish = 0, langJapanese = 11 };

// Byte types answered by CharacterByteType and CharByte.
enum : SInt16 { smSingleByte = 0, smFirstByte = -1, smLastByte = 1, smMiddleByte = 2 };

// Selectors of GetScriptManagerVariable and GetScriptVariable.
enum : SInt16 {
    smVersion = 0,
    smMunged = 2,
    smEnabled = 4,
    smBidirect = 6,
    smFontForce = 8,
    smIntlForce = 10,
    smForced = 12,
    smDefault = 14,
    smPrint = 16,
    smSysScript = 18,
    smLastScript = 20,
    smKeyScript = 22,
    smSysRef = 24,
    smRegionCode = 40,
    smKeySwap = 42,
    smGenFlags = 44,
    smOverride = 46,
    smCharPortion = 48,
    smDoubleByte = 50,
    smKCHRCache = 56,
    smRegionCodeVar = 58,
};
enum : SInt16 {
    smScriptVersion = 0,
    smScriptMunged = 2,
    smScriptEnabled = 4,
    smScriptRight = 6,
    smScriptJust = 8,
    smScriptRedraw = 10,
    smScriptSysFond = 12,
    smScriptAppFond = 14,
    smScriptNumber = 16,
    smScriptDate = 18,
    smScriptSort = 20,
    smScriptFlags = 22,
    smScriptToken = 24,
    smScriptEncoding = 26,
    smScriptLang = 28,
    smScriptNumDate = 30,
    smScriptKeys = 32,
    smScriptIcon = 34,
    smScriptPrint = 36,
    smScriptTrap = 38,
    smScriptCreator = 40,
    smScriptFile = 42,
    smScriptName = 44,
    smScriptMonoFondSize = 78,
    smScriptPrefFondSize = 80,
    smScriptSmallFondSize = 82,
    smScriptSysFondSize = 84,
    smScriptAppFondSize = 86,
    smScriptHelpFondSize = 88,
    smScriptValidStyles = 90,
    smScriptAliasStyle = 92,
};

// Byte type of textBuf[textOffset], scanning from the start of the buffer so that trail bytes
// that look like ASCII or like lead bytes are classed right.
SInt16 CharacterByteType(Ptr textBuf, SInt16 textOffset, ScriptCode script);
SInt16 CharByte(Ptr textBuf, SInt16 textOffset);

ScriptCode FontScript();
ScriptCode FontToScript(SInt16 fontNumber);
ScriptCode IntlScript();
SInt32 GetScriptManagerVariable(SInt16 selector);
SInt32 GetScriptVariable(ScriptCode script, SInt16 selector);

// Font numbers the Script Manager answers for the Japanese script; the Font Manager maps them.
inline constexpr SInt16 kJapaneseSystemFontNumber = 16384;
inline constexpr SInt16 kJapaneseApplicationFontNumber = 16385;

// Whether two length-prefixed strings are equal. Without case sensitivity, ASCII letters and
// full-width Latin letters match either case; diacritical marks are part of no Shift-JIS
// character, so diacSens changes nothing. Double-byte characters compare whole.
Boolean EqualString(ConstStr255Param a, ConstStr255Param b, Boolean caseSens, Boolean diacSens);

enum StyledLineBreakCode { smBreakWord = 0, smBreakChar = 1, smBreakOverflow = 2 };

// Finds where a line of text that must fit in *textWidth pixels ends. textStart..textEnd is the
// run to measure inside textPtr[0..textLen). *textOffset is 0 (or nonzero) on entry for the
// first run of a line; on return it is the offset of the break. *textWidth is reduced by the
// width used when the whole run fits. Breaks after spaces or between double-byte characters;
// never splits a double-byte character, and always takes at least one character on a line.
StyledLineBreakCode StyledLineBreak(Ptr textPtr, SInt32 textLen, SInt32 textStart, SInt32 textEnd,
                                    SInt32 flags, Fixed* textWidth, SInt32* textOffset);

namespace script {
// Width in pixels of text bytes in the current port's font. QuickDraw installs the real one;
// until then half-width characters are 6 pixels and double-byte ones 12.
using TextMeasure = std::function<SInt32(const char* text, SInt32 length)>;
void SetTextMeasure(TextMeasure measure);
SInt32 MeasureText(const char* text, SInt32 length);
}  // namespace script
