// The search session: creation and end, request parameters, the search objects' key matchers
// and the search driver that dispatches the modes.

#include <algorithm>
#include <cstring>

#include "lantrex/engine/Address.h"
#include "lantrex/engine/Session.h"

namespace lantrex {

using namespace lbase;

namespace {

// Runs a search session from its creation to its end. LSearch_Init ties up to three search objects
// to the session's shared error state and parameters. For each request LLSearch_DoGFSearch picks
// the objects by mode, turns the caller's input into parameters, derives the key bits from them,
// marks the matching municipalities and calls a tree or list export. LLSearch_SetParameter has to
// run before LLSearch_SetParameterAfter, and the key bits have to be set before marking. Failures
// are collected in the error state, which LLSearch_SetExitCode turns into the result code.
bool Present(const char* text) { return text[0] && !v4_issjasteriskonly(text); }

// Copies at most `limit` bytes, stops at an embedded NUL and leaves room for the terminator. The
// whole buffer is zeroed first, so the text always ends and no bytes of an earlier request remain.
void CopyCut(char* into, size_t size, const std::string& from, UInt32 limit)
{
    std::memset(into, 0, size);
    size_t n = std::min<size_t>({from.size(), size - 1, limit});
    size_t nul = from.find('\0');
    if (nul != std::string::npos) n = std::min(n, nul);
    std::memcpy(into, from.data(), n);
}

// Full-width katakana and hiragana (and full-width digits and letters) in the half-width form
// the dictionaries keep their kana names in.
void KanaToHalf(char* text, size_t size)
{
    std::string out;
    for (size_t i = 0; text[i];) {
        UInt8 b = static_cast<UInt8>(text[i]);
        // Single bytes, and a lead byte with nothing after it, pass through unchanged.
        if (!issjkanji(b) || !text[i + 1]) {
            out += text[i++];
            continue;
        }
        UInt16 code = static_cast<UInt16>((b << 8) | static_cast<UInt8>(text[i + 1]));
        i += 2;
        // Hiragana is first moved to the katakana block. Trail byte 0x7F is not used in Shift-JIS,
        // so codes from there on shift by one: 0x82DD becomes 0x837E, but 0x82DE becomes 0x8380.
        if (code >= 0x829F && code <= 0x82F1) {
            code = static_cast<UInt16>(code - 0x829F + 0x8340);
            if (code >= 0x837F) ++code;
        }
        unsigned half = sjzentohan(code);
        // Letters without a single-byte form, kanji among them, keep their two bytes.
        if (half == code || half > 0xFF) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
            continue;
        }
        out += static_cast<char>(half);
        // Half-width kana write the voicing mark as a byte of its own. Widening the bare letter
        // again shows which mark was lost: 0x834B narrows to 0xB6, which widens to 0x834A, one
        // less, so 0xDE follows; 0x8370 lies two above 0x836E, so 0xDF follows. The code 0x8394
        // does not lie next to its bare letter and is tested by itself.
        unsigned back = sjhantozen(half);
        if (code == 0x8394) out += static_cast<char>(0xDE);  // vu
        else if (back + 1 == code) out += static_cast<char>(0xDE);
        else if (back + 2 == code && half >= 0xCA && half <= 0xCE) out += static_cast<char>(0xDF);
    }
    // Never longer than the typed text; still cut at a letter should the buffer be smaller.
    size_t n = 0;
    while (n < out.size()) {
        size_t w = issjkanji(static_cast<UInt8>(out[n])) && n + 1 < out.size() ? 2 : 1;
        if (n + w > size - 1) break;
        n += w;
    }
    std::memcpy(text, out.data(), n);
    text[n] = 0;
}

// The search object keeps pointers to the session's error state and parameters, so it sees each
// new request without being set up again, and the session must stay at its address. `valid` is set
// last; the driver ignores objects without it.
void GSearch_Init(GSearch& g, LLSearch& s, GDB& db, GFILES& files, GDB* diff)
{
    g.db = &db;
    g.files = &files;
    g.diff = diff;
    g.err = &s.err;
    g.param = &s.param;
    GSearchMark_Init(g);
    g.valid = true;
}

// Rebuilds the key bits from the parameters. The first corporate name becomes bit 0x80 of key1,
// while the second and third become bits 0x01 and 0x02 of key2.
SInt32 GSearch_SetGSearchParam(GSearch& g)
{
    const LZipParam& p = *g.param;
    g.keyCount = 0;
    g.key1 = 0;
    g.key2 = 0x08;
    if (p.searchFlags & 0x04) g.key2 |= 0x10;
    if (p.keyFlags & 0x02) g.key1 |= 0x08;
    if (p.kana.flags & 1) g.key1 |= 0x10;
    if (p.romaji.flags & 1) g.key1 |= 0x20;
    if (p.keyFlags & 0x01) g.key1 |= 0x01;
    if (p.keyFlags & 0x04) g.key1 |= 0x02;
    if (p.zip.flags & kZipHasWildcard) g.key1 |= 0x04;
    if (p.telFlags & 1) g.key1 |= 0x40;
    if (p.corpNameFlags & 1) g.key1 |= 0x80;
    g.key2 |= (p.corpNameFlags >> 1) & 0x07;
    // Bits 0x02 and 0x04 of key1 only qualify the postal code and are left out, so a postal code
    // with wildcards still counts as one key.
    for (UInt8 b : {UInt8(0x01), UInt8(0x08), UInt8(0x10), UInt8(0x20), UInt8(0x40), UInt8(0x80)})
        if (g.key1 & b) ++g.keyCount;
    for (UInt8 b : {UInt8(0x01), UInt8(0x02), UInt8(0x04)})
        if (g.key2 & b) ++g.keyCount;
    return 0;
}

// Lets each present key mark its municipalities and then combines the marks. Keys run one after
// the other and an error stops those that follow.
SInt32 GSearch_ListupJiscode(GSearch& g)
{
    LErr* err = g.err;
    const LZipParam& p = *g.param;
    if (g.key1 & 0x40) {
        // The mark type has to be chosen before marking and the marks fixed afterwards; the two
        // postal-code branches below follow the same three steps.
        GSearchMark_SetMarkType(g, 32);
        LTEL_Marking(g, p.tel);
        GSearchMark_FixMarks(g);
        if (err->count) return err->count;
    }
    if (g.key1 & 0x01) {
        if (g.key1 & 0x02) {
            GSearchMark_SetMarkType(g, 16);
            LNZIP_Marking(g, p.zip);
            GSearchMark_FixMarks(g);
        } else if (LZIP_MarkJiscode(g, p.zip) != 0) {
            LErr_SetError(err);
        }
        // With the corporate search on, the postal codes of companies are marked as well, in the
        // same form as the address side.
        if (err->count == 0 && (g.key2 & 0x10)) {
            if (g.key1 & 0x02) {
                GSearchMark_SetMarkType(g, 256);
                HozinZip7_Marking(g, p.zip);
                GSearchMark_FixMarks(g);
            } else if (HozinZip5_MarkJiscode(g, p.zip) != 0) {
                LErr_SetError(err);
            }
        }
        // The postal code was counted above, so one key means it is the only one and the name keys
        // need not be tried.
        if (g.keyCount <= 1) {
            GSearch_AndOrMark(g, false);
            return err->count;
        }
    }
    if (err->count) return err->count;
    if (g.key1 & 0x08) LAddr_MarkJiscode(g, 1);
    if (err->count == 0 && (g.key1 & 0x10)) LAddr_MarkJiscode(g, 0);
    if (err->count == 0 && (g.key1 & 0x20)) LAddr_MarkJiscode(g, 2);
    if (err->count == 0 && (g.key1 & 0x80)) LHozin_MarkJiscode(g, 1);
    if (err->count == 0 && (g.key2 & 0x01)) LHozin_MarkJiscode(g, 0);
    if (err->count == 0 && (g.key2 & 0x02)) LHozin_MarkJiscode(g, 3);
    if (err->count) return err->count;
    // A request without any key marks everything, since GSearch_SetGSearchParam sets bit 0x08 of
    // key2 in each case.
    if (g.keyCount > 0)
        GSearch_AndOrMark(g, g.keyCount > 1);
    else if (g.key2 & 0x08)
        GSearch_MarkAll(g);
    return err->count;
}

// A key typed for names the dictionary set does not hold (kana, romaji, companies) would leave
// the request without that key and so list everything: such a request is not served.
bool UnservedKey(const LLSearch& s)
{
    UInt16 set = s.engine->files[0].setFlags;
    // Going through c_str() cuts the text at the first NUL, as CopyCut does, so both judge the
    // same text.
    auto typed = [](const std::string& t) { return Present(std::string(t.c_str()).c_str()); };
    if (s.mode == 12 || s.mode == 11) return false;
    if (typed(s.kana) && !(set & kSetKana)) return true;
    // Below block size 523 the romaji field is not read by LLSearch_SetParameter either, so it
    // cannot be an unserved key.
    if (typed(s.romaji) && s.out.blockSize >= 523 && !(set & kSetRomaji)) return true;
    if (s.option[5] == 1 && !(set & kSetCorporate))
        for (const std::string& c : s.corpName)
            if (typed(c)) return true;
    return false;
}

// Prepares a new request: clears old errors, reads the caller's input if `import` is set, and
// resets the marks. Without `import` the parameters of the previous request stay in force.
void DoGFSearch_ResetParam(LLSearch& s, GSearch* a, GSearch* b, bool import)
{
    LZS_ClearError(s);
    if (s.err.count == 0) {
        s.err.causes &= ~kCauseLevel;
        LZS_ClearError(s);
    }
    if (import) {
        LLSearch_SetParameter(s, false);
        LLSearch_SetParameterAfter(s);
    }
    for (GSearch* g : {a, b})
        if (g && s.err.count == 0) GSearch_MarkReset(*g);
}

}  // namespace

