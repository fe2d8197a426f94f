#pragma once
// One result of a postal-code lookup as the lookup dialog shows it: the code, the address and
// two corporate texts, each a length-prefixed Shift-JIS string.

#include "platform/core/MacTypes.h"

struct SPostalRec {
    Str15 zip;
    Str255 address;
    Str255 corporateA;
    Str255 corporateB;

    void Clear()
    {
        zip[0] = 0;
        address[0] = 0;
        corporateA[0] = 0;
        corporateB[0] = 0;
    }
};
static_assert(sizeof(SPostalRec) == 784);
