#pragma once
// Public interface of the address-conversion library: maps an address written with a former
// municipality name (and from API level 30 a company name) onto current entries.
//
// Two families of calls:
//  - Harvol_*: one caller-owned, byte-packed record `Harvol` with an embedded search record.
//    Integers are in the host's byte order. Every 4-byte field that holds a pointer carries a
//    32-bit reference instead (0 for none): Harvol_Reference makes one for a pointer the caller
//    hands in (the path in its pointer form, the address and company-name texts), and
//    Harvol_Resolve turns one that the library published (result texts, the result array and
//    its items) back into an address. A published reference is valid until the next search,
//    Harvol_Compaction or Harvol_Close on the same record; a caller's reference until
//    Harvol_Close. References belong to the record at its address: a record must not be moved
//    or copied while open. A stale or unknown reference resolves to null.
//  - Torvil_*: records of 32-bit fields with the texts inside them; they carry no pointers, so
//    they need no references. The handle is an opaque pointer owned by the library.
//
// Callers below API level 30 may allocate only the 70-byte form of the embedded search record
// (215 bytes for the whole `Harvol`); the library never touches more of it at those levels.

#include <cstddef>

#include "lantrex/base/LTypes.h"

#if defined(HARVOL_BUILDING)
#define HARVOL_EXPORT __attribute__((visibility("default")))
#else
#define HARVOL_EXPORT
#endif

#pragma pack(push, 1)

// One text of a result: its length and a reference to the NUL-terminated Shift-JIS text.
struct HarvolText {
    UInt8 length;
    UInt32 text;
};

// One result (API level 30 and above; levels below use only the nine texts, 45 bytes).
struct HarvolOut30 {
    HarvolText texts[9];  // see HarvolTextIndex
    UInt8 entryKind;      // 1 town entry, 2 company with its own postal code
    UInt16 companyLength;
    UInt32 company;
};

enum HarvolTextIndex {
    kHarvolAddrPrefecture = 0,  // the part of the address covered by the prefecture name
    kHarvolAddrFormer = 1,      // the next part, covered by the former municipality name
    kHarvolAddrTown = 2,        // the next part, up to the end of the matched length
    kHarvolAddrRest = 3,        // the rest of the address
    kHarvolPostalCode = 4,      // "NNN-NNNN"
    kHarvolPrefecture = 5,      // the dictionary's prefecture name
    kHarvolCurrentCity = 6,     // the current municipality name
    kHarvolCurrentTown = 7,     // the current town name
    kHarvolRest = 8             // the rest of the address again
};

// Embedded search record, API level 30 and above (83 bytes).
struct HarvolSearch30 {
    UInt32 privateContext;  // the library's search context
    UInt32 unused1;
    UInt8 addressMax;       // maximum address length in bytes
    UInt32 address;         // reference to the Shift-JIS address, NUL-terminated
    UInt8 unused2;
    UInt8 companyMax;       // maximum company-name length in bytes
    UInt32 company;         // reference to the Shift-JIS company name
    UInt32 exitCode;
    HarvolOut30 first;
    UInt32 count;
    UInt32 results;         // reference to an array of `count` result references
};

// Embedded search record, API levels below 30 (70 bytes).
struct HarvolSearch20 {
    UInt8 addressMax;
    UInt32 address;
    UInt32 exitCode;
    HarvolText first[9];    // the nine texts of the first result
    UInt32 privateContext;
    UInt32 unused;
    UInt32 count;           // not set below API level 20
    UInt32 results;         // not set below API level 20
};

struct Harvol {
    UInt8 pathLength;       // 0xFF: `path.ref` refers to a NUL-terminated path
    union {
        char text[128];     // the path itself, `pathLength` bytes of it
        UInt32 ref;
    } path;
    SInt16 openResult;
    UInt8 dicMajor;         // dictionary version: 0 while opening, 255 after a failed open
    UInt8 dicMinor;
    UInt8 engineMajor;      // 3, written by Harvol_Open
    UInt8 engineMinor;      // 10, written by Harvol_Open
    UInt32 engine;          // the library's engine, private
    UInt32 unused;
    UInt16 apiLevel;
    union {
        HarvolSearch30 s30;
        HarvolSearch20 s20;
    } search;
};

#pragma pack(pop)

static_assert(sizeof(HarvolText) == 5);
static_assert(sizeof(HarvolOut30) == 52);
static_assert(offsetof(HarvolOut30, entryKind) == 45);
static_assert(offsetof(HarvolOut30, companyLength) == 46);
static_assert(offsetof(HarvolOut30, company) == 48);

static_assert(sizeof(HarvolSearch30) == 83);
static_assert(offsetof(HarvolSearch30, addressMax) == 8);
static_assert(offsetof(HarvolSearch30, address) == 9);
static_assert(offsetof(HarvolSearch30, companyMax) == 14);
static_assert(offsetof(HarvolSearch30, company) == 15);
static_assert(offsetof(HarvolSearch30, exitCode) == 19);
static_assert(offsetof(HarvolSearch30, first) == 23);
static_assert(offsetof(HarvolSearch30, count) == 75);
static_assert(offsetof(HarvolSearch30, results) == 79);

static_assert(sizeof(HarvolSearch20) == 70);
static_assert(offsetof(HarvolSearch20, address) == 1);
static_assert(offsetof(HarvolSearch20, exitCode) == 5);
static_assert(offsetof(HarvolSearch20, first) == 9);
static_assert(offsetof(HarvolSearch20, privateContext) == 54);
static_assert(offsetof(HarvolSearch20, count) == 62);
static_assert(offsetof(HarvolSearch20, results) == 66);

