// Results: the address lines of marked codes and their parts, and the lookup of marked area
// codes into lines.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lantrex/engine/Results.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

// Romaji with the suffix of its level set off by a hyphen and a capital first letter.
std::string convert_roma(const std::string& source, size_t size, int kind)
{
    // `size` counts a terminator, so at most size - 1 characters are kept: 249 for a size of 250.
    std::string t = source.substr(0, size - 1);
    static const char* const prefecture[] = {"ken", "to", "fu", "do", nullptr};
    static const char* const municipality[] = {"shi", "ku", "gun", "cho", "mura", nullptr};
    static const char* const town[] = {"chome", nullptr};
    // Any other kind has no suffix list and gets just the length cut and the capital letter.
    const char* const* list = kind == 1 ? prefecture : kind == 2 ? municipality : (kind == 3 || kind == 4) ? town : nullptr;
    for (; list && *list; ++list) {
        size_t n = std::strlen(*list);
        // The first suffix that matches ends the search. For kind 1, "tokyoto" matches "to" at 5
        // and becomes "tokyo-to", then "Tokyo-to".
        if (t.size() < n || t.compare(t.size() - n, n, *list) != 0) continue;
        size_t at = t.size() - n;
        // "chome" is set off only after a digit, so "ginza4chome" gives "Ginza4-chome" while a
        // name that merely ends in those letters stays whole.
        if ((kind == 3 || kind == 4) && (at == 0 || !issjdigit(static_cast<UInt8>(t[at - 1])))) continue;
        if (size >= at + n + 2) t.insert(at, 1, '-');  // only when the hyphen still fits
        break;
    }
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return t;
}

namespace {

// Classifies a name by its last two bytes, read as one Shift-JIS letter with the high byte first.
// A name under four bytes gives 20, so a suffix letter standing alone is not taken for a suffix.
UInt8 L2AddrtypeOf(const std::string& name)
{
    if (name.size() < 4) return 20;
    UInt32 c = (static_cast<UInt8>(name[name.size() - 2]) << 8) | static_cast<UInt8>(name[name.size() - 1]);
    switch (c) {
    case 0x8E73: return 21;  // 市 city
    case 0x8BE6: return 22;  // 区 ward
    case 0x8C53: return 23;  // 郡 county
    case 0x92AC: return 24;  // 町 town
    case 0x91BA: return 25;  // 村 village
    default: return 20;
    }
}

}  // namespace

// Appends `add` to `text` without passing `limit` bytes or splitting a letter; returns the bytes
// appended.
UInt8 Append(std::string& text, const std::string& add, size_t limit)
{
    size_t i = 0;
    while (i < add.size()) {
        // A lead byte with nothing after it counts as one byte, so the step never runs past the
        // end of `add`.
        size_t n = issjkanji(static_cast<UInt8>(add[i])) && i + 1 < add.size() ? 2 : 1;
        // Copying stops at the first letter that does not fit. With 79 bytes used and a limit of
        // 80, a two-byte letter is left out whole.
        if (text.size() + i + n > limit) break;
        i += n;
    }
    text.append(add, 0, i);
    return static_cast<UInt8>(i);
}

// Writes a seven-digit code as three and four digits with leading zeros kept: 600001 becomes
// "060-0001". Code 0 means none and leaves a zeroed buffer, length 0 and has 0.
void PrintZip(UInt32 code, UInt8& has, UInt8& length, char* text, size_t size)
{
    std::memset(text, 0, size);
    has = code ? 1 : 0;
    length = 0;
    if (!code) return;
    std::snprintf(text, size, "%03u-%04u", code / 10000 % 1000, code % 10000);
    length = static_cast<UInt8>(std::strlen(text));
}

