#pragma once
// Fixed-width types of the ported code. The original platform's `long` is 32 bits; ported code
// uses SInt32/UInt32 and never `long`.

#include <cstddef>
#include <cstdint>

using SInt8 = std::int8_t;
using UInt8 = std::uint8_t;
using SInt16 = std::int16_t;
using UInt16 = std::uint16_t;
using SInt32 = std::int32_t;
using UInt32 = std::uint32_t;
using SInt64 = std::int64_t;
using UInt64 = std::uint64_t;

using Byte = UInt8;
using SignedByte = SInt8;
using Boolean = unsigned char;  // one byte, as in records and streams

using OSErr = SInt16;
using OSStatus = SInt32;
using FourCharCode = UInt32;
using OSType = FourCharCode;
using ResType = FourCharCode;
using ScriptCode = SInt16;
using LangCode = SInt16;
using RegionCode = SInt16;
using UniChar = UInt16;
using Fixed = SInt32;
using Fract = SInt32;
using Size = SInt32;  // byte counts of handles and pointers
using ItemCount = UInt32;
using ByteCount = UInt32;

using Ptr = char*;
using Handle = char**;
using ProcPtr = void (*)();

// Integers that carry a pointer (reference constants) are pointer-sized here.
using RefCon = std::intptr_t;
using URefCon = std::uintptr_t;

using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str32 = unsigned char[33];
using Str31 = unsigned char[32];
using Str27 = unsigned char[28];
using Str15 = unsigned char[16];
using StringPtr = unsigned char*;
using StringHandle = unsigned char**;
using ConstStringPtr = const unsigned char*;
using ConstStr255Param = const unsigned char*;
using ConstStr63Param = const unsigned char*;
using ConstStr31Param = const unsigned char*;

struct Point {
    SInt16 v = 0;
    SInt16 h = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    SInt16 top = 0;
    SInt16 left = 0;
    SInt16 bottom = 0;
    SInt16 right = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct RGBColor {
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

using PointPtr = Point*;
using RectPtr = Rect*;

inline constexpr Boolean true_ = 1;
inline constexpr Boolean false_ = 0;

inline constexpr Fixed fixed1 = 0x00010000;
inline constexpr Fixed IntToFixed(SInt32 i) { return static_cast<Fixed>(static_cast<UInt32>(i) << 16); }
inline constexpr SInt32 FixedToInt(Fixed f) { return (f + 0x8000) >> 16; }

// Four-character codes are written as multi-character literals ('QMAD'); g++ gives them the
// value of the bytes read big-endian, which is what files and resources hold.
static_assert('abcd' == 0x61626364);

constexpr FourCharCode FourCC(const char (&s)[5])
{
    return (static_cast<UInt32>(static_cast<UInt8>(s[0])) << 24) |
           (static_cast<UInt32>(static_cast<UInt8>(s[1])) << 16) |
           (static_cast<UInt32>(static_cast<UInt8>(s[2])) << 8) |
           static_cast<UInt32>(static_cast<UInt8>(s[3]));
}
