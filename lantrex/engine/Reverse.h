#pragma once
// Jiscode masks (a typed municipality code, possibly with wildcards) and the reverse search of a
// whole typed address into its prefecture, municipality, ward and town.

#include <functional>
#include <vector>

#include "lantrex/engine/Session.h"

namespace lantrex {

struct JisMask {
    UInt32 length = 0;
    char text[40] = {};
    UInt32 wildMode = 0;
    UInt32 literalLength = 0;
    UInt32 noHyphen = 1;
    UInt32 hyphenAtFour = 0;
    UInt16 exact = 0;
    UInt8 flags = 0;  // bit 0 not empty nor asterisks only, bit 1 wildcards, bit 2 an exact code
};

// Returns the exact code when the mask is one, else the no-hyphen flag.
UInt32 JisMask_Set(JisMask& mask, const char* text, UInt32 limit, UInt32 wildMode);
bool Jiscode_WildMatch(UInt32 jiscode, const JisMask& mask);
// Calls `found` for every jiscode of the dictionary that matches; returns the error count.
SInt32 Jiscode_MarkJiscode(const GDB& db, const JisMask& mask, const std::function<void(UInt32)>& found, LErr* err);

struct R34Hit {
    const L12Row* pref = nullptr;
    const L12Row* muni = nullptr;
    const L12Row* ward = nullptr;  // the member under a designated city or county
    UInt32 matchStart = 0;         // where the town's part of the address begins
    UInt32 matchEnd = 0;           // where the match ends
    L34Record town;
    L34Header header;
    UInt32 pass = 0;  // 1, 2 or 21
    UInt32 tag = 0;
};

struct R34Result {
    std::vector<R34Hit> hits;
    bool mayBeLonger = false;  // a candidate covered the whole address while its names went on
};

// Looks the kanji address of the search parameters up backwards into its levels.
SInt32 GSearch_ReverseSearch(GSearch& g, R34Result& result, UInt32 tag = 0);

}  // namespace lantrex
