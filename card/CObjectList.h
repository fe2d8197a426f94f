#pragma once
// A list of display objects that does not own them: emptied, never deleting, when it goes.

#include "PowerPlantLibX/Array/CTPtrArray.h"

class CDisplayObject;

class CObjectList : public CTPtrArray<CDisplayObject> {
public:
    CObjectList() = default;
    CObjectList(const CObjectList& other) : CTPtrArray<CDisplayObject>() { append(other); }
    CObjectList& operator=(const CObjectList&) = delete;
    ~CObjectList() override { DeleteFlush(false); }

    void append(const CTPtrArray<CDisplayObject>& other)
    {
        for (SInt32 i = 0; i < static_cast<SInt32>(other.GetCount()); ++i) Add(other[i]);
    }
    SInt32 count() const { return static_cast<SInt32>(GetCount()); }
};