// The older code has either three digits or three plus two: 100 prints as "100" and 1001 as
// "010-01". Code 0 is treated as in PrintZip.
void PrintOldZip(UInt32 code, UInt8& has, UInt8& length, char* text, size_t size)
{
    std::memset(text, 0, size);
    has = code ? 1 : 0;
    length = 0;
    if (!code) return;
    char t[16];
    if (code > 1000)
        std::snprintf(t, sizeof t, "%03u-%02u", code / 100 % 1000, code % 100);
    else
        std::snprintf(t, sizeof t, "%03u", code);
    // At most size - 1 bytes are copied, so the last zero from the memset remains as terminator.
    size_t n = std::min(std::strlen(t), size - 1);
    std::memcpy(text, t, n);
    length = static_cast<UInt8>(n);
}

// Without a group the municipality's own suffix decides. Within one, the pair decides: a ward of a
// city is 26, a town of a county 27, a village of a county 28, and other pairs fall back to 20.
UInt8 MunicipalityKind(const L12Row* city, const L12Row& muni)
{
    if (!city) return L2AddrtypeOf(muni.kanji);
    UInt8 p = L2AddrtypeOf(city->kanji), c = L2AddrtypeOf(muni.kanji);
    if (p == 21) return c == 22 ? 26 : 20;
    if (p == 23) return c == 24 ? 27 : c == 25 ? 28 : 20;
    return 20;
}

// The municipality row of a jiscode row, with its prefecture and (for a group member) its group.
bool Levels(const GDB& db, SInt32 jindex, const L12Row*& pref, const L12Row*& city, const L12Row*& muni)
{
    const JisxRow* row = db.jisx.At(jindex);
    pref = city = muni = nullptr;
    if (!row) return false;
    // 0xFFFF in l12row marks a row without a municipality and is passed on as index -1.
    muni = db.l12.At(row->l12row == 0xFFFF ? -1 : row->l12row);
    if (!muni) return false;
    // A member reaches its prefecture through its group, other rows directly. On success pref and
    // muni are set, which callers rely on when they dereference them, while city may still be
    // null.
    if (muni->Kind() == fmt::kKindMember) {
        city = db.l12.At(muni->parent);
        pref = city ? db.l12.At(city->parent) : nullptr;
    } else {
        pref = db.l12.At(muni->parent);
    }
    return pref != nullptr;
}

