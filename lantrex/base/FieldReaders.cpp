/*
 * Reads integers and counted texts from the current position of a ShareFILE, each call moving past
 * what it read. Failures go through ReadFailed, which marks the error record fatal if there is
 * one. Successes return the record's error count, so a nonzero result can stem from an earlier
 * error. The integer readers accept a null output and still consume the field.
 */
#include "lantrex/base/ShareFILE.h"

#include "lantrex/base/ByteOrder.h"

namespace lbase {

namespace {

std::int32_t ReadFailed(LErr* err)
{
    if (!err) return kLErr_Read;
    LErr_SetFatal(err, kLErr_Read);
    return static_cast<std::int32_t>(err->causes);
}

std::int32_t ReadOK(const LErr* err) { return err ? err->count : 0; }

// One byte straight from the cache while it lasts.
inline int NextByte(ShareFILE* file)
{
    // Cursor, bytesLeft and position must move together; once the cache is used up,
    // ShareFILE_GetcForce supplies the byte.
    if (file->bytesLeft > 0 && file->cursor) {
        int byte = *file->cursor++;
        --file->bytesLeft;
        // Added as unsigned, because a signed position at its maximum would overflow.
        file->position = static_cast<std::int32_t>(static_cast<std::uint32_t>(file->position) + 1);
        return byte;
    }
    return ShareFILE_GetcForce(file);
}

// On failure the bytes already read stay consumed, so a 4-byte field that breaks off after 2
// leaves the file behind those 2.
bool ReadBytes(ShareFILE* file, std::uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i) {
        int byte = NextByte(file);
        if (byte < 0) return false;
        out[i] = static_cast<std::uint8_t>(byte);
    }
    return true;
}

}  // namespace

std::int32_t shread_uchar(ShareFILE* file, std::uint8_t* out, LErr* err)
{
    if (!file) return ReadFailed(err);
    int byte = NextByte(file);
    if (byte < 0) return ReadFailed(err);
    if (out) *out = static_cast<std::uint8_t>(byte);
    return ReadOK(err);
}

std::int32_t shread_ushort_bigendian(ShareFILE* file, std::uint16_t* out, LErr* err)
{
    std::uint8_t b[2];
    if (!file || !ReadBytes(file, b, 2)) return ReadFailed(err);
    if (out) *out = UShort_BigEndian(b);
    return ReadOK(err);
}

std::int32_t shread_ulong_bigendian(ShareFILE* file, std::uint32_t* out, LErr* err)
{
    std::uint8_t b[4];
    if (!file || !ReadBytes(file, b, 4)) return ReadFailed(err);
    if (out) *out = ULong_BigEndian(b);
    return ReadOK(err);
}

namespace {

// 24-bit fields come as one element, so a short field consumes nothing.
bool Read24(ShareFILE* file, std::uint8_t* b) { return file && ShareFILE_Read(b, 3, 1, file) == 1; }

// Only the high byte carries the sign: 0xFF with 0xFFFE gives -65536 + 65534 = -2.
std::int32_t SignedHigh(std::uint8_t high, std::uint32_t low16)
{
    return static_cast<std::int32_t>(static_cast<std::int8_t>(high)) * 65536 + static_cast<std::int32_t>(low16);
}

}  // namespace

std::int32_t shread_big24(ShareFILE* file, std::int32_t* out, LErr* err)
{
    std::uint8_t b[3];
    if (!Read24(file, b)) return ReadFailed(err);
    if (out) *out = SignedHigh(b[0], UShort_BigEndian(b + 1));
    return ReadOK(err);
}

std::int32_t shread_ubig24(ShareFILE* file, std::uint32_t* out, LErr* err)
{
    std::uint8_t b[3];
    if (!Read24(file, b)) return ReadFailed(err);
    if (out) *out = static_cast<std::uint32_t>(b[0]) * 65536 + UShort_BigEndian(b + 1);
    return ReadOK(err);
}

// Mixed order: the high byte comes first, then the low 16 bits in little-endian order. The bytes
// 01 34 12 give 65536 + 0x1234 = 70196, where shread_big24 would read 0x013412.
std::int32_t shread_raw24(ShareFILE* file, std::int32_t* out, LErr* err)
{
    std::uint8_t b[3];
    if (!Read24(file, b)) return ReadFailed(err);
    if (out) *out = SignedHigh(b[0], UShort_LittleEndian(b + 1));
    return ReadOK(err);
}

std::int32_t shread_uraw24(ShareFILE* file, std::uint32_t* out, LErr* err)
{
    std::uint8_t b[3];
    if (!Read24(file, b)) return ReadFailed(err);
    if (out) *out = static_cast<std::uint32_t>(b[0]) * 65536 + UShort_LittleEndian(b + 1);
    return ReadOK(err);
}

// Reads a count byte and then that many 16-bit units, each widened to a 32-bit element, and ends
// them with 0. A null output is a failure here.
std::int32_t shread_ucs2bigendian_with_bytelen(ShareFILE* file, std::uint32_t* out, std::uint32_t capacity,
                                               LErr* err)
{
    std::uint8_t count = 0;
    if (!file || !out) return ReadFailed(err);
    int byte = NextByte(file);
    if (byte < 0) {
        if (capacity > 0) out[0] = 0;
        return ReadFailed(err);
    }
    count = static_cast<std::uint8_t>(byte);
    // The capacity must be at least count + 2, so 3 units need 5 elements. On refusal the count
    // byte is already consumed, but the units are still unread.
    if (capacity < static_cast<std::uint32_t>(count) + 2) {
        if (capacity > 0) out[0] = 0;
        return ReadFailed(err);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t b[2];
        if (!ReadBytes(file, b, 2)) {
            // Ends the text after the units that did arrive, so the output is terminated on
            // failure too.
            out[i] = 0;
            return ReadFailed(err);
        }
        out[i] = UShort_BigEndian(b);
    }
    out[count] = 0;
    return ReadOK(err);
}

}  // namespace lbase