// Creates the session, or returns null when memory runs out or a dictionary file cannot be opened.
// Object 0 searches the main dictionary and knows the difference one, object 1 searches the
// difference dictionary if there is one, and object 2 searches the main dictionary alone.
std::unique_ptr<LLSearch> LSearch_Init(LDB& engine, RecordReferences& refs)
{
    std::unique_ptr<LLSearch> s;
    try {
        s = std::make_unique<LLSearch>();
        s->engine = &engine;
        s->refs = &refs;
        // Comes before the files are opened, because opening them reports through this error
        // state.
        LErr_Init(&s->err, engine.log.stream);
        GFILES_OpenClone(s->clone[0], engine.files[0], &s->err);
        if (s->err.count == 0) GSearch_Init(s->g[0], *s, engine.db[0], s->clone[0], engine.HasDiff() ? &engine.db[1] : nullptr);
        if (s->err.count == 0 && engine.HasDiff()) {
            GFILES_OpenClone(s->clone[1], engine.files[1], &s->err);
            if (s->err.count == 0) GSearch_Init(s->g[1], *s, engine.db[1], s->clone[1], nullptr);
        }
        // Shares the file clone of object 0, so there are two clones to release for three search
        // objects.
        if (s->err.count == 0) GSearch_Init(s->g[2], *s, engine.db[0], s->clone[0], nullptr);
    } catch (const std::bad_alloc&) {
        // Once the session exists, the failure is recorded so that the common path below closes
        // what was already opened.
        if (s) Fail(&s->err, kCauseMemory);
        else return nullptr;
    }
    if (s->err.count != 0) {
        LSearch_Done(s);
        return nullptr;
    }
    return s;
}

