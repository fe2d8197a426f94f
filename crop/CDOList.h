#pragma once
// A list of a site's draw objects, front to back; it owns none of them.

#include "PowerPlantLibX/Array/CTArray.h"

class CDrawObject;
class CDrawSiteView;
struct SLogRect;

class CDOList : public CTArray<CDrawObject*> {
public:
    CDOList() = default;
    // The site's objects (the selected ones only when asked), without ghost copies; with a
    // class name, only objects of that class.
    CDOList(const CDrawSiteView& inSite, Boolean inSelectedOnly, ConstStr255Param inTypeName = nullptr);

    SInt32 Count() const { return static_cast<SInt32>(GetCount()); }
    // The union of the objects' enclosing rectangles; (0, 0, 0, 0) when there is none.
    void GetEncloseRect(SLogRect& outRect);
};
