#pragma once
// Internal records of the address-dictionary engine: the open dictionary set, its loaded
// sections, the search session and the per-dictionary search objects.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "lantrex/base/LBase.h"
#include "lantrex/engine/DictFormat.h"
#include "lantrex/engine/Lantrex.h"

namespace lantrex {

using lbase::LErr;
using lbase::ShareFILE;

// Cause bits of the engine's error records.
enum : UInt32 {
    kCauseLevel = 1,
    kCauseRequest = 2,
    kCauseRead = 4,
    kCauseFormat = 8,
    kCauseMemory = 16,
    kCauseFile = 32,
    kCauseDamaged = 64,
    kCauseVersion = 128,
    kCauseCorporate = 0x800,
};

inline SInt32 Fail(LErr* err, UInt32 causes) { return lbase::LErr_SetFatal(err, causes); }

// Set flags of an open dictionary set (PLantrex +145).
enum : UInt16 {
    kSetKanji = 0x0001,
    kSetKana = 0x0002,
    kSetRomaji = 0x0004,
    kSetOldZip = 0x0008,
    kSetZip = 0x0010,
    kSetCorporate = 0x0400,
    kSetTownValues = 0x0800,
    kSetDifference = 0x4000,
};

struct PartIndex {
    UInt32 offset = 0;
    UInt32 length = 0;
};

// Reader roles: entry r serves the dictionary, entry r + 23 its corporate dictionary.
enum Role : UInt32 {
    kRoleL12 = 0,
    kRoleElements = 1,
    kRoleJisx = 2,
    kRoleDirect = 3,
    kRoleKanjiNames = 4,
    kRoleKanjiIndex = 5,
    kRoleKanaNames = 6,
    kRoleKanaIndex = 7,
    kRoleRomajiNames = 8,
    kRoleRomajiIndex = 9,
    kRoleOldZipRecords = 10,
    kRoleOldZipIndex = 11,
    kRoleZipRecords = 12,
    kRoleZipPrefix = 13,
    kRoleTelA = 14,
    kRoleTelB = 15,
    kRoleDiffRows = 20,
    kRoleDiffPositions = 21,
    kRoleDiffOrder = 22,
    kRoleCount = 23,
};
inline constexpr UInt32 kCorpRoleBase = 23;

struct DBHandle {
    int fd = -1;
    bool opened = false;
    std::string path;
    void Close();
};

// The files of one dictionary and its corporate dictionary, with one part reader per role.
struct TownCache;
void TownCache_Delete(TownCache* cache);
struct TownCacheDeleter {
    void operator()(TownCache* c) const { TownCache_Delete(c); }
};

struct NameCache;
void NameCache_Delete(NameCache* cache);
struct NameCacheDeleter {
    void operator()(NameCache* c) const { NameCache_Delete(c); }
};

struct GFILES {
    DBHandle main;
    ShareFILE* containerReader = nullptr;
    ShareFILE* headerReader = nullptr;
    UInt8 flagsA = 0;  // bit 0 loaded, bits 1..3 town indexes of slots 1, 3, 5, bit 7 big-endian
    UInt8 flagsB = 0;  // bit 0 big-endian, bit 1 header flag 0x40
    SInt16 major = 0, minor = 0;
    SInt32 date = 0;
    UInt8 versionByte[2] = {0, 0};
    std::array<PartIndex, format::kMainSlots> parts{};
    PartIndex containerParts[3]{};
    UInt16 setFlags = 0;
    std::string path;  // as given (absolute when it was resolved)
    const char* const* defaultNames = nullptr;
    ShareFILE* reader[2 * kRoleCount] = {};
    UInt32 readerLength[2 * kRoleCount] = {};

    DBHandle corp;
    UInt32 corpBase = 0;
    ShareFILE* corpHeaderReader = nullptr;
    std::string corpPath;
    bool corpNamed = false;
    UInt8 corpFlagsA = 0, corpFlagsB = 0;
    SInt16 corpMajor = 0, corpMinor = 0;
    SInt32 corpDate = 0;
    UInt8 corpVersionByte[2] = {0, 0};
    std::array<PartIndex, format::kCorpSlots> corpParts{};
    // The towns of the municipality read last through these files (a search reads the same
    // municipality to mark it and again to walk it).
    std::unique_ptr<TownCache, TownCacheDeleter> townCache;
    // The corporate kanji (0) and kana (1) name parts, decoded on their first walk.
    std::unique_ptr<NameCache, NameCacheDeleter> corpNames[2];

