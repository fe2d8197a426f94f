/*
 * Keeps strings as separately allocated blocks, with the base array holding only the pointers to
 * them. Every string stored here is first copied by NewStringBlock, so the caller's text is not
 * kept. The base array sees plain pointer items, so removal has to free the blocks before it drops
 * the slots. Flush and the destructor both go through RemoveAt for that reason.
 */
#include "PowerPlantLibX/Array/CStringArray.h"

#include <algorithm>
#include <cstring>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "platform/core/MacMemory.h"

namespace {
const unsigned char kEmpty[1] = {0};

// A block of exactly length + 1 bytes holding a copy of s.
unsigned char* NewStringBlock(ConstStr255Param s)
{
    // A null string is stored as an empty one, in a block of a single zero byte, not as a null
    // item.
    if (!s) s = kEmpty;
    Ptr p = NewPtr(static_cast<Size>(s[0]) + 1);
    if (!p) ThrowErrorCode(MemError() != noErr ? static_cast<SInt32>(MemError()) : static_cast<SInt32>(memFullErr));
    std::memcpy(p, s, static_cast<std::size_t>(s[0]) + 1);
    return reinterpret_cast<unsigned char*>(p);
}
}  // namespace

CStringArray::CStringArray() : CArray(sizeof(unsigned char*), nullptr, false, true) {}

CStringArray::~CStringArray() { CStringArray::Flush(); }

unsigned char* CStringArray::StringAt(SInt32 index) const
{
    return *static_cast<unsigned char**>(GetItemPtr(index));
}

void CStringArray::Flush() { RemoveAt(GetCount(), 0); }

bool CStringArray::FetchAt(SInt32 index, Str255 out) const
{
    out[0] = 0;
    if (!ValidIndex(index)) return false;
    const unsigned char* s = StringAt(index);
    if (s) std::memcpy(out, s, static_cast<std::size_t>(s[0]) + 1);
    return true;
}

SInt32 CStringArray::InsertAt(UInt32 count, SInt32 index, ConstStr255Param string)
{
    if (count == 0) return kIndexNone;
    if (index < 0) index = 0;
    if (static_cast<UInt32>(index) > GetCount()) index = static_cast<SInt32>(GetCount());
    // Each copy has its own block, and copy k goes to index + k, so the copies end up side by
    // side.
    for (UInt32 k = 0; k < count; ++k) {
        unsigned char* block = nullptr;
        try {
            block = NewStringBlock(string);
            InsertItemsAt(1, index + static_cast<SInt32>(k), &block);
        } catch (...) {
            // A block exists here only if InsertItemsAt threw after the allocation, so no slot has
            // taken it over.
            if (block) DisposePtr(reinterpret_cast<Ptr>(block));
            return kIndexNone;
        }
    }
    return index;
}

void CStringArray::RemoveAt(UInt32 count, SInt32 index)
{
    if (!ValidIndex(index) || count == 0) return;
    // The count is cut to what remains: with 5 items, index 3 and count 10, end is 3 + 2 = 5.
    const UInt32 end = static_cast<UInt32>(index) + std::min(count, GetCount() - static_cast<UInt32>(index));
    for (UInt32 i = static_cast<UInt32>(index); i < end; ++i) {
        unsigned char*& s = *static_cast<unsigned char**>(GetItemPtr(static_cast<SInt32>(i)));
        if (s) DisposePtr(reinterpret_cast<Ptr>(s));
        s = nullptr;
    }
    RemoveItemsAt(count, index);
}

void CStringArray::AssignAt(UInt32 count, SInt32 index, ConstStr255Param string)
{
    if (!ValidIndex(index) || count == 0) return;
    const UInt32 end = static_cast<UInt32>(index) + std::min(count, GetCount() - static_cast<UInt32>(index));
    for (UInt32 i = static_cast<UInt32>(index); i < end; ++i) {
        // The copy is made before the old block is freed, so a failed allocation leaves this
        // slot's string in place.
        unsigned char* fresh = NewStringBlock(string);
        unsigned char*& s = *static_cast<unsigned char**>(GetItemPtr(static_cast<SInt32>(i)));
        if (s) DisposePtr(reinterpret_cast<Ptr>(s));
        s = fresh;
    }
}

bool CStringArray::Add(ConstStr255Param string)
{
    return InsertAt(1, static_cast<SInt32>(GetCount()), string) >= 0;
}
