/*
 * Lets a drag edit a hidden clone of the object and copies the clone back when the drag is fixed.
 * The constructor makes the clone, Start puts it into the site, Invert draws it and Fix assigns it
 * to the object. The site must be set before Start.
 */
#include "crop/CUniversalGhost.h"

#include "crop/CDOChangeAction.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/IDODraw.h"
#include "platform/core/PascalString.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Events.h"

CUniversalGhost::CUniversalGhost(CDrawObject& inObject, long inGhostType)
    : mWorking(inObject.MakeClone()), mObject(&inObject), mGhostType(inGhostType)
{
    mWorking->SetGhostCopy(true);
}

CUniversalGhost::~CUniversalGhost() = default;

void CUniversalGhost::SetActionName(SInt16 inIndex) { LoadActionName(inIndex, mActionName); }

void CUniversalGhost::LoadActionName(SInt16 inIndex, std::string& outName)
{
    Str255 s;
    GetIndString(s, STRx_DOActionNames, inIndex);
    outName = pstr::ToStd(s);
}

void CUniversalGhost::Start(const SLogPoint& inPoint, UInt16)
{
    mStartPoint = inPoint;
    mWorking->Hide();
    mWorking->PutInside(mSite);
}

void CUniversalGhost::Invert()
{
    IDODraw* draw;
    if (HasInterface(*mWorking, draw)) draw->Invert();
}

void CUniversalGhost::Fix(UInt16)
{
    if (mActionName.empty()) {
        mObject->Assign(*mWorking, true);
        return;
    }
    Str255 name;
    pstr::Assign(name, mActionName);
    // The action clones the object when built, so it must exist before Assign overwrites the state
    // that undo needs.
    auto* action = new CDOChangeAction(*mObject, name);
    try {
        mObject->Assign(*mWorking, true);
    } catch (...) {
        // Not posted yet, so the action is still this method's to free.
        delete action;
        throw;
    }
    action->Post();
}

Boolean CUniversalGhost::ShouldBeAdsorb(UInt16 inModifiers) const { return !(inModifiers & cmdKey); }

Boolean CUniversalGhost::ShouldBeAdsorb(const SLogPoint& inOffset, UInt16 inModifiers) const
{
    if (inOffset.h == 0 && inOffset.v == 0) return false;
    return ShouldBeAdsorb(inModifiers);
}
