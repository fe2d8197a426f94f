/*
 * Finds the dictionary entries that match an address, and optionally a company name.
 * LLSearch_DoSearch copies the request into the context's parameters, walks the sorted
 * municipality lists for names that can begin the address, matches the town block of each one
 * found, and gathers hits that LLSearch_Export turns into results. The stages share one error
 * record and stop once it counts an error. LSearch_Init has to come first; LLSearch_Compact gives
 * back the lists but keeps the context usable, and LSearch_Done ends it.
 */
#include "harvol/HarvolSearch.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "harvol/HarvolExport.h"
#include "lantrex/base/References.h"

namespace harvol {

using namespace lbase;

namespace {

constexpr UInt32 kCatNameMax = 249;
constexpr UInt32 kCompanySimpleMode = 0x01E0;  // wildcards, kana letters, JIS-83 pairs, old and new forms
constexpr UInt32 kCompanyWordMode = 0x0182;    // JIS-83 pairs, old and new forms, best name reach
constexpr int kMaxWords = 5;

// Company-type words removed from a company name before the second company test.
const char* const kHojinWords[] = {
    "\x8a\x94\x8e\xae\x89\xef\x8e\xd0",  // 株式会社
    "\x81\x69\x8a\x94\x81\x6a",          // （株）
    "\x28\x8a\x94\x29",                  // (株)
    "\x97\x4c\x8c\xc0\x89\xef\x8e\xd0",  // 有限会社
    "\x81\x69\x97\x4c\x81\x6a",          // （有）
    "\x28\x97\x4c\x29",                  // (有)
    "\x8d\x87\x8e\x91\x89\xef\x8e\xd0",  // 合資会社
    "\x81\x69\x8d\x87\x81\x6a",          // （合）
    "\x28\x8d\x87\x29",                  // (合)
    "\x8d\x87\x96\xbc\x89\xef\x8e\xd0",  // 合名会社
    "\x81\x69\x96\xbc\x81\x6a",          // （名）
    "\x28\x96\xbc\x29",                  // (名)
    "\x91\x8a\x8c\xdd\x89\xef\x8e\xd0",  // 相互会社
    "\x81\x69\x91\x8a\x81\x6a",          // （相）
    "\x28\x91\x8a\x29",                  // (相)
    "\x8d\xe0\x92\x63\x96\x40\x90\x6c",  // 財団法人
    "\x81\x69\x8d\xe0\x81\x6a",          // （財）
    "\x28\x8d\xe0\x29",                  // (財)
    "\x8e\xd0\x92\x63\x96\x40\x90\x6c",  // 社団法人
    "\x81\x69\x8e\xd0\x81\x6a",          // （社）
    "\x28\x8e\xd0\x29",                  // (社)
    "\x8a\x77\x8d\x5a\x96\x40\x90\x6c",  // 学校法人
    "\x81\x69\x8a\x77\x81\x6a",          // （学）
    "\x28\x8a\x77\x29",                  // (学)
    "\x88\xe3\x97\xc3\x96\x40\x90\x6c",  // 医療法人
    "\x81\x69\x88\xe3\x81\x6a",          // （医）
    "\x28\x88\xe3\x29",                  // (医)
    // one-letter abbreviations of the vendor rows
    "\x87\x8a", "\x87\xfa", "\x87\x4d", "\x87\x83", "\x86\x9c", "\x87\x8b", "\x87\xfb", "\x87\x50",
    nullptr,
};

SInt32 Fail(LErr* err, UInt32 causes) { return LErr_SetFatal(err, causes); }

// Space letter at p: its width, or 0.
UInt32 SpaceWidth(const char* p)
{
    // A two-byte letter is tested as a whole. The end of the text gives 0, which ends the loops
    // that skip spaces.
    if (sjletterlen(p) == 2) return jissjspace(sjlettercode(p)) ? 2 : 0;
    return (*p != '\0' && issjspace(static_cast<UInt8>(*p))) ? 1 : 0;
}

// Copies at most `limit` bytes of text (cut at a letter boundary) and terminates.
UInt32 CopyCut(char* out, const char* text, UInt32 limit)
{
    // Looks one byte past the limit, so that a text that is too long is seen as such. Three
    // two-byte letters with limit 5 measure 6 and are cut to 4, not in the middle of a letter. The
    // output needs room for limit + 1 bytes.
    UInt32 n = static_cast<UInt32>(strnlen(text, limit + 1));
    n = SJCutLength(text, n, limit);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

// A joined name of at most 249 bytes, terminated after each step. An addition that does not fit is
// cut at a letter boundary, and length then tells the cut size, so later comparisons with it ask
// for the stored part alone.
struct CatName {
    char text[kCatNameMax + 1] = {};
    UInt32 length = 0;

    void Set(const char* a, UInt32 la) { length = 0; Append(a, la); }
    void Append(const char* s, UInt32 ls)
    {
        UInt32 n = SJCutLength(s, ls, kCatNameMax - length);
        std::memcpy(text + length, s, n);
        length += n;
        text[length] = '\0';
    }
};

// --- Company names ---

// Full width, katakana for hiragana, upper case for full-width lower-case letters.
void make_zenkata_string(const char* source, char* out, UInt32 size)
{
    // Widening comes first, so that letters typed in half width also fall into the ranges tested
    // below.
    sjstrhantozen(source, out, size);
    for (char* p = out; *p;) {
        if (sjletterlen(p) == 2) {
            unsigned code = sjlettercode(p);
            // Two offsets are needed because 0x7F is not a valid second byte in Shift-JIS: 0x82DD
            // becomes 0x837E, and the next letter, 0x82DE, becomes 0x8380.
            if (code >= 0x829F && code <= 0x82DD) code += 0xA1;
            else if (code >= 0x82DE && code <= 0x82F1) code += 0xA2;
            else if (code >= 0x8281 && code <= 0x829A) code -= 0x21;
            p[0] = static_cast<char>(code >> 8);
            p[1] = static_cast<char>(code);
            p += 2;
        } else {
            ++p;
        }
    }
}

struct Word {
    UInt32 start;
    UInt32 length;
};

// Splits at spaces of either width and keeps the first five words; later ones are ignored. A text
// that begins with a space gets a first word of length 0.
int SplitPos_SetSplit(const char* text, Word (&words)[kMaxWords])
{
    int count = 0;
    UInt32 pos = 0;
    while (count < kMaxWords && text[pos] != '\0') {
        UInt32 start = pos;
        while (text[pos] != '\0' && SpaceWidth(text + pos) == 0) pos += sjletterlen(text + pos);
        words[count++] = {start, pos - start};
        while (UInt32 w = SpaceWidth(text + pos)) pos += w;
    }
    return count;
}

// Passes when the element's name is used up, when an asterisk took part, or when the query is used
// up, so a query that is the beginning of a longer company name matches. The length test keeps an
// empty query from passing as used up.
bool SimpleCompanyTest(const char* query, const char* element)
{
    UInt32 elementLength = static_cast<UInt32>(std::strlen(element));
    UInt32 queryLength = static_cast<UInt32>(std::strlen(query));
    WildResult r = WildMatch(query, element, kCompanySimpleMode);
    if (r.nameReach >= elementLength || r.asterisk) return true;
    return queryLength > 0 && r.maskReach >= queryLength;
}

// Each query word has to occur somewhere inside a word of the element, in no particular order: the
// words A B match an element B A. A query without words passes.
bool WordCompanyTest(const char* query, const char* element)
{
    Word qw[kMaxWords], ew[kMaxWords];
    int qn = SplitPos_SetSplit(query, qw);
    int en = SplitPos_SetSplit(element, ew);
    for (int i = 0; i < qn; ++i) {
        bool found = false;
        for (int j = 0; j < en && !found; ++j) {
            for (UInt32 p = ew[j].start; p < ew[j].start + ew[j].length && !found; p += sjletterlen(element + p)) {
                // The roles are swapped here: the element is the text searched and the query word
                // is the name. The name argument runs on to the end of the query, so a reach of at
                // least the word's own length is enough.
                WildResult r = WildMatch(element + p, query + qw[i].start, kCompanyWordMode);
                if (r.nameReach >= qw[i].length) found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

bool CompanyTests(const char* query, const char* element)
{
    return SimpleCompanyTest(query, element) || WordCompanyTest(query, element);
}

// --- Walk through one sorted L12 list ---

struct LXInfo {
    L12ListKind kind = kListPrefecture;
    L12Image** list = nullptr;
    UInt32 count = 0;
    const LDB_L12* l12 = nullptr;
    const char* address = nullptr;
    UInt32 addressLength = 0;
    UInt32 noWildLength = 0;
    bool hasWild = false;
    bool ended = false;
    bool fullName = false;       // the last candidate's list name matched in full
    int indexMode = 0;           // 0 one letter, 1 the variant forms of the first letter, 2 whole list
    UInt16 key = 0;
    UInt32 position = 0;
    GetItaijiInfo itaiji{};
    UInt16 visited[16] = {};
    int visitedCount = 0;
};

const char* ListName(const L12Image* image, L12ListKind kind, UInt32& length)
{
    switch (kind) {
    case kListPrefecture: length = image->prefLength; return image->Prefecture();
    case kListFormer: length = image->oldLength; return image->Former();
    default: length = image->newLength; return image->Current();
    }
}

SInt32 EntryByLetter(const LXInfo& x, UInt16 key)
{
    return x.kind == kListPrefecture ? LL12N_EntryByLetter(x.l12, key)
           : x.kind == kListFormer   ? LL12K_EntryByLetter(x.l12, key)
                                     : LL12R_EntryByLetter(x.l12, key);
}

// Moves to the index run of the next variant form not walked yet; false when none is left.
bool NextVariantRun(LXInfo& x, UInt16 code)
{
    // A nonzero code starts the enumeration of forms and 0 continues it, so code is cleared after
    // the first call.
    for (;;) {
        UInt16 form = GetItaijiCodes_dbcsonly(&x.itaiji, code, static_cast<SInt32>(kWildDetect));
        code = 0;
        if (form == 0) return false;
        bool seen = false;
        // A form that comes up again is skipped, since walking its run twice would collect the
        // same rows twice.
        for (int i = 0; i < x.visitedCount; ++i) seen = seen || x.visited[i] == form;
        if (seen) continue;
        if (x.visitedCount < 16) x.visited[x.visitedCount++] = form;
        SInt32 pos = EntryByLetter(x, form);
        // The form starts no name in this list, but it stays in visited; LL12_SearchStart relies
        // on that to tell it from a letter without forms.
        if (pos < 0) continue;
        x.key = form;
        x.position = static_cast<UInt32>(pos);
        return true;
    }
}

bool IsCandidate(LXInfo& x, const L12Image* image)
{
    UInt32 length = 0;
    const char* name = ListName(image, x.kind, length);
    x.fullName = false;
    if (!x.hasWild) {
        // Without wildcards the whole list name has to stand at the start of the address.
        if (sjstrnmatchlen(x.address, name, length) < length) return false;
        x.fullName = true;
        return true;
    }
    WildResult r = WildMatch(x.address, name, kWildModeName);
    if (r.nameReach >= length) {
        x.fullName = true;
        return true;
    }
    // An asterisk can stand for the rest of the name, so the row remains a candidate, but fullName
    // stays false.
    return r.asterisk;
}

// Whether the walk has passed every name that could begin the address.
bool SortsAfterAddress(const LXInfo& x, const L12Image* image)
{
    if (x.hasWild || x.noWildLength == 0) return false;
    UInt32 length = 0;
    const char* name = ListName(image, x.kind, length);
    // Compares over the shorter of the two lengths, so a name that is itself the beginning of the
    // address does not count as passed. Stopping on this relies on the list being in byte order.
    // With wildcards the order says nothing, and the walk goes on to the end of its run.
    UInt32 k = length < x.noWildLength ? length : x.noWildLength;
    return std::memcmp(name, x.address, k) > 0;
}

// Returns the next candidate or null at the end. A run ends at the end of the list, at another
// first letter or past the address; the variant mode then moves to the run of the next form. Once
// ended is set, further calls return null.
const L12Image* LL12_SearchNext(LXInfo& x)
{
    while (!x.ended) {
        if (x.position >= x.count) {
            if (x.indexMode == 1 && NextVariantRun(x, 0)) continue;
            x.ended = true;
            break;
        }
        const L12Image* image = x.list[x.position];
        if (x.indexMode != 2) {
            UInt32 length = 0;
            if (L12_LetterKey(ListName(image, x.kind, length)) != x.key || SortsAfterAddress(x, image)) {
                if (x.indexMode == 1 && NextVariantRun(x, 0)) continue;
                x.ended = true;
                break;
            }
        }
        // Advanced before the test, so that the next call goes on behind a row that is returned.
        ++x.position;
        if (IsCandidate(x, image)) return image;
    }
    return nullptr;
}

const L12Image* LL12_SearchStart(const GENDB* gen, LXInfo& x, L12ListKind kind, const LZipParam& param)
{
    x = LXInfo{};
    x.kind = kind;
    x.l12 = &gen->l12;
    x.count = gen->l12.count;
    x.list = kind == kListPrefecture ? gen->l12.byPrefecture : kind == kListFormer ? gen->l12.byFormer : gen->l12.byCurrent;
    x.address = param.address;
    x.addressLength = param.addressLength;
    x.noWildLength = param.addressNoWildLength;
    x.hasWild = param.addressHasWild;
    if (x.count == 0 || !x.list) {
        x.ended = true;
        return nullptr;
    }
    // A plain two-byte first letter needs a single index run; if no name starts with it, the walk
    // is over before it begins.
    if (x.noWildLength >= 2 && sjletterlen(x.address) == 2) {
        x.indexMode = 0;
        x.key = L12_LetterKey(x.address);
        SInt32 pos = EntryByLetter(x, x.key);
        if (pos < 0) {
            x.ended = true;
            return nullptr;
        }
        x.position = static_cast<UInt32>(pos);
    } else if (x.addressLength > 0 && NextVariantRun(x, static_cast<UInt16>(sjlettercode(x.address)))) {
        x.indexMode = 1;
    } else if (x.visitedCount > 0) {
        x.ended = true;  // the first letter has variant forms, none of which starts a name
        return nullptr;
    } else {
        // Taken when the address is empty or its first letter yields no forms. The index cannot
        // help then, so the walk tests the whole list.
        x.indexMode = 2;
        x.position = 0;
    }
    return LL12_SearchNext(x);
}

// 0 when the names are not consumed in full; 2 when they cover the whole address (or all but
// asterisks), 1 otherwise.
int recmatch_L12(const LZipParam& param, const CatName& names)
{
    WildResult r = WildMatch(param.address, names.text, kWildModeName);
    if (r.nameReach < names.length) return 0;
    // With 12 bytes of names matched against a 20-byte address the result is 1; if the other 8
    // bytes are asterisks, it is 2.
    if (r.maskReach >= param.addressLength || v4_issjasteriskonly(param.address + r.maskReach)) return 2;
    return 1;
}

// Tells which kind of digit follows the matched part: 1 for a one-byte digit, 2 for a two-byte
// letter accepted by either digit test, 0 for other letters and the end of the text.
UInt32 NextLetterKind(const char* p)
{
    if (*p == '\0') return 0;
    if (sjletterlen(p) == 1) return issjdigit(static_cast<UInt8>(*p)) ? 1 : 0;
    unsigned code = sjlettercode(p);
    return (jissjdigit(code) || jissjjdigit(static_cast<UInt16>(code))) ? 2 : 0;
}

SInt32 MaskMatchAfter_L12Under(GSearch* gs, const L12Image* l12, const CatName& names)
{
    LErr* err = gs->err;
    // A municipality without a town block adds no hit and counts no error.
    if (l12->blockOffset & kNoTownBlock) return err->count;
    L3ReadAhead& ra = gs->readAhead[0];
    if (L3ReadAhead_Read(gs->gen, &ra, l12->blockOffset, err) != 0) return err->count;
    const LZipParam& param = *gs->param;
    for (UInt32 i = 0; i < L3ReadAhead_Count(&ra) && err->count == 0; ++i) {
        const L34Image* elem = L3ReadAhead_Item(&ra, i);
        bool wide = (elem->flags & kL34Wide) != 0;
        CatName cat = names;
        // A municipality-wide element is matched by the names alone, so its matched length ends
        // before the town part of the address.
        if (!wide) cat.Append(elem->town, elem->townLength);
        WildResult r = WildMatch(param.address, cat.text, kWildModeName);
        if (!wide && r.nameReach < cat.length) continue;
        // Held within the address, because the next letter is read at this offset.
        UInt32 matched = r.maskReach > param.addressLength ? param.addressLength : r.maskReach;
        auto* hit = static_cast<LZipListElem*>(VPArray_Access(&gs->hitList, gs->hitCount));
        if (!hit) return Fail(err, kLErr_Memory);
        hit->matchedLength = matched;
        hit->zero = 0;
        hit->nextKind = NextLetterKind(param.address + matched);
        // Slots are reused from one search to the next, so an old company mark has to go before
        // the test below.
        hit->flags = 0;
        hit->l12 = l12;
        // The element is copied because the same read-ahead takes the block of the next
        // municipality.
        hit->elem = *elem;
        if (elem->entryKind == kEntryCompany && GSearch_MatchHojin(&param, elem->company)) hit->flags |= kCompanyMatch;
        ++gs->hitCount;
        ++gs->hits;
    }
    return err->count;
}

// Walks the prefecture list first and turns to the former municipality names when no prefecture
// name matched in full, as with an address that leaves the prefecture out. Rows found in either
// pass are matched the same way.
SInt32 LZipName_SearchStart_ForAnalysis(GSearch* gs)
{
    LErr* err = gs->err;
    const LZipParam& param = *gs->param;
    const GENDB* gen = gs->gen;
    bool anyFull = false;
    for (int pass = 0; pass < 2 && err->count == 0; ++pass) {
        if (pass == 1 && anyFull) break;
        LXInfo x;
        L12ListKind kind = pass == 0 ? kListPrefecture : kListFormer;
        for (const L12Image* image = LL12_SearchStart(gen, x, kind, param); image && err->count == 0;
             image = LL12_SearchNext(x)) {
            if (x.fullName) anyFull = true;
            CatName names;
            names.Set(image->Prefecture(), image->prefLength);
            names.Append(image->Former(), image->oldLength);
            // The joined prefecture and former name are tried first, then the former name alone.
            // The form that matched is passed on, since the town name is appended to it.
            if (recmatch_L12(param, names) == 0) {
                names.Set(image->Former(), image->oldLength);
                if (recmatch_L12(param, names) == 0) continue;
            }
            MaskMatchAfter_L12Under(gs, image, names);
        }
    }
    return err->count;
}

// Marks nothing itself; it passes straight on to the two-pass search.
SInt32 LAddr_MarkJiscode(GSearch* gs) { return LZipName_SearchStart_ForAnalysis(gs); }

// --- Parameters ---

void LLSearch_SetParameter(LLSearch* ctx)
{
    LZipParam& param = ctx->param;
    // Starts from defaults, so that nothing of the previous request is carried over.
    param = LZipParam{};
    param.apiLevel = ctx->apiLevel;
    param.constant = 210;
    param.listLimit = param.apiLevel > 31 ? 0 : 500;
    // A starting value; LLSearch_SetParameterAfter lowers it to 1 when no company is given.
    param.filterMode = 2;
    if (param.apiLevel >= 10) {
        param.wildMode[0] = 0xFC0;
        param.wildMode[1] = kWildModeName;
        param.wildFlags = kWildDetect;
    }
    UInt8 addressMax = 0;
    const char* address = UPS_GetAddress(ctx, &addressMax);
    if (!address) {
        // A missing address is a request error, while an empty one is accepted.
        Fail(&ctx->err, kLErr_Request);
    } else {
        // The smaller of the caller's maximum and the size of the query field limits the copy.
        param.addressLength = CopyCut(param.address, address, addressMax < kMaxQueryText ? addressMax : kMaxQueryText);
    }
    if (ctx->api30) {
        UInt8 companyMax = 0;
        const char* company = UPS_GetCompany(ctx, &companyMax);
        if (!company) {
            // From API level 30 on the company reference has to resolve, even if the text behind
            // it is empty.
            Fail(&ctx->err, kLErr_Request);
        } else {
            param.companyLength = CopyCut(param.company, company, companyMax < kMaxQueryText ? companyMax : kMaxQueryText);
            if (param.companyLength > 0) {
                param.strippedLength = CopyCut(param.stripped, param.company, kMaxQueryText + 1);
                // When no word was removed, the stripped form is emptied, because testing it would
                // repeat the first company test.
                if (strip_hojintype(param.stripped) == 0) {
                    param.stripped[0] = '\0';
                    param.strippedLength = 0;
                } else {
                    param.strippedLength = static_cast<UInt32>(std::strlen(param.stripped));
                }
            }
        }
    }
}

// Derives the remaining values from the copied texts, so it has to follow LLSearch_SetParameter. A
// company made up of asterisks counts as not given.
void LLSearch_SetParameterAfter(LLSearch* ctx)
{
    LZipParam& param = ctx->param;
    param.companyGiven = param.companyLength > 0 && !v4_issjasteriskonly(param.company);
    if (param.filterMode == 2 && !param.companyGiven) param.filterMode = 1;
    param.addressHasWild = v4_issjcontainwildcard(param.address, kWildDetect) != 0;
    param.addressNoWildLength = v4_sjnowildcardlen(param.address, kWildDetect);
    param.companyHasWild = v4_issjcontainwildcard(param.company, kWildDetect) != 0;
    param.companyNoWildLength = v4_sjnowildcardlen(param.company, kWildDetect);
}

void GSearch_Init(GSearch* gs, GENDB* gen, LLSearch* ctx)
{
    // The search keeps pointers into the context, so it sees each new request without being set up
    // again.
    gs->gen = gen;
    gs->err = &ctx->err;
    gs->param = &ctx->param;
}

// The lists are made at the first search and kept for later ones; a new search resets the hit
// count and overwrites the slots.
void GSearch_Lists(GSearch* gs)
{
    if (gs->listsReady) return;
    VPArray_Init(&gs->hitList, nullptr, sizeof(LZipListElem), 50);
    VArray_Init(&gs->order, nullptr, sizeof(UInt32), 50);
    gs->listsReady = true;
}

void GSearch_Compact(GSearch* gs)
{
    // The arrays may be released only if they were set up. Clearing listsReady lets the next
    // search create them anew.
    if (gs->listsReady) {
        VPArray_Done(&gs->hitList);
        VArray_Done(&gs->order);
    }
    gs->listsReady = false;
    gs->hitCount = 0;
    L3ReadAhead_Done(&gs->readAhead[0]);
    L3ReadAhead_Done(&gs->readAhead[1]);
}

}  // namespace

// Shortens the text in place and returns the number of words removed. It steps letter by letter,
// so a word is not found starting at the second byte of a letter.
SInt32 strip_hojintype(char* text)
{
    SInt32 removed = 0;
    for (int w = 0; kHojinWords[w]; ++w) {
        const char* word = kHojinWords[w];
        UInt32 wordLength = static_cast<UInt32>(std::strlen(word));
        char* p = text;
        while (*p) {
            UInt32 textLength = static_cast<UInt32>(std::strlen(text));
            // A text that consists of nothing but the word is kept.
            if (sjstrnmatchlen(p, word, wordLength) == wordLength && wordLength < textLength) {
                // The space behind the word goes with it: an 8-byte word, a 2-byte space and a
                // 6-byte name leave the 6 bytes of the name.
                UInt32 cut = wordLength + SpaceWidth(p + wordLength);
                std::memmove(p, p + cut, std::strlen(p + cut) + 1);
                ++removed;
                // Stays at the same place, because the text moved up may begin with the word
                // again.
                continue;
            }
            p += sjletterlen(p);
        }
    }
    return removed;
}

bool GSearch_MatchHojin(const LZipParam* param, const char* company)
{
    // Twice the source size, since widening can turn one byte into two.
    char element[2 * kMaxCompanyName + 2];
    char query[2 * kMaxQueryText + 4];
    make_zenkata_string(company, element, sizeof element);
    make_zenkata_string(param->company, query, sizeof query);
    if (CompanyTests(query, element)) return true;
    // Both sides have to be in the same widened form, so the stripped name is converted into the
    // same buffer before the tests are repeated.
    if (param->strippedLength > 0) {
        make_zenkata_string(param->stripped, query, sizeof query);
        if (CompanyTests(query, element)) return true;
    }
    return false;
}

SInt32 LSearch_Init(LDB* ldb, Harvol* record, LLSearch** context)
{
    *context = nullptr;
    if (!ldb || !record) return -1;
    auto* ctx = new (std::nothrow) LLSearch;
    auto* g0 = new (std::nothrow) GSearch;
    auto* g1 = new (std::nothrow) GSearch;
    // The three allocations are checked together; deleting a null pointer does nothing, so the
    // ones that succeeded are released without further tests.
    if (!ctx || !g0 || !g1) {
        delete ctx;
        delete g0;
        delete g1;
        return -1;
    }
    ctx->ldb = ldb;
    ctx->record = record;
    LErr_Init(&ctx->err, LDB_LogStream(ldb));
    // The level is taken once, when the context is made, and decides the record layout for its
    // whole life.
    ctx->apiLevel = record->apiLevel;
    ctx->api30 = record->apiLevel >= 30;
    ctx->gsearch[0] = g0;
    ctx->gsearch[1] = g1;
    GSearch_Init(g0, &ldb->gen[0], ctx);
    GSearch_Init(g1, &ldb->gen[1], ctx);
    *context = ctx;
    return 0;
}

// Frees the hit and output lists and the town blocks, and releases the result references, since
// these point into the outputs. The next search sets the lists up again.
void LLSearch_Compact(LLSearch* ctx)
{
    if (!ctx) return;
    for (GSearch* gs : ctx->gsearch)
        if (gs) GSearch_Compact(gs);
    if (ctx->listsReady) {
        VPArray_Done(&ctx->outList);
        VArray_Done(&ctx->outRefs);
    }
    ctx->listsReady = false;
    ctx->outCount = 0;
    ctx->firstIndex = -1;
    Ref_Release(ctx->record, kRefResults);
}

SInt32 LSearch_Done(LLSearch* ctx)
{
    if (!ctx) return 0;
    // Has to run before the deletions, because it still uses both searches. The engine and the
    // record are left alone.
    LLSearch_Compact(ctx);
    delete ctx->gsearch[0];
    delete ctx->gsearch[1];
    delete ctx;
    return 0;
}

void LLSearch_Lists(LLSearch* ctx)
{
    if (ctx->listsReady) return;
    VPArray_Init(&ctx->outList, nullptr, sizeof(LSConvOut), 50);
    VArray_Init(&ctx->outRefs, nullptr, sizeof(UInt32), 50);
    ctx->listsReady = true;
}

// Runs one search and writes the results and the exit code into the record. Without withParameters
// it repeats the search with the parameters last set. The return value is the error count, so a
// search that finds nothing still returns 0.
SInt32 LLSearch_DoSearch(LLSearch* ctx, bool withParameters)
{
    LErr& err = ctx->err;
    UPS_ClearResults(ctx);

    // Request, read and memory errors of the last search are forgiven; damage is not.
    err.causes &= ~(1u | kLErr_Request);
    if (err.count != 0) {
        err.causes &= ~(kLErr_Read | kLErr_Memory);
        // The count is dropped when no cause is left. Otherwise it stays, the search steps below
        // are skipped, and the call ends with an error code.
        if (err.causes == 0) err.count = 0;
    }
    if (err.count == 0 && withParameters) {
        LLSearch_SetParameter(ctx);
        LLSearch_SetParameterAfter(ctx);
    }

    GSearch* gs = ctx->gsearch[0];
    gs->hits = gs->outMain = gs->outFallback = gs->bestLength = 0;
    // The list is emptied by its count alone; its memory is used again.
    gs->hitCount = 0;
    gs->sorted = false;
    ctx->outCount = 0;
    ctx->firstIndex = -1;
    GSearch_Lists(gs);
    LLSearch_Lists(ctx);

    if (err.count == 0) LAddr_MarkJiscode(gs);
    // Set before the export, because the oldest exporter may raise it to ambiguous.
    ctx->exitCode = 0;
    if (err.count == 0) LLSearch_Export(ctx, gs);
    // Also covers a search that was skipped or failed before its first output;
    // LLSearch_SetExitCode then replaces not-found with the error.
    if (ctx->outCount == 0) {
        UPS_SetOut1(ctx, nullptr);
        ctx->exitCode = kHarvolNotFound;
    }
    LLSearch_SetExitCode(ctx);
    return err.count;
}

}  // namespace harvol