// Frees the results first, then the file clones, then the session itself, and leaves the caller's
// pointer null. A null session is accepted.
void LSearch_Done(std::unique_ptr<LLSearch>& s)
{
    if (!s) return;
    LLSearch_Compact(*s);
    GFILES_Release(s->clone[0]);
    GFILES_Release(s->clone[1]);
    s.reset();
}

// The block size survives because it describes the caller's block and decides which options are
// read; the result survives because LLSearch_SetExitCode clears the outputs after setting it.
void LLSearch_ClearOutputs(LLSearch& s)
{
    UInt16 size = s.out.blockSize, result = s.out.result;
    s.out = Outputs{};
    s.out.blockSize = size;
    s.out.result = result;
}

void LLSearch_Compact(LLSearch& s)
{
    if (s.refs) s.refs->ReleasePublished();
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    for (auto* v : {&s.lines, &s.exceptLines, &s.corpLines}) std::vector<KestraListElement>().swap(*v);
    std::vector<PubHozin>().swap(s.hozin);
    for (auto& l : s.level) std::vector<KestraElement>().swap(l);
    std::vector<KestraElement>().swap(s.except);
    for (auto& v : s.treeHozin) std::vector<PubHozin>().swap(v);
    for (auto& v : s.treeHozinPtrs) std::vector<UInt32>().swap(v);
    for (auto* v : {&s.linePtrs, &s.exceptPtrs, &s.corpPtrs, &s.exceptTreePtrs}) std::vector<UInt32>().swap(*v);
    for (auto& v : s.levelPtrs) std::vector<UInt32>().swap(v);
    // The outputs named what was freed; a later export must not hand them out again.
    LLSearch_ClearOutputs(s);
}