// Joins the levels of one line (prefecture, municipality with its group, town, block).
void ConcatLine(const LLSearch& s, const GDB& db, const L12Row& pref, const L12Row* city, const L12Row& muni,
                const L34Header* header, const L34Record* town, const L34Record* block, KestraListElement& out,
                UInt32 consumed)
{
    // The copies below write no terminator, so the end of each text, and the strcmp in LineBefore,
    // depend on this reset.
    out = KestraListElement{};
    const GFILES& f = *db.files;
    // Selectors 2 to 4 end the line at the town even when a block was read. A block must come with
    // its town, whose postal codes serve as fallback below.
    bool blockLine = block && (s.param.levelSelector == 1 || s.param.levelSelector == 0 || s.param.levelSelector > 4);
    UInt8 kind = town ? TownKind(header ? header->flags : 0) : MunicipalityKind(city, muni);
    out.bracket = BracketOf(kind);
    out.jiscode = muni.jiscode;
    // This header flag puts the block's name ahead of the town's, and the parts then follow the
    // order in the text, not the level.
    bool blockFirst = blockLine && header && (header->flags & 0x04);
    // Builds one spelling of the line and notes how many bytes each level added, with group and
    // municipality sharing part 1. Two-byte names of 3, 4 and 3 letters give parts 6, 8, 6, 0 and
    // length 20. A level cut at the limit reports just what was kept.
    auto join = [&](std::string L12Row::*name, std::string L34Record::*rec, size_t limit, UInt8* parts) {
        std::string t;
        parts[0] = Append(t, pref.*name, limit);
        parts[1] = static_cast<UInt8>(Append(t, city ? city->*name : std::string(), limit) + Append(t, muni.*name, limit));
        const L34Record* third = blockFirst ? block : town;
        const L34Record* fourth = blockFirst ? town : (blockLine ? block : nullptr);
        if (third) parts[2] = Append(t, third->*rec, limit);
        if (fourth) parts[3] = Append(t, fourth->*rec, limit);
        return t;
    };
    std::string kanji = join(&L12Row::kanji, &L34Record::kanji, 80, out.kanjiParts);
    std::memcpy(out.kanjiBuffer, kanji.data(), kanji.size());
    out.kanjiLength = static_cast<UInt8>(kanji.size());
    if (f.flagsA & 0x04) {
        std::string kana = join(&L12Row::kana, &L34Record::kana, 60, out.kanaParts);
        std::memcpy(out.kanaBuffer, kana.data(), kana.size());
        out.kanaLength = static_cast<UInt8>(kana.size());
    }
    // Commas between levels belong to no part, so the parts can sum to less than romajiLength:
    // "Tokyo-to,Chiyoda-ku" has parts 8 and 10 but length 19. The space between group and
    // municipality does count in part 1.
    if (f.setFlags & kSetRomaji) {
        std::string r;
        out.romajiParts[0] = Append(r, convert_roma(pref.romaji, 250, 1), 80);
        Append(r, ",", 80);
        // A group without a romaji name of its own (a county the builder split off) adds nothing.
        std::string m = convert_roma(muni.romaji, 250, 2);
        if (city && !city->romaji.empty()) m = convert_roma(city->romaji, 250, 2) + " " + m;
        out.romajiParts[1] = Append(r, m, 80);
        const L34Record* third = blockFirst ? block : town;
        const L34Record* fourth = blockFirst ? town : (blockLine ? block : nullptr);
        // A level without romaji is skipped together with its separator, and its part stays 0.
        if (third && !third->romaji.empty()) {
            Append(r, ",", 80);
            out.romajiParts[2] = Append(r, convert_roma(third->romaji, 250, blockFirst ? 4 : 3), 80);
        }
        if (fourth && !fourth->romaji.empty()) {
            Append(r, blockFirst ? " " : ",", 80);
            out.romajiParts[3] = Append(r, convert_roma(fourth->romaji, 250, blockFirst ? 3 : 4), 80);
        }
        std::memcpy(out.romajiBuffer, r.data(), r.size());
        out.romajiLength = static_cast<UInt8>(r.size());
    }
    // Old and new codes fall back separately: a block with its own old code but no new one takes
    // the new one from its town. A municipality line keeps both at 0 and prints none.
    UInt32 oldZip = 0, zip = 0;
    if (blockLine) {
        oldZip = block->oldZip ? block->oldZip : town->oldZip;
        zip = block->zip ? block->zip : town->zip;
    } else if (town) {
        oldZip = town->oldZip;
        zip = town->zip;
    }
    PrintOldZip(oldZip, out.hasOldZip, out.oldZipLength, out.oldZip, sizeof out.oldZip);
    PrintZip(zip, out.hasZip, out.zipLength, out.zip, sizeof out.zip);
    // What the line's lowest element left of the typed address (a lot number, say).
    if (s.engine->apiLevel >= 31) {
        // The rest starts where matching stopped, held to the typed length: 14 bytes consumed of
        // 20 give offset 14 and length 6. ResetPtr later turns the offset into a reference when
        // restValid is set.
        UInt32 length = s.param.kanji.length, offset = std::min(consumed, length);
        out.restValid = 1;
        out.restOffset = static_cast<UInt8>(offset);
        out.restLength = static_cast<UInt8>(length - offset);
    }
}

// ------------------------------------------------------------------ area-code lookup

