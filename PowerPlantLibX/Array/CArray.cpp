/*
 * Stores items back to back in one relocatable Memory Manager block and finds, inserts, removes
 * and sorts them by byte offset. Changes that need room go through Reserve and Resize before the
 * count is raised, so a failed allocation leaves the count unchanged. The mKnownInOrder flag ties
 * the rest together: it selects binary or linear search and lets Sort return early, so code that
 * may disturb the order must clear it.
 */
#include "PowerPlantLibX/Array/CArray.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "platform/core/MacMemory.h"

namespace {
// These comparators are shared, so the array must not delete them; mOwnsComparator is set only for
// one passed in.
LComparator* DefaultComparator(UInt32 itemSize)
{
    if (itemSize == 4) return LLongComparator::GetComparator();
    return LComparator::GetComparator();
}
}  // namespace

CArray::CArray(UInt32 itemSize, LComparator* comparator, bool keepSorted, bool useTempMem)
    : mItemSize(itemSize),
      mComparator(comparator ? comparator : DefaultComparator(itemSize)),
      mOwnsComparator(comparator != nullptr),
      mKeepSorted(keepSorted),
      mUseTempMem(useTempMem)
{
}

CArray::~CArray()
{
    if (mStorage) DisposeHandle(mStorage);
    if (mOwnsComparator) delete mComparator;
}

char* CArray::Bytes() const { return mStorage ? *mStorage : nullptr; }

// Sets the room to exactly this many bytes. The block may move, and mAllocated changes only after
// success, so a throw leaves it matching the real block.
void CArray::Resize(UInt32 bytes)
{
    if (bytes > static_cast<UInt32>(std::numeric_limits<Size>::max())) ThrowErrorCode(memFullErr);
    if (!mStorage) {
        if (bytes == 0) return;
        OSErr err = noErr;
        Handle h = mUseTempMem ? TempNewHandle(static_cast<Size>(bytes), &err)
                               : NewHandle(static_cast<Size>(bytes));
        if (!h) {
            // TempNewHandle reports through err, but NewHandle reports through MemError, so that
            // is asked when err is still clear. If neither gives a code, memFullErr is thrown.
            if (err == noErr) err = MemError();
            ThrowErrorCode(err != noErr ? err : static_cast<SInt32>(memFullErr));
        }
        mStorage = h;
    } else {
        SetHandleSize(mStorage, static_cast<Size>(bytes));
        const OSErr err = MemError();
        if (err != noErr) ThrowErrorCode(err);
    }
    mAllocated = bytes;
}

// Grows at least twofold to make repeated insertions cheap. With 4-byte items, 10 items in 40
// bytes and 44 needed, adding is 4 and the block grows to 80.
void CArray::Reserve(UInt64 neededBytes)
{
    if (neededBytes <= mAllocated) return;
    if (neededBytes > std::numeric_limits<UInt32>::max()) ThrowErrorCode(memFullErr);
    const UInt64 adding = neededBytes - static_cast<UInt64>(mCount) * mItemSize;
    const UInt64 grown = static_cast<UInt64>(mAllocated) + std::max<UInt64>(mAllocated, adding);
    if (grown >= neededBytes && grown <= std::numeric_limits<UInt32>::max()) {
        try {
            Resize(static_cast<UInt32>(grown));
            return;
        } catch (...) {
            // Retried once below for exactly the bytes needed.
        }
    }
    Resize(static_cast<UInt32>(neededBytes));
}

UInt32 CArray::GetItemSize(SInt32) const { return mItemSize; }

bool CArray::FetchItemAt(SInt32 index, void* outItem) const
{
    if (!ValidIndex(index) || !outItem) return false;
    std::memcpy(outItem, GetItemPtr(index), mItemSize);
    return true;
}

// Does no checking: the index must be valid, and the array must have storage.
void* CArray::GetItemPtr(SInt32 index) const
{
    return Bytes() + static_cast<std::size_t>(index) * mItemSize;
}

// Needs items in comparator order. With duplicates it returns whichever match it probes first, not
// necessarily the lowest index.
SInt32 CArray::BinarySearch(const void* itemOrKey, bool byKey, bool forInsertion) const
{
    if (mCount == 0) return forInsertion ? 0 : kIndexNone;
    // 64-bit bounds keep low + high from overflowing and let high reach -1.
    SInt64 low = 0;
    SInt64 high = static_cast<SInt64>(mCount) - 1;
    SInt64 probe = 0;
    SInt32 c = 0;
    while (low <= high) {
        probe = (low + high) / 2;
        const void* p = GetItemPtr(static_cast<SInt32>(probe));
        c = byKey ? mComparator->CompareToKey(p, mItemSize, itemOrKey)
                  : mComparator->Compare(p, itemOrKey, mItemSize, mItemSize);
        if (c == 0) return static_cast<SInt32>(probe);
        if (c < 0) low = probe + 1;
        else high = probe - 1;
    }
    if (!forInsertion) return kIndexNone;
    // The last probe is next to the gap, and its comparison tells which side. Inserting 25 into
    // 10, 20, 30 probes 20 and then 30, which is larger, so the result is 2; inserting 35 ends at
    // 30 too and gives 3.
    return static_cast<SInt32>(c < 0 ? probe + 1 : probe);
}

