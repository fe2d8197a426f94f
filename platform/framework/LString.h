/*
 * Splits a bounded string into a size-independent base, LString, and a template, TString, that
 * holds the bytes. The base works through a pointer to that storage and a maximum length, so code
 * taking an LString& handles every capacity. Byte 0 holds the length and the text starts at byte
 * 1. Constructors first make an empty string, then assign to it.
 */
#pragma once
// Length-prefixed byte strings (Shift-JIS) of a fixed capacity. Comparison is byte-wise;
// text longer than the capacity is cut, never written past it.

#include <cstring>
#include <string_view>

#include "platform/core/MacTypes.h"
#include "platform/framework/FrameworkTypes.h"

class LString {
public:
    // A plain member copy would leave mString pointing into the other object's storage, so only
    // TString, which has its own, can be copied.
    LString(const LString&) = delete;
    virtual ~LString() = default;

    UInt8 Length() const { return mString[0]; }
    UInt8 GetMaxLength() const { return mMaxLength; }
    // Writes through this pointer bypass the capacity check: the caller must stay within
    // GetMaxLength() bytes of text and set the length byte itself.
    StringPtr TextPtr() { return mString; }
    ConstStringPtr ConstTextPtr() const { return mString; }
    operator StringPtr() { return mString; }  // NOLINT
    operator ConstStringPtr() const { return mString; }  // NOLINT
    // The view borrows the buffer and has no terminating zero; it goes stale when the string
    // changes or is destroyed.
    std::string_view View() const { return {reinterpret_cast<const char*>(mString + 1), mString[0]}; }
    // 1-based byte.
    UInt8& operator[](UInt8 inIndex) { return mString[inIndex]; }

    // The pointer type picks the format: unsigned bytes are read as length-prefixed, plain char as
    // zero-terminated. A null of either kind empties the string.
    LString& Assign(ConstStringPtr inString);
    LString& Assign(const void* inBytes, SInt32 inLength);
    LString& Assign(const char* inCString);
    LString& Assign(const LString& inString) { return Assign(inString.ConstTextPtr()); }
    LString& Assign(SInt32 inNumber);
    LString& operator=(const LString& inString) { return Assign(inString); }
    LString& operator=(ConstStringPtr inString) { return Assign(inString); }
    LString& operator=(const char* inCString) { return Assign(inCString); }
    LString& operator=(SInt32 inNumber) { return Assign(inNumber); }

    LString& Append(const void* inBytes, SInt32 inLength);
    // Unlike Assign, this reads the length byte at once, so inString must not be null.
    LString& Append(ConstStringPtr inString) { return Append(inString + 1, inString[0]); }
    LString& Append(char inChar) { return Append(&inChar, 1); }
    LString& operator+=(ConstStringPtr inString) { return Append(inString); }
    LString& operator+=(const LString& inString) { return Append(inString.ConstTextPtr()); }
    // The argument must not be null, since strlen reads it directly.
    LString& operator+=(const char* inCString) { return Append(inCString, static_cast<SInt32>(std::strlen(inCString))); }
    LString& operator+=(char inChar) { return Append(inChar); }

    // The decimal number the text holds (0 when it holds none).
    operator SInt32() const;  // NOLINT
    // 1-based position of the first occurrence of inPattern from inStart, 0 when none.
    UInt8 Find(ConstStringPtr inPattern, UInt8 inStart = 1) const;

    // Negative, zero or positive, byte by byte, a shorter prefix first.
    SInt16 CompareTo(ConstStringPtr inString) const;
    static SInt16 CompareBytes(const void* inLeft, const void* inRight, UInt8 inLeftLength, UInt8 inRightLength);
    friend bool operator==(const LString& a, const LString& b) { return a.CompareTo(b.mString) == 0; }
    friend bool operator==(const LString& a, ConstStringPtr b) { return a.CompareTo(b) == 0; }
    friend bool operator<(const LString& a, const LString& b) { return a.CompareTo(b.mString) < 0; }

protected:
    // The storage belongs to the derived object and must hold inMaxLength + 1 bytes.
    LString(UInt8 inMaxLength, StringPtr inStorage) : mMaxLength(inMaxLength), mString(inStorage) { mString[0] = 0; }

private:
    UInt8 mMaxLength;
    // Points into the derived object and is not freed here.
    StringPtr mString;
};

template <UInt8 N>
class TString : public LString {
public:
    TString() : LString(N, mStorage) {}
    // Delegating to TString() finishes setting up mStorage before Assign writes to it; otherwise
    // its zero initializer would run later and wipe the text.
    TString(ConstStringPtr inString) : TString() { Assign(inString); }  // NOLINT
    TString(const char* inCString) : TString() { Assign(inCString); }  // NOLINT
    TString(const void* inBytes, SInt32 inLength) : TString() { Assign(inBytes, inLength); }
    explicit TString(SInt32 inNumber) : TString() { Assign(inNumber); }
    TString(const TString& inString) : TString() { Assign(inString.ConstTextPtr()); }
    TString(const LString& inString) : TString() { Assign(inString.ConstTextPtr()); }  // NOLINT
    // Item inIndex of string list inListID.
    TString(ResIDT inListID, SInt16 inIndex) : TString() { LoadIndexed(*this, inListID, inIndex); }
    using LString::operator=;
    TString& operator=(const TString& inString)
    {
        // Only the text is copied, and mString keeps pointing at this object's own storage.
        Assign(inString.ConstTextPtr());
        return *this;
    }

private:
    static void LoadIndexed(LString& ioString, ResIDT inListID, SInt16 inIndex);
    // One byte more than the capacity, for the length: TString<31> stores 32 bytes.
    unsigned char mStorage[N + 1]{};
};

void LoadIndexedString(LString& ioString, ResIDT inListID, SInt16 inIndex);

template <UInt8 N>
void TString<N>::LoadIndexed(LString& ioString, ResIDT inListID, SInt16 inIndex)
{
    LoadIndexedString(ioString, inListID, inIndex);
}

using LStr255 = TString<255>;
using LStr63 = TString<63>;
using LStr32 = TString<32>;
using LStr31 = TString<31>;
