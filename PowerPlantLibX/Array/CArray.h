#pragma once
// A 0-based array of fixed-size items in one storage block, with an optional comparator and a
// kept-sorted mode. Bad indexes are answered by the results (false, -1 or nothing done); only
// running out of memory is thrown (the Memory Manager's error code), leaving the array as it was.
// Pointers from GetItemPtr stay valid only until the next change of the count or the room.

#include "PowerPlantLibX/Array/LComparator.h"
#include "platform/core/MacTypes.h"

class CArray {
public:
    // Answered by FetchInsertIndexOf when the items are not known to be in order; insertion
    // treats it as the end.
    static constexpr SInt32 kIndexLast = 0x7FFFFFFE;
    static constexpr SInt32 kIndexNone = -1;

    // The array owns a comparator passed here and deletes it with itself; without one it uses a
    // shared default (signed 32-bit order for 4-byte items, bytes otherwise).
    CArray(UInt32 itemSize, LComparator* comparator = nullptr, bool keepSorted = false,
           bool useTempMem = true);
    virtual ~CArray();

    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    virtual UInt32 GetItemSize(SInt32 index) const;
    virtual bool FetchItemAt(SInt32 index, void* outItem) const;
    virtual SInt32 FetchIndexOf(const void* item) const;
    virtual SInt32 AddItem(const void* item);
    virtual SInt32 InsertItemsAt(UInt32 count, SInt32 index, const void* item);
    virtual void RemoveItemsAt(UInt32 count, SInt32 index);
    virtual SInt32 AssignItemsAt(UInt32 count, SInt32 index, const void* item);
    virtual void SwapItems(SInt32 indexA, SInt32 indexB);
    virtual void MoveItem(SInt32 fromIndex, SInt32 toIndex);
    virtual void* GetItemPtr(SInt32 index) const;
    virtual void AdjustAllocation(UInt32 extraItems, UInt32 extraBytes = 0);
    virtual void Flush();
    virtual void Sort();
    virtual SInt32 FetchIndexOfKey(const void* key) const;
    virtual SInt32 FetchInsertIndexOf(const void* item, UInt32 itemSize) const;
    virtual SInt32 FetchInsertIndexOfKey(const void* key) const;

    UInt32 GetCount() const { return mCount; }
    bool ValidIndex(SInt32 index) const { return index >= 0 && static_cast<UInt32>(index) < mCount; }

    bool IsKeptSorted() const { return mKeepSorted; }
    bool IsKnownInOrder() const { return mKnownInOrder; }
    // Bytes of room allocated (at least count x item size).
    UInt32 GetAllocatedBytes() const { return mAllocated; }
    LComparator* GetComparator() const { return mComparator; }

protected:
    // Writing through an item pointer of an ordered array: the caller says the order may be gone.
    void InvalidateSort() { mKnownInOrder = false; }

private:
    char* Bytes() const;
    void Reserve(UInt64 neededBytes);
    void Resize(UInt32 bytes);
    SInt32 BinarySearch(const void* itemOrKey, bool byKey, bool forInsertion) const;

    UInt32 mItemSize;
    UInt32 mCount = 0;
    UInt32 mAllocated = 0;
    Handle mStorage = nullptr;
    LComparator* mComparator;
    bool mOwnsComparator;
    bool mKeepSorted;
    bool mKnownInOrder = true;
    bool mUseTempMem;
};