SInt32 CArray::FetchIndexOf(const void* item) const
{
    if (mCount == 0 || !item) return kIndexNone;
    if (mKnownInOrder) return BinarySearch(item, false, false);
    // Without a known order the scan returns the lowest matching index.
    for (UInt32 i = 0; i < mCount; ++i) {
        if (mComparator->IsEqualTo(GetItemPtr(static_cast<SInt32>(i)), item, mItemSize, mItemSize))
            return static_cast<SInt32>(i);
    }
    return kIndexNone;
}

SInt32 CArray::FetchIndexOfKey(const void* key) const
{
    if (mCount == 0) return kIndexNone;
    if (mKnownInOrder) return BinarySearch(key, true, false);
    for (UInt32 i = 0; i < mCount; ++i) {
        if (mComparator->IsEqualToKey(GetItemPtr(static_cast<SInt32>(i)), mItemSize, key))
            return static_cast<SInt32>(i);
    }
    return kIndexNone;
}

SInt32 CArray::FetchInsertIndexOf(const void* item, UInt32) const
{
    // InsertItemsAt clamps this large index to the count, which makes it an append.
    if (!mKnownInOrder || !item) return kIndexLast;
    return BinarySearch(item, false, true);
}

SInt32 CArray::FetchInsertIndexOfKey(const void* key) const
{
    if (!mKnownInOrder) return kIndexLast;
    return BinarySearch(key, true, true);
}

SInt32 CArray::AddItem(const void* item)
{
    return InsertItemsAt(1, static_cast<SInt32>(mCount), item);
}

// Inserts count copies of one item and returns the index of the first. A kept-sorted array ignores
// the index passed in and refuses a null item; otherwise a null item opens a gap whose bytes the
// caller must fill.
SInt32 CArray::InsertItemsAt(UInt32 count, SInt32 index, const void* item)
{
    if (count == 0) return kIndexNone;
    if (mKeepSorted) {
        if (!item) return kIndexNone;
        // InvalidateSort can leave even a kept-sorted array out of order, and the binary search
        // below depends on order.
        if (!mKnownInOrder) Sort();
        index = FetchInsertIndexOf(item, mItemSize);
    }
    if (index < 0) index = 0;
    if (static_cast<UInt32>(index) > mCount) index = static_cast<SInt32>(mCount);

    const UInt64 newCount = static_cast<UInt64>(mCount) + count;
    // Indexes are signed 32-bit, so the count must not go beyond their range.
    if (newCount > static_cast<UInt64>(std::numeric_limits<SInt32>::max())) ThrowErrorCode(memFullErr);
    // The item may live inside this array's own block, which the resize can move.
    std::vector<char> copy;
    if (item && Bytes() && static_cast<const char*>(item) >= Bytes() &&
        static_cast<const char*>(item) < Bytes() + mAllocated) {
        copy.assign(static_cast<const char*>(item), static_cast<const char*>(item) + mItemSize);
        item = copy.data();
    }
    Reserve(newCount * mItemSize);

    // Fetched after Reserve, because the block may have moved.
    char* base = Bytes();
    const std::size_t at = static_cast<std::size_t>(index) * mItemSize;
    const std::size_t tail = static_cast<std::size_t>(mCount - static_cast<UInt32>(index)) * mItemSize;
    if (mItemSize > 0) {
        std::memmove(base + at + static_cast<std::size_t>(count) * mItemSize, base + at, tail);
        if (item) {
            for (UInt32 k = 0; k < count; ++k)
                std::memcpy(base + at + static_cast<std::size_t>(k) * mItemSize, item, mItemSize);
        }
    }
    mCount = static_cast<UInt32>(newCount);
    // Copies of one item placed at the searched position keep the order. An unsorted array loses
    // the flag even if the new item happens to fit.
    mKnownInOrder = mKeepSorted;
    return index;
}

// Closes the gap by moving the tail down; the order of the remaining items is kept, so
// mKnownInOrder stays. With 10 four-byte items in 80 bytes, removing 3 at index 2 moves 20 bytes
// from offset 20 to 8 and leaves 68 bytes of room.
void CArray::RemoveItemsAt(UInt32 count, SInt32 index)
{
    if (!ValidIndex(index) || count == 0) return;
    const UInt32 available = mCount - static_cast<UInt32>(index);
    const UInt32 removed = std::min(count, available);
    char* base = Bytes();
    const std::size_t at = static_cast<std::size_t>(index) * mItemSize;
    const std::size_t gone = static_cast<std::size_t>(removed) * mItemSize;
    const std::size_t tail = static_cast<std::size_t>(available - removed) * mItemSize;
    std::memmove(base + at, base + at + gone, tail);
    mCount -= removed;
    // Shrinking keeps the spare room there was; a failure to shrink is harmless.
    const UInt32 room = mAllocated - static_cast<UInt32>(gone);
    SetHandleSize(mStorage, static_cast<Size>(room));
    if (MemError() == noErr) mAllocated = room;
}

