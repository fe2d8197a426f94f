/*
 * A growable bit array stored in 32-bit words, with bit i at position i % 32 of word i / 32.
 * Reserve obtains memory in whole granules, and Resize raises the size and clears the bits it
 * adds. Single-bit access is checked by assertion against the reserved bits, while searches stop
 * at the size. Call SCBitVector_Init first, because the granule it sets is a divisor in Reserve.
 */
#include "lantrex/base/SCBitVector.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace lbase {

// Overwrites the whole structure without freeing its words, so clear a vector in use first.
void SCBitVector_Init(SCBitVector* v, std::uint32_t granule)
{
    if (!v) return;
    *v = SCBitVector{};
    // Rounds up to whole words: 33 becomes 64, and 0 selects 256.
    v->granule = granule == 0 ? 256 : (granule + 31) / 32 * 32;
    if (v->granule == 0) v->granule = 0xFFFFFFE0u;  // a granule rounded past 32 bits
}

void SCBitVector_Clear(SCBitVector* v)
{
    if (!v) return;
    std::free(v->words);
    // The granule is kept, so the vector can be filled again without another Init.
    v->words = nullptr;
    v->size = 0;
    v->reserved = 0;
}

void SCBitVector_Done(SCBitVector* v) { SCBitVector_Clear(v); }

std::uint32_t SCBitVector_Reserve(SCBitVector* v, std::uint32_t bits)
{
    if (!v) return 0;
    if (v->reserved < bits) {
        // With granule 256, 300 bits need 299 / 256 + 1 = 2 granules, that is 512 bits or 64
        // bytes. bits is at least 1 here, so the subtraction cannot wrap.
        std::uint64_t chunks = (static_cast<std::uint64_t>(bits) - 1) / v->granule + 1;
        std::uint64_t reserved = chunks * v->granule;
        if (reserved > UINT32_MAX) return 0;
        auto* words = static_cast<std::uint32_t*>(std::realloc(v->words, reserved / 32 * sizeof(std::uint32_t)));
        // On failure realloc leaves the old words alone, so the vector keeps its contents.
        if (!words) return 0;
        v->words = words;
        v->reserved = static_cast<std::uint32_t>(reserved);
    }
    return v->reserved;
}

// Only grows: asking for 4 bits when the size is 10 returns 10 and changes nothing.
std::uint32_t SCBitVector_Resize(SCBitVector* v, std::uint32_t bits)
{
    if (!v) return 0;
    if (bits > 0 && SCBitVector_Reserve(v, bits) == 0) return 0;
    if (bits > v->size) {
        // realloc leaves added memory unset, so new bits are cleared before the size takes them
        // in.
        SCBitVector_Erase(v, v->size, bits - v->size);
        v->size = bits;
    }
    return v->size;
}

void SCBitVector_EraseAll(SCBitVector* v)
{
    if (v && v->words) std::memset(v->words, 0, v->reserved / 32 * sizeof(std::uint32_t));
}

void SCBitVector_Erase(SCBitVector* v, std::uint32_t first, std::uint32_t count)
{
    if (!v || count == 0) return;
    std::uint64_t end = static_cast<std::uint64_t>(first) + count;  // one past the last bit
    assert(end <= v->reserved);
    std::uint32_t firstWord = first / 32;
    std::uint32_t lastWord = static_cast<std::uint32_t>((end - 1) / 32);
    // For first 30 and count 5, headMask covers bits 30 and 31 of word 0, and tailMask covers bits
    // 0 to 2 of word 1.
    std::uint32_t headMask = ~0u << (first % 32);
    std::uint32_t tailBits = static_cast<std::uint32_t>(end - static_cast<std::uint64_t>(lastWord) * 32);
    // Shifting a 32-bit value by 32 is undefined, so a full last word needs its own case.
    std::uint32_t tailMask = tailBits == 32 ? ~0u : (1u << tailBits) - 1;
    if (firstWord == lastWord) {
        v->words[firstWord] &= ~(headMask & tailMask);
        return;
    }
    v->words[firstWord] &= ~headMask;
    for (std::uint32_t w = firstWord + 1; w < lastWord; ++w) v->words[w] = 0;
    v->words[lastWord] &= ~tailMask;
}

void SCBitVector_Set(SCBitVector* v, std::uint32_t i, int value)
{
    if (value & 1)
        SCBitVector_SetTrue(v, i);
    else
        SCBitVector_Unset(v, i);
}

// Does not raise the size: a bit set beyond it is not found by FindNext, and is cleared once
// Resize reaches it.
void SCBitVector_SetTrue(SCBitVector* v, std::uint32_t i)
{
    assert(i < v->reserved);
    v->words[i / 32] |= 1u << (i % 32);
}

void SCBitVector_Unset(SCBitVector* v, std::uint32_t i)
{
    assert(i < v->reserved);
    v->words[i / 32] &= ~(1u << (i % 32));
}

int SCBitVector_See(const SCBitVector* v, std::uint32_t i)
{
    assert(i < v->reserved);
    return (v->words[i / 32] >> (i % 32)) & 1;
}

// Searches after position, so passing each result back in visits every match, and -1 starts at bit
// 0. With bits 3 and 70 set and size 100, a search for 1 from 3 tests bits 4 to 31, skips word 1
// whole and returns 70.
std::int32_t SCBitVector_FindNext(const SCBitVector* v, int value, std::int32_t position)
{
    if (!v || !v->words) return -1;
    std::int64_t start = static_cast<std::int64_t>(position) + 1;
    if (start < 0) start = 0;
    if (start >= v->size) return -1;
    const std::uint32_t skip = value ? 0u : ~0u;  // words that cannot hold the value
    for (std::uint32_t i = static_cast<std::uint32_t>(start); i < v->size;) {
        if (i % 32 == 0 && v->words[i / 32] == skip) {
            i += 32;
            continue;
        }
        if (((v->words[i / 32] >> (i % 32)) & 1) == static_cast<std::uint32_t>(value & 1))
            return static_cast<std::int32_t>(i);
        ++i;
    }
    return -1;
}

std::int32_t SCBitVector_FindFirst(const SCBitVector* v, int value) { return SCBitVector_FindNext(v, value, -1); }

std::uint32_t SCBitVector_Size(const SCBitVector* v) { return v ? v->size : 0; }

std::uint32_t SCBitVector_MemUsed(const SCBitVector* v)
{
    if (!v || v->granule == 0) return 0;
    // Converts bits to bytes: 512 reserved bits give 64.
    return v->reserved / v->granule * v->granule / 32 * 4;
}

}  // namespace lbase
