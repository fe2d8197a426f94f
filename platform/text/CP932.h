#pragma once
// Shift-JIS (Windows code page 932, glibc's "CP932") <-> UTF-8 at the edges of the system:
// font rendering, file names, the clipboard and the input method.

#include <string>
#include <string_view>

#include "platform/core/MacTypes.h"

namespace cp932 {

// Bytes that do not form a character become U+FFFD.
std::string ToUTF8(std::string_view sjis);
std::string ToUTF8(ConstStringPtr pstr);
// Characters without a CP932 code become the replacement (a full-width question mark by
// default, a half-width '?' when halfWidthReplacement is set).
std::string FromUTF8(std::string_view utf8, bool halfWidthReplacement = false);
// Whether every character of the UTF-8 text has a CP932 code.
bool Representable(std::string_view utf8);

// Lead byte of a double-byte character.
inline bool IsLeadByte(UInt8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsTrailByte(UInt8 b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
inline bool IsHalfWidthKana(UInt8 b) { return b >= 0xA1 && b <= 0xDF; }

// Byte length of the character starting at text[offset] (1 or 2; 1 for a lone lead byte at the end).
std::size_t CharLength(std::string_view text, std::size_t offset);
// Byte length of the longest start of the text that fits in limit bytes without cutting a
// double-byte character.
std::size_t FitLength(std::string_view text, std::size_t limit);

// One character as a Unicode scalar value, or 0xFFFD when it has none.
char32_t DecodeChar(std::string_view text, std::size_t offset, std::size_t* length = nullptr);

}  // namespace cp932
