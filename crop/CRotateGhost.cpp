/*
 * Turns the working copy by the angle the pointer has swept around the centre of its bounds since
 * the drag began, added to the object's own angle.
 */
#include "crop/CRotateGhost.h"

#include <cmath>

#include "PowerPlantLibX/Utilities/DegreeMath.h"
#include "crop/CDrawObject.h"
#include "crop/IDOEncloseBounds.h"
#include "crop/IDORotate.h"
#include "platform/toolbox/Events.h"

CRotateGhost::CRotateGhost(CDrawObject& inObject, long inGhostType) : CUniversalGhost(inObject, inGhostType)
{
    SetActionName(12);
}

void CRotateGhost::Move(const SLogPoint& inOffset, UInt16 inModifiers)
{
    IDOEncloseBounds* bounds;
    IDORotate *workRot, *objRot;
    if (!HasInterface(*mWorking, bounds) || !HasInterface(*mWorking, workRot) || !HasInterface(*mObject, objRot))
        return;
    SLogRect r;
    bounds->GetRect(r);
    SLogPoint c;
    r.GetCenterPoint(c);
    const SLogPoint& s = mStartPoint;
    const double a1 = std::atan2(static_cast<double>(s.v + inOffset.v - c.v), static_cast<double>(s.h + inOffset.h - c.h));
    const double a0 = std::atan2(static_cast<double>(s.v - c.v), static_cast<double>(s.h - c.h));
    long angle = objRot->GetAngle() + Rad2Deg(a1 - a0);
    // Shift rounds to the nearest multiple of 45, mirrored for negative angles: 50 gives (72 / 45)
    // * 45 = 45, and 70 gives 90.
    if (inModifiers & shiftKey) angle = angle >= 0 ? ((angle + 22) / 45) * 45 : ((angle - 22) / 45) * 45;
    workRot->SetAngle(angle);
}
