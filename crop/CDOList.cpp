/*
 * Fills a list from the site, can thin it to one run-time class, and unites the rectangles of what
 * is left.
 */
#include "crop/CDOList.h"

#include <cstring>
#include <typeinfo>

#include "card/SLogPoint.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/IDOEncloseBounds.h"

CDOList::CDOList(const CDrawSiteView& inSite, Boolean inSelectedOnly, ConstStr255Param inTypeName)
{
    inSite.GetObjectList(*this, inSelectedOnly);
    if (inTypeName == nullptr) return;
    // Runs backwards, so a removal shifts only entries that were already checked.
    for (SInt32 i = Count() - 1; i >= 0; --i) {
        const char* name = typeid(*(*this)[i]).name();
        const std::size_t len = std::strlen(name);
        // Compared as the run-time class name; a differing one goes.
        bool same = len == inTypeName[0] && std::memcmp(name, inTypeName + 1, len) == 0;
        if (!same) RemoveAt(1, i);
    }
}

void CDOList::GetEncloseRect(SLogRect& outRect)
{
    outRect.Set(0, 0, 0, 0);
    for (SInt32 i = 0; i < Count(); ++i) {
        IDOEncloseBounds* b;
        if (!HasInterface(*(*this)[i], b)) continue;
        SLogRect r;
        b->GetRect(r);
        // An empty union is replaced, not widened: a first object from 50 to 80 gives 50 to 80,
        // where a union with the starting zeros could reach back to 0.
        if (outRect.IsEmpty()) outRect = r;
        else outRect |= r;
    }
}
