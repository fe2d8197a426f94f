#pragma once
// The conversion search: an address written with a former municipality name (and a company
// name) is matched against the L12 table and the town blocks of the matching municipalities.

#include "harvol/HarvolDic.h"

namespace harvol {

inline constexpr UInt32 kMaxQueryText = 200;
inline constexpr UInt32 kWildDetect = 0xFC0;   // flags that tell whether a text needs the matcher
inline constexpr UInt32 kWildModeName = 0xFC2; // dictionary-name matching: best name reach
inline constexpr UInt32 kCompanyMatch = 1u << 31;

struct LZipParam {
    UInt16 apiLevel = 0;
    UInt16 constant = 0;
    UInt16 listLimit = 0;
    UInt16 modeBits = 0;
    UInt32 wildFlags = 0;
    UInt32 wildMode[2] = {};
    UInt8 filterMode = 0;   // 0 none, 1 no company given, 2 a company given
    bool companyGiven = false;
    UInt32 addressLength = 0;
    char address[kMaxQueryText + 1] = {};
    UInt32 companyLength = 0;
    char company[kMaxQueryText + 1] = {};
    UInt32 strippedLength = 0;
    char stripped[kMaxQueryText + 2] = {};
    bool addressHasWild = false;
    UInt32 addressNoWildLength = 0;
    bool companyHasWild = false;
    UInt32 companyNoWildLength = 0;
};

// A hit: one town element of a municipality that the address denotes.
struct LZipListElem {
    UInt32 matchedLength;  // bytes of the address covered by the dictionary names
    UInt32 zero;
    UInt32 nextKind;       // 0 none, 1 a half-width digit, 2 a full-width digit or kanji numeral follows
    UInt32 flags;          // kCompanyMatch
    const L12Image* l12;
    L34Image elem;
};

struct GSearch {
    GENDB* gen = nullptr;
    lbase::LErr* err = nullptr;
    LZipParam* param = nullptr;
    UInt32 hits = 0;
    UInt32 outMain = 0;
    UInt32 outFallback = 0;
    UInt32 bestLength = 0;
    L3ReadAhead readAhead[2];
    lbase::VPArray hitList{};
    UInt32 hitCount = 0;
    lbase::VArray order{};  // UInt32 hit indexes in export order
    bool sorted = false;
    bool listsReady = false;
};

// One delivered result with room for all its texts.
struct LSConvOut {
    HarvolOut30 out;
    char postal[12];
    // texts 0-3 split an address of at most 200 bytes, text 8 repeats its rest, three
    // dictionary names of at most 253, 253 and 80 bytes, and a company name of at most 300
    char area[(kMaxQueryText + 4) + (kMaxQueryText + 1) + 2 * (kMaxL12Name + 1) + (kMaxTownName + 1) +
              (kMaxCompanyName + 1)];
    UInt32 offsets[10];
};

struct LLSearch {
    LDB* ldb = nullptr;
    Harvol* record = nullptr;
    lbase::LErr err{};
    LZipParam param;
    GSearch* gsearch[2] = {};
    lbase::VPArray outList{};
    lbase::VArray outRefs{};  // UInt32 references of the delivered results
    UInt32 outCount = 0;
    SInt32 firstIndex = -1;   // output that is the first result
    UInt32 exitCode = 0;
    UInt16 apiLevel = 0;      // as opened
    bool api30 = false;
    bool listsReady = false;
};

// Search context of an opened record; 0, or -1 when it cannot be made.
SInt32 LSearch_Init(LDB* ldb, Harvol* record, LLSearch** context);
SInt32 LSearch_Done(LLSearch* context);
SInt32 LLSearch_DoSearch(LLSearch* context, bool withParameters);
void LLSearch_Compact(LLSearch* context);

// Removes company-type words in place; returns how many it removed.
SInt32 strip_hojintype(char* text);
bool GSearch_MatchHojin(const LZipParam* param, const char* company);

// Record access by API level.
UInt32 UPS_GetExit(const Harvol* record);

}  // namespace harvol
