#pragma once
// One point of a stroke and what kind of point it is.

#include "card/SLogPoint.h"

enum EPointType : SInt32 {
    kPointStart = 0,   // move to
    kPointLineTo = 1,
    kPointBezier = 2,  // two control points and an end point, in groups of three
};

struct SStrokeRec {
    SLogPoint pt;
    SInt32 type;  // an EPointType; negative values are skipped when flattening
};
