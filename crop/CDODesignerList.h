#pragma once
// The designers in use. The list asks the designer added last first; the first one that answers
// wins.

#include <cstddef>
#include <memory>
#include <vector>

#include "crop/CDODesigner.h"

class CDODesignerList {
public:
    // Takes ownership.
    void Add(CDODesigner* inDesigner);
    // Deletes every designer.
    void Flush();
    std::size_t Count() const { return mDesigners.size(); }
    // Asked from the last added to the first.
    CDODesigner* At(std::size_t inIndexFromLast) const
    {
        return inIndexFromLast < mDesigners.size() ? mDesigners[mDesigners.size() - 1 - inIndexFromLast].get() : nullptr;
    }

    static CDODesignerList sList;

private:
    std::vector<std::unique_ptr<CDODesigner>> mDesigners;
};
