#pragma once
// The caller's records of the address-dictionary library and its exported functions. Both the
// library and its callers include this header; the records are byte-packed in the host's byte
// order and keep the sizes and offsets the callers rely on.
//
// Every 4-byte field that holds a pointer or handle holds a 32-bit reference (0 for none):
// Lantrex_Resolve turns a reference the library wrote into the address of what it published,
// Lantrex_Reference turns an address the caller wants to hand in (a path, an address text)
// into the reference to store. Published references stay valid exactly as long as the results
// they name (until the next search, Lantrex_Compaction or Lantrex_Close); a caller's reference
// until the record is closed. A stale or unknown reference resolves to null. The library keeps
// references per record address, so a record must not move while it is open.

#include <cstddef>

#include "lantrex/base/LTypes.h"

#if defined(LANTREX_BUILDING)
#define LANTREX_EXPORT __attribute__((visibility("default")))
#else
#define LANTREX_EXPORT
#endif

#pragma pack(push, 1)

// One level of a result tree in the search block.
struct KestraTreeLevel {
    UInt32 list;      // reference to the array of KestraElement references
    UInt16 count;
    UInt16 position;  // in: which element is open
};

// The search block (844 bytes).
struct KestraSearch {
    UInt8 mode;           // +0
    UInt8 requestKind;    // +1: 2 reopens the previous tree
    UInt8 levelSelector;  // +2: 1..4
    UInt8 zipKind;        // +3: 2 = 7-digit code
    UInt8 zipLength;      // +4
    char zip[16];         // +5
    UInt8 telLength;      // +21
    char tel[16];         // +22
    UInt8 kanjiLength;    // +38
    char kanji[100];      // +39
    UInt8 kanaLength;     // +139
    char kana[100];       // +140
    UInt16 result;        // +240
    KestraTreeLevel level[4];  // +242
    UInt32 exceptList;         // +274
    UInt16 exceptCount;        // +278
    UInt32 lines;              // +280: reference to the array of KestraListElement references
    UInt16 lineCount;          // +284
    UInt16 linesFound;         // +286 (mode 12: analysed length)
    UInt32 exceptLines;        // +288
    UInt16 exceptLineCount;    // +292
    UInt16 blockSize;          // +294
    UInt16 elementHeadSize;    // +296: 150
    UInt16 listHeadSize;       // +298: 70
    UInt8 options[8];          // +300 .. +307; +305 corporate search, +306 class mode
    UInt16 listLimit;          // +308
    UInt8 unused310[92];       // +310
    UInt32 session;            // +402
    UInt8 unused406[16];       // +406
    UInt8 romajiLength;        // +422
    char romaji[100];          // +423
    UInt8 corpName1Length;     // +523
    char corpName1[100];       // +524
    UInt8 corpName2Length;     // +624
    char corpName2[100];       // +625
    UInt8 corpName3Length;     // +725
    char corpName3[100];       // +726
    UInt32 corpArray0;         // +826
    UInt16 corpArray0Count;    // +830
    UInt32 corpArray1;         // +832
    UInt16 corpArray1Count;    // +836
    UInt32 corpLines;          // +838
    UInt16 corpLineCount;      // +842
};

// The open record (1238 bytes at API level 30 and above).
struct PLantrex {
    UInt8 mainPathLength;       // +0: 0..128, 255 = +1 holds a reference to a NUL-ended path
    char mainPath[128];         // +1
    SInt16 openResult;          // +129
    UInt8 versionMajor;         // +131
    UInt8 versionMinor;         // +132
    UInt8 libraryMajor;         // +133: 3
    UInt8 libraryMinor;         // +134: 44
    UInt32 engine;              // +135
    UInt8 unused139[4];         // +139
    UInt16 apiLevel;            // +143
    UInt16 setFlags;            // +145
    UInt8 unused147[116];       // +147
    UInt8 corpPathLength;       // +263 (API level 30 and above)
    char corpPath[128];         // +264
    UInt8 corpVersionMajor;     // +392
    UInt8 corpVersionMinor;     // +393
    KestraSearch search;        // +394 (below API level 30 the block stands at +263)
};

