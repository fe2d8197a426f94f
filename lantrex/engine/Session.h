#pragma once
// The search session of one search block, its parameters, the per-dictionary search objects
// with their marks, and the references the library hands to its caller.

#include <memory>
#include <string>
#include <vector>

#include "lantrex/engine/Engine.h"
#include "lantrex/engine/L34.h"

namespace lantrex {

// ------------------------------------------------------------------ references

struct LLSearch;

// What an open record holds besides its references: the dictionary set and its session, and
// the handles the record names them by.
struct RecordState {
    lbase::RecordReferences* refs = nullptr;  // the record's references, kept by the registry
    std::unique_ptr<LDB> engine;
    std::unique_ptr<LLSearch> session;
    UInt32 engineRef = 0, sessionRef = 0;
};
RecordState* Refs_Find(const PLantrex* record);
RecordState* Refs_Get(PLantrex* record);  // creates the entry; null when memory runs out
void Refs_Erase(const PLantrex* record);

// ------------------------------------------------------------------ postal-code key

enum : UInt8 { kZipHasWildcard = 0x02, kZipHasValue = 0x04 };

struct ZipMask {
    UInt32 length = 0;
    char text[40] = {};
    UInt32 wildMode = 0;
    UInt32 headLength = 0;
    UInt32 noHyphen = 1;
    UInt32 hyphenAtThree = 0;
    UInt32 value = 0;
    UInt8 flags = 0;
    UInt32 kind = 0;
};
void ZipMask_Set(ZipMask& mask, const char* text, UInt32 maxLength, UInt32 wildMode);
bool LZIP_WildMatch(UInt32 oldCode, const ZipMask& mask, UInt32 mode);
bool LNZIP_WildMatch(UInt32 code, const ZipMask& mask, UInt32 mode);

// ------------------------------------------------------------------ parameters

struct TextKey {
    UInt8 flags = 0;  // bit 0: present
    UInt32 length = 0, noWild = 0, analysed = 0;
    char text[101] = {};
};

struct LZipParam {
    UInt16 apiLevel = 0;
    UInt8 mode = 0, requestKind = 0, levelSelector = 0;
    UInt16 listLimit = 0;
    UInt8 levelFlags = 0, classSet = 0, classFlags = 0, options = 0;
    UInt32 addrMode = 0;
    UInt8 searchFlags = 0;
    UInt32 modes[6] = {};
    UInt8 keyFlags = 0;  // bit 0 postal code, bit 1 kanji address, bit 2 7-digit, bit 3 wildcards
    UInt32 zipLength = 0, zipClass = 0;
    char zipText[40] = {};
    ZipMask zip;
    TextKey kanji, kana, romaji;
    UInt8 telFlags = 0;
    UInt32 telLength = 0, telNoWild = 0;
    char tel[10] = {};
    UInt8 corpNameFlags = 0;
    TextKey corpName[3];
};

// ------------------------------------------------------------------ marks

// A set of municipalities (jindices) and of towns and blocks (area codes) of one table.
struct A34CodeBag {
    std::vector<UInt8> jindexBits;
    std::vector<UInt16> jindexList;
    std::vector<bool> codeBits;  // by the row's first direct index + position
    std::vector<UInt32> codes;    // marked area codes, each once
    std::vector<UInt32> bitList;  // their bits
    UInt32 codeCount = 0;
    bool all = false;

    void Init(const Jisx& x);
    void Reset();
    void MarkJindex(UInt32 j);
    bool HasJindex(SInt32 j) const { return j >= 0 && static_cast<UInt32>(j) < jindexBits.size() && jindexBits[j]; }
    bool HasCode(const Jisx& x, UInt32 code) const;
    void MarkCode(const Jisx& x, UInt32 code);
    std::vector<UInt16> SortedJindices() const;
    std::vector<UInt32> SortedCodes() const;
};

struct A34CodeMarker {
    A34CodeBag bag[2];
    UInt32 current = 0, previous = 0;
    bool chaining = false;
    UInt32 keysDone = 0;
    const Jisx* jisx = nullptr;
    const DiffRecord* ignore = nullptr;