// Forgets the causes that belong to one request, so the next can run. The count returns to zero
// only when no other cause is left; otherwise the error stays and blocks later searches as well.
void LZS_ClearError(LLSearch& s)
{
    s.err.causes &= ~(kCauseLevel | kCauseRequest);
    if (s.err.count != 0) {
        s.err.causes &= ~(kCauseRead | kCauseMemory);
        if (s.err.causes == 0) s.err.count = 0;
    }
}

// Fills the parameters from the caller's fields. With `keep` the existing parameters are adjusted
// instead of rebuilt, and the options and key texts are not read again.
SInt32 LLSearch_SetParameter(LLSearch& s, bool keep)
{
    LZipParam& p = s.param;
    const LDB& e = *s.engine;
    UInt16 setFlags = e.files[0].setFlags;
    if (!keep) {
        p = LZipParam{};
        p.apiLevel = static_cast<UInt16>(e.apiLevel);
        p.mode = static_cast<UInt8>(s.mode);
        p.requestKind = static_cast<UInt8>(s.requestKind);
        p.levelSelector = static_cast<UInt8>(s.levelSelector);
        if (s.zipKind == 2) p.keyFlags |= 0x04;
    }
    p.listLimit = 500;
    switch (p.levelSelector) {
    case 1: p.levelFlags = 0; break;
    case 2: p.levelFlags = 0x05; break;
    case 3:
    case 4: p.levelFlags = 0x07; break;
    default:
        p.levelFlags = 0;
        s.err.causes |= kCauseLevel;  // recorded, not counted: the search still runs
        break;
    }
    // Bits 0x18 are set and 0x60 cleared for every selector: selector 2 gives 0x1D, selectors 3
    // and 4 give 0x1F.
    p.levelFlags = (p.levelFlags | 0x18) & ~0x60;
    p.classSet = 0x3C;
    p.classFlags &= 0x21;
    p.addrMode = 0;
    p.options &= 0x80;
    // Clears 0x04, so the corporate search is off until option 5 turns it on again below.
    p.searchFlags = (p.searchFlags & 0xD0) | 0x10;
    UInt32 size = s.out.blockSize, api = e.apiLevel;
    // Each option counts only from the API level that introduced it and with a block large enough:
    // option 0 from level 20, options 1 to 6 from level 30, option 7 from 31, the list limit from
    // 32. Otherwise the defaults above stand.
    if (api >= 2 && size != 0) {
        if (api >= 20 && s.option[0] == 1) p.options |= 0x04;
        if (api >= 30 && size >= 286 && !keep) {
            if (s.option[1] == 1) p.options |= 0x08;
            if (s.option[2] == 1) p.options |= 0x80;
            if (s.option[4] == 1) p.options |= 0x40;
            if (s.option[3] == 1) p.options |= 0x20;
            if (s.option[5] == 1) p.searchFlags |= 0x04;
            // These two lines take back what option 5 granted, so they have to follow it: up to
            // level 31 the corporate search exists in mode 1 only, and it always needs a
            // dictionary set with corporate names.
            if (api <= 31 && p.mode != 1) p.searchFlags &= ~0x04;
            if (!(setFlags & kSetCorporate)) p.searchFlags &= ~0x04;
            if (s.option[6] == 1) p.classSet = 0x7D;
            if (s.option[6] == 3) p.classSet = 0x3E;
            if (s.option[6] == 4) p.classSet = 0x3F;
        }
        if (api >= 31 && size >= 286 && !keep && s.option[7] == 1) p.options |= 0x10;
        if (api >= 32 && !keep) p.listLimit = static_cast<UInt16>(s.listLimit);
        if (p.mode == 12) {
            p.levelFlags &= ~0x08;
            p.keyFlags &= ~0x01;
            p.kana.flags &= ~1;
            p.romaji.flags &= ~1;
            p.telFlags &= ~1;
            p.corpNameFlags = 0;
            p.classSet = 0x3F;
        }
        // The default set 0x3C has neither low bit; 0x7D, 0x3E and 0x3F each have at least one and
        // so raise class flag 0x08.
        if (p.classSet & 0x03) p.classFlags |= 0x08;
    }
    p.options |= 0x02;
    if (!keep) {
        CopyCut(p.zipText, sizeof p.zipText, s.zip, 39);
        CopyCut(p.kanji.text, sizeof p.kanji.text, s.kanji, 100);
        p.kanji.length = p.kanji.analysed = static_cast<UInt32>(std::strlen(p.kanji.text));
    }
    // A key is present only with text that is not asterisks alone.
    p.kana = TextKey{};
    if (!keep && (setFlags & kSetKana)) {
        CopyCut(p.kana.text, sizeof p.kana.text, s.kana, 100);
        KanaToHalf(p.kana.text, sizeof p.kana.text);
        // Measured after the conversion, which can shorten the text.
        p.kana.length = p.kana.analysed = static_cast<UInt32>(std::strlen(p.kana.text));
        p.kana.noWild = v4_sjnowildcardlen(p.kana.text, 0);
        if (Present(p.kana.text)) p.kana.flags |= 1;
    }
    p.romaji = TextKey{};
    if (!keep && (setFlags & kSetRomaji) && size >= 523) {
        CopyCut(p.romaji.text, sizeof p.romaji.text, s.romaji, 100);
        strip_for_roma(p.romaji.text, 100);
        p.romaji.length = p.romaji.analysed = static_cast<UInt32>(std::strlen(p.romaji.text));
        p.romaji.noWild = v4_sjnowildcardlen(p.romaji.text, 0);
        if (Present(p.romaji.text)) p.romaji.flags |= 1;
    }
    if (!keep) {
        // The nine bytes are taken before strip_nondigit runs, so separators typed among them use
        // up places.
        CopyCut(p.tel, sizeof p.tel, s.tel, 9);
        strip_nondigit(p.tel, 9);
        p.telLength = static_cast<UInt32>(std::strlen(p.tel));
        p.telNoWild = v4_sjnowildcardlen(p.tel, 0x20);
        if (Present(p.tel)) p.telFlags |= 1;
    }
    if ((p.searchFlags & 0x04) && !keep) {
        for (int k = 0; k < 3; ++k) {
            TextKey& c = p.corpName[k];
            CopyCut(c.text, sizeof c.text, s.corpName[k], 100);
            if (k == 1) KanaToHalf(c.text, sizeof c.text);
            if (k == 0) {
                // The conversion writes to a separate buffer and all 101 bytes are copied back, so
                // the text field of a key must hold at least that many.
                char wide[101];
                sjstrspctozen(c.text, wide, sizeof wide);
                std::memcpy(c.text, wide, sizeof wide);
            }
            c.length = static_cast<UInt32>(std::strlen(c.text));
        }
    }
    return s.err.count;
}