// One line of a list result (293 bytes; callers may read +0..+69).
struct KestraListElement {
    UInt8 bracket;           // +0
    UInt16 jiscode;          // +1
    UInt8 hasOldZip;         // +3
    UInt8 oldZipLength;      // +4
    char oldZip[7];          // +5
    UInt8 hasZip;            // +12
    UInt8 zipLength;         // +13
    char zip[10];            // +14
    UInt8 kanaLength;        // +24
    UInt32 kana;             // +25: reference to +151
    UInt8 kanaParts[4];      // +29
    UInt8 kanjiLength;       // +33
    UInt32 kanjiText;        // +34: reference to +70
    UInt8 kanjiParts[4];     // +38
    UInt8 romajiLength;      // +42
    UInt32 romaji;           // +43: reference to +212
    UInt8 romajiParts[4];    // +47
    UInt8 restValid;         // +51
    UInt8 restOffset;        // +52
    UInt8 restLength;        // +53
    UInt32 rest;             // +54
    UInt32 corporate;        // +58: reference to the line's PubHozin
    UInt8 unused62[8];       // +62
    char kanjiBuffer[81];    // +70
    char kanaBuffer[61];     // +151
    char romajiBuffer[81];   // +212
};

// One node of a result tree (362 bytes; callers may read +0..+149).
struct KestraElement {
    UInt8 kind;              // +0
    UInt8 bracket;           // +1
    UInt8 blockFirst;        // +2
    UInt16 jiscode;          // +3
    UInt8 hasOldZip;         // +5
    UInt8 oldZipLength;      // +6
    char oldZip[7];          // +7
    UInt8 hasZip;            // +14
    UInt8 zipLength;         // +15
    char zip[10];            // +16
    UInt8 kanjiLength;       // +26
    UInt32 kanjiText;        // +27: reference to +159
    UInt8 kanaLength;        // +31
    UInt32 kana;             // +32: reference to +240
    UInt8 romajiLength;      // +36
    UInt32 romaji;           // +37: reference to +281
    UInt8 consumed;          // +41
    UInt8 restOffset;        // +42
    UInt8 restLength;        // +43
    UInt32 rest;             // +44
    UInt8 unused48[102];     // +48
    UInt16 mainIndex;        // +150
    UInt16 diffIndex;        // +152
    UInt16 mainIndexCopy;    // +154
    UInt16 diffIndexCopy;    // +156
    SInt8 source;            // +158
    char kanjiBuffer[81];    // +159
    char kanaBuffer[41];     // +240
    char romajiBuffer[81];   // +281
};

// A (length, reference) pair of a corporate record.
struct PubHozinText {
    UInt8 length;
    UInt32 text;
};

// One corporate record (854 bytes).
struct PubHozin {
    UInt8 oldZipLength;      // +0
    char oldZip[7];          // +1
    UInt8 zipLength;         // +8
    char zip[10];            // +9
    PubHozinText text[7];    // +19: slots 0, 2, 1, 3, 5, 4, 7 in this order
    char slots[8][100];      // +54
};

#pragma pack(pop)