// Overwrites up to count items, stopping at the end of the array. In kept-sorted mode the new
// items go where they sort, so the returned index can differ from the one given.
SInt32 CArray::AssignItemsAt(UInt32 count, SInt32 index, const void* item)
{
    if (!ValidIndex(index) || count == 0) return kIndexNone;
    const UInt32 span = std::min(count, mCount - static_cast<UInt32>(index));
    if (mKeepSorted) {
        if (!item) return kIndexNone;
        // Copied first because the item may point into the range about to be removed.
        std::vector<char> copy(static_cast<const char*>(item), static_cast<const char*>(item) + mItemSize);
        RemoveItemsAt(span, index);
        // As many copies go back in as were taken out, so the count never changes.
        return InsertItemsAt(span, index, copy.data());
    }
    if (item) {
        for (UInt32 k = 0; k < span; ++k)
            std::memmove(GetItemPtr(index + static_cast<SInt32>(k)), item, mItemSize);
    }
    mKnownInOrder = false;
    return index;
}

void CArray::SwapItems(SInt32 indexA, SInt32 indexB)
{
    // Moving items by hand would break a kept-sorted array, so the call does nothing there.
    if (mKeepSorted || !ValidIndex(indexA) || !ValidIndex(indexB)) return;
    if (indexA != indexB) {
        std::vector<char> tmp(mItemSize);
        std::memcpy(tmp.data(), GetItemPtr(indexA), mItemSize);
        std::memcpy(GetItemPtr(indexA), GetItemPtr(indexB), mItemSize);
        std::memcpy(GetItemPtr(indexB), tmp.data(), mItemSize);
    }
    mKnownInOrder = false;
}

// Takes one item out and shifts those between the two positions by one slot. Moving index 0 to 2
// in A, B, C, D gives B, C, A, D.
void CArray::MoveItem(SInt32 fromIndex, SInt32 toIndex)
{
    if (mKeepSorted || !ValidIndex(fromIndex) || !ValidIndex(toIndex) || fromIndex == toIndex) return;
    std::vector<char> tmp(mItemSize);
    std::memcpy(tmp.data(), GetItemPtr(fromIndex), mItemSize);
    char* base = Bytes();
    if (fromIndex < toIndex) {
        std::memmove(base + static_cast<std::size_t>(fromIndex) * mItemSize,
                     base + static_cast<std::size_t>(fromIndex + 1) * mItemSize,
                     static_cast<std::size_t>(toIndex - fromIndex) * mItemSize);
    } else {
        std::memmove(base + static_cast<std::size_t>(toIndex + 1) * mItemSize,
                     base + static_cast<std::size_t>(toIndex) * mItemSize,
                     static_cast<std::size_t>(fromIndex - toIndex) * mItemSize);
    }
    std::memcpy(GetItemPtr(toIndex), tmp.data(), mItemSize);
    mKnownInOrder = false;
}

// Sets the room to the current items plus extraItems, so it also trims spare room: with extraItems
// 0 the block fits the items exactly.
void CArray::AdjustAllocation(UInt32 extraItems, UInt32)
{
    const UInt64 bytes = (static_cast<UInt64>(mCount) + extraItems) * mItemSize;
    if (bytes > std::numeric_limits<UInt32>::max()) ThrowErrorCode(memFullErr);
    if (!mStorage && bytes == 0) return;
    Resize(static_cast<UInt32>(bytes));
}

void CArray::Flush() { RemoveItemsAt(mCount, 0); }

// A Shell sort: insertion sorts over shrinking gaps, ending with gap 1. Equal items may change
// their relative order.
void CArray::Sort()
{
    if (mKnownInOrder) return;
    if (mCount >= 2 && mItemSize > 0) {
        std::vector<char> tmp(mItemSize);
        // For 100 items the limit is 11, so h grows 1, 4, 13 and the passes use gaps 13, 4 and 1;
        // integer division then gives 0 and ends the loop.
        UInt32 h = 1;
        while (h < mCount / 9) h = 3 * h + 1;
        for (; h > 0; h /= 3) {
            for (UInt32 i = h; i < mCount; ++i) {
                // The item is held aside because the shifts below overwrite its slot.
                std::memcpy(tmp.data(), GetItemPtr(static_cast<SInt32>(i)), mItemSize);
                UInt32 j = i;
                while (j >= h &&
                       mComparator->Compare(tmp.data(), GetItemPtr(static_cast<SInt32>(j - h)),
                                            mItemSize, mItemSize) < 0) {
                    std::memcpy(GetItemPtr(static_cast<SInt32>(j)),
                                GetItemPtr(static_cast<SInt32>(j - h)), mItemSize);
                    j -= h;
                }
                if (j != i) std::memcpy(GetItemPtr(static_cast<SInt32>(j)), tmp.data(), mItemSize);
            }
        }
    }
    mKnownInOrder = true;
}
