/*
 * Gives a CDOClipRect its eight handles and the ghosts that drag it; other objects are not
 * claimed, so the designer list asks the next designer. The handle at position i is placed with
 * the number i, in the same 0 to 7 range that MakeGhost takes for a resize.
 */
#include "crop/CDOClipRectGhostDesigner.h"

#include <memory>

#include "card/CStroke.h"
#include "crop/CClipRectPivot.h"
#include "crop/CDOClipRect.h"
#include "crop/CDOClipRectGhost.h"
#include "crop/CDrawSiteView.h"
#include "crop/CGhostList.h"
#include "crop/COLMoveGhost.h"
#include "crop/PivotPlaces.h"
#include "platform/framework/LException.h"

using pivot_places::HandlePositions;
using pivot_places::Place;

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
    // The table is symmetric: handles i and 7 - i share a cursor, as 1 and 6 share 30001.
    const SInt16 cursors[8] = {30003, 30001, 30002, 30000, 30000, 30002, 30001, 30003};
    for (SInt32 i = 0; i < 8; ++i) Place<CClipRectPivot>(*site, positions, i, inObject, long(i), cursors[i]);
    return true;
}

bool CDOClipRectGhostDesigner::MakeGhost(CDrawObject& inObject, CGhostList& inList, long inGhostType)
{
    auto* crop = dynamic_cast<CDOClipRect*>(&inObject);
    if (crop == nullptr) return false;
    std::unique_ptr<COLGhost> ghost;
    if (inGhostType == -1) ghost = std::make_unique<COLMoveGhost>(inObject, inGhostType, false);
    else if (inGhostType == -2) return true;
    else if (inGhostType < 0 || inGhostType > 7) return false;
    else ghost = std::make_unique<CDOClipRectGhost>(inObject, inGhostType, crop->GetKeepRatioFlag());
    inList.Add(ghost.get());
    ghost.release();
    return true;
}
