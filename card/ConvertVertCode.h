#pragma once
// The vertical-writing form of a Shift-JIS character: punctuation, brackets, bars and small kana
// have glyphs of their own at the code plus the font's vertical shift.

#include "platform/core/MacTypes.h"

// The two middle flags have no effect. longVowel chooses the long-vowel mark for the full-width
// minus (else the horizontal bar).
void ConvertVertCodeQuell(UInt16& ioCode, UInt16 inShift, Boolean, Boolean, Boolean inLongVowel);

// Whether the code is one that has a vertical form.
bool HasVerticalForm(UInt16 inCode);
