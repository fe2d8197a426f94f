#pragma once
// A typed array of object pointers over CArray that owns its objects: it deletes every object
// it still holds when it is destroyed, and removal and assignment say whether the objects they
// drop are deleted. One object may sit in several slots; it is deleted only when its last slot
// goes, and never while it is being stored, so no object is ever deleted twice.

#include <algorithm>
#include <vector>

#include "PowerPlantLibX/Array/CArray.h"

template <class T>
class CTPtrArray : public CArray {
public:
    explicit CTPtrArray(LComparator* comparator = nullptr, bool keepSorted = false)
        : CArray(sizeof(T*), comparator, keepSorted, true)
    {
    }
    ~CTPtrArray() override { DeleteFlush(true); }

    virtual bool FetchAt(SInt32 index, T*& outItem) const { return FetchItemAt(index, &outItem); }
    virtual SInt32 FetchOf(const T* item) const { return FetchIndexOf(&item); }
    virtual SInt32 Add(const T* item) { return AddItem(&item); }
    virtual SInt32 InsertAt(UInt32 count, SInt32 index, const T* item)
    {
        return InsertItemsAt(count, index, &item);
    }
    virtual void RemoveAt(UInt32 count, SInt32 index, bool deleteItems = true)
    {
        if (deleteItems) DeleteItems(index, count);
        RemoveItemsAt(count, index);
    }
    virtual SInt32 AssignAt(UInt32 count, SInt32 index, const T* item, bool deleteItems = true)
    {
        if (!ValidIndex(index) || count == 0) return kIndexNone;
        if (deleteItems) DeleteRange(index, count, item);
        return AssignItemsAt(count, index, &item);
    }
    virtual void Remove(const T* item, bool deleteItems = true)
    {
        RemoveAt(1, FetchOf(item), deleteItems);
    }

    T* operator[](SInt32 index) const { return *static_cast<T**>(GetItemPtr(index)); }

    // Deletes the objects in slots index ... index+count-1 (past the end: up to the last slot)
    // that no slot outside that range still holds, and clears those slots.
    void DeleteItems(SInt32 index, UInt32 count) { DeleteRange(index, count, nullptr); }

    void DeleteFlush(bool deleteItems)
    {
        if (deleteItems) DeleteItems(0, GetCount());
        Flush();
    }

private:
    T*& Slot(SInt32 index) const { return *static_cast<T**>(GetItemPtr(index)); }

    void DeleteRange(SInt32 index, UInt32 count, const T* keep)
    {
        if (!ValidIndex(index)) return;
        const UInt32 n = GetCount();
        const UInt32 end = static_cast<UInt32>(index) + std::min(count, n - static_cast<UInt32>(index));
        std::vector<T*> doomed;
        std::vector<T*> kept;
        for (UInt32 i = 0; i < n; ++i) {
            T* p = Slot(static_cast<SInt32>(i));
            if (!p) continue;
            if (i >= static_cast<UInt32>(index) && i < end) doomed.push_back(p);
            else kept.push_back(p);
        }
        for (UInt32 i = static_cast<UInt32>(index); i < end; ++i) Slot(static_cast<SInt32>(i)) = nullptr;
        std::sort(doomed.begin(), doomed.end());
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        std::sort(kept.begin(), kept.end());
        for (T* p : doomed) {
            if (p == keep || std::binary_search(kept.begin(), kept.end(), p)) continue;
            delete p;
        }
    }
};
