#pragma once
// The conversion dictionary "harvol.dic" (little-endian) and the engine record that opens it,
// loads its prefecture-and-municipality table (L12) and reads town blocks (L3) on demand.

#include <cstdio>

#include "harvol/Harvol.h"
#include "harvol/HarvolBase.h"

namespace harvol {

inline constexpr char kHarvolDicName[] = "harvol.dic";

// Limits of the names in the file, NUL excluded.
inline constexpr UInt32 kMaxL12Name = 253;
inline constexpr UInt32 kMaxTownName = 80;
inline constexpr UInt32 kMaxCompanyName = 300;

struct FilePartIndex {
    UInt32 offset = 0;
    UInt32 length = 0;
};

struct DB_Info {
    UInt32 flags = 0;  // bit 31: part loaded
    SInt16 major = 0;
    SInt16 minor = 0;
    SInt32 stamp = 0;
    FilePartIndex l12;
    FilePartIndex l3;
    FilePartIndex zip;
};

struct LDB_Info {
    UInt8 header[256] = {};
    DB_Info info;
};

inline constexpr UInt32 kL12SameName = 1u << 23;  // former and current names are equal
inline constexpr UInt32 kNoTownBlock = 1u << 31;   // block offset: the municipality has no block

// One prefecture-and-municipality row, allocated from the table's FixedBlock with its names
// behind it. Only 2- and 4-byte fields, so that pieces handed out back to back stay aligned.
struct L12Image {
    UInt16 row;
    UInt16 b;
    UInt16 a;
    UInt16 zero16;
    UInt32 zero32;
    UInt32 blockOffset;
    UInt32 flags;
    // Offsets within the name area; 16 bits, since names may be up to 253 bytes each.
    UInt16 prefOffset, prefLength;
    UInt16 newOffset, newLength;
    UInt16 oldOffset, oldLength;

    const char* Names() const { return reinterpret_cast<const char*>(this + 1); }
    const char* Prefecture() const { return Names() + prefOffset; }
    const char* Former() const { return Names() + oldOffset; }
    const char* Current() const { return Names() + newOffset; }
};
static_assert(sizeof(L12Image) % 4 == 0);

inline constexpr UInt32 kL34NumberFollows = 0x800;
inline constexpr UInt32 kL34Wide = 0x1000;  // municipality-wide: its town name takes part in no match

struct L34Image {
    UInt32 flags = 0;
    UInt32 extra = 0;
    UInt8 code3[3] = {};
    UInt32 postalCode = 0;
    UInt8 fileFlags = 0;
    UInt8 uninterpreted = 0;
    UInt8 townLength = 0;
    char town[kMaxTownName + 1] = {};
    UInt8 currentTownLength = 0;
    char currentTown[kMaxTownName + 1] = {};
    UInt16 orderKey = 0;
    UInt8 entryKind = 0;
    UInt16 companyLength = 0;
    char company[kMaxCompanyName + 1] = {};
};

inline constexpr UInt8 kEntryTown = 1;
inline constexpr UInt8 kEntryCompany = 2;

struct DBHandle {
    UInt32 kind = 0;  // 1 when the descriptor is open
    int fd = -1;
    FILE* stream = nullptr;
};

// Letter index of one sorted list: one key per distinct first letter, and a table by lead byte.
struct L12IndexKey {
    UInt16 key;
    UInt16 position;
};
struct L12LeadEntry {
    UInt8 firstByte;
    UInt8 zero;
    UInt16 keyPosition;
};

struct L12Index {
    L12IndexKey* keys = nullptr;  // malloc'd
    UInt32 keyCount = 0;
    L12LeadEntry lead[128] = {};
};

enum L12ListKind { kListPrefecture = 1, kListFormer = 0, kListCurrent = 2 };

struct LDB_L12 {
    lbase::ShareFILE* file = nullptr;
    UInt32 length = 0;
    lbase::FixedBlock* block = nullptr;
    UInt32 count = 0;
    L12Image** bySection = nullptr;
    L12Image** byPrefecture = nullptr;
    L12Image** byFormer = nullptr;
    L12Image** byCurrent = nullptr;
    L12Index prefIndex;
    L12Index formerIndex;
    L12Index currentIndex;
    UInt32 longestPref = 0;
    UInt32 longestFormer = 0;
    UInt32 longestCurrent = 0;
    UInt32 totalBytes = 0;
};

class GENDB {
public:
    GENDB() = default;
    ~GENDB() = default;
    GENDB(const GENDB&) = delete;
    GENDB& operator=(const GENDB&) = delete;

