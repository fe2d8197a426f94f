#pragma once
// Shift-JIS text helpers: full-width <-> half-width conversion, kanji numerals, a
// character-aware search and character count, and a font's vertical-writing shift.
// Length-prefixed strings hold at most 255 bytes; no cut ever splits a double-byte character.

#include <cstddef>

#include "platform/core/MacTypes.h"
#include "platform/toolbox/TextEdit.h"

// Lead byte of a double-byte character in the script (Japanese unless smRoman).
bool IsLeadByteInScript(UInt8 byte, ScriptCode script);

// Byte type of the byte at offset of an edit record's text, in the script of the font styled
// there; single byte outside the text.
SInt16 TECharacterByteType(TEHandle te, SInt16 offset);

// One character, lead byte x 256 + trail byte, to half width: the result's high byte is 0 when
// the result is a single byte. Hiragana are narrowed only when asked.
UInt16 zentohan(UInt16 code, bool hiragana);

// Full width to half width. The result is never longer than the source; malformed double-byte
// sequences are dropped.
void ZenToHan(const unsigned char* src, unsigned char* dst, bool hiragana);

// Half-width katakana and ASCII to full width (a kana followed by a voicing mark becomes the
// voiced kana). An empty source gives an empty result; the result is cut at 255 bytes.
void HanToZen(const unsigned char* src, unsigned char* dst);

// The same for zero-terminated strings; writes at most dstSize bytes, the terminator included,
// never splitting a character.
void strHanToZen(const char* src, char* dst, std::size_t dstSize);

// Every digit (ASCII or full width) becomes the kanji numeral of the same value; answers the
// length of the result (at most 255).
UInt8 ConvertToKanSuji(const unsigned char* src, unsigned char* dst);

// The kanji numeral for a full-width digit 0x824F-0x8258; any other code unchanged.
UInt16 ToKanSuji(UInt16 code);

// compare(a, b, lengthA, lengthB) answers 0 for equal.
using JStrCompareProc = SInt16 (*)(const void* a, const void* b, SInt32 lengthA, SInt32 lengthB);

// 0-based offset of the first match at or after start (trying character boundaries only), or -1;
// an empty pattern gives -1. A null compare compares bytes.
SInt32 JStrFind(const void* text, SInt32 textLength, const void* pattern, UInt8 patternLength,
                SInt32 start, ScriptCode script, JStrCompareProc compare = nullptr);

// The length-prefixed form: start and result are 1-based, 0 meaning not found.
UInt8 JStrFind(const unsigned char* pstr, const unsigned char* pattern, UInt8 start,
               ScriptCode script, JStrCompareProc compare = nullptr);

// Characters up to the terminating zero (a double-byte character counts once); null gives 0.
SInt32 jstrlen(const char* s);

// The vertical-writing shift stored in a font family record ('FOND'), or -1.
SInt32 GetTateShift(Handle fond);

// A font's vertical-writing shift: 0 is the system font and 1 the application font; 0x6A00 when
// the font carries none.
UInt16 GetTateShiftFromFontNumber(SInt16 fontNumber);

// A detached copy of the family's 'FOND' record; an error code and a null handle when the font
// has none (fonts here carry none).
OSErr GetFontFamilyResource(SInt16 family, Handle* out);