namespace {

// A limit of 0 means unlimited. A full list drops the line and sets overflow, which makes
// publication discard all the line lists.
void AddLine(std::vector<KestraListElement>& list, const KestraListElement& line, Counters& c)
{
    if (c.limit && list.size() >= c.limit) {
        c.overflow = true;
        return;
    }
    list.push_back(line);
}

// Turns one address code into a line. The upper 16 bits are the municipality's row and the lower
// 16 a position in it: 0x00120003 is row 18, position 3. With 10 towns, positions 0 to 9 are towns
// and blocks follow up to Positions().
void LookupAndAddToPList(LLSearch& s, GSearch& g, UInt32 code, Counters& c)
{
    if (c.limit && s.lines.size() >= c.limit) {
        c.overflow = true;
        return;
    }
    const L12Row *pref, *city, *muni;
    SInt32 j = static_cast<SInt32>(code >> 16);
    UInt32 pos = code & 0xFFFF;
    // A row without its upper levels is passed over without an error. Past this point row j is
    // known to exist, so it can be indexed directly.
    if (!Levels(*g.db, j, pref, city, muni)) return;
    const JisxRow& row = g.db->jisx.rows[j];
    L34Header header;
    L34Record town, block;
    KestraListElement line;
    if (pos == fmt::kMunicipalityPosition) {
        ConcatLine(s, *g.db, *pref, city, *muni, nullptr, nullptr, nullptr, line);
    } else if (pos < row.towns) {
        // A failed read adds no line, and an error recorded in s.err stops the loops of the
        // callers.
        if (!GDB_ReadL3_Direct(*g.db, *g.files, j, pos, header, town, &s.err)) return;
        ConcatLine(s, *g.db, *pref, city, *muni, &header, &town, nullptr, line);
    } else if (pos < row.Positions()) {
        if (!GDB_ReadL34_Direct(*g.db, *g.files, j, pos, header, town, block, &s.err)) return;
        ConcatLine(s, *g.db, *pref, city, *muni, &header, &town, &block, line);
    } else {
        return;  // a position beyond the municipality's towns and blocks names nothing
    }
    s.lines.push_back(line);
    // The municipality test comes first because no header was read for such a line. Exception
    // lines appear in both lists, and overflow of either one counts for the whole search.
    if (pos != fmt::kMunicipalityPosition && (header.flags & 1)) AddLine(s.exceptLines, line, c);
}

}  // namespace

// Prepares a company for publication except for its references, which PublishHozin adds once the
// record has its final place. Texts 0 to 5 go to the slots of the same number and text 6 to slot
// 7, leaving slot 6 empty. Each is cut at 99 bytes.
void FillPubHozin(const HozinElem& e, PubHozin& h)
{
    h = PubHozin{};
    UInt8 has;
    PrintOldZip(e.oldZip, has, h.oldZipLength, h.oldZip, sizeof h.oldZip);
    PrintZip(e.zip, has, h.zipLength, h.zip, sizeof h.zip);
    for (int k = 0; k < 6; ++k) std::memcpy(h.slots[k], e.text[k].data(), std::min<size_t>(e.text[k].size(), 99));
    std::memcpy(h.slots[7], e.text[6].data(), std::min<size_t>(e.text[6].size(), 99));
    static const int order[7] = {0, 2, 1, 3, 5, 4, 7};
    for (int k = 0; k < 7; ++k) h.text[k].length = static_cast<UInt8>(std::strlen(h.slots[order[k]]));
}

// Whether a company of a walked municipality satisfies the corporate keys: with a corporate-name
// or postal-code key only the companies those keys marked, else every company.
bool CorporateKeyed(const GSearch& g)
{
    // Bit 0x01 of key1 counts only together with bit 0x10 of key2, while the other bits each
    // suffice alone.
    return (g.key1 & 0x80) || (g.key2 & 0x07) || ((g.key1 & 0x01) && (g.key2 & 0x10));
}

namespace {

bool HozinHit(const GSearch& g, UInt32 code)
{
    return !CorporateKeyed(g) || g.marks.corp.Main().HasCode(g.db->hozin.jisx, code);
}

}  // namespace

