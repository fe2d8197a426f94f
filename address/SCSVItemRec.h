#pragma once
// One import item of the comma-separated import: the label shown in the import dialog and the
// file column (from 0) that fills it, -1 for none.

#include "platform/core/MacTypes.h"

struct SCSVItemRec {
    Str63 name;
    SInt16 sourceColumn;
};
static_assert(sizeof(SCSVItemRec) == 66);
