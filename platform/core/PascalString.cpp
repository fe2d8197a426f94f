/*
 * Builds, joins, compares and converts length-prefixed strings whose first byte is the length and
 * whose text starts at the second. The writing helpers end up in Assign or the string_view form of
 * Append, which clamp to the capacity, while the classic helpers at the end either forward to
 * these or shift bytes in place.
 */
#include "platform/core/PascalString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pstr {

void Assign(StringPtr dst, std::string_view bytes, UInt8 capacity)
{
    std::size_t n = std::min<std::size_t>(bytes.size(), capacity);
    // memmove allows bytes to lie inside dst itself.
    std::memmove(dst + 1, bytes.data(), n);
    dst[0] = static_cast<unsigned char>(n);
}

void Copy(StringPtr dst, ConstStringPtr src, UInt8 capacity)
{
    if (dst == src) return;
    Assign(dst, View(src), capacity);
}

void Append(StringPtr dst, std::string_view bytes, UInt8 capacity)
{
    std::size_t have = dst[0];
    // Testing have first keeps the subtraction from wrapping. With capacity 31 and 28 bytes
    // present, 5 new bytes are cut to 3.
    std::size_t n = std::min<std::size_t>(bytes.size(), capacity > have ? capacity - have : 0);
    std::memmove(dst + 1 + have, bytes.data(), n);
    dst[0] = static_cast<unsigned char>(have + n);
}

void Append(StringPtr dst, ConstStringPtr src, UInt8 capacity)
{
    std::string copy(View(src));  // src may be dst
    Append(dst, std::string_view(copy), capacity);
}

bool Equal(ConstStringPtr a, ConstStringPtr b) { return View(a) == View(b); }

int Compare(ConstStringPtr a, ConstStringPtr b)
{
    int c = View(a).compare(View(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace pstr

void CopyPascalStringToC(ConstStr255Param src, char* dst)
{
    // dst needs up to 256 bytes: 255 of text and the terminator.
    std::size_t n = src ? src[0] : 0;
    std::memmove(dst, src + 1, n);
    dst[n] = 0;
}

void CopyCStringToPascal(const char* src, Str255 dst) { pstr::Assign(dst, src ? src : ""); }

StringPtr c2pstr(char* aStr)
{
    // The length is taken before the shift, which overwrites the terminator. "abc" becomes 3, 'a',
    // 'b', 'c' in the same four bytes.
    std::size_t n = std::min<std::size_t>(std::strlen(aStr), 255);
    std::memmove(aStr + 1, aStr, n);
    aStr[0] = static_cast<char>(n);
    return reinterpret_cast<StringPtr>(aStr);
}

char* p2cstr(StringPtr aStr)
{
    std::size_t n = aStr[0];
    std::memmove(aStr, aStr + 1, n);
    aStr[n] = 0;
    return reinterpret_cast<char*>(aStr);
}

StringPtr PLstrcpy(StringPtr dst, ConstStr255Param src)
{
    pstr::Copy(dst, src);
    return dst;
}

StringPtr PLstrcat(StringPtr dst, ConstStr255Param src)
{
    pstr::Append(dst, src);
    return dst;
}

short PLstrcmp(ConstStr255Param a, ConstStr255Param b) { return static_cast<short>(pstr::Compare(a, b)); }
short PLstrlen(ConstStr255Param s) { return pstr::Length(s); }

void NumToString(SInt32 theNum, Str255 theString)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(theNum));
    pstr::Assign(theString, buf);
}

void StringToNum(ConstStr255Param theString, SInt32* theNum)
{
    // Digits with an optional sign; wraps like the original on overflow.
    std::string_view s = pstr::View(theString);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Unsigned arithmetic makes overflow wrap with defined results, and negating as 0u - v lets
    // "-2147483648" reach the lowest SInt32.
    UInt32 v = 0;
    for (; i < s.size(); ++i) v = v * 10 + static_cast<UInt32>(s[i] - '0');
    *theNum = static_cast<SInt32>(negative ? 0u - v : v);
}