static_assert(sizeof(KestraTreeLevel) == 8);
static_assert(sizeof(KestraSearch) == 844);
static_assert(offsetof(KestraSearch, zipKind) == 3);
static_assert(offsetof(KestraSearch, zipLength) == 4);
static_assert(offsetof(KestraSearch, zip) == 5);
static_assert(offsetof(KestraSearch, telLength) == 21);
static_assert(offsetof(KestraSearch, tel) == 22);
static_assert(offsetof(KestraSearch, kanjiLength) == 38);
static_assert(offsetof(KestraSearch, kanji) == 39);
static_assert(offsetof(KestraSearch, kanaLength) == 139);
static_assert(offsetof(KestraSearch, kana) == 140);
static_assert(offsetof(KestraSearch, result) == 240);
static_assert(offsetof(KestraSearch, level) == 242);
static_assert(offsetof(KestraSearch, level) + 6 == 248);
static_assert(offsetof(KestraSearch, exceptList) == 274);
static_assert(offsetof(KestraSearch, exceptCount) == 278);
static_assert(offsetof(KestraSearch, lines) == 280);
static_assert(offsetof(KestraSearch, lineCount) == 284);
static_assert(offsetof(KestraSearch, linesFound) == 286);
static_assert(offsetof(KestraSearch, exceptLines) == 288);
static_assert(offsetof(KestraSearch, exceptLineCount) == 292);
static_assert(offsetof(KestraSearch, blockSize) == 294);
static_assert(offsetof(KestraSearch, elementHeadSize) == 296);
static_assert(offsetof(KestraSearch, listHeadSize) == 298);
static_assert(offsetof(KestraSearch, options) == 300);
static_assert(offsetof(KestraSearch, listLimit) == 308);
static_assert(offsetof(KestraSearch, session) == 402);
static_assert(offsetof(KestraSearch, romajiLength) == 422);
static_assert(offsetof(KestraSearch, romaji) == 423);
static_assert(offsetof(KestraSearch, corpName1Length) == 523);
static_assert(offsetof(KestraSearch, corpName2Length) == 624);
static_assert(offsetof(KestraSearch, corpName3Length) == 725);
static_assert(offsetof(KestraSearch, corpArray0) == 826);
static_assert(offsetof(KestraSearch, corpArray0Count) == 830);
static_assert(offsetof(KestraSearch, corpArray1) == 832);
static_assert(offsetof(KestraSearch, corpArray1Count) == 836);
static_assert(offsetof(KestraSearch, corpLines) == 838);
static_assert(offsetof(KestraSearch, corpLineCount) == 842);

static_assert(sizeof(PLantrex) == 1238);
static_assert(offsetof(PLantrex, mainPath) == 1);
static_assert(offsetof(PLantrex, openResult) == 129);
static_assert(offsetof(PLantrex, versionMajor) == 131);
static_assert(offsetof(PLantrex, versionMinor) == 132);
static_assert(offsetof(PLantrex, libraryMajor) == 133);
static_assert(offsetof(PLantrex, libraryMinor) == 134);
static_assert(offsetof(PLantrex, engine) == 135);
static_assert(offsetof(PLantrex, apiLevel) == 143);
static_assert(offsetof(PLantrex, setFlags) == 145);
static_assert(offsetof(PLantrex, corpPathLength) == 263);
static_assert(offsetof(PLantrex, corpPath) == 264);
static_assert(offsetof(PLantrex, corpVersionMajor) == 392);
static_assert(offsetof(PLantrex, corpVersionMinor) == 393);
static_assert(offsetof(PLantrex, search) == 394);

static_assert(sizeof(KestraListElement) == 293);
static_assert(offsetof(KestraListElement, jiscode) == 1);
static_assert(offsetof(KestraListElement, hasOldZip) == 3);
static_assert(offsetof(KestraListElement, oldZip) == 5);
static_assert(offsetof(KestraListElement, hasZip) == 12);
static_assert(offsetof(KestraListElement, zipLength) == 13);
static_assert(offsetof(KestraListElement, zip) == 14);
static_assert(offsetof(KestraListElement, kanaLength) == 24);
static_assert(offsetof(KestraListElement, kana) == 25);
static_assert(offsetof(KestraListElement, kanaParts) == 29);
static_assert(offsetof(KestraListElement, kanjiLength) == 33);
static_assert(offsetof(KestraListElement, kanjiText) == 34);
static_assert(offsetof(KestraListElement, kanjiParts) == 38);
static_assert(offsetof(KestraListElement, romajiLength) == 42);
static_assert(offsetof(KestraListElement, romaji) == 43);
static_assert(offsetof(KestraListElement, romajiParts) == 47);
static_assert(offsetof(KestraListElement, restValid) == 51);
static_assert(offsetof(KestraListElement, rest) == 54);
static_assert(offsetof(KestraListElement, corporate) == 58);
static_assert(offsetof(KestraListElement, kanjiBuffer) == 70);
static_assert(offsetof(KestraListElement, kanaBuffer) == 151);
static_assert(offsetof(KestraListElement, romajiBuffer) == 212);

