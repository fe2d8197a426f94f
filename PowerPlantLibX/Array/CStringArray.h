#pragma once
// An array of heap copies of length-prefixed strings (at most 255 bytes each); each item points
// to a block of exactly length + 1 bytes, owned by the array.

#include "PowerPlantLibX/Array/CArray.h"

class CStringArray : public CArray {
public:
    CStringArray();
    ~CStringArray() override;

    void Flush() override;

    // out is the empty string unless item index exists; a null item reads as empty.
    virtual bool FetchAt(SInt32 index, Str255 out) const;
    // Inserts count copies from index on (clamped like InsertItemsAt); answers the index of the
    // first copy, or -1 when nothing could be inserted.
    virtual SInt32 InsertAt(UInt32 count, SInt32 index, ConstStr255Param string);
    virtual void RemoveAt(UInt32 count, SInt32 index);
    virtual void AssignAt(UInt32 count, SInt32 index, ConstStr255Param string);

    bool Add(ConstStr255Param string);

private:
    unsigned char* StringAt(SInt32 index) const;
};
