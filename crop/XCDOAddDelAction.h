#pragma once
#include "PowerPlantLibX/Headers/Exception.h"

// Undo or redo of an addition whose object was deleted meanwhile.
class XCDOAddDelAction : public Exception {
public:
    XCDOAddDelAction();
};
