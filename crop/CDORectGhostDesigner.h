#pragma once

#include "crop/CDODesigner.h"

// Handles at the corners and edge midpoints of every rectangular draw object.
class CDORectGhostDesigner : public CDODesigner {
public:
    CDORectGhostDesigner() = default;
};
