/*
 * Implements the length-prefixed string operations over storage that a derived class provides. The
 * Assign overloads reduce their input to a byte pointer and a length, and one of them clamps to
 * the capacity and copies; Append does the same with the room that is left. Searching and
 * comparing work on bytes, not characters.
 */
#include "platform/framework/LString.h"

#include <algorithm>
#include <string>

#include "platform/framework/FrameworkStrings.h"

LString& LString::Assign(ConstStringPtr inString)
{
    if (inString == nullptr) {
        mString[0] = 0;
        return *this;
    }
    // Assigning a string to itself is already done.
    if (inString == mString) return *this;
    return Assign(inString + 1, inString[0]);
}

LString& LString::Assign(const void* inBytes, SInt32 inLength)
{
    const SInt32 length = std::clamp<SInt32>(inLength, 0, mMaxLength);
    // The source may lie inside this string's own buffer, so the copy must tolerate overlap.
    if (length > 0 && inBytes) std::memmove(mString + 1, inBytes, static_cast<size_t>(length));
    mString[0] = static_cast<UInt8>(inBytes ? length : 0);
    return *this;
}

LString& LString::Assign(const char* inCString)
{
    return Assign(inCString, inCString ? static_cast<SInt32>(std::strlen(inCString)) : 0);
}

LString& LString::Assign(SInt32 inNumber)
{
    const std::string digits = std::to_string(inNumber);
    return Assign(digits.data(), static_cast<SInt32>(digits.size()));
}

LString& LString::Append(const void* inBytes, SInt32 inLength)
{
    // Only free space is used: with capacity 31 and length 30, appending 5 bytes adds 1.
    const SInt32 room = mMaxLength - mString[0];
    const SInt32 length = std::clamp<SInt32>(inLength, 0, room);
    if (length > 0 && inBytes) {
        std::memmove(mString + 1 + mString[0], inBytes, static_cast<size_t>(length));
        mString[0] = static_cast<UInt8>(mString[0] + length);
    }
    return *this;
}

LString::operator SInt32() const
{
    SInt64 value = 0;
    UInt8 i = 1;
    bool negative = false;
    // One leading sign is accepted, then digits up to the first other byte: "-12ab" gives -12,
    // while " 12" gives 0.
    if (i <= Length() && (mString[i] == '-' || mString[i] == '+')) negative = mString[i++] == '-';
    for (; i <= Length() && mString[i] >= '0' && mString[i] <= '9'; ++i) {
        value = value * 10 + (mString[i] - '0');
        // Capping after each digit keeps a long run of digits from overflowing the 64-bit value.
        if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    }
    return static_cast<SInt32>(negative ? -value : value);
}

UInt8 LString::Find(ConstStringPtr inPattern, UInt8 inStart) const
{
    if (inPattern == nullptr || inPattern[0] == 0 || inStart < 1) return 0;
    const std::string_view text = View();
    // Positions are 1-based outside and 0-based here: finding "bc" in "abcabc" from 3 searches
    // from index 2, hits index 4 and returns 5.
    const size_t at = text.find(std::string_view(reinterpret_cast<const char*>(inPattern + 1), inPattern[0]), inStart - 1u);
    return at == std::string_view::npos ? 0 : static_cast<UInt8>(at + 1);
}

SInt16 LString::CompareBytes(const void* inLeft, const void* inRight, UInt8 inLeftLength, UInt8 inRightLength)
{
    // The shared length is compared first and the lengths decide only a tie, so "ab" comes before
    // "abc" but after "aac".
    const int c = std::memcmp(inLeft, inRight, std::min(inLeftLength, inRightLength));
    if (c != 0) return c < 0 ? -1 : 1;
    if (inLeftLength == inRightLength) return 0;
    return inLeftLength < inRightLength ? -1 : 1;
}

SInt16 LString::CompareTo(ConstStringPtr inString) const
{
    if (inString == nullptr) return Length() == 0 ? 0 : 1;
    return CompareBytes(mString + 1, inString + 1, mString[0], inString[0]);
}

void LoadIndexedString(LString& ioString, ResIDT inListID, SInt16 inIndex)
{
    // The item is fetched at full Str255 size, then Assign cuts it to the capacity of ioString.
    Str255 item{};
    framework::GetIndexedString(item, inListID, inIndex);
    ioString.Assign(item);
}
