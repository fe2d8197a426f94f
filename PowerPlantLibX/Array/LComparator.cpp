/*
 * Orders items by their raw bytes, or as signed integers in LLongComparator. Both equality tests
 * are derived from the virtual compare methods, so a subclass that overrides only a compare method
 * gets matching equality.
 */
#include "PowerPlantLibX/Array/LComparator.h"

#include <cstring>

LComparator::~LComparator() = default;

SInt32 LComparator::Compare(const void* itemA, const void* itemB, UInt32 sizeA, UInt32 sizeB) const
{
    // The shared length decides first, then size: 3 bytes against 5 that start with the same 3
    // gives -1.
    const UInt32 common = sizeA < sizeB ? sizeA : sizeB;
    if (common > 0) {
        const int c = std::memcmp(itemA, itemB, common);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    if (sizeA == sizeB) return 0;
    return sizeA < sizeB ? -1 : 1;
}

bool LComparator::IsEqualTo(const void* itemA, const void* itemB, UInt32 sizeA, UInt32 sizeB) const
{
    return Compare(itemA, itemB, sizeA, sizeB) == 0;
}

SInt32 LComparator::CompareToKey(const void*, UInt32, const void*) const { return 1; }

bool LComparator::IsEqualToKey(const void* item, UInt32 size, const void* key) const
{
    return CompareToKey(item, size, key) == 0;
}

LComparator* LComparator::GetComparator()
{
    static LComparator sComparator;
    return &sComparator;
}

SInt32 LLongComparator::Compare(const void* itemA, const void* itemB, UInt32, UInt32) const
{
    // Both items must hold at least four bytes, since the sizes are ignored. Copying them out
    // removes any alignment demand.
    SInt32 a, b;
    std::memcpy(&a, itemA, sizeof a);
    std::memcpy(&b, itemB, sizeof b);
    return a < b ? -1 : (a > b ? 1 : 0);
}

LLongComparator* LLongComparator::GetComparator()
{
    static LLongComparator sComparator;
    return &sComparator;
}
