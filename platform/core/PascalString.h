#pragma once
// Length-prefixed byte strings (Str255 and its shorter kin). Lengths are clamped to the
// destination's capacity; nothing here ever writes past a string's 256 bytes.

#include <string>
#include <string_view>

#include "platform/core/MacTypes.h"

namespace pstr {

inline UInt8 Length(ConstStringPtr s) { return s ? s[0] : 0; }
inline std::string_view View(ConstStringPtr s)
{
    return s ? std::string_view(reinterpret_cast<const char*>(s + 1), s[0]) : std::string_view();
}
inline std::string ToStd(ConstStringPtr s) { return std::string(View(s)); }

// Copies into a string of the given capacity (255 for a Str255), truncating.
void Assign(StringPtr dst, std::string_view bytes, UInt8 capacity = 255);
void Copy(StringPtr dst, ConstStringPtr src, UInt8 capacity = 255);
void Append(StringPtr dst, ConstStringPtr src, UInt8 capacity = 255);
void Append(StringPtr dst, std::string_view bytes, UInt8 capacity = 255);
bool Equal(ConstStringPtr a, ConstStringPtr b);
// Byte-wise comparison: negative, zero or positive.
int Compare(ConstStringPtr a, ConstStringPtr b);

}  // namespace pstr

// The classic helpers.
void CopyPascalStringToC(ConstStr255Param src, char* dst);
void CopyCStringToPascal(const char* src, Str255 dst);
StringPtr c2pstr(char* aStr);
char* p2cstr(StringPtr aStr);
StringPtr PLstrcpy(StringPtr dst, ConstStr255Param src);
StringPtr PLstrcat(StringPtr dst, ConstStr255Param src);
short PLstrcmp(ConstStr255Param a, ConstStr255Param b);
short PLstrlen(ConstStr255Param s);
void NumToString(SInt32 theNum, Str255 theString);
void StringToNum(ConstStr255Param theString, SInt32* theNum);
