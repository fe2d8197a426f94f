#pragma once
// A deterministic Japanese text comparison for Shift-JIS, the same on every machine, in place
// of the toolbox's script-dependent one. Characters compare first by kind (spaces and symbols,
// digits, Latin letters, kana, kanji and the rest), then by a primary weight in which case,
// width, hiragana/katakana, voicing and small kana are ignored (kana in the order of the kana
// table, kanji in JIS order, which is reading order for the common kanji). Only when two texts
// are equal on that level do those differences decide, and last the bytes themselves, so two
// texts compare equal only when their bytes are equal.

#include "platform/core/MacTypes.h"

// Negative, zero or positive.
SInt16 JCompareText(const void* a, SInt32 lengthA, const void* b, SInt32 lengthB);

// The same for length-prefixed strings.
SInt16 JCompareString(ConstStr255Param a, ConstStr255Param b);
