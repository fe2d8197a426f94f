/*
 * Moves a working object during the drag and turns the result into an action at the release. Move
 * starts each time from the bounds of the object itself, then offsets, snaps, pushes into the
 * limit area and applies Shift, in that order. Fix hands over to CUniversalGhost or, with Option,
 * puts a clone on the site.
 */
#include "crop/COLMoveGhost.h"

#include <cstdlib>
#include <memory>

#include "crop/CAdsorber.h"
#include "crop/CDOAddAction.h"
#include "crop/CDOUtils.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/IDOEncloseBounds.h"
#include "platform/core/PascalString.h"
#include "platform/toolbox/Events.h"

COLMoveGhost::COLMoveGhost(CDrawObject& inObject, long inGhostType, Boolean inMayDuplicate)
    : CUniversalGhost(inObject, inGhostType), mMayDuplicate(inMayDuplicate)
{
    SetActionName(9);
}

void COLMoveGhost::GetOffsetIntoLimitArea(SLogRect& inRect, SLogPoint& outOffset)
{
    CDOUtils::GetOffsetIntoArea(inRect, mLimitArea, outOffset);
}

void COLMoveGhost::Move(const SLogPoint& inOffset, UInt16 inModifiers)
{
    IDOEncloseBounds *objB, *workB;
    if (!HasInterface(*mObject, objB) || !HasInterface(*mWorking, workB)) return;
    SLogRect a, b;
    objB->GetRect(a);
    workB->GetRect(b);
    SLogRect r = a;
    r.OffsetBy(inOffset.h, inOffset.v);
    if (ShouldBeAdsorb(inOffset, inModifiers)) {
        // All four corners are offered, so the object can snap by whichever of them suits.
        CTArray<SLogPoint> corners;
        corners.Add(SLogPoint(r.left, r.top));
        corners.Add(SLogPoint(r.right, r.bottom));
        corners.Add(SLogPoint(r.left, r.bottom));
        corners.Add(SLogPoint(r.right, r.top));
        SLogPoint d;
        CAdsorber::GetAdsorbOffset(corners, d);
        r.OffsetBy(d.h, d.v);
    }
    SLogPoint into;
    // Comes after snapping, which may have pulled the rectangle out of the area.
    GetOffsetIntoLimitArea(r, into);
    r.OffsetBy(into.h, into.v);
    if (inModifiers & shiftKey) {
        // The longer travel wins: 30 across and 12 down keeps the 30 and puts the top back. On a
        // tie the vertical move stays.
        if (std::llabs(static_cast<SInt64>(r.left) - a.left) > std::llabs(static_cast<SInt64>(r.top) - a.top))
            r.OffsetBy(0, a.top - r.top);
        else
            r.OffsetBy(a.left - r.left, 0);
    }
    // inOffset counts from the start of the drag, so the working object moves just by what
    // separates it from the new place.
    workB->Offset(r.left - b.left, r.top - b.top);
}

void COLMoveGhost::Fix(UInt16 inModifiers)
{
    IDOEncloseBounds *objB, *workB;
    if (HasInterface(*mObject, objB) && HasInterface(*mWorking, workB)) {
        SLogRect a, b;
        objB->GetRect(a);
        workB->GetRect(b);
        // Dropped where it started: no action is posted, and Option makes no copy either.
        if (a.left == b.left && a.top == b.top) return;
    }
    if ((inModifiers & optionKey) && mMayDuplicate) {
        mObject->SetSelect(false);
        std::unique_ptr<CDrawObject> copy(mWorking->MakeClone());
        // The clone comes from the working object, so its ghost mark goes before it joins the
        // site.
        copy->SetGhostCopy(false);
        copy->PutInside(mSite);
        copy->SetSelect(true);
        copy->Show();
        Str255 name;
        LoadActionName(11, mActionName);
        pstr::Assign(name, mActionName);
        // The unique_ptr has to let go here, because the object lives on after this block.
        auto* action = new CDOAddAction(*copy.release(), name);
        action->Post();
        return;
    }
    CUniversalGhost::Fix(inModifiers);
}
