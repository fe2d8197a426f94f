// The exported functions, the copying of the caller's records, and the per-record references.

#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

#include "lantrex/engine/Session.h"

namespace lantrex {

using namespace lbase;

// ------------------------------------------------------------------ records' engines

namespace {

// The lock covers lookups and changes of the map, not the use of the pointers that Refs_Find and
// Refs_Get hand out. An unordered_map keeps its elements in place when it grows, so such a pointer
// holds until Refs_Erase removes that record's entry.
std::mutex gStatesLock;
std::unordered_map<const PLantrex*, RecordState>& States()
{
    // Allocated once and not deleted, so the map still exists for calls that arrive while static
    // objects are being destroyed at process exit.
    static auto* states = new std::unordered_map<const PLantrex*, RecordState>();
    return *states;
}

}  // namespace

RecordState* Refs_Find(const PLantrex* record)
{
    std::lock_guard<std::mutex> lock(gStatesLock);
    auto it = States().find(record);
    return it == States().end() ? nullptr : &it->second;
}

// Unlike Refs_Find, this creates the entry when the record has none. Null means that Ref_Get gave
// nothing or that the insertion threw.
RecordState* Refs_Get(PLantrex* record)
{
    RecordReferences* refs = Ref_Get(record);
    if (!refs) return nullptr;
    std::lock_guard<std::mutex> lock(gStatesLock);
    try {
        // An entry that exists keeps its engine and session, which is how Lantrex_Open finds the
        // older set it has to close.
        RecordState& state = States()[record];
        state.refs = refs;
        return &state;
    } catch (...) {
        return nullptr;
    }
}

// The session and engine are moved out under the lock and torn down after it is released, so a
// slow close does not hold up calls for other records. The session goes before the engine it was
// built on.
void Refs_Erase(const PLantrex* record)
{
    std::unique_ptr<LLSearch> session;
    std::unique_ptr<LDB> engine;
    {
        std::lock_guard<std::mutex> lock(gStatesLock);
        auto it = States().find(record);
        if (it != States().end()) {
            session = std::move(it->second.session);
            engine = std::move(it->second.engine);
            // Ref_Close runs before LSearch_Done, so the session must not keep a pointer to
            // references that are already closed.
            if (session) session->refs = nullptr;
            States().erase(it);
        }
    }
    Ref_Close(record);
    LSearch_Done(session);
    if (engine) LDB_Close(*engine);
}

// ------------------------------------------------------------------ records

namespace {

// A path field: text of its length (129 to 254 count as 128), or with 255 a reference to a
// NUL-ended path.
std::string PathOf(const RecordReferences& refs, UInt8 length, const char* field)
{
    if (length == 255) {
        UInt32 ref;
        // The field is a char array with no promise of alignment, so the reference is copied out
        // byte by byte. One that does not resolve gives an empty path.
        std::memcpy(&ref, field, 4);
        const char* p = static_cast<const char*>(refs.ResolveIn(ref, kRefCaller));
        return p ? std::string(p, strnlen(p, 4096)) : std::string();
    }
    size_t n = std::min<size_t>(length, 128);
    return std::string(field, strnlen(field, n));
}

// Where the folder part of a path ends: the whole path when it ends with a separator or names
// a folder, else the last separator (-1 without one).
SInt32 extract_pathlen(const std::string& path)
{
    SInt32 last = -1;
    bool endsWithSeparator = false;
    for (size_t i = 0; i < path.size();) {
        char c = path[i];
        endsWithSeparator = c == ':' || c == '\\' || c == '/';
        if (endsWithSeparator) last = static_cast<SInt32>(i);
        // In Shift JIS the second byte of a character can be 0x5C, the code of a backslash.
        // Stepping over both bytes keeps it from being taken for a separator.
        i += issjkanji(static_cast<UInt8>(c)) && i + 1 < path.size() ? 2 : 1;
    }
    struct stat st{};
    // With a file "/dic/main" the result is 4, so the folder becomes "/dic"; with "/dic/" it is 5
    // and the separator stays in.
    if (endsWithSeparator || (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return static_cast<SInt32>(path.size());
    return last;
}

void LDB_ImportPLantrexA(LDB& e, const PLantrex& r, const RecordReferences& refs)
{
    e.apiLevel = r.apiLevel;
    e.compatibility = r.apiLevel < 50;
    e.mainPath = PathOf(refs, r.mainPathLength, r.mainPath);
    if (r.apiLevel >= 30) {
        e.corpPath = PathOf(refs, r.corpPathLength, r.corpPath);
        e.corpGiven = !e.corpPath.empty();
    }
    SInt32 n = extract_pathlen(e.mainPath);
    e.folder = e.mainPath.substr(0, n < 0 ? 0 : static_cast<size_t>(n));
}

// The text ends at the first NUL, at the given length or at the end of the field, whichever comes
// first: "abc" with a length of 10 gives 3 bytes.
std::string TextOf(UInt8 length, const char* field, size_t readLimit)
{
    size_t n = strnlen(field, readLimit);
    return std::string(field, std::min<size_t>(n, length));
}

void LSearch_Import(LLSearch& s, const KestraSearch& b)
{
    s.out.blockSize = b.blockSize;
    s.mode = b.mode;
    s.requestKind = b.requestKind;
    s.levelSelector = b.levelSelector;
    s.zipKind = b.zipKind;
    std::memcpy(s.option, b.options, 8);
    s.listLimit = b.listLimit;
    s.zip = TextOf(b.zipLength, b.zip, sizeof b.zip);
    s.tel = TextOf(b.telLength, b.tel, sizeof b.tel);
    s.kanji = TextOf(b.kanjiLength, b.kanji, sizeof b.kanji);
    s.kana = TextOf(b.kanaLength, b.kana, sizeof b.kana);
    // The romaji fields are read only from a block that states a size of at least 523; a smaller
    // one gives an empty text.
    s.romaji = b.blockSize >= 523 ? TextOf(b.romajiLength, b.romaji, sizeof b.romaji) : std::string();
    s.corpName[0] = TextOf(b.corpName1Length, b.corpName1, sizeof b.corpName1);
    s.corpName[1] = TextOf(b.corpName2Length, b.corpName2, sizeof b.corpName2);
    s.corpName[2] = TextOf(b.corpName3Length, b.corpName3, sizeof b.corpName3);
    // Positions go both ways: LSearch_Export writes the new ones to the same fields, so a repeated
    // call hands them back in here.
    for (int l = 0; l < 4; ++l) s.positions[l] = b.level[l].position;
}

void LSearch_Export(const LLSearch& s, KestraSearch& b)
{
    const Outputs& o = s.out;
    b.result = o.result;
    for (int l = 0; l < 4; ++l) {
        b.level[l].list = o.levelList[l];
        b.level[l].count = o.levelCount[l];
        b.level[l].position = o.levelPos[l];
    }
    b.exceptList = o.exceptList;
    b.exceptCount = o.exceptCount;
    b.corpArray0 = o.corpArray[0];
    b.corpArray0Count = o.corpArrayCount[0];
    b.corpArray1 = o.corpArray[1];
    b.corpArray1Count = o.corpArrayCount[1];
    b.lines = o.lines;
    b.lineCount = o.lineCount;
    b.linesFound = o.linesFound;
    b.exceptLines = o.exceptLines;
    b.exceptLineCount = o.exceptLineCount;
    b.corpLines = o.corpLines;
    b.corpLineCount = o.corpLineCount;
    b.blockSize = o.blockSize;
    b.elementHeadSize = 150;
    b.listHeadSize = 70;
}

// Exporting an empty session resets the same fields that a real search fills. The block size is
// copied in first because LSearch_Export writes it back to the caller.
void ClearBlockOutputs(KestraSearch& b, UInt16 result)
{
    LLSearch empty;
    empty.out.blockSize = b.blockSize;
    empty.out.result = result;
    LSearch_Export(empty, b);
}

// The session of an open record, or null when the record was not opened successfully.
LLSearch* SessionOf(PLantrex* r)
{
    // The state is found by the record's address, so a copy of an open record has no session. The
    // handles in the record and its block must also equal those stored by Lantrex_Open, which
    // rejects values left from an earlier open.
    RecordState* refs = Refs_Find(r);
    KestraSearch* b = Lantrex_SearchBlock(r);
    if (!refs || !refs->engine || !refs->session || r->engine == 0 || r->engine != refs->engineRef ||
        b->session != refs->sessionRef)
        return nullptr;
    return refs->session.get();
}

}  // namespace

}  // namespace lantrex

using namespace lantrex;

extern "C" {

SInt32 Lantrex_Open(PLantrex* r)
{
    if (!r) return -1;
    r->versionMajor = r->versionMinor = 0;
    r->setFlags = 0;
    r->libraryMajor = 3;
    r->libraryMinor = 44;
    if (r->apiLevel >= 30) r->corpVersionMajor = r->corpVersionMinor = 255;
    RecordState* refs = Refs_Get(r);
    // LDB_New is tried only when the references exist, so the one test of e covers both failures.
    // An older set stays in place then, but r->engine of 0 keeps SessionOf from returning its
    // session.
    std::unique_ptr<LDB> e = refs ? LDB_New() : nullptr;
    if (!e) {
        r->openResult = kLantrexOpenNoEngine;
        r->engine = 0;
        return -1;
    }
    // A record opened twice keeps only the newer dictionary set; the older set's handles name
    // nothing from here on.
    refs->refs->Release(kRefEngine);
    refs->engineRef = refs->sessionRef = 0;
    // The older session has to end before its engine is closed, as it was made on that engine.
    LSearch_Done(refs->session);
    if (refs->engine) LDB_Close(*refs->engine);
    refs->engine.reset();
    refs->refs->ReleasePublished();
    LDB_ImportPLantrexA(*e, *r, *refs->refs);
    SInt16 result = LDB_Open(*e);
    if (result != kLantrexOpenOK) {
        r->openResult = result;
        r->engine = 0;
        return result;
    }
    r->setFlags = e->setFlagsOut;
    r->versionMajor = static_cast<UInt8>(e->versionOut[0]);
    r->versionMinor = static_cast<UInt8>(e->versionOut[1]);
    if (r->apiLevel >= 30) {
        r->corpVersionMajor = static_cast<UInt8>(e->corpVersionOut[0]);
        r->corpVersionMinor = static_cast<UInt8>(e->corpVersionOut[1]);
    }
    r->openResult = kLantrexOpenOK;
    // The RecordState owns the engine from here on. The handle and the session both refer to this
    // object, so it must outlive them.
    refs->engine = std::move(e);
    refs->engineRef = refs->refs->Make(refs->engine.get(), kRefEngine);
    r->engine = refs->engineRef;
    KestraSearch* b = Lantrex_SearchBlock(r);
    refs->session = LSearch_Init(*refs->engine, *refs->refs);
    // A session handle of 0 with no session makes SessionOf return null, so later searches answer
    // as not served.
    if (!refs->session) {
        b->session = 0;
        return -1;
    }
    refs->sessionRef = refs->refs->Make(refs->session.get(), kRefEngine);
    b->session = refs->sessionRef;
    return 0;
}

SInt32 Lantrex_Search(PLantrex* r)
{
    if (!r) return -1;
    KestraSearch* b = Lantrex_SearchBlock(r);
    LLSearch* s = SessionOf(r);
    if (!s) {
        // Nothing to search with: the open failed or the record was closed.
        ClearBlockOutputs(*b, kLantrexResultNotServed);
        return -1;
    }
    LSearch_Import(*s, *b);
    // TextOf has already cut the text to the field, so the excess shows only in the block's own
    // length. The answer is a no hit with return value 0, not an error.
    if (b->zipLength > sizeof b->zip) {
        // A postal code longer than its field names nothing.
        s->refs->ReleasePublished();
        LLSearch_ClearOutputs(*s);
        s->out.result = kLantrexResultNoHit;
        LSearch_Export(*s, *b);
        return 0;
    }
    SInt32 v = LLSearch_DoGFSearch(*s, true, s->mode);
    LSearch_Export(*s, *b);
    return v;
}

SInt32 Lantrex_Close(PLantrex* r)
{
    if (!r) return -1;
    KestraSearch* b = Lantrex_SearchBlock(r);
    Refs_Erase(r);
    // Both handles are zeroed so that SessionOf refuses the record until it is opened again.
    b->session = 0;
    r->engine = 0;
    return 0;
}

SInt32 Lantrex_Compaction(PLantrex* r)
{
    if (!r) return -1;
    LLSearch* s = SessionOf(r);
    if (s) {
        LLSearch_Compact(*s);
        LSearch_Export(*s, *Lantrex_SearchBlock(r));
    }
    return 0;
}

// The return value is 0 even on failure; the answer is in *out: 1, 0 or kLantrexResultFailure.
// Without a code, the session's current mask is tested.
SInt32 Lantrex_IsHojinZip(PLantrex* r, const char* code, UInt32* out)
{
    if (!r) return -1;
    LLSearch* s = SessionOf(r);
    if (!s) {
        if (out) *out = kLantrexResultFailure;
        return 0;
    }
    // ZipMask_Set works on this local mask, so the one in the session stays as the last search
    // left it.
    ZipMask mask = s->param.zip;
    if (code) ZipMask_Set(mask, code, 39, 0x20);
    SInt32 found = Hozin_isHozinZip(*s, mask);
    if (found < 0) {
        s->out.result = kLantrexResultFailure;
        if (out) *out = kLantrexResultFailure;
    } else {
        s->out.result = found ? kLantrexResultOK : kLantrexResultNoHit;
        if (out) *out = found ? 1 : 0;
    }
    return 0;
}

// Runs a search with the address as its one text and gives the analysed length of that address.
// *out is written only when the search returns 0.
SInt32 Lantrex_GetL2NextPos(PLantrex* r, const char* address, UInt8 a, UInt8 b, UInt32* out)
{
    if (!r) return -1;
    LLSearch* s = SessionOf(r);
    if (!s) return -1;
    // The analysis runs on the session's own request, put back afterwards, so the block and the
    // previous results stay as they were.
    struct {
        UInt32 mode, requestKind, levelSelector, zipKind;
        UInt8 option[8];
        std::string zip, tel, kanji, kana, romaji;
        Outputs out;
    } saved;
    saved.mode = s->mode;
    saved.requestKind = s->requestKind;
    saved.levelSelector = s->levelSelector;
    saved.zipKind = s->zipKind;
    std::memcpy(saved.option, s->option, sizeof saved.option);
    saved.zip = s->zip;
    saved.tel = s->tel;
    saved.kanji = s->kanji;
    saved.kana = s->kana;
    saved.romaji = s->romaji;
    saved.out = s->out;
    s->requestKind = 1;
    s->levelSelector = 1;
    s->zipKind = 0;
    std::memset(s->option, 0, sizeof s->option);
    s->option[0] = 1;
    s->option[3] = a == 1 ? 1 : 0;
    s->option[4] = b == 1 ? 1 : 0;
    s->zip.clear();
    s->tel.clear();
    s->kana.clear();
    s->romaji.clear();
    s->kanji = address ? std::string(address, strnlen(address, 100)) : std::string();
    UInt16 blockSize = s->out.blockSize;
    // A stated size below 286 is replaced for this run alone; restoring saved.out brings the
    // caller's value back.
    if (blockSize < 286) s->out.blockSize = 844;
    SInt32 rc = -1;
    try {
        rc = LLSearch_DoGFSearch(*s, true, 12);
    } catch (const std::bad_alloc&) {
        // Caught here so that the restoring below still runs. Otherwise a failed allocation would
        // leave the temporary request in the session.
        rc = -1;
    }
    UInt32 length = s->param.kanji.analysed;
    s->mode = saved.mode;
    s->requestKind = saved.requestKind;
    s->levelSelector = saved.levelSelector;
    s->zipKind = saved.zipKind;
    std::memcpy(s->option, saved.option, sizeof saved.option);
    s->zip = std::move(saved.zip);
    s->tel = std::move(saved.tel);
    s->kanji = std::move(saved.kanji);
    s->kana = std::move(saved.kana);
    s->romaji = std::move(saved.romaji);
    s->out = saved.out;
    if (rc == 0 && out) *out = length;
    return rc;
}

const void* Lantrex_Resolve(const PLantrex* r, UInt32 ref)
{
    return Ref_Resolve(r, ref);
}

// References made here are of the kind PathOf accepts. For a path longer than 128 bytes, the
// caller puts one in the path field with length 255, and the text must still be there when
// Lantrex_Open copies it.
UInt32 Lantrex_Reference(PLantrex* r, const void* address)
{
    return Ref_Make(r, address, kRefCaller);
}

}  // extern "C"