bool HozinKeysHit(const GSearch& g, UInt32 base, const HozinElem& e)
{
    if (!CorporateKeyed(g)) return true;
    // A company is hit through its own position or through the position of its group, both taken
    // within the municipality given by `base`.
    auto marked = [&] { return HozinHit(g, base | e.position) || HozinHit(g, base | e.group); };
    const bool zipKeyed = (g.key1 & 0x01) && (g.key2 & 0x10);
    // Older corporate files mark the municipalities of a postal-code key, not its companies:
    // there each company's own code is matched.
    if (!zipKeyed || g.files->corpMajor > 4) return marked();
    // With older files a name key must still be met by marks, and the postal code is then tested
    // as well, so both have to hold.
    if (((g.key1 & 0x80) || (g.key2 & 0x07)) && !marked()) return false;
    const ZipMask& m = g.param->zip;
    // key1 bit 0x02 chooses the new code over the old one. A company without the chosen code,
    // stored as 0, does not match.
    if (g.key1 & 0x02) return e.zip != 0 && LNZIP_WildMatch(e.zip, m, g.param->modes[2]);
    return e.oldZip != 0 && LZIP_WildMatch(e.oldZip, m, g.param->modes[2]);
}

// Turns one corporate code into an address line plus its company record. The corporate file
// numbers its municipalities separately, so the row is carried over to the address dictionary by
// jiscode, and a company whose jiscode is unknown there is skipped.
void AddHozinLine(LLSearch& s, GSearch& g, UInt32 code, Counters& c, std::vector<SInt32>& lineHozin)
{
    HozinElem e;
    SInt32 cj = static_cast<SInt32>(code >> 16);
    if (!HDB_ReadH34_Direct(g.db->hozin, *g.files, cj, code & 0xFFFF, e, &s.err)) return;
    const JisxRow* crow = g.db->hozin.jisx.At(cj);
    SInt32 j = crow ? g.db->jisx.map.Find(crow->jiscode) : -1;
    const L12Row *pref, *city, *muni;
    if (j < 0 || !Levels(*g.db, j, pref, city, muni)) return;
    const JisxRow& row = g.db->jisx.rows[j];
    KestraListElement line;
    L34Header header;
    L34Record town;
    // A company tied to no readable town still gets a line for its municipality, unless a read
    // error was recorded.
    if (e.association < row.towns && GDB_ReadL3_Direct(*g.db, *g.files, j, e.association, header, town, &s.err))
        ConcatLine(s, *g.db, *pref, city, *muni, &header, &town, nullptr, line);
    else if (s.err.count == 0)
        ConcatLine(s, *g.db, *pref, city, *muni, nullptr, nullptr, nullptr, line);
    else
        return;
    // The limit is tested before anything is stored, so s.hozin, s.corpLines and lineHozin grow
    // together.
    if (c.limit && s.corpLines.size() >= c.limit) {
        c.overflow = true;
        return;
    }
    s.hozin.emplace_back();
    FillPubHozin(e, s.hozin.back());
    s.corpLines.push_back(line);
    lineHozin.push_back(static_cast<SInt32>(s.hozin.size() - 1));
}

