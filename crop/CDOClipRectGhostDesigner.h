#pragma once

#include "crop/CDODesigner.h"

// The crop rectangle's larger handles, its move without duplication and its resize that can
// keep the crop's proportions. Added after the rectangle designer, so asked first.
class CDOClipRectGhostDesigner : public CDODesigner {
public:
    CDOClipRectGhostDesigner() = default;

    bool MakePivot(CDrawObject& inObject) override;
    bool MakeGhost(CDrawObject& inObject, CGhostList& inList, long inGhostType) override;
};
