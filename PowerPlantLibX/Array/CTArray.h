/*
 * Gives the untyped CArray a typed face by passing it the address of each value, with sizeof(T)
 * fixed as the item size in the constructor. Storage, ordering and searching all happen in the
 * base class, while the methods here only convert types. Remove is built on FetchOf and the
 * virtual RemoveAt, so a subclass that overrides either one changes it too.
 */
#pragma once
// A typed array of values (byte copies) over CArray.

#include <type_traits>

#include "PowerPlantLibX/Array/CArray.h"

template <class T>
class CTArray : public CArray {
    static_assert(std::is_trivially_copyable_v<T>, "items are stored as byte copies");

public:
    explicit CTArray(LComparator* comparator = nullptr, bool keepSorted = false)
        : CArray(sizeof(T), comparator, keepSorted, true)
    {
    }

    virtual bool FetchAt(SInt32 index, T& outItem) const { return FetchItemAt(index, &outItem); }
    virtual SInt32 FetchOf(const T& item) const { return FetchIndexOf(&item); }
    virtual SInt32 Add(const T& item) { return AddItem(&item); }
    virtual SInt32 InsertAt(UInt32 count, SInt32 index, const T& item)
    {
        return InsertItemsAt(count, index, &item);
    }
    virtual void RemoveAt(UInt32 count, SInt32 index) { RemoveItemsAt(count, index); }
    virtual SInt32 AssignAt(UInt32 count, SInt32 index, const T& item)
    {
        return AssignItemsAt(count, index, &item);
    }
    virtual void Remove(const T& item) { RemoveAt(1, FetchOf(item)); }
    virtual SInt32 FetchInsertOf(const T& item) const { return FetchInsertIndexOf(&item, sizeof(T)); }

    // In place, unchecked: the caller passes a valid index.
    T* GetPtr(SInt32 index) const { return static_cast<T*>(GetItemPtr(index)); }
    // The reference leads straight to the stored bytes, so a write through it bypasses
    // AssignItemsAt and nothing here sorts the item again.
    T& operator[](SInt32 index) { return *GetPtr(index); }
    const T& operator[](SInt32 index) const { return *GetPtr(index); }
};