namespace {

// The marked area codes of one object, by municipality: address codes and corporate codes.
struct LookupGroup {
    // The upper halves of the two kinds index different tables, main codes db->jisx and corp codes
    // db->hozin.jisx, so their numbers cannot be compared with each other.
    std::vector<UInt32> main, corp;
};

using LookupGroups = std::map<UInt32, LookupGroup>;

// Keying by jiscode brings address and corporate codes of one municipality together despite their
// different row numbers. The map also gives ascending jiscode order.
LookupGroups GroupCodes(const GSearch& g)
{
    LookupGroups groups;
    for (UInt32 code : g.marks.main.Main().codes) groups[g.db->jisx.rows[code >> 16].jiscode].main.push_back(code);
    for (UInt32 code : g.marks.corp.Main().codes) groups[g.db->hozin.jisx.rows[code >> 16].jiscode].corp.push_back(code);
    return groups;
}

// The lines of one municipality's codes, companies first, each in the dictionary's stored order.
void LookupMunicipality(LLSearch& s, GSearch& g, LookupGroup& grp, Counters& c, std::vector<SInt32>& lineHozin)
{
    std::sort(grp.corp.begin(), grp.corp.end());
    A34MDETable_MakeMdeSort(*g.files, g.db->hozin.jisx, true, grp.corp, &s.err);
    // Repeated codes are dropped by comparing neighbours, which needs equal codes to stand side by
    // side after the reordering.
    for (size_t i = 0; i < grp.corp.size() && !c.overflow && s.err.count == 0; ++i)
        if (i == 0 || grp.corp[i] != grp.corp[i - 1]) AddHozinLine(s, g, grp.corp[i], c, lineHozin);
    std::sort(grp.main.begin(), grp.main.end());
    // All codes in the group share one jiscode, so the first one's row speaks for them. A
    // municipality without blocks keeps plain numeric order.
    if (!grp.main.empty() && g.db->jisx.rows[grp.main[0] >> 16].blocks)
        A34MDETable_MakeMdeSort(*g.files, g.db->jisx, false, grp.main, &s.err);
    for (size_t i = 0; i < grp.main.size() && !c.overflow && s.err.count == 0; ++i)
        if (i == 0 || grp.main[i] != grp.main[i - 1]) LookupAndAddToPList(s, g, grp.main[i], c);
}

// Handles a single dictionary in ascending jiscode order and stops at the first overflow or error,
// leaving the lines gathered so far for the caller to judge.
void LookupObject(LLSearch& s, GSearch& g, Counters& c, std::vector<SInt32>& lineHozin)
{
    LookupGroups groups = GroupCodes(g);
    for (auto& [jiscode, grp] : groups) {
        if (c.overflow || s.err.count) break;
        LookupMunicipality(s, g, grp, c, lineHozin);
    }
}

// Within a jiscode the order is that of the Shift-JIS bytes, not of the reading.
bool LineBefore(const KestraListElement& a, const KestraListElement& b)
{
    if (a.jiscode != b.jiscode) return a.jiscode < b.jiscode;
    return std::strcmp(a.kanjiBuffer, b.kanjiBuffer) < 0;
}

// Orders lines [from, end) by jiscode, then by the kanji line; `attached` (when given) moves
// along with the lines.
void SortLines(std::vector<KestraListElement>& lines, size_t from, std::vector<SInt32>* attached)
{
    // Indices are sorted instead of lines, so one order can be applied to both arrays. `attached`
    // must be parallel to `lines`. The stable sort keeps equal lines as they were added, the main
    // object's before the difference object's.
    std::vector<size_t> order(lines.size() - from);
    for (size_t i = 0; i < order.size(); ++i) order[i] = from + i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return LineBefore(lines[x], lines[y]); });
    std::vector<KestraListElement> sorted;
    std::vector<SInt32> moved;
    for (size_t i : order) {
        sorted.push_back(lines[i]);
        if (attached) moved.push_back((*attached)[i]);
    }
    std::copy(sorted.begin(), sorted.end(), lines.begin() + static_cast<std::ptrdiff_t>(from));
    if (attached) std::copy(moved.begin(), moved.end(), attached->begin() + static_cast<std::ptrdiff_t>(from));
}

