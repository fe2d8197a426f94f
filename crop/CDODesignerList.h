#pragma once
// The designers in use. The list asks the designer added last first; the first one that
// claims the object wins.

#include <cstddef>
#include <memory>
#include <vector>

#include "crop/CDODesigner.h"

class CDODesignerList {
public:
    CDODesignerList() = default;
    CDODesignerList(const CDODesignerList&) = delete;
    CDODesignerList& operator=(const CDODesignerList&) = delete;
    virtual ~CDODesignerList() = default;

    // Takes ownership.
    void Add(CDODesigner* inDesigner);
    // Deletes every designer.
    void Flush();
    bool MakePivot(CDrawObject& inObject);
    bool MakeGhost(CDrawObject& inObject, CGhostList& inList, long inGhostType);

    std::size_t Count() const { return mDesigners.size(); }
    // Counted from the last added.
    CDODesigner* At(std::size_t inIndexFromLast) const
    {
        return inIndexFromLast < mDesigners.size() ? mDesigners[mDesigners.size() - 1 - inIndexFromLast].get() : nullptr;
    }

    static CDODesignerList sList;

private:
    std::vector<std::unique_ptr<CDODesigner>> mDesigners;
};
