/*
 * Decides which handles an object gets and which ghost a drag starts. The designer list asks its
 * members from the last added to the first and stops at the first that accepts, so a later
 * designer takes precedence over an earlier one. Handles and ghosts share one numbering: 0 to 7
 * resize and 8 turns, while -1 moves the object and -2 stands for creating it.
 */
#include <memory>

#include "card/CRotator.h"
#include "card/CStroke.h"
#include "crop/CClipRectPivot.h"
#include "crop/CDOClipRect.h"
#include "crop/CDOClipRectGhost.h"
#include "crop/CDOClipRectGhostDesigner.h"
#include "crop/CDODesignerList.h"
#include "crop/CDORectGhostDesigner.h"
#include "crop/CDrawSiteView.h"
#include "crop/COLMoveGhost.h"
#include "crop/CRectCreateGhost.h"
#include "crop/CRotateGhost.h"
#include "crop/CRotatePivot.h"
#include "crop/IDORectShape.h"
#include "crop/IDORotate.h"
#include "platform/framework/LException.h"

CDODesignerList CDODesignerList::sList;

void CDODesignerList::Add(CDODesigner* inDesigner)
{
    // Owned at once, so that the designer is freed even if push_back throws. A null is ignored.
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

namespace {
// The eight handle places, in the order of the ghost types 0 to 7.
void HandlePositions(const SLogRect& r, CStroke& outStroke)
{
    SLogPoint c;
    r.GetCenterPoint(c);
    // Runs column by column from the left, each from top to bottom, leaving out the centre: 2 is
    // the bottom left corner and 5 the top right. The index is also the ghost type, so this order
    // must not change.
    outStroke.Add(r.left, r.top, 0);
    outStroke.Add(r.left, c.v, 0);
    outStroke.Add(r.left, r.bottom, 0);
    outStroke.Add(c.h, r.top, 0);
    outStroke.Add(c.h, r.bottom, 0);
    outStroke.Add(r.right, r.top, 0);
    outStroke.Add(r.right, c.v, 0);
    outStroke.Add(r.right, r.bottom, 0);
}

SLogPoint At(CStroke& s, SInt32 i)
{
    const SStrokeRec& rec = s.GetStrokeRec(i);
    return rec.pt;
}

template <class Pivot, class... Args>
void Place(CDrawSiteView& site, CStroke& positions, SInt32 index, Args&&... args)
{
    // Held here until the site has taken it, so that a throw from AddPivot does not leak the
    // pivot.
    auto pivot = std::make_unique<Pivot>(std::forward<Args>(args)...);
    site.AddPivot(*pivot, At(positions, index), 0);
    pivot.release();  // the site's now
}

const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
}  // namespace

bool CDORectGhostDesigner::MakePivot(CDrawObject& inObject)
{
    IDORectShape* shape;
    if (!HasInterface(inObject, shape)) return false;
    CDrawSiteView* site = inObject.GetSite();
    // Pivots go into a site, so an object without one is an error, not a refusal that lets the
    // next designer try.
    if (site == nullptr) Throw_(err_NilPointer);
    SLogRect r(static_cast<SInt32>(shape->GetLeft()), static_cast<SInt32>(shape->GetTop()),
               static_cast<SInt32>(shape->GetLeft() + shape->GetWidth()),
               static_cast<SInt32>(shape->GetTop() + shape->GetHeight()));
    CStroke positions;
    HandlePositions(r, positions);
    IDORotate* rot;
    if (HasInterface(inObject, rot)) {
        SLogPoint c;
        r.GetCenterPoint(c);
        CRotator turn;
        turn.SetAngle(static_cast<SInt32>(rot->GetAngle()));
        turn.SetCenter(c);
        // The shape gives an unrotated frame, so the places are turned about its centre to lie
        // where the object is seen.
        turn.TransformStroke(positions);
        // An object that can turn gives two opposite corners, bottom left and top right, to
        // turning; the other six handles still resize.
        Place<CRotatePivot>(*site, positions, 2, inObject, 8L, SInt16(30006));
        Place<CRotatePivot>(*site, positions, 5, inObject, 8L, SInt16(30006));
    } else {
        Place<CRectPivot>(*site, positions, 2, inObject, 2L, SInt16(30002), kBlack, kWhite);
        Place<CRectPivot>(*site, positions, 5, inObject, 5L, SInt16(30002), kBlack, kWhite);
    }
    // Types 2 and 5 are absent because the branches above have placed them.
    const struct {
        long type;
        SInt16 cursor;
    } others[] = {{0, 30003}, {1, 30001}, {3, 30000}, {4, 30000}, {6, 30001}, {7, 30003}};
    for (const auto& o : others)
        Place<CRectPivot>(*site, positions, static_cast<SInt32>(o.type), inObject, o.type, o.cursor, kBlack, kWhite);
    return true;
}

bool CDORectGhostDesigner::MakeGhost(CDrawObject& inObject, CGhostList& inList, long inGhostType)
{
    IDORectShape* shape;
    // Declining a type outside -2 to 8 lets an earlier designer in the list try.
    if (!HasInterface(inObject, shape) || inGhostType < -2 || inGhostType > 8) return false;
    std::unique_ptr<COLGhost> ghost;
    if (inGhostType == 8) ghost = std::make_unique<CRotateGhost>(inObject, inGhostType);
    else if (inGhostType == -2) ghost = std::make_unique<CRectCreateGhost>(inObject, inGhostType);
    else if (inGhostType == -1) ghost = std::make_unique<COLMoveGhost>(inObject, inGhostType);
    else ghost = std::make_unique<CRectGhost>(inObject, inGhostType);
    // Released after Add has returned, so that a throw there still frees the ghost.
    inList.Add(ghost.get());
    ghost.release();
    return true;
}

bool CDOClipRectGhostDesigner::MakePivot(CDrawObject& inObject)
{
    auto* crop = dynamic_cast<CDOClipRect*>(&inObject);
    if (crop == nullptr) return false;
    CDrawSiteView* site = inObject.GetSite();
    if (site == nullptr) Throw_(err_NilPointer);
    SLogRect r(static_cast<SInt32>(crop->GetLeft()), static_cast<SInt32>(crop->GetTop()),
               static_cast<SInt32>(crop->GetLeft() + crop->GetWidth()),
               static_cast<SInt32>(crop->GetTop() + crop->GetHeight()));
    CStroke positions;
    HandlePositions(r, positions);
    // Opposite handles share a cursor: 0 and 7, 1 and 6, 2 and 5, 3 and 4.
    const SInt16 cursors[8] = {30003, 30001, 30002, 30000, 30000, 30002, 30001, 30003};
    for (SInt32 i = 0; i < 8; ++i) Place<CClipRectPivot>(*site, positions, i, inObject, long(i), cursors[i]);
    return true;
}

bool CDOClipRectGhostDesigner::MakeGhost(CDrawObject& inObject, CGhostList& inList, long inGhostType)
{
    auto* crop = dynamic_cast<CDOClipRect*>(&inObject);
    if (crop == nullptr) return false;
    std::unique_ptr<COLGhost> ghost;
    // The false keeps an Option drag from duplicating the crop.
    if (inGhostType == -1) ghost = std::make_unique<COLMoveGhost>(inObject, inGhostType, false);
    else if (inGhostType == -2) return true;
    else if (inGhostType < 0 || inGhostType > 7) return false;
    else ghost = std::make_unique<CDOClipRectGhost>(inObject, inGhostType, crop->GetKeepRatioFlag());
    inList.Add(ghost.get());
    ghost.release();
    return true;
}