static_assert(sizeof(KestraElement) == 362);
static_assert(offsetof(KestraElement, jiscode) == 3);
static_assert(offsetof(KestraElement, hasOldZip) == 5);
static_assert(offsetof(KestraElement, oldZip) == 7);
static_assert(offsetof(KestraElement, hasZip) == 14);
static_assert(offsetof(KestraElement, zip) == 16);
static_assert(offsetof(KestraElement, kanjiLength) == 26);
static_assert(offsetof(KestraElement, kanjiText) == 27);
static_assert(offsetof(KestraElement, kanaLength) == 31);
static_assert(offsetof(KestraElement, kana) == 32);
static_assert(offsetof(KestraElement, romajiLength) == 36);
static_assert(offsetof(KestraElement, romaji) == 37);
static_assert(offsetof(KestraElement, consumed) == 41);
static_assert(offsetof(KestraElement, rest) == 44);
static_assert(offsetof(KestraElement, mainIndex) == 150);
static_assert(offsetof(KestraElement, source) == 158);
static_assert(offsetof(KestraElement, kanjiBuffer) == 159);
static_assert(offsetof(KestraElement, kanaBuffer) == 240);
static_assert(offsetof(KestraElement, romajiBuffer) == 281);

static_assert(sizeof(PubHozin) == 854);
static_assert(offsetof(PubHozin, zipLength) == 8);
static_assert(offsetof(PubHozin, zip) == 9);
static_assert(offsetof(PubHozin, text) == 19);
static_assert(offsetof(PubHozin, text) + 5 * 5 == 44);
static_assert(offsetof(PubHozin, slots) == 54);

// Open results (PLantrex +129).
enum : SInt16 {
    kLantrexOpenOK = 0,
    kLantrexOpenNoEngine = -1,
    kLantrexOpenNotFound = 2,
    kLantrexOpenNoMemory = 3,
    kLantrexOpenDamaged = 4,
    kLantrexOpenVersion = 5,
};

// Result codes (KestraSearch +240).
enum : UInt16 {
    kLantrexResultOK = 0,
    kLantrexResultFailure = 101,
    kLantrexResultNoHit = 102,
    kLantrexResultTooMany = 103,
    kLantrexResultNoMemory = 104,
    kLantrexResultReadError = 105,
    kLantrexResultBadLevel = 201,
    kLantrexResultNotServed = 202,
};

// The search block of a record, by its API level (at +394 from level 30, else at +263).
inline KestraSearch* Lantrex_SearchBlock(PLantrex* record)
{
    if (!record) return nullptr;
    if (record->apiLevel >= 30) return &record->search;
    return reinterpret_cast<KestraSearch*>(reinterpret_cast<UInt8*>(record) + 263);
}

extern "C" {

LANTREX_EXPORT SInt32 Lantrex_Open(PLantrex* record);
LANTREX_EXPORT SInt32 Lantrex_Search(PLantrex* record);
LANTREX_EXPORT SInt32 Lantrex_Close(PLantrex* record);
LANTREX_EXPORT SInt32 Lantrex_Compaction(PLantrex* record);
LANTREX_EXPORT SInt32 Lantrex_IsHojinZip(PLantrex* record, const char* code, UInt32* out);
LANTREX_EXPORT SInt32 Lantrex_GetL2NextPos(PLantrex* record, const char* address, UInt8 a, UInt8 b,
                                           UInt32* out);

LANTREX_EXPORT const void* Lantrex_Resolve(const PLantrex* record, UInt32 ref);
LANTREX_EXPORT UInt32 Lantrex_Reference(PLantrex* record, const void* address);

}  // extern "C"
