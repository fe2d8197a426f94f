#pragma once
// Drag feedback for one object: a working state recomputed for each pointer position and
// drawn as an exclusive-or outline, applied to the object when the button is released.

#include "card/SLogPoint.h"
#include "platform/core/MacTypes.h"

class CDrawSiteView;

class COLGhost {
public:
    COLGhost() = default;
    COLGhost(const COLGhost&) = delete;
    COLGhost& operator=(const COLGhost&) = delete;
    virtual ~COLGhost() = default;

    virtual void Start(const SLogPoint&, UInt16) {}
    virtual void Invert() = 0;
    // inOffset: the pointer's distance from the start point.
    virtual void Move(const SLogPoint& inOffset, UInt16 inModifiers) = 0;
    virtual void Fix(UInt16 inModifiers) = 0;

    // The outline in the feedback pen: 2 x 2, grey, exclusive-or.
    void DoInvert();

    void SetLimitArea(const SLogRect& inArea) { mLimitArea = inArea; }
    const SLogRect& GetLimitArea() const { return mLimitArea; }
    void SetSite(CDrawSiteView* inSite) { mSite = inSite; }
    CDrawSiteView* GetSite() const { return mSite; }

protected:
    SLogRect mLimitArea{0, 0, 0, 0};
    CDrawSiteView* mSite = nullptr;
};