// Main and difference object: municipality by municipality in the difference dictionary's merge
// order (municipalities it does not list follow by jiscode), each municipality's lines sorted.
void MergeLookup(LLSearch& s, GSearch& a, GSearch& b, Counters& c, std::vector<SInt32>& lineHozin)
{
    LookupGroups groups[2] = {GroupCodes(a), GroupCodes(b)};
    size_t withCorp = 0;
    for (auto& gs : groups)
        for (auto& [j, grp] : gs) withCorp += grp.corp.size();
    // With no companies and address marks in at most one object there is nothing to interleave, so
    // the objects are listed one after the other without sorting.
    if (withCorp == 0 && (a.marks.main.Main().codes.empty() || b.marks.main.Main().codes.empty())) {
        LookupObject(s, a, c, lineHozin);
        if (!c.overflow && s.err.count == 0) LookupObject(s, b, c, lineHozin);
        return;
    }
    const JisMap& order = b.db->diff.order;
    std::vector<UInt32> jiscodes;
    for (auto& gs : groups)
        for (auto& [j, grp] : gs) jiscodes.push_back(j);
    // Listed municipalities rank as (0, place) and others as (1, jiscode): place 3 gives (0, 3),
    // an unlisted 13101 gives (1, 13101) and comes later. Equal jiscodes share a rank, so they end
    // up adjacent for the unique step.
    auto rank = [&](UInt32 j) {
        SInt32 r = order.Find(j);
        return std::make_pair(r < 0 ? 1 : 0, r < 0 ? static_cast<SInt32>(j) : r);
    };
    std::sort(jiscodes.begin(), jiscodes.end(), [&](UInt32 x, UInt32 y) { return rank(x) < rank(y); });
    jiscodes.erase(std::unique(jiscodes.begin(), jiscodes.end()), jiscodes.end());
    GSearch* objects[2] = {&a, &b};
    for (UInt32 j : jiscodes) {
        if (c.overflow || s.err.count) break;
        // The list sizes at the start of each municipality limit the sorting to its own lines and
        // leave earlier ones in merge order.
        size_t lines = s.lines.size(), corp = s.corpLines.size(), except = s.exceptLines.size();
        int contributed = 0;
        for (int k = 0; k < 2 && !c.overflow && s.err.count == 0; ++k) {
            auto it = groups[k].find(j);
            if (it == groups[k].end()) continue;
            size_t before = s.lines.size() + s.corpLines.size();
            LookupMunicipality(s, *objects[k], it->second, c, lineHozin);
            if (s.lines.size() + s.corpLines.size() > before) ++contributed;
        }
        SortLines(s.lines, lines, nullptr);
        SortLines(s.corpLines, corp, &lineHozin);
        // Exception lines are sorted only when both objects added lines, otherwise they keep the
        // order in which they were looked up.
        if (contributed == 2) SortLines(s.exceptLines, except, nullptr);
    }
}

}  // namespace

// Runs the whole lookup: clears old lists, turns marks into lines, then publishes them. `a` is
// required and `b` may be null. When given, `b` must be the difference object, since its
// dictionary supplies the merge order.
void LLSearch_ExportJ34Lookup(LLSearch& s, GSearch* a, GSearch* b)
{
    ClearLists(s);
    Counters c;
    c.limit = s.param.listLimit;
    std::vector<SInt32> lineHozin;
    if (b)
        MergeLookup(s, *a, *b, c, lineHozin);
    else
        LookupObject(s, *a, c, lineHozin);
    // On an error nothing is published and s.out is left as it was.
    if (s.err.count) return;
    UInt32 marked = GSearch_Mark_JiscodeMarkCount(*a) + (b ? GSearch_Mark_JiscodeMarkCount(*b) : 0);
    // This comes after all lookup and sorting because the references point into the lists. The
    // line count is taken before an overflow empties them.
    LSearchFast_SetPubListInfo(s, static_cast<UInt32>(s.lines.size()), c.overflow, lineHozin);
    // Marks that name no record (a dictionary without direct positions) find nothing either.
    bool none = s.lines.empty() && s.exceptLines.empty() && s.corpLines.empty();
    // An overflow also leaves the lists empty, so the result is checked too, otherwise too many
    // lines would be reported as no hit.
    if ((marked == 0 || none) && s.out.result == kLantrexResultOK) s.out.result = kLantrexResultNoHit;
}

}  // namespace lantrex
