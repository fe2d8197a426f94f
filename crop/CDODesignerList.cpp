/*
 * Walks the designers backwards, so a special designer added after a general one overrides it for
 * the objects it claims and leaves it the rest.
 */
#include "crop/CDODesignerList.h"

CDODesignerList CDODesignerList::sList;

void CDODesignerList::Add(CDODesigner* inDesigner)
{
    // Held before push_back, so the designer is deleted even if the vector fails to grow; null is
    // ignored.
    std::unique_ptr<CDODesigner> owned(inDesigner);
    if (owned) mDesigners.push_back(std::move(owned));
}

void CDODesignerList::Flush() { mDesigners.clear(); }

bool CDODesignerList::MakePivot(CDrawObject& inObject)
{
    for (auto it = mDesigners.rbegin(); it != mDesigners.rend(); ++it)
        if ((*it)->MakePivot(inObject)) return true;
    return false;
}

bool CDODesignerList::MakeGhost(CDrawObject& inObject, CGhostList& inList, long inGhostType)
{
    for (auto it = mDesigners.rbegin(); it != mDesigners.rend(); ++it)
        if ((*it)->MakeGhost(inObject, inList, inGhostType)) return true;
    return false;
}
