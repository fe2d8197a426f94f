/*
 * Turns the hits of a search into output records and publishes them in the caller's embedded
 * search record. LLSearch_Export picks one of three exporters by API level; they read the hits
 * through HitOrder, choose among them by match length and turn to a second selection when the main
 * one met nothing. HarvolOut_Of_LZipListElem builds one output with its texts held as offsets, and
 * LSConvOut_ResetPtr makes references of them at delivery. The UPS_ functions hide which of the
 * two record layouts is in use. LLSearch_SetExitCode has to run last, because recorded errors
 * override the code set by the exporters.
 */
#include "harvol/HarvolExport.h"

#include <cstdio>
#include <cstring>

#include "lantrex/base/References.h"

namespace harvol {

using namespace lbase;

namespace {

SInt32 Fail(LErr* err, UInt32 causes) { return LErr_SetFatal(err, causes); }

bool IsWide(const LZipListElem& h) { return (h.elem.flags & kL34Wide) != 0; }
bool IsNumberFollows(const LZipListElem& h) { return (h.elem.flags & kL34NumberFollows) != 0; }
bool MunicipalityRenamed(const LZipListElem& h) { return (h.l12->flags & kL12SameName) == 0; }
// A hit earns an output when there is a current name to offer: the municipality was renamed, or
// the element carries a current town name. A hit that fails this test can still raise the best
// length in MainPass.
bool Qualifies(const LZipListElem& h)
{
    return !IsWide(h) && (MunicipalityRenamed(h) || h.elem.currentTownLength > 0);
}

enum class Keep { All, CompanyMatch, TownEntry };

bool Passes(const LZipListElem& h, Keep keep)
{
    switch (keep) {
    case Keep::CompanyMatch: return (h.flags & kCompanyMatch) != 0;
    case Keep::TownEntry: return h.elem.entryKind == kEntryTown;
    default: return true;
    }
}

// Hits in export order: by order key when sorted, else as found.
struct HitOrder {
    GSearch* gs;
    UInt32 Count() const { return gs->hitCount; }
    const LZipListElem& operator[](UInt32 i) const
    {
        UInt32 index = i;
        // The order array holds positions in hitList, so sorting leaves the hits themselves where
        // they are.
        if (gs->sorted) index = *static_cast<const UInt32*>(VArray_Peek(&gs->order, i));
        return *static_cast<const LZipListElem*>(VPArray_Access(&gs->hitList, index));
    }
};

// Receives two entries of the order array, not two hits, and looks their keys up through hitList.
int OrderKeyCompare(void* context, const void* a, const void* b)
{
    auto* gs = static_cast<GSearch*>(context);
    auto ka = static_cast<const LZipListElem*>(VPArray_Access(&gs->hitList, *static_cast<const UInt32*>(a)))->elem.orderKey;
    auto kb = static_cast<const LZipListElem*>(VPArray_Access(&gs->hitList, *static_cast<const UInt32*>(b)))->elem.orderKey;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

void LList_Sort(GSearch* gs)
{
    // Cleared first, so that after a failed sort HitOrder still reads the hits as found.
    gs->sorted = false;
    if (gs->hitCount < 2) return;
    if (!VArray_Access(&gs->order, gs->hitCount)) {
        Fail(gs->err, kLErr_Memory);
        return;
    }
    auto* order = static_cast<UInt32*>(VArray_Peek(&gs->order, 0));
    for (UInt32 i = 0; i < gs->hitCount; ++i) order[i] = i;
    int r = msort(gs, order, gs->hitCount, sizeof(UInt32), OrderKeyCompare);
    // A result of -2 is recorded as a memory error; another nonzero result leaves the hits
    // unsorted without an error.
    if (r == -2) Fail(gs->err, kLErr_Memory);
    else if (r == 0) gs->sorted = true;
}

// Appends text to the output's string area; returns its offset.
UInt32 PutText(LSConvOut& o, UInt32& used, const char* text, UInt32 length)
{
    // One byte is kept back for the NUL. A text longer than the room is cut at a letter boundary,
    // so the stored length can be less than the one passed in.
    UInt32 room = static_cast<UInt32>(sizeof o.area) - used - 1;
    if (length > room) length = SJCutLength(text, length, room);
    UInt32 offset = used;
    std::memcpy(o.area + used, text, length);
    o.area[used + length] = '\0';
    used += length + 1;
    return offset;
}

// Bytes of the address that a whole dictionary name covers, else 0.
UInt32 Covered(const char* address, const char* name, UInt32 nameLength)
{
    // An empty name is answered first, because a reach of 0 would otherwise pass as a full match.
    // A name matched in part covers nothing.
    if (nameLength == 0) return 0;
    WildResult r = WildMatch(address, name, kWildModeName);
    return r.nameReach >= nameLength ? r.maskReach : 0;
}

bool HarvolOut_Of_LZipListElem(LLSearch* ctx, const LZipListElem& h)
{
    auto* o = static_cast<LSConvOut*>(VPArray_Access(&ctx->outList, ctx->outCount));
    if (!o) {
        Fail(&ctx->err, kLErr_Memory);
        return false;
    }
    // The slot may still hold an output dropped by an earlier pass or left by an earlier search.
    std::memset(o, 0, sizeof *o);
    const LZipParam& param = ctx->param;
    const char* address = param.address;
    const UInt32 matched = h.matchedLength < param.addressLength ? h.matchedLength : param.addressLength;

    // The low byte comes before the middle one in code3. Bytes 0F 41 42 give 0x0F4241 = 1000001,
    // printed as 100-0001. A code of 0 leaves the postal text empty.
    UInt32 code = (static_cast<UInt32>(h.elem.code3[0]) << 16) | (static_cast<UInt32>(h.elem.code3[2]) << 8) | h.elem.code3[1];
    if (code != 0) std::snprintf(o->postal, sizeof o->postal, "%03u-%04u", code / 10000, code % 10000);

    UInt32 p = Covered(address, h.l12->Prefecture(), h.l12->prefLength);
    // The two name parts are held within the matched length, so the first three pieces add up to
    // exactly that length. With 12 bytes matched, p = 6 and q = 8, q is cut to 6 and the town
    // piece gets 0 bytes; without the cut its unsigned length would wrap.
    if (p > matched) p = matched;
    UInt32 q = Covered(address + p, h.l12->Former(), h.l12->oldLength);
    if (p + q > matched) q = matched - p;

    const char* currentTown = "";
    UInt32 currentTownLength = 0;
    if (!IsWide(h)) {
        // Without a current town name the dictionary's town name still stands. A municipality-wide
        // element leaves both values empty.
        if (h.elem.currentTownLength > 0) {
            currentTown = h.elem.currentTown;
            currentTownLength = h.elem.currentTownLength;
        } else {
            currentTown = h.elem.town;
            currentTownLength = h.elem.townLength;
        }
    }
    // The position in this array is also the index in out.texts, so the order is fixed. The
    // unmatched rest of the address comes twice, once behind the names as typed and once behind
    // the current names, so that both forms run to the end.
    struct Piece {
        const char* text;
        UInt32 length;
    } pieces[9] = {
        {address, p},
        {address + p, q},
        {address + p + q, matched - p - q},
        {address + matched, param.addressLength - matched},
        {o->postal, static_cast<UInt32>(std::strlen(o->postal))},
        {h.l12->Prefecture(), h.l12->prefLength},
        {h.l12->Current(), h.l12->newLength},
        {currentTown, currentTownLength},
        {address + matched, param.addressLength - matched},
    };
    UInt32 used = 0;
    for (int k = 0; k < 9; ++k) {
        // The postal code has its own buffer and takes no room in the string area; its length is
        // set after the loop.
        if (k == kHarvolPostalCode) continue;
        o->offsets[k] = PutText(*o, used, pieces[k].text, pieces[k].length);
        // Measured on the stored text, because PutText may have cut it.
        o->out.texts[k].length = static_cast<UInt8>(std::strlen(o->area + o->offsets[k]));
    }
    o->out.texts[kHarvolPostalCode].length = static_cast<UInt8>(std::strlen(o->postal));
    if (ctx->api30) {
        o->out.entryKind = h.elem.entryKind;
        o->offsets[9] = PutText(*o, used, h.elem.company, h.elem.companyLength);
        o->out.companyLength = static_cast<UInt16>(std::strlen(o->area + o->offsets[9]));
    } else {
        o->offsets[9] = PutText(*o, used, "", 0);
    }
    // Counted once the output is complete, so a slot whose building failed is not delivered.
    ++ctx->outCount;
    return true;
}

// Publishes the text references of an output (LSConvOut_ResetPtr).
void LSConvOut_ResetPtr(LLSearch* ctx, LSConvOut& o)
{
    // References are made at delivery and not while building, because MainPass may still drop an
    // output when a longer match turns up. They join the kRefResults group, which UPS_ClearResults
    // releases as a whole.
    for (int k = 0; k < 9; ++k) {
        const char* text = k == kHarvolPostalCode ? o.postal : o.area + o.offsets[k];
        o.out.texts[k].text = Ref_Make(ctx->record, text, kRefResults);
    }
    o.out.company = ctx->api30 ? Ref_Make(ctx->record, o.area + o.offsets[9], kRefResults) : 0;
}

LSConvOut* Output(LLSearch* ctx, UInt32 index)
{
    return static_cast<LSConvOut*>(VPArray_Access(&ctx->outList, index));
}

struct MainPassResult {
    bool met = false;          // a hit other than a municipality-wide one was met
    UInt32 companyOutputs = 0;
};

// Keeps the outputs of the longest match among the hits that pass the filter. Matched lengths 8,
// 12, 12, 10, all qualifying, give one output, drop it at the first 12, add a second at the next
// 12 and skip the 10; two outputs remain and firstIndex is 0. It restarts the output list, so it
// can be run again with another filter.
MainPassResult MainPass(LLSearch* ctx, GSearch* gs, Keep keep)
{
    MainPassResult result;
    HitOrder hits{gs};
    UInt32 best = 0;
    ctx->outCount = 0;
    ctx->firstIndex = -1;
    for (UInt32 i = 0; i < hits.Count() && ctx->err.count == 0; ++i) {
        const LZipListElem& h = hits[i];
        if (!Passes(h, keep) || IsWide(h)) continue;
        result.met = true;
        if (h.matchedLength > best) {
            // The best length rises before Qualifies is asked. A longer hit without a current name
            // to offer therefore clears the shorter outputs and may leave the list empty.
            best = h.matchedLength;
            ctx->outCount = 0;
            ctx->firstIndex = -1;
            result.companyOutputs = 0;
        } else if (h.matchedLength < best) {
            continue;
        }
        if (!Qualifies(h)) continue;
        if (!HarvolOut_Of_LZipListElem(ctx, h)) break;
        if (ctx->firstIndex < 0) ctx->firstIndex = static_cast<SInt32>(ctx->outCount - 1);
        if (h.flags & kCompanyMatch) ++result.companyOutputs;
        // Counts outputs as they are made, including those that a longer match drops later.
        ++gs->outMain;
    }
    gs->bestLength = best;
    return result;
}

// Only when the main pass met nothing but municipality-wide elements.
void FallbackPass(LLSearch* ctx, GSearch* gs)
{
    HitOrder hits{gs};
    for (UInt32 i = 0; i < hits.Count() && ctx->err.count == 0; ++i) {
        const LZipListElem& h = hits[i];
        // The filter of the main pass is not applied here. Elements that expect a number come
        // first, and they count when a digit follows the matched part of the address.
        if (!IsNumberFollows(h) || h.nextKind == 0) continue;
        if (!HarvolOut_Of_LZipListElem(ctx, h)) return;
        // Moved on with each output, so the last one made becomes the first result.
        ctx->firstIndex = static_cast<SInt32>(ctx->outCount - 1);
        ++gs->outFallback;
    }
    for (UInt32 i = 0; i < hits.Count() && ctx->err.count == 0; ++i) {
        const LZipListElem& h = hits[i];
        // A municipality-wide element has no town to report, so it is of use only when the
        // municipality itself was renamed.
        if (!IsWide(h) || IsNumberFollows(h) || !MunicipalityRenamed(h)) continue;
        if (!HarvolOut_Of_LZipListElem(ctx, h)) return;
        ctx->firstIndex = static_cast<SInt32>(ctx->outCount - 1);
        ++gs->outFallback;
    }
}

void DeliverFirst(LLSearch* ctx)
{
    // With no usable output the first result is cleared, so nothing of an earlier delivery remains
    // in it.
    if (ctx->firstIndex < 0 || static_cast<UInt32>(ctx->firstIndex) >= ctx->outCount) {
        UPS_SetOut1(ctx, nullptr);
        return;
    }
    LSConvOut* o = Output(ctx, static_cast<UInt32>(ctx->firstIndex));
    LSConvOut_ResetPtr(ctx, *o);
    UPS_SetOut1(ctx, &o->out);
}

void Deliver(LLSearch* ctx)
{
    Harvol* rec = ctx->record;
    if (ctx->outCount > 0 && ctx->err.count == 0) {
        // The reference array is sized once before the loop, and its address is taken after that.
        if (!VArray_Access(&ctx->outRefs, ctx->outCount)) {
            Fail(&ctx->err, kLErr_Memory);
        } else {
            auto* refs = static_cast<UInt32*>(VArray_Peek(&ctx->outRefs, 0));
            for (UInt32 i = 0; i < ctx->outCount; ++i) {
                LSConvOut* o = Output(ctx, i);
                LSConvOut_ResetPtr(ctx, *o);
                // The output's own text references have to be in place first, because the caller
                // reaches them through this one.
                refs[i] = Ref_Make(rec, &o->out, kRefResults);
            }
            UInt32 arrayRef = Ref_Make(rec, refs, kRefResults);
            if (ctx->api30) {
                rec->search.s30.count = ctx->outCount;
                rec->search.s30.results = arrayRef;
            } else {
                rec->search.s20.count = ctx->outCount;
                rec->search.s20.results = arrayRef;
            }
        }
    }
    // Reached also when there are no outputs or the array could not be made, so the first result
    // is either filled or cleared.
    DeliverFirst(ctx);
}

// Makes an output of each qualifying hit but delivers just the first result, without a count or
// array. The longest match wins, and a later hit that is not longer marks the search ambiguous:
// lengths 8, 12 give the second hit with no mark, while 12, 12 or 12, 8 give the first hit and the
// mark.
SInt32 LLSearch_Export_V1(LLSearch* ctx, GSearch* gs)
{
    HitOrder hits{gs};
    bool met = false;
    UInt32 best = 0;
    bool haveBest = false;
    ctx->outCount = 0;
    ctx->firstIndex = -1;
    for (UInt32 i = 0; i < hits.Count() && ctx->err.count == 0; ++i) {
        const LZipListElem& h = hits[i];
        if (IsWide(h)) continue;
        met = true;
        if (!Qualifies(h)) continue;
        if (!HarvolOut_Of_LZipListElem(ctx, h)) break;
        if (!haveBest || h.matchedLength > best) {
            best = h.matchedLength;
            haveBest = true;
            ctx->firstIndex = static_cast<SInt32>(ctx->outCount - 1);
        } else {
            ctx->exitCode = kHarvolAmbiguous;
        }
        ++gs->outMain;
    }
    if (!met && ctx->err.count == 0) {
        FallbackPass(ctx, gs);
        if (ctx->outCount > 1) ctx->exitCode = kHarvolAmbiguous;
    }
    DeliverFirst(ctx);
    return ctx->err.count;
}

SInt32 LLSearch_Export_V2(LLSearch* ctx, GSearch* gs)
{
    MainPassResult r = MainPass(ctx, gs, Keep::All);
    if (!r.met && ctx->err.count == 0) FallbackPass(ctx, gs);
    Deliver(ctx);
    return ctx->err.count;
}

// Sorts when the part carries order keys, then narrows the outputs by company. Mode 1 repeats the
// pass for company matches when the first pass produced some; mode 2 repeats it in either case,
// taking town entries when there were none. companyOutputs covers the longest match alone, so a
// company match on a shorter hit does not count.
SInt32 LLSearch_Export_V3(LLSearch* ctx, GSearch* gs)
{
    if (HasOrderKey(gs->gen->info)) LList_Sort(gs);
    MainPassResult r = MainPass(ctx, gs, Keep::All);
    if (ctx->param.filterMode == 1) {
        if (r.companyOutputs > 0) r = MainPass(ctx, gs, Keep::CompanyMatch);
    } else if (ctx->param.filterMode == 2) {
        r = MainPass(ctx, gs, r.companyOutputs > 0 ? Keep::CompanyMatch : Keep::TownEntry);
    }
    if (!r.met && ctx->err.count == 0) FallbackPass(ctx, gs);
    Deliver(ctx);
    return ctx->err.count;
}

}  // namespace

const char* UPS_GetAddress(LLSearch* ctx, UInt8* maximum)
{
    Harvol* rec = ctx->record;
    UInt32 ref = ctx->api30 ? rec->search.s30.address : rec->search.s20.address;
    *maximum = ctx->api30 ? rec->search.s30.addressMax : rec->search.s20.addressMax;
    return static_cast<const char*>(Ref_Resolve(rec, ref));
}

// Reads the newer layout without a check, so it may be called from API level 30 on.
const char* UPS_GetCompany(LLSearch* ctx, UInt8* maximum)
{
    Harvol* rec = ctx->record;
    *maximum = rec->search.s30.companyMax;
    return static_cast<const char*>(Ref_Resolve(rec, rec->search.s30.company));
}

void UPS_ClearResults(LLSearch* ctx)
{
    // The result fields hold references of this group, so they are cleared together with it.
    Ref_Release(ctx->record, kRefResults);
    UPS_SetOut1(ctx, nullptr);
    Harvol* rec = ctx->record;
    if (ctx->api30) {
        rec->search.s30.count = 0;
        rec->search.s30.results = 0;
    } else if (ctx->apiLevel >= 20) {
        rec->search.s20.count = 0;
        rec->search.s20.results = 0;
    }
}

void UPS_SetOut1(LLSearch* ctx, const HarvolOut30* out)
{
    Harvol* rec = ctx->record;
    if (ctx->api30) {
        if (out) std::memcpy(&rec->search.s30.first, out, sizeof(HarvolOut30));
        else std::memset(&rec->search.s30.first, 0, sizeof(HarvolOut30));
    } else {
        // Copies as many leading bytes as the older layout holds, which requires HarvolOut30 to
        // begin with that same layout.
        if (out) std::memcpy(&rec->search.s20.first, out, sizeof rec->search.s20.first);
        else std::memset(&rec->search.s20.first, 0, sizeof rec->search.s20.first);
    }
}

void UPS_SetResult(LLSearch* ctx, UInt32 code)
{
    if (ctx->api30) ctx->record->search.s30.exitCode = code;
    else ctx->record->search.s20.exitCode = code;
}

UInt32 UPS_GetExit(const Harvol* rec)
{
    return rec->apiLevel >= 30 ? rec->search.s30.exitCode : rec->search.s20.exitCode;  // as opened
}

SInt32 LLSearch_Export(LLSearch* ctx, GSearch* gs)
{
    UInt16 level = ctx->param.apiLevel;
    if (level < 20) return LLSearch_Export_V1(ctx, gs);
    if (level < 30) return LLSearch_Export_V2(ctx, gs);
    return LLSearch_Export_V3(ctx, gs);
}

// When several causes are set, a read error outranks a memory error, which outranks a bad request.
// An error also replaces the not-found or ambiguous code set earlier.
void LLSearch_SetExitCode(LLSearch* ctx)
{
    const LErr& err = ctx->err;
    UInt32 code = ctx->exitCode;
    if (err.causes & kLErr_Read) code = kHarvolReadError;
    else if (err.causes & kLErr_Memory) code = kHarvolOutOfMemory;
    else if (err.causes & kLErr_Request) code = kHarvolNoInput;
    else if (err.count != 0) code = kHarvolError;
    ctx->exitCode = code;
    UPS_SetResult(ctx, code);
}

}  // namespace harvol
