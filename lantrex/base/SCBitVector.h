#pragma once
// Growable bit vector; bit i is bit (i mod 32), from the least significant end, of word i / 32.

#include <cstdint>

namespace lbase {

struct SCBitVector {
    std::uint32_t granule = 256;      // allocation unit in bits, a multiple of 32
    std::uint32_t size = 0;           // bits in use
    std::uint32_t reserved = 0;       // bits allocated, a multiple of the granule
    std::uint32_t* words = nullptr;   // owned
};

void SCBitVector_Init(SCBitVector* v, std::uint32_t granule);
void SCBitVector_Clear(SCBitVector* v);
void SCBitVector_Done(SCBitVector* v);
std::uint32_t SCBitVector_Reserve(SCBitVector* v, std::uint32_t bits);
std::uint32_t SCBitVector_Resize(SCBitVector* v, std::uint32_t bits);
void SCBitVector_EraseAll(SCBitVector* v);
void SCBitVector_Erase(SCBitVector* v, std::uint32_t first, std::uint32_t count);
// The bit accessors check nothing: i must lie below the reserved bits.
void SCBitVector_Set(SCBitVector* v, std::uint32_t i, int value);
void SCBitVector_SetTrue(SCBitVector* v, std::uint32_t i);
void SCBitVector_Unset(SCBitVector* v, std::uint32_t i);
int SCBitVector_See(const SCBitVector* v, std::uint32_t i);
std::int32_t SCBitVector_FindFirst(const SCBitVector* v, int value);
std::int32_t SCBitVector_FindNext(const SCBitVector* v, int value, std::int32_t position);
std::uint32_t SCBitVector_Size(const SCBitVector* v);
std::uint32_t SCBitVector_MemUsed(const SCBitVector* v);

}  // namespace lbase