// Derives the match modes from the option bits and decides which keys are present. The modes come
// first because the postal-code mask and the kanji checks below read them.
SInt32 LLSearch_SetParameterAfter(LLSearch& s)
{
    LZipParam& p = s.param;
    UInt32 o = p.options, opt = 0;
    if (o & 0x04) opt |= 0x40;
    if (o & 0x08) opt |= 0x200;
    if (o & 0x10) opt |= 0x800;
    if (o & 0x20) opt |= 0x80;
    if (o & 0x40) opt |= 0x100;
    if (o & 0x80) opt |= 0x400;
    // Options 0x04 and 0x08, for example, give opt 0x240, so the address mode becomes 0x260 and
    // modes[1] 0x262.
    p.addrMode = 0x20 | opt;
    p.modes[0] = 0x20 | opt;
    p.modes[1] = 0x22 | opt;
    p.modes[2] = 0x22;
    p.modes[3] = 0x22;
    p.modes[4] = (o & 0x04) ? 0x60 | (opt & (0x200 | 0x80 | 0x100)) : 0;
    p.modes[5] = 0x1022;
    p.corpNameFlags = 0;
    if (p.searchFlags & 0x04)
        for (int k = 0; k < 3; ++k) {
            p.corpName[k].noWild = v4_sjnowildcardlen(p.corpName[k].text, 0);
            // Bit k stands for corporate name k; GSearch_SetGSearchParam shifts these bits into
            // its own keys.
            if (Present(p.corpName[k].text)) p.corpNameFlags |= 1 << k;
        }
    // In mode 6 the kanji field holds whatever was typed, and the form of the text decides which
    // key it becomes. The separate postal-code field is not consulted, as this branch returns on
    // its own.
    if (p.mode == 6) {
        ZipMask m;
        char text[128] = {};
        std::strncpy(text, p.kanji.text, 127);
        ZipMask_Set(m, text, 39, p.modes[2]);
        if (m.kind == 3) {
            // The text is a postal code, so the kanji key is switched off to keep it from being
            // searched as an address too.
            p.zip = m;
            p.zipClass = m.kind;
            p.keyFlags = (p.keyFlags | 0x01 | 0x04) & ~0x02;
        } else if (m.kind == 1 || m.kind == 2 || (m.kind >= 91 && m.kind <= 93)) {
            CopyCut(p.tel, sizeof p.tel, std::string(p.kanji.text), 9);
            strip_nondigit(p.tel, 9);
            p.telLength = static_cast<UInt32>(std::strlen(p.tel));
            p.telNoWild = v4_sjnowildcardlen(p.tel, 0x20);
            if (Present(p.tel)) p.telFlags |= 1;
            // The text is treated as a telephone number, so neither the postal-code nor the kanji
            // key may stay set.
            p.keyFlags &= ~0x03;
        } else {
            // Neither form fits: the mask is emptied and the text stays a kanji key at most, which
            // the driver answers with no hit.
            p.zip = ZipMask{};
            p.keyFlags = (p.keyFlags & ~0x01) | (Present(p.kanji.text) ? 0x02 : 0);
        }
        return s.err.count;
    }
    ZipMask_Set(p.zip, p.zipText, 39, p.modes[2]);
    p.zipLength = p.zip.length;
    p.zipClass = p.zip.kind;
    if (Present(p.zip.text)) p.keyFlags |= 0x01;
    p.kanji.noWild = v4_sjnowildcardlen(p.kanji.text, p.addrMode);
    if (v4_issjcontainwildcard(p.kanji.text, p.addrMode)) p.keyFlags |= 0x08;
    if (Present(p.kanji.text)) p.keyFlags |= 0x02;
    return s.err.count;
}

