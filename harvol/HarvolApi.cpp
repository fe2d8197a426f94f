// The exported Harvol_ functions over the caller's byte-packed record.

#include <cstring>

#include "harvol/HarvolExport.h"
#include "harvol/HarvolSearch.h"
#include "lantrex/base/References.h"

namespace harvol {

using namespace lbase;

namespace {

// A longer pathLength is cut to this many bytes. The buffer in Open is two bytes larger and
// zero-filled, so a path of the full 128 bytes is still terminated.
constexpr UInt32 kInlinePathMax = 128;

// The record holds a reference number instead of a pointer. ReleaseEngine sets it to 0, and
// callers must be ready for a null result.
LDB* EngineOf(const Harvol* rec)
{
    return static_cast<LDB*>(Ref_ResolveIn(rec, rec->engine, kRefEngine));
}

LLSearch* ContextOf(const Harvol* rec)
{
    LDB* ldb = EngineOf(rec);
    return ldb ? static_cast<LLSearch*>(ldb->searchContext) : nullptr;
}

// The place of the private context reference depends on the API level, so clearing it needs the
// same level that was used when it was set.
void SetPrivate(Harvol* rec, UInt16 level, UInt32 ref)
{
    if (level >= 30) rec->search.s30.privateContext = ref;
    else rec->search.s20.privateContext = ref;
}

// Ends the search context and closes the dictionary of an opened record.
void ReleaseEngine(Harvol* rec)
{
    LDB* ldb = EngineOf(rec);
    if (ldb) {
        auto* ctx = static_cast<LLSearch*>(ldb->searchContext);
        if (ctx) SetPrivate(rec, ctx->apiLevel, 0);
        // The context goes before the dictionary it was initialised on. Its pointer is kept in the
        // LDB, so it has to be read before LDB_Close deletes that.
        LSearch_Done(ctx);
        ldb->searchContext = nullptr;
        LDB_Close(ldb);
    }
    rec->engine = 0;
    Ref_Release(rec, kRefResults);
    Ref_Release(rec, kRefEngine);
}

SInt32 Open(Harvol* rec)
{
    ReleaseEngine(rec);  // opening an open record must not leak its engine

    char inlinePath[kInlinePathMax + 2] = {};
    const char* path = nullptr;
    // A length of 0xFF marks a path passed by reference. ReleaseEngine drops only result and
    // engine references, so a caller reference made earlier is still there to resolve.
    if (rec->pathLength == 0xFF) {
        path = static_cast<const char*>(Ref_ResolveIn(rec, rec->path.ref, kRefCaller));
    } else {
        std::memcpy(inlinePath, rec->path.text, rec->pathLength < kInlinePathMax ? rec->pathLength : kInlinePathMax);
        path = inlinePath;
    }
    rec->dicMajor = 0;
    rec->dicMinor = 0;
    // Set before LDB_Open, which copies the engine version out of the record.
    rec->engineMajor = 3;
    rec->engineMinor = 10;

    LDB* ldb = nullptr;
    SInt32 result = LDB_Open(rec, path, &ldb);
    rec->openResult = static_cast<SInt16>(result);
    if (result != kHarvolOpenOK) return result;

    const UInt16 level = rec->apiLevel;
    LLSearch* ctx = nullptr;
    // Below API level 10 there is no search; the dictionary is not kept open for nothing.
    if (level < 10 || LSearch_Init(ldb, rec, &ctx) != 0) {
        LDB_Close(ldb);
        rec->openResult = -1;
        return -1;
    }
    ldb->searchContext = ctx;
    UInt32 engineRef = Ref_Make(rec, ldb, kRefEngine);
    UInt32 contextRef = Ref_Make(rec, ctx, kRefEngine);
    if (engineRef == 0 || contextRef == 0) {
        LSearch_Done(ctx);
        LDB_Close(ldb);
        // Releases by kind, so it covers whichever of the two references was made.
        Ref_Release(rec, kRefEngine);
        rec->openResult = kHarvolOpenNoMemory;
        return kHarvolOpenNoMemory;
    }
    rec->engine = engineRef;
    SetPrivate(rec, level, contextRef);
    return 0;
}

}  // namespace
}  // namespace harvol

using namespace harvol;

extern "C" {

// Exceptions end here and become a result code, since they must not cross the C interface.
SInt32 Harvol_Open(Harvol* record)
{
    if (!record) return -1;
    try {
        return Open(record);
    } catch (...) {
        record->openResult = kHarvolOpenNoMemory;
        return kHarvolOpenNoMemory;
    }
}

SInt32 Harvol_Search(Harvol* record)
{
    if (!record || record->apiLevel < 10) return -1;
    LLSearch* ctx = ContextOf(record);
    if (!ctx) return -1;
    try {
        return LLSearch_DoSearch(ctx, true);
    } catch (...) {
        return -1;
    }
}

SInt32 Harvol_Compaction(Harvol* record)
{
    if (!record || record->apiLevel < 10) return -1;
    LLSearch* ctx = ContextOf(record);
    if (!ctx) return -1;
    LLSearch_Compact(ctx);
    return 0;
}

// Ref_Close runs even when the release throws, and a record that holds no engine also returns 0.
SInt32 Harvol_Close(Harvol* record)
{
    if (!record) return -1;
    try {
        ReleaseEngine(record);
    } catch (...) {
    }
    Ref_Close(record);
    return 0;
}

SInt32 Harvol_SupportedApilevel(void) { return 30; }

UInt32 Harvol_Reference(Harvol* record, const void* address)
{
    return Ref_Make(record, address, kRefCaller);
}

// Results are looked up before the caller's own addresses. Engine references are not asked for
// here.
void* Harvol_Resolve(const Harvol* record, UInt32 reference)
{
    if (void* p = Ref_ResolveIn(record, reference, kRefResults)) return p;
    return Ref_ResolveIn(record, reference, kRefCaller);
}

}  // extern "C"
