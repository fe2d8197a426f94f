/*
 * Starts a new object at the press point and posts it as an added object at the release. Until Fix
 * has run, an object without a super view belongs to this ghost and dies with it; afterwards the
 * posted action has it.
 */
#include "crop/CRectCreateGhost.h"

#include "crop/CAdsorber.h"
#include "crop/CDOAddAction.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/IDORectShape.h"
#include "platform/core/PascalString.h"

CRectCreateGhost::CRectCreateGhost(CDrawObject& inObject, long inGhostType) : CRectGhost(inObject, inGhostType)
{
    mActionName.clear();
}

CRectCreateGhost::~CRectCreateGhost()
{
    // An object being drawn out that was never placed belongs to nobody else.
    if (!mFixed && mObject && mObject->GetSuperView() == nullptr) delete mObject;
}

void CRectCreateGhost::Start(const SLogPoint& inPoint, UInt16 inModifiers)
{
    CUniversalGhost::Start(inPoint, inModifiers);
    // The bottom-right handle in CRectGhost's numbering, whatever type the constructor was given.
    mGhostType = 7;
    if (mSite) {
        // Clears the old selection, as Fix selects the new object.
        mSite->SelectAll(false);
    }
    SLogPoint p = inPoint;
    if (ShouldBeAdsorb(inModifiers)) CAdsorber::AdsorbPoint(inPoint, p);
    mWork.Set(p.h, p.v, p.h, p.v);
    IDORectShape* shape;
    if (HasInterface(*mWorking, shape)) {
        shape->SetLeft(p.h);
        shape->SetTop(p.v);
        shape->SetWidth(1);
        shape->SetHeight(1);
    }
    mActionName.clear();
}

void CRectCreateGhost::Fix(UInt16 inModifiers)
{
    CUniversalGhost::Fix(inModifiers);
    // From here on the destructor leaves the object alone; if the base Fix throws, the flag is
    // still false.
    mFixed = true;
    mObject->SetSelect(true);
    mObject->Show();
    Str255 name;
    std::string text;
    LoadActionName(8, text);
    pstr::Assign(name, text);
    auto* action = new CDOAddAction(*mObject, name);
    action->Post();
}
