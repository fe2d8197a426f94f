// The address-name search: letter lookups, the municipality and town name walks, the marking of
// municipalities from a typed address, the address analysis and the element matching.

#include "lantrex/engine/Address.h"

#include <algorithm>
#include <cstring>

namespace lantrex {

namespace fmt = format;
using namespace lbase;

// Any other script value gives null, and the callers treat that differently: ContextOf matches
// against an empty text, LZipName_SearchStart_ForAnalysis returns at once, and SetAddrMaskMatch
// answers state 2.
const TextKey* AddrKey(const LZipParam& p, int script)
{
    return script == kScriptKanji ? &p.kanji : script == kScriptKana ? &p.kana : script == kScriptRomaji ? &p.romaji : nullptr;
}

// Unlike AddrKey, an unknown script falls back to the kanji name, so the returned reference is
// valid for any value. It points into the row and lives as long as the row does.
const std::string& RowName(const L12Row& r, int script)
{
    return script == kScriptKana ? r.kana : script == kScriptRomaji ? r.romaji : r.kanji;
}

const std::string& RecordName(const L34Record& r, int script)
{
    return script == kScriptKana ? r.kana : script == kScriptRomaji ? r.romaji : r.kanji;
}

UInt8 AddrKeyBit(int script) { return script == kScriptKanji ? 0x08 : script == kScriptKana ? 0x10 : 0x20; }
UInt32 AddrHitShift(int script) { return script == kScriptKanji ? kHitKanji : script == kScriptKana ? kHitKana : kHitRomaji; }

namespace {

// A position at or past the end also counts as true, so callers can use this as "nothing that
// still needs matching is left".
bool RestAsterisks(const char* text, UInt32 from)
{
    size_t n = std::strlen(text);
    return from >= n || v4_issjasteriskonly(text + from);
}

// Appends at most what keeps a joined name within 249 bytes, never splitting a letter.
void AppendJoined(std::string& joined, const std::string& add)
{
    // The loop only measures; the bytes are copied in one go afterwards. With 246 bytes joined and
    // three two-byte letters to add, the first reaches 248 and fits, the second would reach 250
    // and stops the loop, so one letter is appended. A lead byte that ends the string counts as
    // one byte.
    size_t i = 0;
    while (i < add.size()) {
        size_t n = issjkanji(static_cast<UInt8>(add[i])) && i + 1 < add.size() ? 2 : 1;
        if (joined.size() + i + n > fmt::kNameMax) break;
        i += n;
    }
    joined.append(add, 0, i);
}

// ------------------------------------------------------------------ the walks

// A letter a number by value is read through: half- and full-width digits and kanji numerals.
bool NumeralLetter(const char* p)
{
    if (sjletterlen(p) == 1) return *p >= '0' && *p <= '9';
    const unsigned code = sjlettercode(p);
    return jissjdigit(code) || jissjjdigit(static_cast<UInt16>(code));
}

// How a typed text is compared with names during one walk.
struct WalkText {
    const char* text = "";
    UInt32 length = 0;
    UInt32 fixed = 0;  // bytes before the first wildcard or variant letter
    bool wild = false;
    UInt32 nameMode = 0;
    PreparedMask* prepared = nullptr;
    // The bytes the match read of the last name it turned down. Names come in order, so the
    // ones after it often begin with the same bytes, and such a name is turned down at the
    // same letter without matching it again (when LocalScan holds).
    mutable std::string missed;
    // Cached answer of LocalScan: -1 until it is first asked, then 0 or 1. It depends on text and
    // nameMode, so neither may change once Compare has run.
    mutable int local = -1;

    // Two modes are at work: addrMode decides which typed letters count as wildcards or variants,
    // and so where the fixed part ends, while the other mode steers the match itself. The text and
    // the prepared mask are borrowed and must outlive the walk.
    WalkText(const char* t, UInt32 addrMode, UInt32 mode, PreparedMask* pm) : text(t ? t : ""), nameMode(mode), prepared(pm)
    {
        length = static_cast<UInt32>(std::strlen(text));
        wild = v4_issjcontainwildcard(text, addrMode) != 0;
        fixed = wild ? v4_sjnowildcardlen(text, addrMode) : length;
    }

    // A hit when the whole name is consumed by the start of the typed text.
    bool Compare(const char* name, UInt32 n, NameHit& h) const
    {
        // An empty name would count as wholly consumed by any typed text, so it is turned down
        // first.
        if (n == 0) return false;
        // The letters before the first wildcard or variant letter must be the name's own.
        UInt32 k = std::min(fixed, n);
        if (std::memcmp(text, name, k) != 0) return false;
        if (!wild) {
            // With no wildcard or variant letter the typed bytes and the name bytes run in step,
            // so one length serves for all three fields of the hit. The name must agree over all
            // its n bytes; typed text beyond it is left for the caller to judge.
            UInt32 q = sjstrnmatchlen(text, name, n);
            if (q != n) return false;
            h.consumed = h.leftOffset = h.nameReach = q;
            return true;
        }
        // This test must come before the match, since skipping the match is its whole purpose. The
        // remembered bytes stay valid for the whole walk because they depend on the typed text and
        // mode alone, not on which name supplied them.
        if (!missed.empty() && n >= missed.size() && std::memcmp(name, missed.data(), missed.size()) == 0) return false;
        WildMatchInfo info;
        prepared->Match(text, name, nameMode, &info);
        // A name that is wholly consumed while no typed byte was used is not a hit either. The
        // typed text and the name may advance by different amounts here, which is why consumed
        // comes from maskReach and not from nameReach.
        if (info.nameReach != n || info.maskReach == 0) {
            if (LocalScan()) {
                // The letter where the match stopped, and with numbers by value the rest of a
                // number there, which it reads to the end, and the letter after that.
                UInt32 read = info.nameReach;
                // By value, 12 and 120 differ only at the third digit, so the remembered bytes
                // must cover the number to its end. Stopping inside it would turn down later names
                // whose number goes on differently.
                if (nameMode & kMatch_Digits)
                    while (read < n && NumeralLetter(name + read)) read += static_cast<UInt32>(sjletterlen(name + read));
                // Two bytes cover the letter at the stop whether it takes one or two. If the match
                // stopped after 4 bytes, the first 6 are remembered; a one-byte letter merely
                // makes the key a byte longer, which skips fewer names but no wrong ones.
                read += 2;
                // A name that ends before the needed bytes cannot supply them, so the earlier
                // remembered bytes are kept, and they still hold.
                if (read <= n && !std::memchr(name, 0, read)) missed.assign(name, read);
            }
            return false;
        }
        h.consumed = info.maskReach;
        h.leftOffset = v4_leftmaskoffset(text, info.maskReach);
        h.nameReach = info.nameReach;
        return true;
    }