    lbase::LErr err;
    DB_Info info;
    LDB_L12 l12;
    lbase::ShareFILE* l3File = nullptr;
    UInt32 l3Length = 0;
};

class LDB {
public:
    LDB() = default;
    virtual ~LDB() = default;
    LDB(const LDB&) = delete;
    LDB& operator=(const LDB&) = delete;

    // Opens and checks the file, opens its sections and loads them; `result` gets the open result.
    SInt32 Open(Harvol* record, const char* path, SInt32& result);
    // The open result from the causes of the error record.
    static SInt32 CheckLoading(const lbase::LErr& err);

    Harvol* record = nullptr;
    lbase::LLog log;
    lbase::LErr err;
    UInt8 mainHeader[256] = {};
    LDB_Info dbrInfo;
    LDB_Info part1;
    LDB_Info part2;
    SInt16 major = 0;
    SInt16 minor = 0;
    SInt32 stamp = 0;
    FilePartIndex partIndex[2];
    DBHandle handle;
    lbase::ShareFILE* headerFile = nullptr;
    lbase::ShareFILE* part1File = nullptr;
    lbase::ShareFILE* part2File = nullptr;
    UInt8 engineMajor = 0;
    UInt8 engineMinor = 0;
    UInt16 zero = 0;
    UInt16 constant = 210;
    GENDB gen[2];
    void* searchContext = nullptr;  // the record's search context, owned by the exported functions
};

FILE* LDB_LogStream(const LDB* ldb);

// Creates the engine into *engine, opens the dictionary; closes it again on failure.
// 0, 1 when the engine cannot be created, or the open result.
SInt32 LDB_Open(Harvol* record, const char* path, LDB** engine);
SInt32 LDB_Close(LDB* ldb);

SInt32 LDB_Load(LDB* ldb);
SInt32 Load_GenL12(LDB_L12* l12, lbase::LErr* err, UInt32 flags);
SInt32 Make_L12Index(lbase::LErr* err, LDB_L12* l12, L12ListKind kind);
void Unload_GenDBDic(GENDB* gen);
void DBHandle_Close(DBHandle* handle);
// Parses the version text (bytes 0-3) and date stamp (bytes 4-11) of a 256-byte header.
bool LDB_Dicinfo2Version(const UInt8* header, SInt16& major, SInt16& minor, SInt32& stamp);

// Letter-index lookups for the prefecture, former and current lists: list position or -1.
SInt32 LL12N_EntryByLetter(const LDB_L12* l12, UInt16 key);
SInt32 LL12K_EntryByLetter(const LDB_L12* l12, UInt16 key);
SInt32 LL12R_EntryByLetter(const LDB_L12* l12, UInt16 key);
UInt16 L12_LetterKey(const char* name);

// Little-endian field readers: bytes read, or 0 after counting a read error.
UInt32 shread_ushort(lbase::LErr* err, lbase::ShareFILE* sf, UInt16* out);
UInt32 shread_ulong(lbase::LErr* err, lbase::ShareFILE* sf, UInt32* out);
UInt32 shread_long(lbase::LErr* err, lbase::ShareFILE* sf, SInt32* out);
UInt32 shread_uchar(lbase::LErr* err, lbase::ShareFILE* sf, UInt8* out);
// A NUL-terminated string into at most n bytes; returns its length, or n when it did not fit
// (the buffer then holds n bytes without a NUL and the rest of the string is skipped).
UInt32 shread_asciz(lbase::LErr* err, lbase::ShareFILE* sf, char* buffer, UInt32 n);

// Town blocks.
struct L3ReadAhead {
    lbase::VPArray elems;
    UInt32 count = 0;
    bool initialised = false;
};
void L3ReadAhead_Init(L3ReadAhead* ra);
void L3ReadAhead_Done(L3ReadAhead* ra);
// Reads the town block at `offset` of the L3 section; returns the error count.
SInt32 L3ReadAhead_Read(GENDB* gen, L3ReadAhead* ra, UInt32 offset, lbase::LErr* err);
UInt32 L3ReadAhead_Count(const L3ReadAhead* ra);
L34Image* L3ReadAhead_Item(L3ReadAhead* ra, UInt32 index);
L34Image* LL3_Read_OneL3Elem(const GENDB* gen, lbase::ShareFILE* sf, L34Image* image, lbase::LErr* err);

// Whether the part's elements carry the order key.
inline bool HasOrderKey(const DB_Info& info) { return info.major > 3 || (info.major == 3 && info.minor > 9); }

// Cuts a Shift-JIS text of `length` bytes to at most `limit` bytes at a letter boundary.
UInt32 SJCutLength(const char* text, UInt32 length, UInt32 limit);

}  // namespace harvol