    bool BigEndian() const { return (flagsA & 0x80) != 0; }
    bool CorpOpened() const { return corp.opened || (containerReader && corpHeaderReader); }
    ShareFILE* R(UInt32 role, bool corporate = false) const { return reader[role + (corporate ? kCorpRoleBase : 0)]; }
    UInt32 Len(UInt32 role, bool corporate = false) const
    {
        return readerLength[role + (corporate ? kCorpRoleBase : 0)];
    }
};

// ------------------------------------------------------------------ loaded sections

struct L12Row {
    UInt16 row = 0;
    UInt16 jiscode = 0;
    SInt16 parent = -1;
    SInt16 firstChild = -1;
    UInt16 childCount = 0;
    UInt8 kind = 0;  // 1, 2, 21 as stored; a group (20) as 0x94; anything else 0
    std::string kanji, kana, romaji;
    UInt8 Kind() const { return kind & 0x7F; }
};

struct LetterList {
    std::vector<std::pair<UInt16, UInt16>> letters;  // {letter, first position in the order}
    std::array<SInt32, 256> firstByte{};             // index into letters + 1, 0 none
};

struct L12Table {
    std::vector<L12Row> rows;
    std::vector<UInt16> orderKanji, orderKana, orderRomaji;
    LetterList indexKanji, indexKana, indexRomaji;
    UInt32 maxKanji = 0, maxKana = 0, maxRomaji = 0;
    const L12Row* At(SInt32 row) const
    {
        return row >= 0 && static_cast<UInt32>(row) < rows.size() ? &rows[row] : nullptr;
    }
};

// A list of jiscodes with a lookup from jiscode to index.
struct JisMap {
    std::vector<UInt16> codes;
    std::vector<SInt16> lookup;  // jiscode -> index, -1 none
    void Build();
    SInt32 Find(UInt32 jiscode) const
    {
        return jiscode < lookup.size() ? lookup[jiscode] : -1;
    }
};

struct JisxRow {
    UInt16 jiscode = 0;
    UInt8 tag = 0;
    UInt16 l12row = 0xFFFF;
    UInt32 elementPos = 0;
    UInt16 towns = 0;
    UInt16 blocks = 0;
    UInt32 firstDirect = 0;
    UInt32 Positions() const { return static_cast<UInt32>(towns) + blocks; }
};

struct PrefEntry {
    UInt8 number = 0xFF;
    UInt16 firstRow = 0xFFFF;
    UInt16 rowCount = 0;
    UInt16 maxMuni = 0;
    UInt16 l12row = 0;
};

struct Jisx {
    std::vector<JisxRow> rows;
    std::array<PrefEntry, 49> prefs{};
    UInt16 maxJiscode = 0;
    UInt32 total = 0;
    bool bigEndian = false;
    bool corporate = false;
    JisMap map;
    const JisxRow* At(SInt32 j) const { return j >= 0 && static_cast<UInt32>(j) < rows.size() ? &rows[j] : nullptr; }
};

struct LetterIndex {
    struct Entry {
        UInt16 key;
        SInt32 offset;
    };
    std::vector<Entry> entries;
    std::array<SInt32, 256> firstByte{};  // entry index + 1, 0 none
};

struct OldZipTable {
    std::vector<UInt8> index;    // 6-byte entries
    std::vector<UInt8> records;
    UInt32 count = 0;
};

struct ZipTable {
    std::vector<SInt32> prefix;  // 10,000 offsets (-1 none); empty when the section is absent
};

struct DiffRecord {
    std::vector<bool> rowBits, positionBits;
    JisMap order;
    bool IgnorePosition(UInt32 direct) const { return direct < positionBits.size() && positionBits[direct]; }
};

struct HozinDB {
    LetterIndex kanji, kana;
    OldZipTable oldZip;
    ZipTable zip;
    Jisx jisx;
    DiffRecord diff;
    bool loaded = false;
};

struct GDB {
    GFILES* files = nullptr;
    L12Table l12;
    Jisx jisx;
    LetterIndex kanji, kana, romaji;
    OldZipTable oldZip;
    ZipTable zip;
    std::vector<UInt16> telJiscodes;  // telephone jiscode list of little-endian dictionaries
    DiffRecord diff;
    HozinDB hozin;
    bool loaded = false;
};

// The engine record of an open dictionary set.
struct LDB {
    UInt32 apiLevel = 0;
    std::string mainPath, folder, corpPath;
    bool corpGiven = false;
    bool diffOptional = false;
    bool compatibility = false;
    UInt16 setFlagsOut = 0;
    UInt32 versionOut[2] = {255, 255};
    UInt32 corpVersionOut[2] = {0, 0};
    lbase::LLog log;
    LErr err;
    GFILES files[2];  // main, difference
    GDB db[2];
    bool HasDiff() const { return db[1].loaded; }
};
FILE* LDB_LogStream(const LDB* db);

// Opening and closing (DictOpen.cpp).
std::unique_ptr<LDB> LDB_New();
SInt16 LDB_Open(LDB& engine);
void LDB_Close(LDB& engine);
// A search session's own file set over the same files.
SInt32 GFILES_OpenClone(GFILES& clone, const GFILES& source, LErr* err);
void GFILES_Release(GFILES& files);

// Loaders (DictLoad.cpp).
SInt32 GDB_Load(LDB& engine, GDB& db, GFILES& files, LErr* err);

// ------------------------------------------------------------------ town and block records

struct L34Header {
    UInt32 value = 0;
    UInt8 flags = 0;  // bit 0 '[', bit 1 '\', bit 2 block name first, bit 3 ']'
    UInt16 blocks = 0;
};

struct L34Record {
    UInt32 oldZip = 0;
    UInt32 zip = 0;
    SInt32 townValue1 = -1, townValue2 = -1;
    std::string kanji, kana, romaji;
    std::vector<UInt32> tel;  // telephone numbers (little-endian dictionaries with a telephone section)
};

struct DirectEntry {
    SInt8 found = 0;  // 1 a town or block, -1 the municipality itself, 0 nothing
    L34Header header;
    L34Record town;
    bool hasBlock = false;
    L34Record block;
    const L12Row* pref = nullptr;
    const L12Row* muni = nullptr;
    const L12Row* city = nullptr;  // the group above a group member
};

// Corporate element: one company with the header of its group.
struct HozinElem {
    UInt32 zip = 0;
    UInt32 oldZip = 0;
    UInt16 association = 0xFFFF;  // the group's main-dictionary town
    UInt32 flags = 0;             // bits 0-3 the group's flags, bit 4 no association
    UInt16 key = 0xFFFF;          // an entry's own town or block (entries read by position)
    UInt32 position = 0;          // its corporate position: the entry's, else the group's
    UInt32 group = 0;             // the position of its group
    std::string text[7];
};

}  // namespace lantrex