    // Whether the match reads a name only up to the letter where it stops (and through a number
    // there): without wildcards, the 大字 rule or lot numbers it goes letter by letter, each step
    // looking at the name's current letter, or number, alone.
    bool LocalScan() const
    {
        // Worked out on first use, after a match has failed. Variant letters leave the answer at
        // 1, since they too are decided by the name's current letter; a single wildcard sets it to
        // 0, because what it takes can depend on bytes further on.
        if (local < 0) {
            local = (nameMode & (kWild_Prefix | kWild_Tiban)) ? 0 : 1;
            for (const char* p = text; *p && local; p += sjletterlen(p)) {
                const unsigned code = sjlettercode(p);
                if (code == '*' || code == '?' || code == 0x8196 || code == 0x8148) local = 0;  // also ＊ ？
            }
        }
        return local != 0;
    }

    // Whether a walk that started at a letter has passed the typed text.
    bool Passed(const char* name, UInt32 n, UInt16 variant) const
    {
        // On a variant's walk only the first letter is compared, because the typed bytes differ
        // from the name's. The name's two leading bytes form a big-endian code: for variant 0x889F
        // a name starting 0x88A0 has passed, while one starting 0x889F has not, whatever follows.
        if (variant) {
            UInt16 head = n >= 2 ? static_cast<UInt16>((static_cast<UInt8>(name[0]) << 8) | static_cast<UInt8>(name[1]))
                                 : static_cast<UInt16>(n ? static_cast<UInt8>(name[0]) << 8 : 0);
            return variant < head;
        }
        // This relies on the names coming in ascending byte order. Typed "AC" has passed once "AD"
        // comes up, but not at "A", where only one byte is compared and it is equal. With no fixed
        // bytes the walk is never considered passed.
        UInt32 k = std::min(fixed, n);
        return k > 0 && std::strncmp(text, name, k) < 0;
    }
};

// The letters whose entries a walk visits (each with whether it is a variant form), or none when
// the walk scans its whole order. `needFixed` is the typed bytes a kana or romaji index needs.
struct WalkLetter {
    UInt16 letter;
    UInt16 variant;
};
// An empty result means "scan everything", not "nothing to find"; the walks test for it first. A
// variant of 0 makes Passed compare the fixed bytes, and a nonzero one makes it compare the first
// letter.
std::vector<WalkLetter> LettersOf(const WalkText& w, bool kanji, UInt32 needFixed, UInt32 addrMode)
{
    std::vector<WalkLetter> out;
    const UInt8 b0 = static_cast<UInt8>(w.text[0]);
    if (!b0) return out;
    if (kanji) {
        bool lead = issjkanji(b0) && w.text[1];
        UInt16 letter = lead ? static_cast<UInt16>((b0 << 8) | static_cast<UInt8>(w.text[1])) : b0;
        // The first letter is wholly fixed, so the names under that one letter are enough.
        // Otherwise the letter itself may be a wildcard or have variants, and the codes listed for
        // it are collected below, each once, so that no stretch of names is walked twice.
        if (w.fixed > 1 && lead) {
            out.push_back({letter, 0});
            return out;
        }
        GetItaijiInfo info;
        for (UInt16 c = GetItaijiCodes_dbcsonly(&info, letter, static_cast<SInt32>(addrMode)); c;
             c = GetItaijiCodes_dbcsonly(&info, 0, static_cast<SInt32>(addrMode)))
            if (std::none_of(out.begin(), out.end(), [&](const WalkLetter& l) { return l.letter == c; }))
                out.push_back({c, c});
        return out;
    }
    // With fewer fixed bytes than the index needs, the list stays empty and the whole order is
    // scanned. WalkL12 asks for 1 byte, WalkTowns and LHozin_MarkJiscode for 2.
    if (w.fixed >= needFixed) out.push_back({b0, 0});
    return out;
}

// Returns the position in the script's row order where the names of this letter begin, or -1. The
// search starts at the first letter with the same lead byte and gives up at the first larger one,
// so the list must be in ascending order.
SInt32 FindLetter(const LetterList& list, UInt16 letter, bool kanji)
{
    UInt32 b = kanji ? letter >> 8 : letter & 0xFF;
    if (kanji && b < 0x80) return -1;
    // The table is one-based with 0 for "none": an entry of 5 starts the search at letters[4].
    SInt32 first = list.firstByte[b];
    if (first <= 0) return -1;
    for (size_t i = static_cast<size_t>(first - 1); i < list.letters.size(); ++i) {
        UInt16 l = list.letters[i].first;
        if (l == letter) return list.letters[i].second;
        if (l > letter) return -1;
    }
    return -1;
}

// The same search as FindLetter over a letter index, but what it returns is a byte offset into the
// name part, ready for NamePartReader::Seek.
SInt32 FindTownLetter(const LetterIndex& x, UInt16 letter, bool kanji)
{
    UInt32 b = kanji ? letter >> 8 : letter & 0xFF;
    if (kanji && b < 0x80) return -1;
    SInt32 first = x.firstByte[b];
    if (first <= 0) return -1;
    for (size_t i = static_cast<size_t>(first - 1); i < x.entries.size(); ++i) {
        UInt16 l = x.entries[i].key;
        if (l == letter) return x.entries[i].offset;
        if (l > letter) return -1;
    }
    return -1;
}

int CursorScript(int script) { return script == kScriptKana ? 1 : script == kScriptRomaji ? 2 : 0; }

// Walks the municipality table in the script's order from the typed text's first letter.
// `enable` bit 0 lets prefecture rows hit, bit 1 municipality rows; `filter` 1 only prefectures,
// 2 only the others. The callback returns false to end the walk.
template <class F>
void WalkL12(const GDB& db, int script, const WalkText& w, UInt32 addrMode, UInt8 enable, int filter, F&& onHit)
{
    if (!(enable & 3)) return;
    const L12Table& t = db.l12;
    int cs = CursorScript(script);
    const std::vector<UInt16>& order = cs == 0 ? t.orderKanji : cs == 1 ? t.orderKana : t.orderRomaji;
    const LetterList& letters = cs == 0 ? t.indexKanji : cs == 1 ? t.indexKana : t.indexRomaji;
    // The result says whether to go on, not whether the row matched: a filtered or unmatched row
    // gives true, and false comes only from the callback.
    auto visit = [&](const L12Row& r) {
        UInt8 k = r.Kind();
        bool pref = k == fmt::kKindPrefecture;
        bool muni = k == fmt::kKindMunicipality || k == fmt::kKindGroup || k == fmt::kKindMember;
        if ((pref && !(enable & 1)) || (muni && !(enable & 2))) return true;
        // Walks 1 and 2 of the analysis split the table here: with filter 2 a row that is neither
        // a prefecture nor one of the three municipality kinds is dropped as well, while filter 0
        // lets it through.
        if ((filter == 1 && !pref) || (filter == 2 && (pref || !muni))) return true;
        const std::string& name = RowName(r, script);
        NameHit h;
        if (!w.Compare(name.c_str(), static_cast<UInt32>(name.size()), h)) return true;
        return onHit(r, h);
    };
    std::vector<WalkLetter> list = LettersOf(w, cs == 0, 1, addrMode);
    if (list.empty()) {
        for (UInt16 row : order)
            if (!visit(t.rows[row])) return;
        return;
    }
    // Each letter has its own stretch of the order. Passing the typed text ends that stretch
    // alone, and the next variant is still tried; a false from visit ends the whole walk.
    for (const WalkLetter& l : list) {
        SInt32 pos = FindLetter(letters, l.letter, cs == 0);
        if (pos < 0) continue;
        for (size_t i = static_cast<size_t>(pos); i < order.size(); ++i) {
            const L12Row& r = t.rows[order[i]];
            const std::string& name = RowName(r, script);
            if (w.Passed(name.c_str(), static_cast<UInt32>(name.size()), l.variant)) break;
            if (!visit(r)) return;
        }
    }
}

// Walks the town names of the script's name part from the typed text's first letter.
template <class F>
void WalkTowns(GSearch& g, int script, const WalkText& w, UInt32 addrMode, F&& onHit)
{
    const GDB& db = *g.db;
    int cs = CursorScript(script);
    UInt32 role = cs == 0 ? kRoleKanjiNames : cs == 1 ? kRoleKanaNames : kRoleRomajiNames;
    ShareFILE* part = g.files->R(role);
    UInt32 length = g.files->Len(role);
    if (!part || length == 0) return;
    const LetterIndex& index = cs == 0 ? db.kanji : cs == 1 ? db.kana : db.romaji;
    NamePartReader reader(part, length, cs == 0, g.files->BigEndian(), db.jisx);
    // Returns true when this stretch is finished and the next letter may be tried, false when the
    // walk must end: a failed seek, a damaged record, an error raised meanwhile, or a callback
    // that wants no more.
    auto run = [&](SInt32 offset, UInt16 variant, bool early) {
        if (!reader.Seek(offset, g.err)) return false;
        NameRecord rec;
        while (g.err->count == 0) {
            SInt32 r = reader.Next(rec, g.err);
            if (r <= 0) return r == 0;
            // Tested before Compare so that the walk stops at the first name beyond the typed
            // text. A scan of the whole part must not do this, as it did not start at the letter.
            if (early && w.Passed(rec.name, rec.length, variant)) return true;
            NameHit h;
            if (w.Compare(rec.name, rec.length, h) && !onHit(rec, h)) return false;
        }
        return false;
    };
    std::vector<WalkLetter> list = LettersOf(w, cs == 0, 2, addrMode);
    if (list.empty()) {
        run(0, 0, false);
        return;
    }
    for (const WalkLetter& l : list) {
        if (cs == 2 && l.letter >= 0x80) continue;
        SInt32 off = FindTownLetter(index, l.letter, cs == 0);
        if (off < 0) continue;
        if (!run(off, l.variant, true)) return;
    }
}

// ------------------------------------------------------------------ marking

struct MatchCtx {
    int script = kScriptKanji;
    const char* text = "";
    UInt32 length = 0;
    UInt32 nameMode = 0;
    bool wild = false;
    bool wildcards = false;  // '*' or '?' (variant letters apart)
};

// The reach only grows within one of these, while kind is overwritten by each later whole match,
// even one that reaches less far.
struct BestMatch {
    UInt32 reach = 0;
    UInt32 kind = 0;
};

// Tells the first of the two analysis passes, in which MarkRow leaves a municipality that already
// completes the typed text unmarked. LZipName_SearchStart_ForAnalysis sets the bits and the flag
// this depends on.
bool FirstAnalysisPass(const GSearch& g) { return (g.param->classSet & 0xC0) && !g.secondPass; }

// Rates a joined name: 2 when the typed text is used up or only asterisks remain, 1 when the whole
// name was consumed with text left over, else 0 in mode 2 or the incoming k. For example, 4 typed
// bytes all used inside a 6-byte name give 2, though the name is not whole and best is left alone.
UInt32 L2End(const GSearch& g, const MatchCtx& c, const std::string& joined, UInt32 k, int mode, UInt8 rowKind,
             BestMatch* best)
{
    if (k > 1) return k;
    WildMatchInfo info;
    g.masks[c.script].Match(c.text, joined.c_str(), c.nameMode, &info);
    // Only whole names raise the reach. With the parameter block's mode at 12, prefectures and
    // groups are kept out, so the reach then measures names at the level of a municipality or a
    // member.
    if (best && info.nameReach == joined.size() &&
        !(g.param->mode == 12 && (rowKind == fmt::kKindPrefecture || rowKind == fmt::kKindGroup))) {
        best->reach = std::max(best->reach, info.maskReach);
        best->kind = k;
    }
    if (info.maskReach == c.length || RestAsterisks(c.text, info.maskReach)) return 2;
    if (info.nameReach >= joined.size()) return 1;
    return mode == 2 ? 0 : k;
}

// Whether the typed text takes the whole of a joined name.
bool WholeName(const GSearch& g, const MatchCtx& c, const std::string& joined)
{
    WildMatchInfo info;
    g.masks[c.script].Match(c.text, joined.c_str(), c.nameMode, &info);
    return info.nameReach == joined.size();
}

// A group of the municipality table that is a county ("郡"), not a designated city.
bool IsCounty(const L12Row& group)
{
    const std::string& n = group.kanji;
    // The bytes 0x8C 0x53 are 郡 in Shift_JIS. The kanji name is tested whatever script is being
    // searched, so kana and romaji searches get the same answer.
    return n.size() >= 2 && static_cast<UInt8>(n[n.size() - 2]) == 0x8C && static_cast<UInt8>(n.back()) == 0x53;
}

// Marks the municipality complete when one of its towns completes the typed text.
void MaskMatchAfter_L3(GSearch& g, const MatchCtx& c, UInt16 jiscode, const std::string& parent, BestMatch* best)
{
    SInt32 j = g.db->jisx.map.Find(jiscode);
    if (j < 0) return;
    if (!c.wildcards) {
        // Without wildcards a town's joined name can only be matched whole through its parent's.
        WildMatchInfo info;
        // This also avoids reading the towns of every municipality whose own name already fails.
        g.masks[c.script].Match(c.text, parent.c_str(), c.nameMode, &info);
        if (info.nameReach != parent.size()) return;
    }
    std::vector<TownAhead> towns;
    L3ReadAhead_Read(*g.db, *g.files, j, towns, g.err);
    for (const TownAhead& t : towns) {
        if (g.err->count) return;
        const std::string& name = RecordName(t.town, c.script);
        std::string joined = parent;
        AppendJoined(joined, name);
        WildMatchInfo info;
        g.masks[c.script].Match(c.text, joined.c_str(), c.nameMode, &info);
        bool whole = info.nameReach == joined.size();
        if (best && whole) {
            best->reach = std::max(best->reach, info.maskReach);
            best->kind = 2;
        }
        // A town without blocks must have a name and match whole. One with blocks may also qualify
        // because the typed text ran out inside its name or only asterisks are left. Setting bit 0
        // of levelFlags puts all towns under the first rule.
        bool done = (t.blocks.empty() || (g.param->levelFlags & 1)) ? (!name.empty() && whole)
                                                                     : (whole || RestAsterisks(c.text, info.maskReach));
        if (done) {
            // One town is enough, so the rest are not matched, and best covers the towns up to
            // this one.
            GSearch_MarkJiscodeWithJisindex(g, j, 2, c.script);
            return;
        }
    }
}

// Decides what a rating k from L2End leads to. A 2 is marked at once except in the first analysis
// pass; in modes 1 and 2 a 1 is marked as partial. In mode 0 the class flags choose between
// marking any nonzero k directly and asking the towns whether one completes the text.
void MarkRow(GSearch& g, const MatchCtx& c, const std::string& joined, const L12Row& row, UInt32 k, int mode,
             BestMatch* best)
{
    if (k == 2) {
        if (!FirstAnalysisPass(g)) GSearch_MarkJiscode(g, row.jiscode, 2, c.script);
        return;
    }
    if (mode == 1 || mode == 2) {
        if (k == 1) GSearch_MarkJiscode(g, row.jiscode, 1, c.script);
        return;
    }
    if ((g.param->classFlags & 6) == 4) {
        if (k) GSearch_MarkJiscode(g, row.jiscode, k, c.script);
    } else {
        MaskMatchAfter_L3(g, c, row.jiscode, joined, best);
    }
}

// Matches the typed text against the joined names below a municipality-table hit and marks.
void norec_match_after_L12(GSearch& g, const L12Row& r, const MatchCtx& c, UInt32 hitKind, int mode, BestMatch* best)
{
    // A prefecture hit is spread over its child rows, with its name as the prefix; any other hit
    // stands for itself with an empty prefix. Such a row keeps the caller's hitKind, as its own
    // name has already been compared.
    const L12Table& t = g.db->l12;
    std::string prefix;
    std::vector<const L12Row*> members;
    bool pref = r.Kind() == fmt::kKindPrefecture;
    if (pref) {
        AppendJoined(prefix, RowName(r, c.script));
        for (UInt32 i = 0; i < r.childCount && r.firstChild >= 0; ++i)
            if (const L12Row* m = t.At(r.firstChild + static_cast<SInt32>(i))) members.push_back(m);
    } else {
        members.push_back(&r);
    }
    for (const L12Row* m : members) {
        if (g.err->count) return;
        UInt32 k = hitKind;
        std::string joined = prefix;
        // Once the text is complete, no names are joined any more: MarkRow returns on a 2 before
        // it looks at the joined name.
        if (k < 2) {
            AppendJoined(joined, RowName(*m, c.script));
            if (pref) k = L2End(g, c, joined, hitKind, mode, m->Kind(), best);
        }
        UInt8 kind = m->Kind();
        if (kind == fmt::kKindMunicipality || kind == fmt::kKindMember) {
            MarkRow(g, c, joined, *m, k, mode, best);
        } else if (kind == fmt::kKindGroup) {
            const bool county = IsCounty(*m);
            for (UInt32 i = 0; i < m->childCount && m->firstChild >= 0; ++i) {
                const L12Row* w = t.At(m->firstChild + static_cast<SInt32>(i));
                if (!w) continue;
                UInt32 wk = k;
                std::string wardJoined = joined;
                if (k <= 1) {
                    AppendJoined(wardJoined, RowName(*w, c.script));
                    // A member of a county is written as often without its county.
                    if (county && !WholeName(g, c, wardJoined)) {
                        std::string alone = prefix;
                        AppendJoined(alone, RowName(*w, c.script));
                        if (WholeName(g, c, alone)) wardJoined = alone;
                    }
                    wk = L2End(g, c, wardJoined, k, mode, w->Kind(), best);
                }
                MarkRow(g, c, wardJoined, *w, wk, mode, best);
            }
        }
    }
}

MatchCtx ContextOf(const GSearch& g, int script)
{
    MatchCtx c;
    const TextKey* key = AddrKey(*g.param, script);
    c.script = script;
    c.text = key ? key->text : "";
    c.length = static_cast<UInt32>(std::strlen(c.text));
    c.nameMode = g.param->modes[1];
    // Asked twice on purpose: wild follows the address mode and so may include variant letters,
    // while wildcards covers '*' and '?' alone. MaskMatchAfter_L3 needs the narrower answer for
    // its shortcut.
    c.wild = v4_issjcontainwildcard(c.text, g.param->addrMode) != 0;
    c.wildcards = v4_issjcontainwildcard(c.text, kWild_Wildcards) != 0;
    return c;
}

// Typed "AB*" against a name that consumed 2 bytes gives 2, since only an asterisk is left; typed
// "ABC" gives 1, because the C still has to be matched by something below.
UInt32 KindOfHit(const MatchCtx& c, UInt32 consumed)
{
    return consumed == c.length || (consumed < c.length && RestAsterisks(c.text, consumed)) ? 2 : 1;
}

SInt32 LZipName_SearchStart(GSearch& g, int script)
{
    MatchCtx c = ContextOf(g, script);
    const LZipParam& p = *g.param;
    // Four bits of classSet become the walk switches: 0x04 prefectures, 0x08 municipalities, and
    // 0x10 or 0x20 the town names. A classSet of 0x0C gives enable 3, so the table is walked and
    // the towns are not.
    UInt8 enable = static_cast<UInt8>((p.classSet >> 2) & 0x0F);
    WalkText w(c.text, p.addrMode, p.modes[1], &g.masks[c.script]);
    BestMatch best;
    WalkL12(*g.db, script, w, p.addrMode, enable, 0, [&](const L12Row& r, const NameHit& h) {
        norec_match_after_L12(g, r, c, KindOfHit(c, h.consumed), 1, &best);
        return g.err->count == 0;
    });
    if (g.err->count || !(enable & 0x0C)) return g.err->count;
    WalkTowns(g, script, w, p.addrMode, [&](const NameRecord& rec, const NameHit& h) {
        bool block = rec.kind == fmt::kEntryBlock;
        if ((rec.kind == fmt::kEntryTown || (block && !(p.levelFlags & 1))))
            GSearch_MarkJiscodeWithJisindex(g, rec.jindex, KindOfHit(c, h.consumed), script);
        return g.err->count == 0;
    });
    return g.err->count;
}

// ------------------------------------------------------------------ analysis

struct Analysis {
    int script = kScriptKanji;
    bool joined = true;
    bool stop = false;
    bool newMarks = false;
    BestMatch best;
    // Filled only when the mode is 12: the typed bytes taken up to the municipality, handed on as
    // the key's analysed length.
    UInt32 muniLength = 0;
};

SInt32 SearchStart_Analysis(GSearch& g, Analysis& a)
{
    LZipParam& p = *g.param;
    MatchCtx c = ContextOf(g, a.script);
    UInt8 enable = static_cast<UInt8>((p.classSet >> 2) & 0x0F);
    WalkText w(c.text, p.addrMode, p.modes[1], &g.masks[c.script]);
    for (int walk = 0; walk < 2 && g.err->count == 0; ++walk) {
        // Prefectures are walked first, and a hit there makes the walk over municipality names
        // unnecessary, since the rows below the prefecture have been matched as joined names
        // already.
        if (a.stop) break;
        if (walk == 0 && !(p.classSet & 0x04)) continue;
        if (walk == 1 && !(p.classSet & 0x08)) continue;
        WalkL12(*g.db, a.script, w, p.addrMode, enable, walk + 1, [&](const L12Row& r, const NameHit& h) {
            UInt32 kind = KindOfHit(c, h.consumed);
            UInt32 before = GSearch_Mark_JiscodeMarkCount(g);
            if (p.mode == 12) {
                // A fresh record per hit lets the reach below this row be compared with what the
                // row's own name consumed, which an accumulated one would hide.
                BestMatch b;
                norec_match_after_L12(g, r, c, kind, 0, &b);
                a.best.reach = std::max(a.best.reach, b.reach);
                if (walk == 0) {
                    // A prefecture alone does not count as a municipality. If its name took 6
                    // typed bytes and a joined city reaches 12, the length becomes 12; if no city
                    // matched, reach is 0 and the length stays as it was. In the other walk the
                    // hit's own length counts too.
                    if (b.reach > h.consumed && b.reach > a.muniLength) a.muniLength = b.reach;
                } else {
                    a.muniLength = std::max({a.muniLength, b.reach, h.consumed});
                }
            } else {
                norec_match_after_L12(g, r, c, kind, 0, &a.best);
            }
            a.best.reach = std::max(a.best.reach, h.consumed);
            a.best.kind = kind;
            if (GSearch_Mark_JiscodeMarkCount(g) > before) a.newMarks = true;
            a.stop = true;  // every hit of the walk matched a whole name
            return g.err->count == 0;
        });
    }
    if (p.mode == 12 || g.err->count) return g.err->count;
    // Names matched but nothing new was marked, so the hit must not keep the town walk from
    // running.
    if ((p.classSet & 0xC0) && a.stop && !a.newMarks) a.stop = false;
    bool force = false;
    // Both settings force the town walk, but 2 also clears stop while 4 leaves it. The caller
    // reads stop after the second pass to decide whether the analysed length may be stored, so the
    // two cannot be merged.
    if ((p.classFlags & 6) == 2) a.stop = false;
    if ((p.classFlags & 6) == 4) force = true;
    if (!a.stop || force) {
        WalkTowns(g, a.script, w, p.addrMode, [&](const NameRecord& rec, const NameHit& h) {
            // A town must take at least as much of the typed text as the best municipality match
            // did, which keeps shorter town names from adding marks.
            if (h.consumed >= a.best.reach && (rec.kind == fmt::kEntryTown || rec.kind == fmt::kEntryBlock))
                GSearch_MarkJiscodeWithJisindex(g, rec.jindex, 2, a.script);
            return g.err->count == 0;
        });
    }
    return g.err->count;
}

// Runs one or two passes as the low two bits of classSet ask: 0 runs one pass with the settings as
// given, 1 the first pass alone, 2 and 3 a second pass when the first marked nothing new. Mode 12
// ends after one pass. classSet and classFlags are changed in place and stay as the last pass left
// them, and SetAddrMaskMatch reads them later.
SInt32 LZipName_SearchStart_ForAnalysis(GSearch& g, int script, bool joined)
{
    LZipParam& p = *g.param;
    TextKey* key = const_cast<TextKey*>(AddrKey(p, script));
    if (!key) return g.err->count;
    const UInt8 c = p.classSet;
    const UInt8 m = c & 3;
    if (m != 0) {
        p.classSet = static_cast<UInt8>((c & ~0xC0) | 0x40);
        p.classFlags &= ~0x06;
        if (p.mode == 12) {
            p.classSet &= ~0x40;
            p.classFlags |= 0x04;
        }
    }
    Analysis first;
    first.script = script;
    first.joined = joined;
    g.secondPass = false;
    SearchStart_Analysis(g, first);
    if (p.mode == 12) {
        key->analysed = first.muniLength;
        return g.err->count;
    }
    // The second pass drops both high class bits, so FirstAnalysisPass turns false and complete
    // municipalities are marked now. A low value of 2 sets the flags that force towns, 3 those
    // that mark partial matches directly.
    if ((m == 2 || m == 3) && !first.newMarks && g.err->count == 0) {
        p.classSet = static_cast<UInt8>(c & ~0xC0);
        p.classFlags = static_cast<UInt8>((p.classFlags & ~0x06) | (m == 2 ? 0x02 : 0x04));
        Analysis second;
        second.script = script;
        second.joined = joined;
        g.secondPass = true;
        SearchStart_Analysis(g, second);
        // Only the setting made for a low value of 3 stores a length here, and only after a table
        // hit with a nonzero reach. SetAddrMaskMatch uses that length in place of the full typed
        // length under the same flags.
        if ((p.classFlags & 6) == 4 && second.stop && second.best.reach) key->analysed = second.best.reach;
    }
    return g.err->count;
}

}  // namespace

// ------------------------------------------------------------------ name-part records

bool NamePartReader::Seek(SInt32 offset, LErr* err)
{
    // Names are stored as differences from the previous one, so a seek must land on a record that
    // shares nothing. Next reports a failure if the first record after a seek claims shared bytes.
    mPrevLength = 0;
    mPrev[0] = 0;
    // An offset outside the part is refused without raising an error; only a failed file seek is
    // reported.
    if (!mPart || offset < 0 || static_cast<UInt32>(offset) >= mLength) return false;
    if (ShareFILE_Seek(mPart, offset, SEEK_SET) != 0) {
        Fail(err, kCauseRead);
        return false;
    }
    return true;
}

// Returns 1 with a record, 0 at the end of the part, and -1 after reporting a damaged or truncated
// record. Calls must run in order from a Seek, since each name is rebuilt on top of the one
// before.
SInt32 NamePartReader::Next(NameRecord& out, LErr* err)
{
    if (!mPart) return 0;
    auto get = [&]() -> int {
        if (ShareFILE_Tell(mPart) >= static_cast<SInt32>(mLength)) return -1;
        return ShareFILE_Getc(mPart);
    };
    UInt16 jiscode = 0;
    if (!mBigEndian) {
        // The two declarators are evaluated in order, low byte first: 0x34 then 0x12 give 0x1234.
        // Folding both calls into one expression would leave their order open. Running out of
        // bytes here counts as the end of the part, not as an error.
        int lo = get(), hi = get();
        if (lo < 0 || hi < 0) return 0;
        jiscode = static_cast<UInt16>(lo | (hi << 8));
    }
    char fresh[256];
    UInt32 n = 0;
    int control = -1;
    for (;;) {
        int c = get();
        if (c < 0) return n == 0 && control < 0 ? 0 : (Fail(err, kCauseRead), -1);
        if (mKanji) {
            // In a kanji part a name consists of two-byte letters whose lead byte is 0x80 or
            // above, so a smaller byte both ends the name and is its control byte.
            if (c < 0x80) {
                control = c;
                break;
            }
            int t = get();
            if (t < 0 || n + 2 > 250) return Fail(err, kCauseRead), -1;
            fresh[n++] = static_cast<char>(c);
            fresh[n++] = static_cast<char>(t);
        } else {
            if (c == 0) break;
            if (n + 1 > 250) return Fail(err, kCauseRead), -1;
            fresh[n++] = static_cast<char>(c);
        }
    }
    if (!mKanji) {
        // The control byte of a kana or romaji record follows the terminating zero in big-endian
        // parts. In the others it is the last byte before the zero, so it is taken back off the
        // name, and a record with nothing before the zero is damaged.
        if (mBigEndian) {
            control = get();
            if (control < 0) return Fail(err, kCauseRead), -1;
        } else {
            if (n == 0) return Fail(err, kCauseRead), -1;
            control = static_cast<UInt8>(fresh[--n]);
        }
    }
    // Bits 3 to 6 count the shared leading bytes in pairs, the low three bits are the kind. A
    // control byte of 0x1A gives 3 pairs, so 6 bytes are kept from the previous name, and kind 2.
    UInt32 shared = ((static_cast<UInt32>(control) >> 3) & 0x0F) * 2;
    // Both checks protect the rebuilt name: it cannot borrow more than the previous name had, and
    // it stays within 249 bytes plus the closing zero.
    if (shared > mPrevLength || shared + n > 249) return Fail(err, kCauseRead), -1;
    std::memcpy(mPrev + shared, fresh, n);
    mPrevLength = shared + n;
    mPrev[mPrevLength] = 0;
    std::memcpy(out.name, mPrev, mPrevLength + 1);
    out.length = mPrevLength;
    out.kind = static_cast<UInt8>(control & 7);
    if (mBigEndian) {
        // One area-code block: only its jindex names the municipality.
        int h1 = get(), h2 = get();
        if (h1 < 0 || h2 < 0) return Fail(err, kCauseRead), -1;
        // The top four bits choose the block's form and the low twelve are the jindex: a head of
        // 0x3012 has form 3 and jindex 18. Whatever the form, its remaining bytes must be read, or
        // the next call would start in the middle of this record.
        UInt16 head = static_cast<UInt16>((h1 << 8) | h2);
        UInt32 skip = 0;
        switch (head >> 12) {
        case fmt::kBlockJindexOnly:
        case fmt::kBlockJindexOnly1: break;
        case fmt::kBlockList8: {
            int k = get();
            if (k < 0) return Fail(err, kCauseRead), -1;
            skip = static_cast<UInt32>(k);
            break;
        }
        case fmt::kBlockList16: {
            int a = get(), b = get();
            if (a < 0 || b < 0) return Fail(err, kCauseRead), -1;
            skip = static_cast<UInt32>((a << 8) | b) * 2;
            break;
        }
        case fmt::kBlockOne8: skip = 1; break;
        case fmt::kBlockOne16: skip = 2; break;
        default: return Fail(err, kCauseRead), -1;
        }
        UInt32 pos = 0;
        for (UInt32 i = 0; i < skip; ++i) {
            int c = get();
            if (c < 0) return Fail(err, kCauseRead), -1;
            pos = (pos << 8) | static_cast<UInt32>(c);
        }
        // Only the two single-position forms yield a position; for a list the accumulated value is
        // meaningless and 0xFFFF stands for "no single position".
        out.position = (head >> 12) == fmt::kBlockOne8 || (head >> 12) == fmt::kBlockOne16 ? static_cast<UInt16>(pos) : 0xFFFF;
        UInt32 j = head & 0x0FFF;
        if (j >= mJisx.rows.size()) return Fail(err, kCauseRead), -1;
        out.jindex = static_cast<UInt16>(j);
    } else {
        // These records carry an area code instead of an index. A code the table does not know
        // still yields a record, with 0xFFFF as its jindex.
        SInt32 j = mJisx.map.Find(jiscode);
        out.jindex = j < 0 ? 0xFFFF : static_cast<UInt16>(j);
    }
    return 1;
}

// ------------------------------------------------------------------ entry points

SInt32 LAddr_MarkJiscode(GSearch& g, int script)
{
    if (g.param->classFlags & 0x08) return LZipName_SearchStart_ForAnalysis(g, script, true);
    return LZipName_SearchStart(g, script);
}

// Stricter than WalkText::Compare, which accepts a name that uses up just the start of the typed
// text: here the typed text must be finished as well, apart from trailing asterisks.
bool LHOZIN_WildMatch(const std::string& name, const char* text, UInt32 mode)
{
    WildMatchInfo info;
    v4_sjstrwildmatch(text, name.c_str(), mode, &info);
    if (info.nameReach != name.size()) return false;
    return info.maskReach == std::strlen(text) || RestAsterisks(text, info.maskLastMatch);
}

struct NameCache {
    struct Entry {
        // Entries are appended while the part is read front to back, so the offsets ascend; the
        // binary search in LHozin_MarkJiscode depends on it.
        UInt32 offset;  // of the record in its part
        UInt32 at, length;  // of the name in `text`
        UInt8 kind;
        UInt16 jindex, position;
        UInt16 common;  // leading bytes the same as the previous entry's
    };
    std::vector<Entry> entries;
    std::string text;
    bool whole = false;  // every record of the part was read
};

void NameCache_Delete(NameCache* cache) { delete cache; }

namespace {

// The records of a corporate name part, decoded once per file set: a company-name walk visits
// the same names search after search. Null when the part cannot be read whole; the walk then
// reads it as it goes and reports what it meets there.
const NameCache* CorporateNames(GSearch& g, bool kana, ShareFILE* part, UInt32 length)
{
    // One slot for each of the two name parts. A decode that fails is kept too, with whole left
    // false, so later searches go straight to the file instead of decoding again.
    auto& slot = g.files->corpNames[kana ? 1 : 0];
    if (!slot) {
        try {
            auto cache = std::make_unique<NameCache>();
            // Errors met while filling the cache stay in this local record. The walk that follows
            // reads the part itself and raises them in the search's own error state.
            LErr local;
            LErr_Init(&local, nullptr);
            NamePartReader reader(part, length, !kana, g.files->corpMajor > 4, g.db->hozin.jisx);
            if (reader.Seek(0, &local)) {
                NameRecord rec;
                for (;;) {
                    // The offset has to be taken before Next moves on, as it is compared with the
                    // start offsets from the letter index.
                    SInt32 at = ShareFILE_Tell(part);
                    SInt32 r = reader.Next(rec, &local);
                    if (r <= 0 || local.count) {
                        cache->whole = r == 0 && local.count == 0;
                        break;
                    }
                    UInt32 common = 0;
                    if (!cache->entries.empty()) {
                        const NameCache::Entry& prev = cache->entries.back();
                        // The pointer is taken anew for each record because the append below can
                        // move the buffer.
                        const char* p = cache->text.data() + prev.at;
                        while (common < prev.length && common < rec.length && common < 0xFFFF && p[common] == rec.name[common]) ++common;
                    }
                    cache->entries.push_back({static_cast<UInt32>(at), static_cast<UInt32>(cache->text.size()), rec.length,
                                              rec.kind, rec.jindex, rec.position, static_cast<UInt16>(common)});
                    cache->text.append(rec.name, rec.length).push_back('\0');
                }
            }
            slot.reset(cache.release());
        } catch (const std::bad_alloc&) {
            // The slot is still empty here, so a later search tries again, while this one reads
            // from the file.
            return nullptr;
        }
    }
    return slot->whole ? slot.get() : nullptr;
}

}  // namespace

SInt32 LHozin_MarkJiscode(GSearch& g, int kind)
{
    const LZipParam& p = *g.param;
    const HozinDB& h = g.db->hozin;
    const TextKey* key = kind == 1 ? &p.corpName[0] : kind == 0 ? &p.corpName[1] : kind == 3 ? &p.corpName[2] : nullptr;
    if (!key || !h.loaded) return g.err->count;
    bool kana = kind == 0;
    ShareFILE* part = g.files->R(kana ? kRoleKanaNames : kRoleKanjiNames, true);
    UInt32 length = g.files->Len(kana ? kRoleKanaNames : kRoleKanjiNames, true);
    if (!part || length == 0) return g.err->count;
    UInt32 mode = p.modes[4];
    WalkText w(key->text, mode, mode, &g.masks[3]);
    // The fixed length is counted again with ASCII case folding switched off, replacing the
    // constructor's value. This has to happen before LettersOf and Passed use it.
    if (w.wild) w.fixed = v4_sjnowildcardlen(key->text, mode & ~0x1000u);
    // The names of the typed first letter and of each of its variant forms, or (post-office
    // boxes, short names) the whole part.
    std::vector<WalkLetter> letters;
    if (kind != 3) letters = LettersOf(w, !kana, 2, mode);
    // Enough fixed text but no letter to look up means there is nothing to find, and scanning the
    // whole part would be wasted. The return comes before the mark type is set, so the closing
    // GSearchMark_FixMarks is not owed.
    if (kind != 3 && letters.empty() && w.fixed >= 2) return g.err->count;
    GSearchMark_SetMarkType(g, 256);
    // Marks one record; false once the walk has passed the typed text.
    auto visit = [&](const char* name, UInt32 n, UInt8 recKind, UInt16 jindex, UInt16 position, bool early,
                     UInt16 variant) {
        // Must precede the filter on the record kind: otherwise unwanted records beyond the typed
        // text would keep the walk going.
        if (early && w.Passed(name, n, variant)) return false;
        bool wanted = kind == 1 ? (recKind == fmt::kEntryCompany || recKind == fmt::kEntryCompany2)
                    : kind == 3 ? recKind == fmt::kEntryPostBox
                                : true;
        NameHit hit;
        if (!wanted || !w.Compare(name, n, hit)) return true;
        const JisxRow* crow = h.jisx.At(jindex);
        if (!crow) return true;
        if (H3X_MarkJiscode(g, crow->jiscode, 2, kind) != 0) return true;
        // The key packs the municipality index into the high half and the position into the low
        // one: jindex 5 with position 3 gives 0x00050003. Records without a single position mark
        // their municipality alone.
        if (position != 0xFFFF) g.marks.corp.MarkA34Code((static_cast<UInt32>(jindex) << 16) | position);
        return true;
    };
    const NameCache* cache = CorporateNames(g, kana, part, length);
    NamePartReader reader(part, length, !kana, g.files->corpMajor > 4, h.jisx);
    auto walk = [&](SInt32 start, bool early, UInt16 variant) {
        if (cache) {
            // The index gives a file offset while the cache is ordered by entries, so this finds
            // the entry that starts at that offset, or the next one after it.
            auto it = std::lower_bound(cache->entries.begin(), cache->entries.end(), static_cast<UInt32>(start),
                                       [](const NameCache::Entry& e, UInt32 o) { return e.offset < o; });
            // Whether the previous entry begins with the bytes the match last turned down: then
            // so does this one when it shares as many with it, and the match would turn it down
            // too. Passing the typed text is decided within those bytes when the walk's fixed
            // part lies inside them, or by the first letter on a variant's walk.
            bool shares = false;
            for (; it != cache->entries.end() && g.err->count == 0; ++it) {
                const std::string& missed = w.missed;
                // Skipping leaves shares as it is: this entry begins with the same bytes as the
                // one before it, so the next one can be judged against it in the same way.
                if (shares && it->common >= missed.size() && (variant || w.fixed <= missed.size())) continue;
                const char* name = cache->text.data() + it->at;
                if (!visit(name, it->length, it->kind, it->jindex, it->position, early, variant)) break;
                // Worked out afresh after every visit, because Compare may just have replaced the
                // remembered bytes.
                shares = !w.missed.empty() && it->length >= w.missed.size() && std::memcmp(name, w.missed.data(), w.missed.size()) == 0;
            }
            return;
        }
        if (!reader.Seek(start, g.err)) return;
        NameRecord rec;
        while (g.err->count == 0 && reader.Next(rec, g.err) > 0)
            if (!visit(rec.name, rec.length, rec.kind, rec.jindex, rec.position, early, variant)) break;
    };
    if (letters.empty()) {
        walk(0, false, 0);
    } else {
        for (const WalkLetter& l : letters) {
            SInt32 start = FindTownLetter(kana ? h.kana : h.kanji, l.letter, !kana);
            if (start >= 0) walk(start, true, l.variant);
        }
    }
    GSearchMark_FixMarks(g);
    return g.err->count;
}

// Rates one level of an address against the typed text, given its parent's rating: 0 rules it out,
// 1 is a match with typed text still open, 2 is undecided by name, 3 is complete. Parents must be
// rated before their children, whose start and share are worked out from the parent's result.
UInt32 SetAddrMaskMatch(const GSearch& g, const AddrState* parent, UInt32 parentJoined, AddrState& out,
                        const std::string& joined, int level, UInt8 kind, bool hasBlocks, bool noPartial, int script)
{
    const LZipParam& p = *g.param;
    out = AddrState{};
    const TextKey* key = AddrKey(p, script);
    if (!key || !(g.key1 & AddrKeyBit(script))) return out.state = 2;
    const char* text = key->text;
    UInt32 L = (p.classFlags & 6) == 4 ? key->analysed : key->length;
    UInt32 n = static_cast<UInt32>(joined.size());
    UInt32 pstate = 2, j = 0, pmask = 0;
    if (parent) {
        pstate = parent->state;
        // If the parent consumed typed text, matching restarts where the parent's did, over the
        // longer joined name; otherwise it starts after the parent's name. With a 6-byte parent
        // and a 14-byte joined name, an unmatched parent gives j = 6 and 8 bytes to match, a
        // matched one starting at 0 gives all 14.
        j = parent->maskPosition ? parent->joinedOffset : parentJoined;
        pmask = parent->maskPosition;
        n = j <= n ? n - j : 0;
        // A town or block without a name of its own matches nothing by name.
        if (level >= 3 && joined.size() <= parentJoined) n = 0;
        // Below a complete parent everything is complete, and the parent's positions are passed
        // down unchanged so that deeper levels see the same start.
        if (pstate == 3 || L == 0) {
            out.maskPosition = parent->maskPosition;
            out.joinedOffset = parent->joinedOffset;
            return out.state = 3;
        }
    }
    if (pstate == 0) return out.state = 0;
    WildMatchInfo info;
    g.masks[script].Match(text, joined.c_str() + std::min<size_t>(j, joined.size()), p.modes[1], &info);
    UInt32 r = info.nameReach, a = info.maskLastMatch, m = info.maskReach;
    // The typed bytes this level adds beyond its parent: if the parent ended at 6 and this match
    // at 10, the share is 4. A name that was not matched whole adds none.
    UInt32 x = a > pmask ? a - pmask : 0;
    if (n > r) x = 0;
    UInt32 v = 0;
    bool matched = false;
    if (n != 0 && r >= n) {
        matched = true;
        v = m >= L ? 3 : 1;
    } else if ((p.classFlags & 8) && n == 0 && level >= 3 && kind >= 91 && kind <= 93) {
        // An entry of these kinds without a name of its own cannot match by name, so under this
        // flag it passes as matched and is flagged for the caller.
        matched = true;
        out.emptyBracket = true;
        v = m >= L ? 3 : 1;
    }
    if (!matched) {
        // Here share counts the name bytes that did match, not typed bytes as on a full match. The
        // level stays undecided only below an undecided parent and when partial matches are
        // allowed.
        out.share = r;
        return out.state = (pstate == 2 && !noPartial) ? 2 : 0;
    }
    // The order of these adjustments matters. Under this class setting the upper two levels are
    // first held at 1 even when the text is used up, the lowest level is then raised to complete,
    // and trailing asterisks come last, so they can still lift a 1 to 3.
    if ((p.classSet & 0xC0) == 0x40 && level <= 2) v = 1;
    if ((p.classSet & 0xC0) || (p.classFlags & 8)) {
        if (level == 4 || (level == 3 && !hasBlocks)) v = 3;
        else if (level == 3 && hasBlocks && (p.classSet & 0xC0)) v = 3;
    }
    if ((!(p.classSet & 0xC0) || (p.classFlags & 6)) && RestAsterisks(text, a)) v = 3;
    // Children read these two values: a nonzero maskPosition tells them to match again from
    // joinedOffset, and their share is counted from it.
    out.maskPosition = a;
    out.joinedOffset = j;
    out.share = x;
    return out.state = v;
}

}  // namespace lantrex