static_assert(offsetof(Harvol, path) == 1);
static_assert(offsetof(Harvol, openResult) == 129);
static_assert(offsetof(Harvol, dicMajor) == 131);
static_assert(offsetof(Harvol, dicMinor) == 132);
static_assert(offsetof(Harvol, engineMajor) == 133);
static_assert(offsetof(Harvol, engineMinor) == 134);
static_assert(offsetof(Harvol, engine) == 135);
static_assert(offsetof(Harvol, apiLevel) == 143);
static_assert(offsetof(Harvol, search) == 145);
static_assert(sizeof(Harvol) == 145 + 83);

// Open results (Harvol.openResult and Harvol_Open).
enum {
    kHarvolOpenOK = 0,
    kHarvolOpenNoMemory = 1,
    kHarvolOpenUnusable = 2,     // dictionary missing or unusable
    kHarvolOpenLoadMemory = 3,   // out of memory while loading
    kHarvolOpenDataError = 4,    // read or data error
    kHarvolOpenBadVersion = 5    // dictionary version not supported
};

// Exit codes of a search.
enum {
    kHarvolFound = 0,
    kHarvolError = 101,
    kHarvolNotFound = 102,
    kHarvolAmbiguous = 103,      // API levels below 20: more than one candidate
    kHarvolOutOfMemory = 104,
    kHarvolReadError = 105,
    kHarvolNoInput = 202
};

// Second interface: records of 32-bit fields.
struct TorvilOpenParam {
    UInt32 tag;               // kept in the open record, not interpreted
    char path[132];           // dictionary file or a folder holding "harvol.dic"
    UInt32 outputs[4];        // after a successful open: see TorvilOpenOutput
    UInt32 apiLevel;          // caller's API level, 20 and above
};

enum TorvilOpenOutput {
    kTorvilOutOpenResult = 0,
    kTorvilOutDicMajor = 1,
    kTorvilOutDicMinor = 2,
    kTorvilOutApiLevel = 3    // the API level the library serves
};

struct TorvilQuery {
    UInt32 addressLength;
    char address[100];
    UInt32 exitCode;          // out
    UInt32 count;             // out
    UInt32 companyLength;     // API level 30 and above
    char company[300];
    UInt32 extra[2];          // API level 40 and above; passed on, not interpreted
};

struct TorvilText100 {
    UInt32 length;
    char text[100];
};

struct TorvilRec {
    TorvilText100 addrPrefecture;
    TorvilText100 addrFormer;
    TorvilText100 addrTown;
    TorvilText100 addrRest;
    UInt32 postalCodeLength;
    char postalCode[16];
    TorvilText100 prefecture;
    TorvilText100 currentCity;
    TorvilText100 currentTown;
    TorvilText100 rest;
    UInt32 entryKind;
    UInt32 companyLength;
    char company[300];
};

static_assert(offsetof(TorvilOpenParam, path) == 4);
static_assert(offsetof(TorvilOpenParam, outputs) == 136);
static_assert(offsetof(TorvilOpenParam, apiLevel) == 152);
static_assert(sizeof(TorvilOpenParam) == 156);
static_assert(offsetof(TorvilQuery, address) == 4);
static_assert(offsetof(TorvilQuery, exitCode) == 104);
static_assert(offsetof(TorvilQuery, count) == 108);
static_assert(offsetof(TorvilQuery, companyLength) == 112);
static_assert(offsetof(TorvilQuery, company) == 116);
static_assert(offsetof(TorvilQuery, extra) == 416);
static_assert(sizeof(TorvilQuery) == 424);
static_assert(offsetof(TorvilRec, addrFormer) == 104);
static_assert(offsetof(TorvilRec, addrTown) == 208);
static_assert(offsetof(TorvilRec, addrRest) == 312);
static_assert(offsetof(TorvilRec, postalCodeLength) == 416);
static_assert(offsetof(TorvilRec, postalCode) == 420);
static_assert(offsetof(TorvilRec, prefecture) == 436);
static_assert(offsetof(TorvilRec, currentCity) == 540);
static_assert(offsetof(TorvilRec, currentTown) == 644);
static_assert(offsetof(TorvilRec, rest) == 748);
static_assert(offsetof(TorvilRec, entryKind) == 852);
static_assert(offsetof(TorvilRec, companyLength) == 856);
static_assert(offsetof(TorvilRec, company) == 860);
static_assert(sizeof(TorvilRec) == 1160);

struct TorvilHandle;

extern "C" {

HARVOL_EXPORT SInt32 Harvol_Open(Harvol* record);
HARVOL_EXPORT SInt32 Harvol_Search(Harvol* record);
HARVOL_EXPORT SInt32 Harvol_Compaction(Harvol* record);
HARVOL_EXPORT SInt32 Harvol_Close(Harvol* record);
HARVOL_EXPORT SInt32 Harvol_SupportedApilevel(void);
// A reference for a pointer the caller puts into the record; 0 for a NULL record or pointer.
HARVOL_EXPORT UInt32 Harvol_Reference(Harvol* record, const void* address);
// The address of a reference of this record; NULL when it is 0, stale or unknown.
HARVOL_EXPORT void* Harvol_Resolve(const Harvol* record, UInt32 reference);

HARVOL_EXPORT SInt32 Torvil_Open(TorvilOpenParam* param, TorvilHandle** handle);
HARVOL_EXPORT SInt32 Torvil_Search(TorvilHandle* handle, TorvilQuery* query);
HARVOL_EXPORT SInt32 Torvil_Getrec(TorvilHandle* handle, SInt32 index, TorvilRec* rec);
HARVOL_EXPORT SInt32 Torvil_Compaction(TorvilHandle* handle);
HARVOL_EXPORT SInt32 Torvil_Close(TorvilHandle* handle);

}  // extern "C"
