/*
 * Turns integers of 16 to 64 bits into bytes of a fixed order and back, one byte at a time, so the
 * result is the same on any host and the pointer needs no alignment. The sized functions do the
 * work; the templates pick one by sizeof and add the cast to and from signed types. Nothing here
 * checks a length, so the caller must know that the bytes are there.
 */
#pragma once
// Byte-order helpers. Files, streams and resources are big-endian unless a format says otherwise;
// read and write them through these, never by shifting bytes at the call site.

#include <cstring>
#include <type_traits>

#include "platform/core/MacTypes.h"

namespace endian {

inline UInt16 ReadBE16(const void* p)
{
    const auto* b = static_cast<const UInt8*>(p);
    // Bytes 12 34 (hex) give 0x1234.
    return static_cast<UInt16>((b[0] << 8) | b[1]);
}
inline UInt32 ReadBE24(const void* p)
{
    const auto* b = static_cast<const UInt8*>(p);
    // The result is zero-extended, never sign-extended: bytes FF FF FE give 0x00FFFFFE, and a
    // caller with signed 24-bit data must extend it.
    return (static_cast<UInt32>(b[0]) << 16) | (static_cast<UInt32>(b[1]) << 8) | b[2];
}
inline UInt32 ReadBE32(const void* p)
{
    const auto* b = static_cast<const UInt8*>(p);
    // The cast comes before the shift because a UInt8 promotes to signed int, where a byte of 0x80
    // or more shifted by 24 would reach the sign bit.
    return (static_cast<UInt32>(b[0]) << 24) | (static_cast<UInt32>(b[1]) << 16) |
           (static_cast<UInt32>(b[2]) << 8) | b[3];
}
inline UInt64 ReadBE64(const void* p)
{
    const auto* b = static_cast<const UInt8*>(p);
    // The first four bytes are the high half; it is widened before the shift, since shifting a
    // 32-bit value by 32 is undefined.
    return (static_cast<UInt64>(ReadBE32(b)) << 32) | ReadBE32(b + 4);
}
inline UInt16 ReadLE16(const void* p)
{
    const auto* b = static_cast<const UInt8*>(p);
    return static_cast<UInt16>(b[0] | (b[1] << 8));
}
inline UInt32 ReadLE24(const void* p)
{
    const auto* b = static_cast<const UInt8*>(p);
    return b[0] | (static_cast<UInt32>(b[1]) << 8) | (static_cast<UInt32>(b[2]) << 16);
}
inline UInt32 ReadLE32(const void* p)
{
    const auto* b = static_cast<const UInt8*>(p);
    return b[0] | (static_cast<UInt32>(b[1]) << 8) | (static_cast<UInt32>(b[2]) << 16) |
           (static_cast<UInt32>(b[3]) << 24);
}

inline void WriteBE16(void* p, UInt16 v)
{
    auto* b = static_cast<UInt8*>(p);
    b[0] = static_cast<UInt8>(v >> 8);
    b[1] = static_cast<UInt8>(v);
}
inline void WriteBE24(void* p, UInt32 v)
{
    auto* b = static_cast<UInt8*>(p);
    // Bits 24 to 31 are dropped without notice: 0x12345678 writes 34 56 78.
    b[0] = static_cast<UInt8>(v >> 16);
    b[1] = static_cast<UInt8>(v >> 8);
    b[2] = static_cast<UInt8>(v);
}
inline void WriteBE32(void* p, UInt32 v)
{
    auto* b = static_cast<UInt8*>(p);
    b[0] = static_cast<UInt8>(v >> 24);
    b[1] = static_cast<UInt8>(v >> 16);
    b[2] = static_cast<UInt8>(v >> 8);
    b[3] = static_cast<UInt8>(v);
}
inline void WriteBE64(void* p, UInt64 v)
{
    auto* b = static_cast<UInt8*>(p);
    // High half first, so 0x0102030405060708 is stored as 01 to 08 in rising order.
    WriteBE32(b, static_cast<UInt32>(v >> 32));
    WriteBE32(b + 4, static_cast<UInt32>(v));
}
inline void WriteLE16(void* p, UInt16 v)
{
    auto* b = static_cast<UInt8*>(p);
    b[0] = static_cast<UInt8>(v);
    b[1] = static_cast<UInt8>(v >> 8);
}
inline void WriteLE24(void* p, UInt32 v)
{
    auto* b = static_cast<UInt8*>(p);
    // The low byte goes first and the top eight bits are dropped: 0x123456 writes 56 34 12.
    b[0] = static_cast<UInt8>(v);
    b[1] = static_cast<UInt8>(v >> 8);
    b[2] = static_cast<UInt8>(v >> 16);
}
inline void WriteLE32(void* p, UInt32 v)
{
    auto* b = static_cast<UInt8*>(p);
    b[0] = static_cast<UInt8>(v);
    b[1] = static_cast<UInt8>(v >> 8);
    b[2] = static_cast<UInt8>(v >> 16);
    b[3] = static_cast<UInt8>(v >> 24);
}

// Typed forms: ReadBE<SInt16>(p), WriteBE(p, value).
template <typename T>
T ReadBE(const void* p)
{
    static_assert(std::is_integral_v<T>);
    // The value is read unsigned and then cast, which restores the sign: bytes FF FE read as
    // SInt16 go through 0xFFFE to -2.
    if constexpr (sizeof(T) == 1) return static_cast<T>(*static_cast<const UInt8*>(p));
    else if constexpr (sizeof(T) == 2) return static_cast<T>(ReadBE16(p));
    else if constexpr (sizeof(T) == 4) return static_cast<T>(ReadBE32(p));
    else return static_cast<T>(ReadBE64(p));
}
template <typename T>
void WriteBE(void* p, T v)
{
    static_assert(std::is_integral_v<T>);
    if constexpr (sizeof(T) == 1) *static_cast<UInt8*>(p) = static_cast<UInt8>(v);
    else if constexpr (sizeof(T) == 2) WriteBE16(p, static_cast<UInt16>(v));
    else if constexpr (sizeof(T) == 4) WriteBE32(p, static_cast<UInt32>(v));
    else WriteBE64(p, static_cast<UInt64>(v));
}
template <typename T>
T ReadLE(const void* p)
{
    static_assert(std::is_integral_v<T>);
    if constexpr (sizeof(T) == 1) return static_cast<T>(*static_cast<const UInt8*>(p));
    else if constexpr (sizeof(T) == 2) return static_cast<T>(ReadLE16(p));
    else return static_cast<T>(ReadLE32(p));
}
template <typename T>
void WriteLE(void* p, T v)
{
    // The widest little-endian writer takes 32 bits, so a larger type is refused at compile time
    // instead of being cut.
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
    if constexpr (sizeof(T) == 1) *static_cast<UInt8*>(p) = static_cast<UInt8>(v);
    else if constexpr (sizeof(T) == 2) WriteLE16(p, static_cast<UInt16>(v));
    else WriteLE32(p, static_cast<UInt32>(v));
}

// Host values of in-memory records laid out big-endian (the original platform's own order).
inline UInt16 SwapBE16(UInt16 v) { return static_cast<UInt16>((v >> 8) | (v << 8)); }
inline UInt32 SwapBE32(UInt32 v)
{
    // Each byte moves to its mirror place: 0x11223344 becomes 0x44332211. The swap is
    // unconditional and its own inverse, so the same call converts in both directions.
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace endian
