/*
 * Builds integers from single bytes with shifts, so neither the alignment of the address nor the
 * host's byte order matters. The signed readers reinterpret the result of the unsigned ones. The
 * caller must guarantee 2, 3 or 4 readable bytes, since no length is passed or checked.
 */
#pragma once
// Integers from bytes at any address, the same on hosts of either byte order.

#include <cstdint>

namespace lbase {

inline std::uint16_t UShort_LittleEndian(const void* p)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    // The bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
inline std::uint16_t UShort_BigEndian(const void* p)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}
inline std::uint32_t ULong_LittleEndian(const void* p)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    // The upper bytes are widened to unsigned before the shift; as a plain int, a top byte of 0x80
    // or more shifted by 24 would run into the sign bit.
    return b[0] | (static_cast<std::uint32_t>(b[1]) << 8) | (static_cast<std::uint32_t>(b[2]) << 16) |
           (static_cast<std::uint32_t>(b[3]) << 24);
}
inline std::uint32_t ULong_BigEndian(const void* p)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
           (static_cast<std::uint32_t>(b[2]) << 8) | b[3];
}
inline std::uint32_t UInt24_BigEndian(const void* p)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    // The top 8 bits stay zero, so FF FF FF gives 16777215, not -1.
    return (static_cast<std::uint32_t>(b[0]) << 16) | (static_cast<std::uint32_t>(b[1]) << 8) | b[2];
}
// The bytes FE FF are read as 0xFFFE and become -2.
inline std::int16_t Short_LittleEndian(const void* p) { return static_cast<std::int16_t>(UShort_LittleEndian(p)); }
inline std::int16_t Short_BigEndian(const void* p) { return static_cast<std::int16_t>(UShort_BigEndian(p)); }
inline std::int32_t Long_LittleEndian(const void* p) { return static_cast<std::int32_t>(ULong_LittleEndian(p)); }
inline std::int32_t Long_BigEndian(const void* p) { return static_cast<std::int32_t>(ULong_BigEndian(p)); }

}  // namespace lbase
