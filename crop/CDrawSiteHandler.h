#pragma once
// What the user of a draw site hears of it.

#include "platform/core/MacTypes.h"

class CDrawObject;
class CDrawSiteView;
struct SLogPoint;

class CDrawSiteHandler {
public:
    virtual void OnMouseDown(CDrawSiteView* inSite, const SLogPoint& inPoint, UInt16 inModifiers) = 0;
    virtual void OnMouseMove(CDrawSiteView* inSite, const SLogPoint& inPoint, UInt16 inModifiers) = 0;
    virtual void OnMouseUp(CDrawSiteView*, const SLogPoint&, UInt16) {}
    virtual void OnClearGhost(CDrawSiteView* inSite) = 0;
    virtual void OnDrawAfter(CDrawSiteView* inSite) = 0;
    virtual void OnModified(CDrawSiteView*) {}
    virtual void OnDoubleClick(CDrawSiteView*) {}
    virtual void OnObjectDoubleClick(CDrawSiteView*, CDrawObject&) {}
    virtual void OnObjectAdded(CDrawSiteView*, CDrawObject&) {}
    virtual void OnObjectRemoved(CDrawSiteView*, CDrawObject&) {}

    // A site that owns its handler deletes it.
    virtual ~CDrawSiteHandler() = default;
};