    void Init(const Jisx& x);
    void Reset();
    void Start();
    void Fix();
    bool MarkA34Code(UInt32 code);
    A34CodeBag& Main() { return bag[current]; }
    const A34CodeBag& Main() const { return bag[current]; }
};

// Hit-word fields.
enum : UInt32 {
    kHitKanji = 0,
    kHitOldZip = 2,
    kHitZip7 = 4,
    kHitKana = 6,
    kHitRomaji = 8,
    kHitTel = 10,
    kHitCorpZip = 12,
    kHitLevel = 28,
};
inline UInt32 HitField(UInt32 word, UInt32 shift) { return (word >> shift) & 3; }
inline void SetHitField(UInt32& word, UInt32 shift, UInt32 v) { word = (word & ~(3u << shift)) | ((v & 3) << shift); }

struct GSearchMark {
    std::vector<UInt32> hit;  // per jindex
    UInt32 pref[50] = {};
    UInt32 hitJindexCount = 0, hitPrefCount = 0, keyMarkCount = 0;
    UInt32 markType = 0;
    A34CodeMarker main, corp;
    UInt32 muniGrainKeys = 0, a34GrainKeys = 0;
};

// ------------------------------------------------------------------ search objects and session

// The letter information of a typed mask, built once for the many names it is matched with.
class PreparedMask {
public:
    PreparedMask() { lbase::v4_WildcmpPreSearch_Init(&mPre); }
    ~PreparedMask() { lbase::v4_WildcmpPreSearch_Done(&mPre); }
    PreparedMask(const PreparedMask&) = delete;
    PreparedMask& operator=(const PreparedMask&) = delete;
    UInt32 Match(const char* mask, const char* name, UInt32 mode, lbase::WildMatchInfo* info)
    {
        if (!mPre.info || mode != mMode || mText != mask) {
            mText = mask;
            mMode = mode;
            lbase::v4_WildcmpPreSearch_Set(&mPre, mask, static_cast<UInt32>(mText.size()), mode);
        }
        return lbase::v4_sjstrwildmatch_pre(&mPre, mask, name, mode, info);
    }

private:
    lbase::WildcmpPreSearch mPre;
    std::string mText;
    UInt32 mMode = 0;
};

struct GSearch {
    GDB* db = nullptr;
    GFILES* files = nullptr;
    GDB* diff = nullptr;
    LErr* err = nullptr;
    LZipParam* param = nullptr;
    UInt8 key1 = 0, key2 = 0;
    UInt32 keyCount = 0;
    GSearchMark marks;
    bool secondPass = false;  // the address analysis runs its second pass
    mutable PreparedMask masks[4];  // address masks by script kind, then a scratch one
    bool valid = false;
};

struct Outputs {
    UInt16 result = 0;
    UInt32 levelList[4] = {};
    UInt16 levelCount[4] = {}, levelPos[4] = {};
    UInt32 exceptList = 0;
    UInt16 exceptCount = 0;
    UInt32 corpArray[2] = {};
    UInt16 corpArrayCount[2] = {};
    UInt32 lines = 0;
    UInt16 lineCount = 0, linesFound = 0;
    UInt32 exceptLines = 0;
    UInt16 exceptLineCount = 0;
    UInt32 corpLines = 0;
    UInt16 corpLineCount = 0;
    UInt16 blockSize = 0;
};

// One line being built, with the corporate record it stands for (if any).
struct PendingLine {
    KestraListElement line{};
    SInt32 hozin = -1;  // index into the session's corporate records
};

struct LLSearch {
    LDB* engine = nullptr;
    lbase::RecordReferences* refs = nullptr;
    // Request, from the block.
    UInt32 mode = 0, requestKind = 0, levelSelector = 0, listLimit = 0, zipKind = 0;
    UInt8 option[8] = {};
    std::string zip, tel, kanji, kana, romaji, corpName[3];
    UInt16 positions[4] = {};
    Outputs out;
    GFILES clone[2];
    LErr err;
    LZipParam param;
    GSearch g[3];
    // Published results; they stay put until the next search, compaction or close.
    std::vector<KestraListElement> lines, exceptLines, corpLines;
    std::vector<PubHozin> hozin;
    std::vector<KestraElement> level[4], except;
    std::vector<PubHozin> treeHozin[2];  // tree mode: companies of the open town (0), of the open municipality (1)
    std::vector<UInt32> treeHozinPtrs[2];
    std::vector<UInt32> linePtrs, exceptPtrs, corpPtrs, levelPtrs[4], exceptTreePtrs;
};

// Session life cycle and search (Session.cpp).
std::unique_ptr<LLSearch> LSearch_Init(LDB& engine, lbase::RecordReferences& refs);
void LSearch_Done(std::unique_ptr<LLSearch>& session);
void LLSearch_Compact(LLSearch& s);
SInt32 LLSearch_DoGFSearch(LLSearch& s, bool import, UInt32 mode);
SInt32 LLSearch_SetParameter(LLSearch& s, bool keep);
SInt32 LLSearch_SetParameterAfter(LLSearch& s);
SInt32 LLSearch_SetExitCode(LLSearch& s);
void LZS_ClearError(LLSearch& s);
// 1 corporate code, 0 not, -1 no corporate dictionary.
SInt32 Hozin_isHozinZip(LLSearch& s, const ZipMask& mask);

// Marking (Marks.cpp).
void GSearchMark_Init(GSearch& g);
SInt32 GSearch_MarkReset(GSearch& g);
void GSearchMark_SetMarkType(GSearch& g, UInt32 type);
void GSearchMark_FixMarks(GSearch& g);
void GSearchMark_MarkJiscode_Zip5(GSearch& g, UInt32 jiscode);
bool GSearchMark_MarkA34Code_Zip7(GSearch& g, UInt32 code);
void GSearchMark_MarkH34Code_HojinZip7(GSearch& g, UInt32 code);
void GSearch_AndOrMark(GSearch& g, bool conjunction);
void GSearch_MarkAll(GSearch& g);
UInt32 GSearch_Mark_JiscodeMarkCount(const GSearch& g);
// Address and corporate-name marks of whole municipalities; -1 when the municipality has no
// row or is withdrawn by the difference dictionary. `match` 2 complete, else partial.
SInt32 GSearch_MarkJiscode(GSearch& g, UInt32 jiscode, UInt32 match, int script);
SInt32 GSearch_MarkJiscodeWithJisindex(GSearch& g, SInt32 jindex, UInt32 match, int script);
SInt32 H3X_MarkJiscode(GSearch& g, UInt32 jiscode, UInt32 match, int kind);
void GSearchMark_MarkJiscode_Tel(GSearch& g, UInt32 jiscode);
bool GSearchMark_MarkA34Code_Tel(GSearch& g, UInt32 code);

// The postal-code matchers (ZipKey.cpp).
SInt32 LZIP_MarkJiscode(GSearch& g, const ZipMask& mask);
SInt32 LNZIP_Marking(GSearch& g, const ZipMask& mask);
SInt32 HozinZip7_Marking(GSearch& g, const ZipMask& mask);
SInt32 HozinZip5_MarkJiscode(GSearch& g, const ZipMask& mask);
// With a null callback: 1 at the first matching record.
using A34Callback = void (*)(GSearch& g, UInt32 code);
SInt32 LNZIP_MarkA34Code(ShareFILE* records, const ZipTable& table, const ZipMask& mask, GSearch* g,
                         A34Callback callback, LErr* err);

// The telephone key: the typed beginning of a number marks the towns of its exchanges.
bool LTEL_WildMatch(UInt32 entry, const char* pattern, UInt32 mode);
SInt32 LTEL_Marking(GSearch& g, const char* text);

// Results (Results.cpp).
// Romaji of a level (1 prefecture, 2 municipality, 3 town, 4 block) with its suffix set off.
std::string convert_roma(const std::string& source, size_t size, int kind);
// Whether a company (`base` its municipality's corporate row << 16) satisfies the corporate keys.
bool HozinKeysHit(const GSearch& g, UInt32 base, const HozinElem& e);
void LLSearch_ExportJ34Lookup(LLSearch& s, GSearch* a, GSearch* b);
void LLSearchFast_ExportList(LLSearch& s, GSearch* a, GSearch* b);
void LLSearchFast_ExportTree(LLSearch& s, GSearch* a, GSearch* b);
void LLSearch_ClearOutputs(LLSearch& s);

}  // namespace lantrex
