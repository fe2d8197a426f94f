/*
 * Owns the ghosts of a drag and the state they share: the start point, the last point and the two
 * flags. Add comes before Start, because Start is what hands a ghost its site and limit area.
 */
#pragma once
// The ghosts of one drag on a site: started, moved, fixed or cancelled together.

#include <memory>
#include <vector>

#include "crop/COLGhost.h"

class CGhostHandler;

class CGhostList {
public:
    // 'nilP' without a site.
    explicit CGhostList(CDrawSiteView* inSite);
    CGhostList(const CGhostList&) = delete;
    CGhostList& operator=(const CGhostList&) = delete;
    virtual ~CGhostList();

    // Takes ownership; 'nilP' for null.
    void Add(COLGhost* inGhost);
    void Start(const SLogRect& inLimitArea, const SLogPoint& inPoint, UInt16 inModifiers);
    void Move(const SLogPoint& inPoint, UInt16 inModifiers);
    void Invert();
    virtual void Fix(UInt16 inModifiers);
    void Cancel();
    void FreeAll();

    // The handler is not owned; it must outlive the drag or be set back to null.
    void SetGhostHandler(CGhostHandler* inHandler) { mHandler = inHandler; }
    SInt32 GetCount() const { return static_cast<SInt32>(mGhosts.size()); }
    bool IsEmpty() const { return mGhosts.empty(); }
    // There is no range check: the index runs from 0 to GetCount() - 1. The list keeps ownership.
    COLGhost* GetGhost(SInt32 inIndex) const { return mGhosts[static_cast<std::size_t>(inIndex)].get(); }
    Boolean IsStarted() const { return mStarted; }
    Boolean IsDrawn() const { return mDrawn; }

private:
    CDrawSiteView* mSite;
    std::vector<std::unique_ptr<COLGhost>> mGhosts;
    Boolean mStarted = false;
    // Set by Move and not by Invert, so a direct call of Invert leaves it as it was.
    Boolean mDrawn = false;
    SLogPoint mStartPoint{0, 0};
    SLogPoint mLastPoint{0, 0};
    CGhostHandler* mHandler = nullptr;
};
