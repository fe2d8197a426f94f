/*
 * Runs a group of drag ghosts through one drag on a site. Start gives each ghost the limit area
 * and the site, Move passes on the pointer's distance from the start point, and Fix or Cancel ends
 * the drag and frees the ghosts. The outlines are drawn in exclusive-or, so a second Invert takes
 * them off again; mDrawn records whether Move has left them on the screen.
 */
#include "crop/CGhostList.h"

#include "crop/CDOActionGroup.h"
#include "crop/CDrawSiteView.h"
#include "crop/CGhostHandler.h"
#include "platform/framework/LException.h"

CGhostList::CGhostList(CDrawSiteView* inSite) : mSite(inSite)
{
    if (mSite == nullptr) Throw_(err_NilPointer);
}

CGhostList::~CGhostList() = default;

void CGhostList::Add(COLGhost* inGhost)
{
    if (inGhost == nullptr) Throw_(err_NilPointer);
    mGhosts.emplace_back(inGhost);
}

void CGhostList::Start(const SLogRect& inLimitArea, const SLogPoint& inPoint, UInt16 inModifiers)
{
    mStartPoint = mLastPoint = inPoint;
    for (auto& g : mGhosts) {
        g->SetLimitArea(inLimitArea);
        g->SetSite(mSite);
        g->Start(inPoint, inModifiers);
    }
    mStarted = true;
    mDrawn = false;
}

void CGhostList::Move(const SLogPoint& inPoint, UInt16 inModifiers)
{
    if (!mStarted || !mSite->FocusExposed()) return;
    if (inPoint == mLastPoint) return;
    const SLogPoint offset(inPoint.h - mStartPoint.h, inPoint.v - mStartPoint.v);
    // Takes the old outline off before the ghosts change; afterwards they could no longer hit the
    // same pixels.
    if (mDrawn) Invert();
    for (auto& g : mGhosts) g->Move(offset, inModifiers);
    Invert();
    mDrawn = true;
    mLastPoint = inPoint;
}

void CGhostList::Invert()
{
    if (!mSite->FocusExposed()) return;
    for (auto& g : mGhosts) g->DoInvert();
}

void CGhostList::Fix(UInt16 inModifiers)
{
    // Frees the ghosts on each way out, also when a ghost's Fix throws.
    struct Freer {
        CGhostList& list;
        ~Freer() { list.FreeAll(); }
    } freer{*this};
    // A press released before any outline was drawn changes no object.
    if (mStarted && mDrawn) {
        Invert();
        mDrawn = false;
        CDOActionGroup group(nullptr);
        for (auto& g : mGhosts) g->Fix(inModifiers);
        group.Close();
    }
}

void CGhostList::Cancel()
{
    if (mDrawn) {
        Invert();
        mDrawn = false;
    }
    FreeAll();
}

void CGhostList::FreeAll()
{
    mGhosts.clear();
    // Saved before the flags are cleared, so the handler hears once per started drag, when the
    // list is already empty.
    const Boolean wasStarted = mStarted;
    mStarted = false;
    mDrawn = false;
    if (wasStarted && mHandler) mHandler->OnClearGhost();
}
