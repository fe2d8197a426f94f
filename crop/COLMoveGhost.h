#pragma once
#include "crop/CUniversalGhost.h"

// Moves an object (Shift: along one axis); with Option held at the release, a copy is left
// where it was dropped, unless duplication is off for the object.
class COLMoveGhost : public CUniversalGhost {
public:
    COLMoveGhost(CDrawObject& inObject, long inGhostType, Boolean inMayDuplicate = true);

    void Move(const SLogPoint& inOffset, UInt16 inModifiers) override;
    void Fix(UInt16 inModifiers) override;
    virtual void GetOffsetIntoLimitArea(SLogRect& inRect, SLogPoint& outOffset);

private:
    Boolean mMayDuplicate;
};
