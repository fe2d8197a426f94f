#pragma once
// Designers of the crop editor: one per kind of draw object, asked for handles and feedback.
// The list asks the designer added last first; the first one that answers wins.

#include <memory>
#include <vector>

class CDODesigner {
public:
    CDODesigner() = default;
    virtual ~CDODesigner() = default;
    CDODesigner(const CDODesigner&) = delete;
    CDODesigner& operator=(const CDODesigner&) = delete;
};

// Handles at the corners and edge midpoints of every rectangular draw object.
class CDORectGhostDesigner : public CDODesigner {
public:
    CDORectGhostDesigner() = default;
};

// The crop rectangle's own resize handles; added after the rectangle designer, so asked first.
class CDOClipRectGhostDesigner : public CDORectGhostDesigner {
public:
    CDOClipRectGhostDesigner() = default;
};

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