// When several causes were recorded, the first in this order decides the result. With none and a
// zero count the result is left alone, so a no-hit set by the search survives.
SInt32 LLSearch_SetExitCode(LLSearch& s)
{
    UInt32 c = s.err.causes;
    if (c & kCauseRead) s.out.result = kLantrexResultReadError;
    else if (c & kCauseMemory) s.out.result = kLantrexResultNoMemory;
    else if (c & kCauseLevel) s.out.result = kLantrexResultBadLevel;
    else if (c & kCauseRequest) s.out.result = kLantrexResultNotServed;
    else if (s.err.count != 0) s.out.result = kLantrexResultFailure;
    // A failed search hands out nothing; an out-of-range level selector still delivers.
    if (s.out.result == kLantrexResultFailure || s.out.result == kLantrexResultNoMemory ||
        s.out.result == kLantrexResultReadError || s.out.result == kLantrexResultNotServed) {
        LLSearch_ClearOutputs(s);
        if (s.refs) s.refs->ReleasePublished();
    }
    return s.err.count;
}

// Runs one request. `a` is the object that leads the search and `b`, where the mode has one, adds
// the difference dictionary. An unknown mode returns -1 before anything is touched; a mode whose
// object does not exist is refused further down as not served.
SInt32 LLSearch_DoGFSearch(LLSearch& s, bool import, UInt32 mode)
{
    GSearch* g0 = s.g[0].valid ? &s.g[0] : nullptr;
    GSearch* g1 = s.g[1].valid ? &s.g[1] : nullptr;
    GSearch* g2 = s.g[2].valid ? &s.g[2] : nullptr;
    GSearch *a = nullptr, *b = nullptr;
    bool tree = false;
    switch (mode) {
    case 1: case 61: a = g0; b = g1; tree = true; break;
    case 2: case 6: case 12: case 51: case 52: case 62: a = g0; b = g1; break;
    case 11: a = g0; break;
    case 23: case 33: a = g0; tree = true; break;
    case 24: case 34: a = g0; break;
    case 31: a = g1; tree = true; break;
    case 32: a = g1; break;
    case 35: case 65: a = g2; tree = true; break;
    case 36: case 66: a = g2; break;
    default: return -1;  // unknown modes, and 21 and 22, which have no search object
    }
    try {
        s.mode = mode;
        if (mode == 11) {
            LZS_ClearError(s);
            LLSearch_SetParameter(s, false);
            LLSearch_SetParameterAfter(s);
            if (a) GSearch_MarkReset(*a);
            // A positive answer gives result 0, zero gives no hit and a negative one failure. This
            // mode returns here without passing through LLSearch_SetExitCode.
            SInt32 r = Hozin_isHozinZip(s, s.param.zip);
            s.out.result = r > 0 ? 0 : r == 0 ? kLantrexResultNoHit : kLantrexResultFailure;
            return s.err.count;
        }
        // Request kind 2 in a tree mode works on the parameters and marks of the previous search,
        // so resetting and marking are skipped and only the export runs again.
        bool reopen = s.requestKind == 2 && (mode == 1 || mode == 61 || mode == 65);
        if (!reopen) {
            DoGFSearch_ResetParam(s, a, b, import);
            // The analysis leaves the previous results as they were.
            if (s.refs && mode != 12) s.refs->ReleasePublished();
            if (import && s.err.count == 0 && UnservedKey(s)) Fail(&s.err, kCauseRequest);
            // Modes 33 and 34 search the main dictionary but still require a difference
            // dictionary, so checking `a` alone would let them through.
            if (mode >= 31 && mode <= 34 && !s.engine->HasDiff()) Fail(&s.err, kCauseRequest);
            if ((mode == 31 || mode == 32 || mode == 35 || mode == 36) && !a) Fail(&s.err, kCauseRequest);
            if (!a && s.err.count == 0) Fail(&s.err, kCauseRequest);
            if (s.err.count == 0) {
                // Has to precede the marking below, which reads only the key bits and the key
                // count to choose its steps.
                GSearch_SetGSearchParam(*a);
                if (b) GSearch_SetGSearchParam(*b);
            }
            if (mode == 6 && s.err.count == 0) {
                // No hit is assumed before mode 6 goes on to the lookup.
                s.out.result = kLantrexResultNoHit;
                // Neither a postal code nor a telephone number: nothing this mode searches.
                if (!(s.param.keyFlags & 0x01) && !(s.param.telFlags & 1)) {
                    LLSearch_ClearOutputs(s);
                    return LLSearch_SetExitCode(s);
                }
            }
            if (mode != 51 && mode != 12 && s.err.count == 0) {
                GSearch_ListupJiscode(*a);
                if (b && s.err.count == 0) GSearch_ListupJiscode(*b);
            }
        } else if (s.refs) {
            s.refs->ReleasePublished();
        }
        if (mode == 12) {
            if (s.err.count == 0 && a && (a->key1 & 0x08)) {
                LAddr_MarkJiscode(*a, 1);
                if (b && s.err.count == 0) {
                    // Both dictionaries report through the same `analysed` field. The first figure
                    // is saved, the field is set back to the full length for the second run, and
                    // the larger one is kept: 10 and 14 bytes give 14.
                    UInt32 first = s.param.kanji.analysed;
                    s.param.kanji.analysed = s.param.kanji.length;
                    LAddr_MarkJiscode(*b, 1);
                    s.param.kanji.analysed = std::max(first, s.param.kanji.analysed);
                }
            } else {
                s.param.kanji.analysed = 0;
            }
            // The caller receives the analysed length in the line count field, capped at what 16
            // bits hold.
            if (import) s.out.linesFound = static_cast<UInt16>(std::min<UInt32>(s.param.kanji.analysed, 0xFFFF));
            return s.err.count;
        }
        if (s.err.count == 0) {
            if (tree) {
                LLSearchFast_ExportTree(s, a, b);
            } else {
                bool lookupMode = mode == 2 || mode == 24 || mode == 32 || mode == 34 || mode == 36;
                // Besides modes 6, 51 and 52, the lookup serves the listed modes when the postal
                // code is the only key, carries bit 0x02, the files are big-endian and the level
                // selector is 1. Any other list goes to LLSearchFast_ExportList.
                bool lookup = mode == 6 || mode == 51 || mode == 52 ||
                              (lookupMode && a->keyCount == 1 && (a->key1 & 0x03) == 0x03 &&
                               a->files->BigEndian() && s.param.levelSelector == 1);
                if (lookup)
                    LLSearch_ExportJ34Lookup(s, a, mode == 51 ? nullptr : b);
                else
                    LLSearchFast_ExportList(s, a, b);
            }
        }
    } catch (const std::bad_alloc&) {
        // The published references are dropped at once; LLSearch_SetExitCode then reports the
        // failure and clears the outputs.
        Fail(&s.err, kCauseMemory);
        if (s.refs) s.refs->ReleasePublished();
    }
    return LLSearch_SetExitCode(s);
}

}  // namespace lantrex
