// The Torvil_ functions: records of 32-bit fields with the texts inside them, served through an
// inner Harvol record at API level 40 held in the handle.

#include <cstring>
#include <new>

#include "harvol/Harvol.h"
#include "harvol/HarvolDic.h"

// The inner record holds references to the text buffers beside it, so a handle must stay at the
// address where Torvil_Open built it; a copy would still refer to the original's buffers.
// lastCount is the bound that Torvil_Getrec checks its index against.
struct TorvilHandle {
    UInt16 callerLevel = 0;
    Harvol inner{};
    // The inner record refers to these copies of the caller's texts.
    char path[sizeof(TorvilOpenParam::path) + 1] = {};
    char address[sizeof(TorvilQuery::address) + 1] = {};
    char company[sizeof(TorvilQuery::company) + 1] = {};
    UInt32 extra[2] = {};
    UInt32 lastCount = 0;
};

namespace {

constexpr UInt16 kInnerLevel = 40;

// Copies at most `limit` bytes of a caller's text, cut at a letter boundary.
UInt32 CopyIn(char* out, const char* text, UInt32 length, UInt32 limit)
{
    // The field may be filled to its last byte without a terminator, so the scan stops at the
    // limit. The length passed in may also exceed the text: "ABC" with length 10 still has only 3
    // bytes to offer. The output needs room for limit + 1 bytes.
    UInt32 full = static_cast<UInt32>(strnlen(text, limit));
    UInt32 n = harvol::SJCutLength(text, full, length < limit ? length : limit);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

// A text into a caller's buffer of `size` bytes, cut at a letter boundary and terminated.
void set_str(char* buffer, UInt32 size, UInt32& lengthField, const char* text, UInt32 length)
{
    // A missing or empty text clears the whole buffer, while a real text leaves the bytes behind
    // its terminator as they were.
    if (!text || length == 0) {
        std::memset(buffer, 0, size);
        lengthField = 0;
        return;
    }
    // One byte is held back for the terminator, so a buffer of 100 bytes takes at most 99 bytes of
    // text.
    UInt32 n = harvol::SJCutLength(text, length, size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    lengthField = n;
}

void SetText(TorvilText100& field, const Harvol* inner, const HarvolText& text)
{
    set_str(field.text, sizeof field.text, field.length, static_cast<const char*>(Harvol_Resolve(inner, text.text)),
            text.length);
}

}  // namespace

extern "C" {

// Returns 0 on success, 1 for a null argument or when the path gets no reference, 3 when memory
// runs out or Harvol_Open gives a negative result, 6 for a level below 20, and otherwise the
// positive result of Harvol_Open. The outputs are written only on success.
SInt32 Torvil_Open(TorvilOpenParam* param, TorvilHandle** handle)
{
    if (!param || !handle) return 1;
    *handle = nullptr;
    auto* h = new (std::nothrow) TorvilHandle;
    if (!h) return 3;
    if (param->apiLevel <= 19) {
        delete h;
        return 6;
    }
    // Clamped, not truncated: 0x10013 cut to 16 bits would become 19 and fail the level tests made
    // later.
    h->callerLevel = static_cast<UInt16>(param->apiLevel > 0xFFFF ? 0xFFFF : param->apiLevel);
    CopyIn(h->path, param->path, sizeof param->path, sizeof param->path);
    h->inner.pathLength = 0xFF;
    h->inner.path.ref = Harvol_Reference(&h->inner, h->path);
    h->inner.unused = param->tag;
    h->inner.apiLevel = kInnerLevel;
    SInt32 result = h->inner.path.ref == 0 ? 1 : Harvol_Open(&h->inner);
    if (result != 0) {
        // The inner record lies inside the handle, so it has to be closed before the handle is
        // freed.
        Harvol_Close(&h->inner);
        delete h;
        return result < 0 ? 3 : result;
    }
    param->outputs[kTorvilOutOpenResult] = 0;
    param->outputs[kTorvilOutDicMajor] = h->inner.dicMajor;
    param->outputs[kTorvilOutDicMinor] = h->inner.dicMinor;
    param->outputs[kTorvilOutApiLevel] = static_cast<UInt32>(Harvol_SupportedApilevel());
    *handle = h;
    return 0;
}

// Copies the query into the handle, runs the inner search and returns its exit code, not the
// result of Harvol_Search. The caller's level decides which query fields are read or written: the
// company needs at least 30 and the extra values at least 40.
SInt32 Torvil_Search(TorvilHandle* h, TorvilQuery* query)
{
    if (!h || !query) return 1;
    const UInt16 caller = h->callerLevel;
    HarvolSearch30& s = h->inner.search.s30;
    if (caller > 9) {
        UInt32 n = CopyIn(h->address, query->address, query->addressLength, sizeof query->address);
        s.addressMax = static_cast<UInt8>(n);
        s.address = Harvol_Reference(&h->inner, h->address);
    }
    UInt32 companyLength = 0;
    // Below level 30 the company becomes an empty text, so the inner search still gets a reference
    // to a terminated string.
    if (caller > 29) companyLength = CopyIn(h->company, query->company, query->companyLength, sizeof query->company);
    else h->company[0] = '\0';
    // The inner length field has 8 bits: a length of 256 stored directly would turn into 0, so
    // longer names are cut to at most 255 bytes at a letter boundary.
    s.companyMax = static_cast<UInt8>(companyLength > 255 ? harvol::SJCutLength(h->company, companyLength, 255) : companyLength);
    s.company = Harvol_Reference(&h->inner, h->company);
    if (caller > 39) {
        h->extra[0] = query->extra[0];
        h->extra[1] = query->extra[1];
    }

    SInt32 r = Harvol_Search(&h->inner);  // the handle's record is open, so the search ran
    UInt32 exitCode = s.exitCode;
    // A failed search leaves no stale outcome behind in the query.
    h->lastCount = r == 0 ? s.count : 0;
    query->exitCode = exitCode;
    if (caller > 19) query->count = h->lastCount;
    return static_cast<SInt32>(exitCode);
}

// Copies one result of the last search into the caller's record. Valid indexes run from 0 to
// lastCount - 1; after a failed search or a compaction lastCount is 0, so any index returns 2.
SInt32 Torvil_Getrec(TorvilHandle* h, SInt32 index, TorvilRec* rec)
{
    if (!h || !rec) return 1;
    if (index < 0 || static_cast<UInt32>(index) >= h->lastCount) return 2;
    const Harvol* inner = &h->inner;
    // Two steps lead to a result: the results field refers to an array of 32-bit references, and
    // the element at the index refers to the result itself.
    auto* refs = static_cast<const UInt32*>(Harvol_Resolve(inner, inner->search.s30.results));
    auto* out = refs ? static_cast<const HarvolOut30*>(Harvol_Resolve(inner, refs[index])) : nullptr;
    if (!out) return 2;

    // The order must match the texts array of the inner result. The null slot at index 4 belongs
    // to the postal code, which has its own buffer type; kHarvolPostalCode must equal that index,
    // or SetText would be given a null field.
    TorvilText100* fields[9] = {&rec->addrPrefecture, &rec->addrFormer, &rec->addrTown, &rec->addrRest, nullptr,
                                &rec->prefecture,     &rec->currentCity, &rec->currentTown, &rec->rest};
    for (int k = 0; k < 9; ++k) {
        if (k == kHarvolPostalCode) {
            set_str(rec->postalCode, sizeof rec->postalCode, rec->postalCodeLength,
                    static_cast<const char*>(Harvol_Resolve(inner, out->texts[k].text)), out->texts[k].length);
        } else {
            SetText(*fields[k], inner, out->texts[k]);
        }
    }
    // For callers below level 30 the entry kind and company fields stay as they were passed in.
    if (h->callerLevel >= 30) {
        rec->entryKind = 0;
        rec->companyLength = 0;
        rec->company[0] = '\0';
        rec->entryKind = out->entryKind;
        set_str(rec->company, sizeof rec->company, rec->companyLength,
                static_cast<const char*>(Harvol_Resolve(inner, out->company)), out->companyLength);
    }
    return 0;
}

// The handle stays open, but a new Torvil_Search has to succeed before Torvil_Getrec can deliver
// again.
SInt32 Torvil_Compaction(TorvilHandle* h)
{
    if (!h) return 1;
    Harvol_Compaction(&h->inner);
    h->lastCount = 0;  // the results went with the work memory
    return 0;
}

SInt32 Torvil_Close(TorvilHandle* h)
{
    if (!h) return 1;
    Harvol_Close(&h->inner);
    delete h;
    return 0;
}

}  // extern "C"
