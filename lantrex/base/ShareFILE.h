#pragma once
// Cached reader over one part (offset and length) of a stream, descriptor or memory block.
// Many readers share one descriptor, so every read call assumes somebody else moved it.
// Field readers (shread_*) decode fixed-width fields and report failures into an LErr.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "lantrex/base/LErr.h"

namespace lbase {

enum : std::uint32_t {
    kShareFILE_Stream = 1,
    kShareFILE_Handle = 2,
    kShareFILE_Memory = 4,
};

struct shared_fast_stream_t {
    std::uint32_t kind = 0;
    FILE* stream = nullptr;
    int handle = -1;
    const std::uint8_t* memory = nullptr;
    std::uint32_t partOffset = 0;
    std::int32_t partLength = 0;
    std::uint8_t* cache = nullptr;        // owned
    std::uint32_t cacheSize = 0;
    std::uint8_t* cursor = nullptr;       // next unread byte; null once the cache was emptied
    std::int32_t position = 0;            // offset in the part of the next byte handed out
    std::uint32_t bytesLeft = 0;          // unread bytes from the cursor on
    int mustSeek = 0;                     // the source position cannot be trusted
};

ShareFILE* ShareFILE_OpenStreamPart(FILE* stream, std::uint32_t cacheSize, std::uint32_t partOffset,
                                    std::uint32_t partLength);
ShareFILE* ShareFILE_OpenHandlePart(int handle, std::uint32_t cacheSize, std::uint32_t partOffset,
                                    std::uint32_t partLength);
ShareFILE* ShareFILE_OpenMemoryPart(const void* memory, std::uint32_t cacheSize, std::uint32_t partOffset,
                                    std::uint32_t partLength);
ShareFILE* ShareFILE_OpenStream(FILE* stream, std::uint32_t cacheSize);
ShareFILE* ShareFILE_OpenHandle(int handle, std::uint32_t cacheSize);
ShareFILE* ShareFILE_OpenMemory(const void* memory, std::uint32_t cacheSize, std::uint32_t length);
ShareFILE* ShareFILE_Close(ShareFILE* file);  // returns null so callers can clear their pointer

int ShareFILE_Seek(ShareFILE* file, std::int32_t offset, int whence);
std::uint32_t ShareFILE_Read(void* buffer, std::uint32_t elementSize, std::uint32_t count, ShareFILE* file);
int ShareFILE_Getc(ShareFILE* file);
int ShareFILE_GetcForce(ShareFILE* file);
std::int32_t ShareFILE_Tell(const ShareFILE* file);
int ShareFILE_Eof(const ShareFILE* file);
std::int32_t ShareFILE_Length(const ShareFILE* file);

std::int32_t fpsize(FILE* stream);
std::int32_t fdsize(int handle);

// Internal refill: makes `wanted` bytes available behind the cursor when the part holds them.
int cache_it(ShareFILE* file, std::uint32_t wanted);

// Field readers: on success the LErr's count (0 while nothing failed); on failure the count is
// lowered, kLErr_Read is ORed in and the new cause flags are returned (never 0).
std::int32_t shread_uchar(ShareFILE* file, std::uint8_t* out, LErr* err);
std::int32_t shread_ushort_bigendian(ShareFILE* file, std::uint16_t* out, LErr* err);
std::int32_t shread_ulong_bigendian(ShareFILE* file, std::uint32_t* out, LErr* err);
std::int32_t shread_big24(ShareFILE* file, std::int32_t* out, LErr* err);
std::int32_t shread_ubig24(ShareFILE* file, std::uint32_t* out, LErr* err);
std::int32_t shread_raw24(ShareFILE* file, std::int32_t* out, LErr* err);
std::int32_t shread_uraw24(ShareFILE* file, std::uint32_t* out, LErr* err);
// A u8 count n, then n big-endian 16-bit units stored as 32-bit entries and a closing 0; the
// array must hold n + 2 entries.
std::int32_t shread_ucs2bigendian_with_bytelen(ShareFILE* file, std::uint32_t* out, std::uint32_t capacity,
                                               LErr* err);

}  // namespace lbase
