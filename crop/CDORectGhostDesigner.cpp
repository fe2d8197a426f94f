/*
 * Places the handles of an object that has IDORectShape and makes the ghost for a given type: 0 to
 * 7 resize, 8 rotates, -1 moves and -2 creates. An object that also has IDORotate gets its handle
 * positions turned with it, and rotate handles at positions 2 and 5. Objects without the shape
 * interface are left to the next designer.
 */
#include "crop/CDORectGhostDesigner.h"

#include <memory>

#include "card/CRotator.h"
#include "card/CStroke.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/CGhostList.h"
#include "crop/COLMoveGhost.h"
#include "crop/CRectCreateGhost.h"
#include "crop/CRectPivot.h"
#include "crop/CRotateGhost.h"
#include "crop/CRotatePivot.h"
#include "crop/IDORectShape.h"
#include "crop/IDORotate.h"
#include "crop/PivotPlaces.h"
#include "platform/framework/LException.h"

using pivot_places::HandlePositions;
using pivot_places::Place;

bool CDORectGhostDesigner::MakePivot(CDrawObject& inObject)
{
    IDORectShape* shape;
    if (!HasInterface(inObject, shape)) return false;
    CDrawSiteView* site = inObject.GetSite();
    if (site == nullptr) Throw_(err_NilPointer);
    SLogRect r(static_cast<SInt32>(shape->GetLeft()), static_cast<SInt32>(shape->GetTop()),
               static_cast<SInt32>(shape->GetLeft() + shape->GetWidth()),
               static_cast<SInt32>(shape->GetTop() + shape->GetHeight()));
    CStroke positions;
    HandlePositions(r, positions);
    IDORotate* rot;
    if (HasInterface(inObject, rot)) {
        // The positions are turned by the object's angle about the centre of its frame, so a frame
        // from 0 to 100 each way turns about (50, 50). This has to happen before any handle is
        // placed.
        SLogPoint c;
        r.GetCenterPoint(c);
        CRotator turn;
        turn.SetAngle(static_cast<SInt32>(rot->GetAngle()));
        turn.SetCenter(c);
        turn.TransformStroke(positions);
        // Both rotate handles carry type 8, so either one asks for the same kind of ghost.
        Place<CRotatePivot>(*site, positions, 2, inObject, 8L, SInt16(30006));
        Place<CRotatePivot>(*site, positions, 5, inObject, 8L, SInt16(30006));
    } else {
        Place<CRectPivot>(*site, positions, 2, inObject, 2L, SInt16(30002), CColorPivot::kBlack, CColorPivot::kWhite);
        Place<CRectPivot>(*site, positions, 5, inObject, 5L, SInt16(30002), CColorPivot::kBlack, CColorPivot::kWhite);
    }
    // These six are placed for turning and fixed objects alike; the type doubles as the index of
    // the position.
    const struct {
        long type;
        SInt16 cursor;
    } others[] = {{0, 30003}, {1, 30001}, {3, 30000}, {4, 30000}, {6, 30001}, {7, 30003}};
    for (const auto& o : others)
        Place<CRectPivot>(*site, positions, static_cast<SInt32>(o.type), inObject, o.type, o.cursor,
                          CColorPivot::kBlack, CColorPivot::kWhite);
    return true;
}

bool CDORectGhostDesigner::MakeGhost(CDrawObject& inObject, CGhostList& inList, long inGhostType)
{
    IDORectShape* shape;
    // The range check lets the last branch below stand for 0 to 7 alone.
    if (!HasInterface(inObject, shape) || inGhostType < -2 || inGhostType > 8) return false;
    std::unique_ptr<COLGhost> ghost;
    if (inGhostType == 8) ghost = std::make_unique<CRotateGhost>(inObject, inGhostType);
    else if (inGhostType == -2) ghost = std::make_unique<CRectCreateGhost>(inObject, inGhostType);
    else if (inGhostType == -1) ghost = std::make_unique<COLMoveGhost>(inObject, inGhostType);
    else ghost = std::make_unique<CRectGhost>(inObject, inGhostType);
    // The ghost is released only after Add has returned, so it is still deleted if Add throws.
    inList.Add(ghost.get());
    ghost.release();
    return true;
}
