#pragma once
// The parts of the base library that this library is built on (its own linked copy).

#include "lantrex/base/ByteOrder.h"
#include "lantrex/base/FixedBlock.h"
#include "lantrex/base/Itaiji.h"
#include "lantrex/base/LErr.h"
#include "lantrex/base/SJisCType.h"
#include "lantrex/base/SJisConvert.h"
#include "lantrex/base/SJisString.h"
#include "lantrex/base/ShareFILE.h"
#include "lantrex/base/Sorts.h"
#include "lantrex/base/VArray.h"
#include "lantrex/base/WildMatch.h"

namespace harvol {

// What one wildcard match of a mask (the typed text) against a name reached.
struct WildResult {
    UInt32 nameReach = 0;   // name bytes consumed
    UInt32 maskReach = 0;   // mask bytes reached
    bool asterisk = false;  // an asterisk of the mask was reached after a match
};

inline WildResult WildMatch(const char* mask, const char* name, UInt32 mode)
{
    lbase::WildMatchInfo info;
    WildResult r;
    r.nameReach = lbase::v4_sjstrwildmatch(mask, name, mode, &info);
    r.maskReach = info.maskReach;
    r.asterisk = info.asteriskState == 1;
    return r;
}

}  // namespace harvol
