#pragma once

#include "crop/CDORectGhostDesigner.h"

// The crop rectangle's own resize handles; added after the rectangle designer, so asked first.
class CDOClipRectGhostDesigner : public CDORectGhostDesigner {
public:
    CDOClipRectGhostDesigner() = default;
};
