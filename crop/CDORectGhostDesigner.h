#pragma once

#include "crop/CDODesigner.h"

// Handles at the corners and side middles of every rectangular draw object, with rotate
// handles for objects that turn.
class CDORectGhostDesigner : public CDODesigner {
public:
    CDORectGhostDesigner() = default;

    bool MakePivot(CDrawObject& inObject) override;
    bool MakeGhost(CDrawObject& inObject, CGhostList& inList, long inGhostType) override;
};
