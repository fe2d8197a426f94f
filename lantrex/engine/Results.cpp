// Results: looking marked area codes up into address lines, walking the marked municipalities
// into lines or a result tree, the public records and their publication.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "lantrex/engine/Address.h"
#include "lantrex/engine/Session.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

// Romaji with the suffix of its level set off by a hyphen and a capital first letter.
std::string convert_roma(const std::string& source, size_t size, int kind)
{
    std::string t = source.substr(0, size - 1);
    static const char* const prefecture[] = {"ken", "to", "fu", "do", nullptr};
    static const char* const municipality[] = {"shi", "ku", "gun", "cho", "mura", nullptr};
    static const char* const town[] = {"chome", nullptr};
    const char* const* list = kind == 1 ? prefecture : kind == 2 ? municipality : (kind == 3 || kind == 4) ? town : nullptr;
    for (; list && *list; ++list) {
        size_t n = std::strlen(*list);
        if (t.size() < n || t.compare(t.size() - n, n, *list) != 0) continue;
        size_t at = t.size() - n;
        if ((kind == 3 || kind == 4) && (at == 0 || !issjdigit(static_cast<UInt8>(t[at - 1])))) continue;
        if (size >= at + n + 2) t.insert(at, 1, '-');  // only when the hyphen still fits
        break;
    }
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return t;
}

namespace {

struct Counters {
    UInt32 limit = 0;
    bool overflow = false;
};

// Appends `add` to `text` without passing `limit` bytes or splitting a letter; returns the bytes
// appended.
UInt8 Append(std::string& text, const std::string& add, size_t limit)
{
    size_t i = 0;
    while (i < add.size()) {
        size_t n = issjkanji(static_cast<UInt8>(add[i])) && i + 1 < add.size() ? 2 : 1;
        if (text.size() + i + n > limit) break;
        i += n;
    }
    text.append(add, 0, i);
    return static_cast<UInt8>(i);
}

void PrintZip(UInt32 code, UInt8& has, UInt8& length, char* text, size_t size)
{
    std::memset(text, 0, size);
    has = code ? 1 : 0;
    length = 0;
    if (!code) return;
    std::snprintf(text, size, "%03u-%04u", code / 10000 % 1000, code % 10000);
    length = static_cast<UInt8>(std::strlen(text));
}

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
    size_t n = std::min(std::strlen(t), size - 1);
    std::memcpy(text, t, n);
    length = static_cast<UInt8>(n);
}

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

UInt8 MunicipalityKind(const L12Row* city, const L12Row& muni)
{
    if (!city) return L2AddrtypeOf(muni.kanji);
    UInt8 p = L2AddrtypeOf(city->kanji), c = L2AddrtypeOf(muni.kanji);
    if (p == 21) return c == 22 ? 26 : 20;
    if (p == 23) return c == 24 ? 27 : c == 25 ? 28 : 20;
    return 20;
}

UInt8 TownKind(UInt8 flags) { return (flags & 1) ? 91 : (flags & 2) ? 92 : (flags & 8) ? 93 : 30; }
UInt8 BracketOf(UInt8 kind) { return kind == 91 ? 1 : kind == 92 ? 2 : kind == 93 ? 3 : 0; }

// The municipality row of a jiscode row, with its prefecture and (for a group member) its group.
bool Levels(const GDB& db, SInt32 jindex, const L12Row*& pref, const L12Row*& city, const L12Row*& muni)
{
    const JisxRow* row = db.jisx.At(jindex);
    pref = city = muni = nullptr;
    if (!row) return false;
    muni = db.l12.At(row->l12row == 0xFFFF ? -1 : row->l12row);
    if (!muni) return false;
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
                UInt32 consumed = 0)
{
    out = KestraListElement{};
    const GFILES& f = *db.files;
    bool blockLine = block && (s.param.levelSelector == 1 || s.param.levelSelector == 0 || s.param.levelSelector > 4);
    UInt8 kind = town ? TownKind(header ? header->flags : 0) : MunicipalityKind(city, muni);
    out.bracket = BracketOf(kind);
    out.jiscode = muni.jiscode;
    bool blockFirst = blockLine && header && (header->flags & 0x04);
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
    if (f.setFlags & kSetRomaji) {
        std::string r;
        out.romajiParts[0] = Append(r, convert_roma(pref.romaji, 250, 1), 80);
        Append(r, ",", 80);
        std::string m = city ? convert_roma(city->romaji, 250, 2) + " " + convert_roma(muni.romaji, 250, 2)
                             : convert_roma(muni.romaji, 250, 2);
        out.romajiParts[1] = Append(r, m, 80);
        const L34Record* third = blockFirst ? block : town;
        const L34Record* fourth = blockFirst ? town : (blockLine ? block : nullptr);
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
        UInt32 length = s.param.kanji.length, offset = std::min(consumed, length);
        out.restValid = 1;
        out.restOffset = static_cast<UInt8>(offset);
        out.restLength = static_cast<UInt8>(length - offset);
    }
}

// ------------------------------------------------------------------ area-code lookup

void AddLine(std::vector<KestraListElement>& list, const KestraListElement& line, Counters& c)
{
    if (c.limit && list.size() >= c.limit) {
        c.overflow = true;
        return;
    }
    list.push_back(line);
}

void LookupAndAddToPList(LLSearch& s, GSearch& g, UInt32 code, Counters& c)
{
    if (c.limit && s.lines.size() >= c.limit) {
        c.overflow = true;
        return;
    }
    const L12Row *pref, *city, *muni;
    SInt32 j = static_cast<SInt32>(code >> 16);
    UInt32 pos = code & 0xFFFF;
    if (!Levels(*g.db, j, pref, city, muni)) return;
    const JisxRow& row = g.db->jisx.rows[j];
    L34Header header;
    L34Record town, block;
    KestraListElement line;
    if (pos == fmt::kMunicipalityPosition) {
        ConcatLine(s, *g.db, *pref, city, *muni, nullptr, nullptr, nullptr, line);
    } else if (pos < row.towns) {
        if (!GDB_ReadL3_Direct(*g.db, *g.files, j, pos, header, town, &s.err)) return;
        ConcatLine(s, *g.db, *pref, city, *muni, &header, &town, nullptr, line);
    } else if (pos < row.Positions()) {
        if (!GDB_ReadL34_Direct(*g.db, *g.files, j, pos, header, town, block, &s.err)) return;
        ConcatLine(s, *g.db, *pref, city, *muni, &header, &town, &block, line);
    } else {
        return;  // a position beyond the municipality's towns and blocks names nothing
    }
    s.lines.push_back(line);
    if (pos != fmt::kMunicipalityPosition && (header.flags & 1)) AddLine(s.exceptLines, line, c);
}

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

void PublishHozin(LLSearch& s, PubHozin& h)
{
    static const int order[7] = {0, 2, 1, 3, 5, 4, 7};
    for (int k = 0; k < 7; ++k) h.text[k].text = s.refs->Publish(h.slots[order[k]]);
}

// Whether a company of a walked municipality satisfies the corporate keys: with a corporate-name
// or postal-code key only the companies those keys marked, else every company.
bool CorporateKeyed(const GSearch& g)
{
    return (g.key1 & 0x80) || (g.key2 & 0x07) || ((g.key1 & 0x01) && (g.key2 & 0x10));
}

bool HozinHit(const GSearch& g, UInt32 code)
{
    return !CorporateKeyed(g) || g.marks.corp.Main().HasCode(g.db->hozin.jisx, code);
}

}  // namespace

bool HozinKeysHit(const GSearch& g, UInt32 base, const HozinElem& e)
{
    if (!CorporateKeyed(g)) return true;
    auto marked = [&] { return HozinHit(g, base | e.position) || HozinHit(g, base | e.group); };
    const bool zipKeyed = (g.key1 & 0x01) && (g.key2 & 0x10);
    // Older corporate files mark the municipalities of a postal-code key, not its companies:
    // there each company's own code is matched.
    if (!zipKeyed || g.files->corpMajor > 4) return marked();
    if (((g.key1 & 0x80) || (g.key2 & 0x07)) && !marked()) return false;
    const ZipMask& m = g.param->zip;
    if (g.key1 & 0x02) return e.zip != 0 && LNZIP_WildMatch(e.zip, m, g.param->modes[2]);
    return e.oldZip != 0 && LZIP_WildMatch(e.oldZip, m, g.param->modes[2]);
}

namespace {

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
    if (e.association < row.towns && GDB_ReadL3_Direct(*g.db, *g.files, j, e.association, header, town, &s.err))
        ConcatLine(s, *g.db, *pref, city, *muni, &header, &town, nullptr, line);
    else if (s.err.count == 0)
        ConcatLine(s, *g.db, *pref, city, *muni, nullptr, nullptr, nullptr, line);
    else
        return;
    if (c.limit && s.corpLines.size() >= c.limit) {
        c.overflow = true;
        return;
    }
    s.hozin.emplace_back();
    FillPubHozin(e, s.hozin.back());
    s.corpLines.push_back(line);
    lineHozin.push_back(static_cast<SInt32>(s.hozin.size() - 1));
}

// The marked area codes of one object, by municipality: address codes and corporate codes.
struct LookupGroup {
    std::vector<UInt32> main, corp;
};
using LookupGroups = std::map<UInt32, LookupGroup>;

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
    for (size_t i = 0; i < grp.corp.size() && !c.overflow && s.err.count == 0; ++i)
        if (i == 0 || grp.corp[i] != grp.corp[i - 1]) AddHozinLine(s, g, grp.corp[i], c, lineHozin);
    std::sort(grp.main.begin(), grp.main.end());
    if (!grp.main.empty() && g.db->jisx.rows[grp.main[0] >> 16].blocks)
        A34MDETable_MakeMdeSort(*g.files, g.db->jisx, false, grp.main, &s.err);
    for (size_t i = 0; i < grp.main.size() && !c.overflow && s.err.count == 0; ++i)
        if (i == 0 || grp.main[i] != grp.main[i - 1]) LookupAndAddToPList(s, g, grp.main[i], c);
}

void LookupObject(LLSearch& s, GSearch& g, Counters& c, std::vector<SInt32>& lineHozin)
{
    LookupGroups groups = GroupCodes(g);
    for (auto& [jiscode, grp] : groups) {
        if (c.overflow || s.err.count) break;
        LookupMunicipality(s, g, grp, c, lineHozin);
    }
}

bool LineBefore(const KestraListElement& a, const KestraListElement& b)
{
    if (a.jiscode != b.jiscode) return a.jiscode < b.jiscode;
    return std::strcmp(a.kanjiBuffer, b.kanjiBuffer) < 0;
}

// Orders lines [from, end) by jiscode, then by the kanji line; `attached` (when given) moves
// along with the lines.
void SortLines(std::vector<KestraListElement>& lines, size_t from, std::vector<SInt32>* attached)
{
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
    if (withCorp == 0 && (a.marks.main.Main().codes.empty() || b.marks.main.Main().codes.empty())) {
        LookupObject(s, a, c, lineHozin);
        if (!c.overflow && s.err.count == 0) LookupObject(s, b, c, lineHozin);
        return;
    }
    const JisMap& order = b.db->diff.order;
    std::vector<UInt32> jiscodes;
    for (auto& gs : groups)
        for (auto& [j, grp] : gs) jiscodes.push_back(j);
    auto rank = [&](UInt32 j) {
        SInt32 r = order.Find(j);
        return std::make_pair(r < 0 ? 1 : 0, r < 0 ? static_cast<SInt32>(j) : r);
    };
    std::sort(jiscodes.begin(), jiscodes.end(), [&](UInt32 x, UInt32 y) { return rank(x) < rank(y); });
    jiscodes.erase(std::unique(jiscodes.begin(), jiscodes.end()), jiscodes.end());
    GSearch* objects[2] = {&a, &b};
    for (UInt32 j : jiscodes) {
        if (c.overflow || s.err.count) break;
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
        if (contributed == 2) SortLines(s.exceptLines, except, nullptr);
    }
}

// ------------------------------------------------------------------ publication

// References to the typed kanji address from each offset, made once per publication.
struct RestRefs {
    LLSearch& s;
    UInt32 ref[sizeof(TextKey::text)] = {};
    UInt32 At(UInt32 offset)
    {
        offset = std::min<UInt32>(offset, sizeof ref / sizeof ref[0] - 1);
        if (!ref[offset]) ref[offset] = s.refs->Publish(s.param.kanji.text + offset);
        return ref[offset];
    }
};

void ResetPtr(KestraListElement& e, LLSearch& s, RestRefs& rest)
{
    RecordReferences& r = *s.refs;
    e.kanjiText = r.Publish(e.kanjiBuffer);
    e.kana = r.Publish(e.kanaBuffer);
    e.romaji = r.Publish(e.romajiBuffer);
    if (e.restValid) e.rest = rest.At(e.restOffset);
}

UInt32 PublishList(LLSearch& s, std::vector<KestraListElement>& list, std::vector<UInt32>& ptrs, RestRefs& rest)
{
    ptrs.clear();
    for (auto& e : list) {
        ResetPtr(e, s, rest);
        ptrs.push_back(s.refs->Publish(&e));
    }
    return ptrs.empty() ? 0 : s.refs->Publish(ptrs.data());
}

void LSearchFast_SetPubListInfo(LLSearch& s, UInt32 found, bool overflow, const std::vector<SInt32>& lineHozin)
{
    LLSearch_ClearOutputs(s);
    s.out.linesFound = static_cast<UInt16>(std::min<UInt32>(found, 0xFFFF));
    if (overflow || s.err.count) {
        s.out.result = (s.err.causes & kCauseMemory) ? kLantrexResultNoMemory : kLantrexResultTooMany;
        s.lines.clear();
        s.exceptLines.clear();
        s.corpLines.clear();
        s.hozin.clear();
        return;
    }
    RestRefs restRef{s};
    for (size_t i = 0; i < s.corpLines.size(); ++i) {
        PubHozin& h = s.hozin[lineHozin[i]];
        PublishHozin(s, h);
        s.corpLines[i].corporate = s.refs->Publish(&h);
    }
    s.out.lines = PublishList(s, s.lines, s.linePtrs, restRef);
    s.out.lineCount = static_cast<UInt16>(std::min<size_t>(s.lines.size(), 0xFFFF));
    s.out.exceptLines = PublishList(s, s.exceptLines, s.exceptPtrs, restRef);
    s.out.exceptLineCount = static_cast<UInt16>(std::min<size_t>(s.exceptLines.size(), 0xFFFF));
    s.out.corpLines = PublishList(s, s.corpLines, s.corpPtrs, restRef);
    s.out.corpLineCount = static_cast<UInt16>(std::min<size_t>(s.corpLines.size(), 0xFFFF));
    s.out.result = kLantrexResultOK;
}

void ClearLists(LLSearch& s)
{
    s.lines.clear();
    s.exceptLines.clear();
    s.corpLines.clear();
    s.hozin.clear();
    for (auto& l : s.level) l.clear();
    s.except.clear();
}

// ------------------------------------------------------------------ walking the marks

// One element of a merged level: its source (-1 main only, 0 both, 1 difference only) and its
// index in each side (-1 none).
struct Merged {
    SInt8 source;
    SInt32 m, d;
};

// Two-pointer merge of the hits of both sides; cmp(i, j) < 0 takes the main side's, > 0 the
// difference side's, 0 makes one element of both.
template <class Cmp>
std::vector<Merged> MergeLevel(size_t nm, size_t nd, Cmp cmp)
{
    std::vector<Merged> out;
    size_t i = 0, j = 0;
    while (i < nm || j < nd) {
        int c = i >= nm ? 1 : j >= nd ? -1 : cmp(i, j);
        if (c < 0)
            out.push_back({-1, static_cast<SInt32>(i++), -1});
        else if (c > 0)
            out.push_back({1, -1, static_cast<SInt32>(j++)});
        else
            out.push_back({0, static_cast<SInt32>(i++), static_cast<SInt32>(j++)});
    }
    return out;
}

// Towns and blocks: by their kana names; the same names in both are one element, equal kana
// with other kanji put the main side's first.
int CompareNames(const L34Record& a, const L34Record& b)
{
    int c = a.kana.compare(b.kana);
    if (c) return c < 0 ? -1 : 1;
    return a.kanji == b.kanji ? 0 : -1;
}

template <class T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// The companies of both sides of a merged element, by their kana name, then their kana office;
// a company that both hold is listed once.
std::vector<PubHozin> MergeHozin(std::vector<PubHozin>& m, std::vector<PubHozin>& d)
{
    auto key = [](const PubHozin& h) {
        return std::make_pair(std::string(h.slots[1], strnlen(h.slots[1], 100)),
                              std::string(h.slots[3], strnlen(h.slots[3], 100)));
    };
    std::vector<Merged> order = MergeLevel(m.size(), d.size(), [&](size_t i, size_t j) {
        int c = Order(key(m[i]), key(d[j]));
        if (c) return c;
        return std::memcmp(m[i].slots, d[j].slots, sizeof m[i].slots) == 0 ? 0 : -1;
    });
    std::vector<PubHozin> out;
    for (const Merged& e : order) out.push_back(e.source == 1 ? d[e.d] : m[e.m]);
    return out;
}


UInt32 ZipState(const GSearch& g, const L34Record& r)
{
    if (!(g.key1 & 0x01)) return 2;
    const ZipMask& m = g.param->zip;
    if (g.key1 & 0x02) return r.zip == 0 ? 2 : LNZIP_WildMatch(r.zip, m, g.param->modes[2]) ? 3 : 0;
    return r.oldZip == 0 ? 2 : LZIP_WildMatch(r.oldZip, m, g.param->modes[2]) ? 3 : 0;
}

// The address states of one element for the three scripts, with its joined names.
struct AddrLevel {
    AddrState st[3];
    std::string joined[3];
};

bool AddrScript(const GSearch& g, int script) { return (g.key1 & AddrKeyBit(script)) != 0; }

void AddrOf(const GSearch& g, const AddrLevel* parent, AddrLevel& out, int level, UInt8 kind, bool hasBlocks,
            const std::string* names[3])
{
    for (int sc = 0; sc < 3; ++sc) {
        if (!AddrScript(g, sc)) continue;
        out.joined[sc] = parent ? parent->joined[sc] : std::string();
        Append(out.joined[sc], *names[sc], fmt::kNameMax);
        SetAddrMaskMatch(g, parent ? &parent->st[sc] : nullptr,
                         parent ? static_cast<UInt32>(parent->joined[sc].size()) : 0, out.st[sc], out.joined[sc], level,
                         kind, hasBlocks, false, sc);
    }
}

UInt32 StateRank(UInt32 v) { return v == 3 ? 3 : v == 1 ? 2 : v == 2 ? 1 : 0; }

void AddrOfRow(const GSearch& g, const AddrLevel* parent, AddrLevel& out, int level, const L12Row* city,
               const L12Row& row)
{
    std::string n[3];
    const std::string* names[3];
    for (int sc = 0; sc < 3; ++sc) {
        n[sc] = (city ? RowName(*city, sc) : std::string()) + RowName(row, sc);
        names[sc] = &n[sc];
    }
    AddrOf(g, parent, out, level, level == 1 ? 10 : 20, false, names);
    if (!city) return;
    // A member of a county or city may be typed without the county or city.
    AddrLevel alone;
    for (int sc = 0; sc < 3; ++sc) names[sc] = &RowName(row, sc);
    AddrOf(g, parent, alone, level, 20, false, names);
    for (int sc = 0; sc < 3; ++sc)
        if (AddrScript(g, sc) && StateRank(alone.st[sc].state) > StateRank(out.st[sc].state)) {
            out.st[sc] = alone.st[sc];
            out.joined[sc] = alone.joined[sc];
        }
}

void AddrOfRecord(const GSearch& g, const AddrLevel& parent, AddrLevel& out, int level, UInt8 kind, bool hasBlocks,
                  const L34Record& r)
{
    const std::string* names[3] = {&r.kana, &r.kanji, &r.romaji};
    AddrOf(g, &parent, out, level, kind, hasBlocks, names);
}

// Any present address script failed / every present script matched.
bool AddrFailed(const GSearch& g, const AddrLevel& l)
{
    for (int sc = 0; sc < 3; ++sc)
        if (AddrScript(g, sc) && l.st[sc].state == 0) return true;
    return false;
}
bool AddrMatched(const GSearch& g, const AddrLevel& l, bool partialCounts)
{
    for (int sc = 0; sc < 3; ++sc) {
        if (!AddrScript(g, sc)) continue;
        UInt32 v = l.st[sc].state;
        if (v != 3 && !(partialCounts && v == 1)) return false;
    }
    return true;
}

struct MuniHit {
    const L12Row* muni;
    const L12Row* city;
    SInt32 jindex;
    AddrLevel addr;
};

// The marked municipalities of one prefecture in the municipality table's order.
std::vector<MuniHit> HitMunicipalities(const GSearch& g, const L12Row& pref)
{
    std::vector<MuniHit> out;
    const GDB& db = *g.db;
    AddrLevel prefAddr;
    bool addr = HasAddrKey(g);
    if (addr) AddrOfRow(g, nullptr, prefAddr, 1, nullptr, pref);
    auto consider = [&](const L12Row& m, const L12Row* city) {
        SInt32 j = db.jisx.map.Find(m.jiscode);
        if (j < 0 || !HitField(g.marks.hit[j], kHitLevel)) return;
        MuniHit h{&m, city, j, {}};
        if (addr) {
            AddrOfRow(g, &prefAddr, h.addr, 2, city, m);
            // A municipality whose names contradict the typed address has no town to offer.
            if (AddrFailed(g, h.addr)) return;
            // Nor has one that only a town name beginning the address marked, when that name left
            // text over and nothing else can complete it (no class mode, no blocks).
            const LZipParam& p = *g.param;
            bool plain = !(p.classFlags & 0x0E) && !(p.classSet & 0xC0);
            if (plain && db.jisx.rows[static_cast<size_t>(j)].blocks == 0) {
                bool below = true, complete = false;
                for (int sc = 0; sc < 3; ++sc) {
                    if (!AddrScript(g, sc)) continue;
                    if (h.addr.st[sc].state != 2) below = false;
                    if (HitField(g.marks.hit[static_cast<size_t>(j)], AddrHitShift(sc)) == 2) complete = true;
                }
                if (below && !complete) return;
            }
        }
        out.push_back(std::move(h));
    };
    for (UInt32 k = 0; k < pref.childCount; ++k) {
        const L12Row* child = db.l12.At(pref.firstChild + static_cast<SInt32>(k));
        if (!child || pref.firstChild < 0) continue;
        if (child->Kind() == fmt::kKindGroup) {
            for (UInt32 i = 0; i < child->childCount; ++i) {
                const L12Row* m = db.l12.At(child->firstChild + static_cast<SInt32>(i));
                if (m && child->firstChild >= 0 && m->Kind() == fmt::kKindMember) consider(*m, child);
            }
        } else if (child->Kind() == fmt::kKindMunicipality || child->Kind() == fmt::kKindMember) {
            consider(*child, nullptr);
        }
    }
    return out;
}

const L12Row* PrefectureRow(const GDB& db, UInt32 q)
{
    const PrefEntry& p = db.jisx.prefs[q];
    const L12Row* r = p.number != 0xFF ? db.l12.At(p.l12row) : nullptr;
    if (r && r->Kind() == fmt::kKindPrefecture && r->jiscode / 1000 == q) return r;
    for (const auto& row : db.l12.rows)
        if (row.Kind() == fmt::kKindPrefecture && row.jiscode / 1000 == q) return &row;
    return nullptr;
}

// One town of a walk: whether it hits, and the blocks that hit.
struct TownHit {
    bool hit = false;
    bool byCompany = false;  // a hit only through a company that the corporate keys marked
    std::vector<size_t> blocks;
    AddrLevel addr;
    std::vector<AddrState> blockKanji;  // by block index, with an address key

    // How far into the typed kanji address the town, or its block k, reached.
    UInt32 Reach() const { return addr.st[1].maskPosition; }
    UInt32 Reach(size_t k) const { return k < blockKanji.size() ? blockKanji[k].maskPosition : Reach(); }
};

// `companyHit`: the town holds a company that the corporate keys marked, which stands for the
// town's own postal code and company names.
TownHit TownOutcome(const GSearch& g, const MuniHit& mh, UInt32 i, const TownAhead& t, bool companyHit)
{
    TownHit h;
    SInt32 j = mh.jindex;
    bool telKey = (g.key1 & 0x40) != 0;
    if (HasAddrKey(g) || telKey) {
        const LZipParam& p = *g.param;
        bool zipKey = (g.key1 & 0x01) != 0;
        const A34CodeBag& marked = g.marks.main.Main();
        // Version 5: the telephone key marks towns and blocks, which are what it matched. Older
        // dictionaries mark municipalities; their towns and blocks carry their own numbers, and
        // one without numbers is not judged by them.
        const bool ownNumbers = !g.files->BigEndian();
        char digits[15] = {};
        if (telKey && ownNumbers) remove_hyphon(p.tel, digits, sizeof digits);
        auto telOk = [&](UInt32 pos) {
            if (!telKey) return true;
            if (!ownNumbers) return marked.HasCode(g.db->jisx, (static_cast<UInt32>(j) << 16) | pos);
            const L34Record& r = pos < t.firstBlock ? t.town : t.blocks[pos - t.firstBlock];
            if (r.tel.empty()) return true;
            for (UInt32 n : r.tel)
                if (LTEL_WildMatch(n, digits, p.modes[3])) return true;
            return false;
        };
        AddrOfRecord(g, mh.addr, h.addr, 3, TownKind(t.header.flags), !t.blocks.empty(), t.town);
        h.blockKanji.resize(t.blocks.size());
        for (size_t k = 0; k < t.blocks.size(); ++k) {
            AddrLevel b;
            AddrOfRecord(g, h.addr, b, 4, 40, false, t.blocks[k]);
            h.blockKanji[k] = b.st[1];
            if (AddrMatched(g, b, false) && (!zipKey || ZipState(g, t.blocks[k]) == 3) &&
                telOk(t.firstBlock + static_cast<UInt32>(k)))
                h.blocks.push_back(k);
        }
        // With the class modes a town with blocks that its names match is a full hit.
        bool partial = (p.classFlags & 0x08) && !t.blocks.empty();
        bool rest = AddrMatched(g, h.addr, partial) && telOk(i);
        h.hit = rest && (!zipKey || ZipState(g, t.town) == 3);
        if (!h.blocks.empty()) h.hit = true;
        if (!h.hit && rest && zipKey && companyHit) h.hit = h.byCompany = true;
        const JisxRow& row = g.db->jisx.rows[j];
        if (g.marks.main.ignore && g.marks.main.ignore->IgnorePosition(row.firstDirect + i)) h.hit = false;
        return h;
    }
    const A34CodeBag& bag = g.marks.main.Main();
    bool complete = g.marks.muniGrainKeys == 0 && g.marks.a34GrainKeys != 0;
    const JisxRow& row = g.db->jisx.rows[j];
    auto ignored = [&](UInt32 pos) { return g.marks.main.ignore && g.marks.main.ignore->IgnorePosition(row.firstDirect + pos); };
    for (size_t k = 0; k < t.blocks.size(); ++k) {
        UInt32 pos = t.firstBlock + static_cast<UInt32>(k);
        bool hit = ZipState(g, t.blocks[k]) == 3 && (!complete || bag.HasCode(g.db->jisx, (static_cast<UInt32>(j) << 16) | pos));
        if (hit && !ignored(pos)) h.blocks.push_back(k);
    }
    h.hit = ZipState(g, t.town) == 3 && (!complete || bag.HasCode(g.db->jisx, (static_cast<UInt32>(j) << 16) | i)) && !ignored(i);
    if (!h.blocks.empty()) h.hit = true;
    if (!h.hit && companyHit && !ignored(i)) h.hit = h.byCompany = true;
    return h;
}

// Of two complete town hits stored one after the other, where the first name begins the second
// and both consumed their whole names from the typed text, the shorter one is withdrawn.
void unhit_shorter(const GSearch& g, const std::vector<TownAhead>& towns, std::vector<TownHit>& outcome)
{
    for (int sc = 0; sc < 3; ++sc) {
        if (!AddrScript(g, sc)) continue;
        std::vector<size_t> hits;
        for (size_t i = 0; i < outcome.size(); ++i)
            if (outcome[i].hit && outcome[i].addr.st[sc].state == 3) hits.push_back(i);
        if (hits.size() < 2) continue;
        for (size_t k = 0; k + 1 < hits.size(); ++k) {
            size_t i = hits[k], n = hits[k + 1];
            if (n != i + 1) continue;
            const std::string& a = RecordName(towns[i].town, sc);
            const std::string& b = RecordName(towns[n].town, sc);
            if (a.empty() || a.size() >= b.size() || b.compare(0, a.size(), a) != 0) continue;
            if (a.size() > outcome[i].addr.st[sc].share || b.size() > outcome[n].addr.st[sc].share) continue;
            outcome[i].hit = false;
            outcome[i].blocks.clear();
        }
    }
}

// The companies of one municipality that hit, by the town they belong to (its index among the
// municipality's towns; a company of a block belongs to the block's town), and those of no town
// of their own.
struct MuniCompanies {
    std::map<UInt32, std::vector<PubHozin>> byTown;
    std::vector<PubHozin> atMuni;
};

void CompaniesOf(LLSearch& s, GSearch& g, UInt16 jiscode, const std::vector<TownAhead>& towns, MuniCompanies& out)
{
    const HozinDB& h = g.db->hozin;
    if (!h.loaded) return;
    SInt32 cj = h.jisx.map.Find(jiscode);
    const JisxRow* crow = h.jisx.At(cj);
    if (!crow) return;
    auto townOf = [&](UInt32 position) -> SInt32 {
        if (position < towns.size()) return static_cast<SInt32>(position);
        for (size_t i = 0; i < towns.size(); ++i) {
            const TownAhead& t = towns[i];
            if (!t.blocks.empty() && position >= t.firstBlock && position < t.firstBlock + t.blocks.size())
                return static_cast<SInt32>(i);
        }
        return -1;
    };
    std::vector<HozinElem> companies;
    if (HDB_ReadCompanies(h, *g.files, jiscode, companies, &s.err) != 0) return;
    const UInt32 base = static_cast<UInt32>(cj) << 16;
    for (const HozinElem& e : companies) {
        if (!HozinKeysHit(g, base, e)) continue;
        std::vector<PubHozin>* list = &out.atMuni;
        if (!(e.flags & 0x10)) {
            SInt32 t = townOf(e.association);
            if (t < 0) continue;
            list = &out.byTown[static_cast<UInt32>(t)];
        }
        list->emplace_back();
        FillPubHozin(e, list->back());
    }
}

// Whether town i holds a company that the corporate keys marked.
bool CompanyHit(const GSearch& g, const MuniCompanies& mc, UInt32 i)
{
    if (!CorporateKeyed(g)) return false;
    auto it = mc.byTown.find(i);
    return it != mc.byTown.end() && !it->second.empty();
}

// One side of a merged walk at one municipality: its towns, their outcomes and the hit ones.
struct WalkTowns {
    std::vector<TownAhead> towns;
    std::vector<TownHit> outcome;
    std::vector<size_t> hits;
    MuniCompanies companies;
};

void ReadWalkTowns(LLSearch& s, GSearch& g, const MuniHit& m, bool companies, WalkTowns& w)
{
    L3ReadAhead_Read(*g.db, *g.files, m.jindex, w.towns, &s.err);
    if (companies) CompaniesOf(s, g, m.muni->jiscode, w.towns, w.companies);
    w.outcome.resize(w.towns.size());
    for (UInt32 i = 0; i < w.towns.size(); ++i)
        w.outcome[i] = TownOutcome(g, m, i, w.towns[i], companies && CompanyHit(g, w.companies, i));
    if (HasAddrKey(g)) unhit_shorter(g, w.towns, w.outcome);
    for (size_t i = 0; i < w.towns.size(); ++i)
        if (w.outcome[i].hit) w.hits.push_back(i);
}

// Lines of the marked municipalities of the main object `a` and, when given, the difference
// object `b`, walked over the levels of both merged as the tree modes merge them: an element held
// by both gives one line, taken from the difference side; companies of both sides are merged.
class ListWalk {
public:
    ListWalk(LLSearch& s, GSearch* a, GSearch* b, Counters& c, std::vector<SInt32>& lineHozin)
        : mS(s), mC(c), mLineHozin(lineHozin), mCorporate((s.param.searchFlags & 0x04) != 0)
    {
        mSide[0] = a;
        mSide[1] = b;
    }

    UInt32 Run()
    {
        for (UInt32 q = 1; q <= 47 && Going(); ++q) {
            for (int k = 0; k < 2; ++k) {
                mPref[k] = nullptr;
                mMunis[k].clear();
                GSearch* g = mSide[k];
                if (!g || !HitField(g->marks.pref[q], kHitLevel)) continue;
                mPref[k] = PrefectureRow(*g->db, q);
                if (mPref[k]) mMunis[k] = HitMunicipalities(*g, *mPref[k]);
            }
            std::vector<Merged> l1 = MergeLevel(mMunis[0].size(), mMunis[1].size(), [&](size_t i, size_t j) {
                return Order(mMunis[0][i].muni->jiscode, mMunis[1][j].muni->jiscode);
            });
            for (const Merged& e : l1) {
                if (!Going()) break;
                Municipality(e);
            }
        }
        return mFound;
    }

private:
    bool Going() const { return !mC.overflow && mS.err.count == 0; }
    static int SideOf(const Merged& e) { return e.source == -1 ? 0 : 1; }

    void AddLine(const KestraListElement& line)
    {
        ++mFound;
        if (mC.limit && mFound > mC.limit) {
            mC.overflow = true;
            return;
        }
        mS.lines.push_back(line);
    }

    void AddCompanies(const KestraListElement& line, const std::vector<PubHozin>& companies)
    {
        for (const PubHozin& h : companies) {
            if (mC.limit && mS.corpLines.size() >= mC.limit) {
                mC.overflow = true;
                return;
            }
            mS.hozin.push_back(h);
            mS.corpLines.push_back(line);
            mLineHozin.push_back(static_cast<SInt32>(mS.hozin.size() - 1));
        }
    }

    std::vector<PubHozin> Companies(bool town, const Merged& e, SInt32 mTown, SInt32 dTown)
    {
        std::vector<PubHozin> side[2];
        for (int k = 0; k < 2; ++k) {
            if ((k ? e.d : e.m) < 0) continue;
            MuniCompanies& mc = mWalk[k].companies;
            if (!town) {
                side[k] = mc.atMuni;
                continue;
            }
            SInt32 t = k ? dTown : mTown;
            auto it = t < 0 ? mc.byTown.end() : mc.byTown.find(static_cast<UInt32>(t));
            if (it != mc.byTown.end()) side[k] = it->second;
        }
        return MergeHozin(side[0], side[1]);
    }

    void Municipality(const Merged& em)
    {
        const int k = SideOf(em);
        GSearch& g = *mSide[k];
        const MuniHit& m = mMunis[k][k ? em.d : em.m];
        const L12Row& pref = *mPref[k];
        for (int side = 0; side < 2; ++side) {
            mWalk[side] = WalkTowns{};
            SInt32 i = side ? em.d : em.m;
            if (i >= 0) ReadWalkTowns(mS, *mSide[side], mMunis[side][i], mCorporate, mWalk[side]);
        }
        if (!Going()) return;
        KestraListElement line;
        ConcatLine(mS, *g.db, pref, m.city, *m.muni, nullptr, nullptr, nullptr, line);
        if (mCorporate) AddCompanies(line, Companies(false, em, -1, -1));

        auto townAt = [&](int side, size_t i) -> const TownAhead& { return mWalk[side].towns[mWalk[side].hits[i]]; };
        std::vector<Merged> l2 = MergeLevel(mWalk[0].hits.size(), mWalk[1].hits.size(), [&](size_t i, size_t j) {
            return CompareNames(townAt(0, i).town, townAt(1, j).town);
        });
        for (const Merged& et : l2) {
            if (!Going()) return;
            Town(em, et, m, pref);
        }
        bool muniLine = !HasAddrKey(g) || AddrMatched(g, m.addr, (mS.param.classFlags & 0x06) != 0);
        // With the corporate search, a municipality that only companies' codes put under a
        // postal-code key is not an address of its own.
        if (mCorporate && (g.key1 & 0x01)) {
            UInt32 w = g.marks.hit[static_cast<size_t>(m.jindex)];
            if (!HitField(w, kHitOldZip) && (!HitField(w, kHitZip7) || HitField(w, kHitCorpZip))) muniLine = false;
        }
        if (l2.empty() && muniLine && Going()) AddLine(line);
    }

    void Town(const Merged& em, const Merged& et, const MuniHit& m, const L12Row& pref)
    {
        const int k = SideOf(et);
        const GDB& db = *mSide[k]->db;
        SInt32 mTown = et.m < 0 ? -1 : static_cast<SInt32>(mWalk[0].hits[et.m]);
        SInt32 dTown = et.d < 0 ? -1 : static_cast<SInt32>(mWalk[1].hits[et.d]);
        const TownAhead& t = mWalk[k].towns[k ? dTown : mTown];
        // The hit blocks, both sides' merged when both hold the town, with how far each reached
        // into the typed address.
        std::vector<const L34Record*> blocks;
        std::vector<UInt32> reach;
        {
            const std::vector<size_t> none;
            const std::vector<size_t>& bm = mTown < 0 ? none : mWalk[0].outcome[mTown].blocks;
            const std::vector<size_t>& bd = dTown < 0 ? none : mWalk[1].outcome[dTown].blocks;
            auto block = [&](int side, SInt32 town, size_t i) -> const L34Record& {
                return mWalk[side].towns[town].blocks[(side ? bd : bm)[i]];
            };
            for (const Merged& eb : MergeLevel(bm.size(), bd.size(), [&](size_t i, size_t j) {
                     return CompareNames(block(0, mTown, i), block(1, dTown, j));
                 })) {
                blocks.push_back(eb.source == -1 ? &block(0, mTown, eb.m) : &block(1, dTown, eb.d));
                reach.push_back(eb.source == -1 ? mWalk[0].outcome[mTown].Reach(bm[eb.m])
                                                : mWalk[1].outcome[dTown].Reach(bd[eb.d]));
            }
        }
        const UInt32 townReach = mWalk[k].outcome[k ? dTown : mTown].Reach();
        // A town that only its companies' codes or names put in the walk gives their lines
        // alone, as a company's own postal code does when it is looked up.
        const bool ownHit = (mTown >= 0 && !mWalk[0].outcome[mTown].byCompany) ||
                            (dTown >= 0 && !mWalk[1].outcome[dTown].byCompany);
        KestraListElement line;
        UInt32 sel = mS.param.levelSelector;
        if (!ownHit) {
        } else if (!blocks.empty() && (sel == 1 || sel == 0 || sel > 4)) {
            for (size_t i = 0; i < blocks.size(); ++i) {
                ConcatLine(mS, db, pref, m.city, *m.muni, &t.header, &t.town, blocks[i], line, reach[i]);
                AddLine(line);
                if (mC.overflow) return;
            }
        } else if (!blocks.empty() && (sel == 3 || sel == 4)) {
            // One line per distinct code among the town's hit blocks: in code order, the last
            // block of each run of equal codes. Under old codes, a block of the run whose 7-digit
            // code differs from the one before loses it, so the line keeps the town's.
            auto codeOf = [sel](const L34Record& r) { return sel == 3 ? r.oldZip : r.zip; };
            std::vector<L34Record> run;
            for (const L34Record* b : blocks) run.push_back(*b);
            std::stable_sort(run.begin(), run.end(),
                             [&](const L34Record& x, const L34Record& y) { return codeOf(x) < codeOf(y); });
            for (size_t i = 0; i + 1 < run.size();) {
                if (codeOf(run[i]) != 0 && codeOf(run[i]) != codeOf(run[i + 1])) {
                    ++i;
                    continue;
                }
                if (sel == 3 && run[i + 1].zip != 0 && run[i + 1].zip != run[i].zip) run[i + 1].zip = 0;
                run.erase(run.begin() + static_cast<std::ptrdiff_t>(i));
            }
            for (const L34Record& b : run) {
                L34Record copy = t.town;
                if (b.oldZip) copy.oldZip = b.oldZip;
                if (b.zip) copy.zip = b.zip;
                // The line's codes must still answer the postal-code key.
                if (ZipState(*mSide[k], copy) == 0) continue;
                ConcatLine(mS, db, pref, m.city, *m.muni, &t.header, &copy, nullptr, line, townReach);
                AddLine(line);
                if (mC.overflow) return;
            }
        } else {
            ConcatLine(mS, db, pref, m.city, *m.muni, &t.header, &t.town, nullptr, line, townReach);
            AddLine(line);
        }
        if (!Going()) return;
        ConcatLine(mS, db, pref, m.city, *m.muni, &t.header, &t.town, nullptr, line, townReach);
        if (mCorporate) AddCompanies(line, Companies(true, em, mTown, dTown));
        if (Going() && (t.header.flags & 1)) mS.exceptLines.push_back(line);
    }

    LLSearch& mS;
    Counters& mC;
    std::vector<SInt32>& mLineHozin;
    const bool mCorporate;
    GSearch* mSide[2] = {};
    const L12Row* mPref[2] = {};
    std::vector<MuniHit> mMunis[2];
    WalkTowns mWalk[2];
    UInt32 mFound = 0;
};

// ------------------------------------------------------------------ trees

void FillElement(const GFILES& f, KestraElement& e, UInt8 kind, UInt16 jiscode, const std::string& kanji,
                 const std::string& kana, const std::string& romaji, int level, UInt32 oldZip, UInt32 zip)
{
    e = KestraElement{};
    e.kind = kind;
    e.bracket = BracketOf(kind);
    e.jiscode = jiscode;
    PrintOldZip(oldZip, e.hasOldZip, e.oldZipLength, e.oldZip, sizeof e.oldZip);
    PrintZip(zip, e.hasZip, e.zipLength, e.zip, sizeof e.zip);
    std::string t;
    Append(t, kanji, 80);
    std::memcpy(e.kanjiBuffer, t.data(), t.size());
    e.kanjiLength = static_cast<UInt8>(t.size());
    if (f.setFlags & kSetKana) {
        t.clear();
        Append(t, kana, 40);
        std::memcpy(e.kanaBuffer, t.data(), t.size());
        e.kanaLength = static_cast<UInt8>(t.size());
    }
    if (f.setFlags & kSetRomaji) {
        t = convert_roma(romaji, 81, level);
        std::memcpy(e.romajiBuffer, t.data(), std::min<size_t>(t.size(), 80));
        e.romajiLength = static_cast<UInt8>(std::min<size_t>(t.size(), 80));
    }
    e.mainIndex = e.mainIndexCopy = 0;
    e.diffIndex = e.diffIndexCopy = 0;
    e.source = -1;
}

// Which part of the typed kanji address an element took, and what it left.
void SetRest(const LLSearch& s, KestraElement& e, const AddrState& kanji)
{
    if (s.engine->apiLevel < 31) return;
    UInt32 length = s.param.kanji.length, offset = std::min(kanji.maskPosition, length);
    e.consumed = kanji.share ? 1 : 0;
    e.restOffset = static_cast<UInt8>(offset);
    e.restLength = static_cast<UInt8>(length - offset);
}

}  // namespace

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
    if (s.err.count) return;
    UInt32 marked = GSearch_Mark_JiscodeMarkCount(*a) + (b ? GSearch_Mark_JiscodeMarkCount(*b) : 0);
    LSearchFast_SetPubListInfo(s, static_cast<UInt32>(s.lines.size()), c.overflow, lineHozin);
    // Marks that name no record (a dictionary without direct positions) find nothing either.
    bool none = s.lines.empty() && s.exceptLines.empty() && s.corpLines.empty();
    if ((marked == 0 || none) && s.out.result == kLantrexResultOK) s.out.result = kLantrexResultNoHit;
}

// The companies that the corporate-name keys marked, in municipalities that every key hit.
void CorporateNameLines(LLSearch& s, GSearch& g, Counters& c, std::vector<SInt32>& lineHozin)
{
    std::vector<UInt32> codes = g.marks.corp.Main().SortedCodes();
    for (UInt32 code : codes) {
        if (c.overflow || s.err.count) return;
        const JisxRow* crow = g.db->hozin.jisx.At(static_cast<SInt32>(code >> 16));
        SInt32 j = crow ? g.db->jisx.map.Find(crow->jiscode) : -1;
        if (j < 0 || !HitField(g.marks.hit[static_cast<size_t>(j)], kHitLevel)) continue;
        AddHozinLine(s, g, code, c, lineHozin);
    }
}

void LLSearchFast_ExportList(LLSearch& s, GSearch* a, GSearch* b)
{
    ClearLists(s);
    Counters c;
    c.limit = s.param.listLimit;
    if ((a->key1 & 0x80) || (a->key2 & 0x07)) {
        std::vector<SInt32> lineHozin;
        CorporateNameLines(s, *a, c, lineHozin);
        if (b && !c.overflow && s.err.count == 0) CorporateNameLines(s, *b, c, lineHozin);
        if (s.err.count) return;
        LSearchFast_SetPubListInfo(s, static_cast<UInt32>(s.corpLines.size()), c.overflow, lineHozin);
        if (s.corpLines.empty() && s.out.result == kLantrexResultOK) s.out.result = kLantrexResultNoHit;
        return;
    }
    std::vector<SInt32> lineHozin;
    UInt32 found = ListWalk(s, a, b, c, lineHozin).Run();
    if (s.err.count) return;
    LSearchFast_SetPubListInfo(s, c.overflow ? found : static_cast<UInt32>(s.lines.size()), c.overflow, lineHozin);
    bool hit = a->marks.hitJindexCount || (b && GSearch_Mark_JiscodeMarkCount(*b));
    // Marked municipalities whose names and towns the typed address then rejects are no hit.
    if (HasAddrKey(*a) && s.lines.empty()) hit = false;
    // Nor is a walk that kept no line at all.
    if (s.lines.empty() && s.exceptLines.empty() && s.corpLines.empty()) hit = false;
    if (!hit && s.out.result == kLantrexResultOK) s.out.result = kLantrexResultNoHit;
}

namespace {

// The hits of one search object along the opened path of a tree.
struct TreeSide {
    GSearch* g = nullptr;
    std::vector<std::pair<UInt32, const L12Row*>> prefs;  // prefecture number, row
    std::vector<MuniHit> munis;
    std::vector<TownAhead> towns;
    std::vector<std::pair<UInt32, TownHit>> hitTowns;  // town index, outcome
};

void SidePrefectures(TreeSide& t)
{
    if (!t.g) return;
    for (UInt32 q = 1; q <= 47; ++q)
        if (HitField(t.g->marks.pref[q], kHitLevel))
            if (const L12Row* p = PrefectureRow(*t.g->db, q)) t.prefs.push_back({q, p});
}

void SideMunicipalities(TreeSide& t, UInt32 q)
{
    if (!t.g || !HitField(t.g->marks.pref[q], kHitLevel)) return;
    if (const L12Row* p = PrefectureRow(*t.g->db, q)) t.munis = HitMunicipalities(*t.g, *p);
}

void SideTowns(LLSearch& s, TreeSide& t, SInt32 m)
{
    if (!t.g || m < 0) return;
    GSearch& g = *t.g;
    L3ReadAhead_Read(*g.db, *g.files, t.munis[m].jindex, t.towns, &s.err);
    MuniCompanies mc;
    const bool companies = (s.param.searchFlags & 0x04) && CorporateKeyed(g);
    if (companies) CompaniesOf(s, g, t.munis[m].muni->jiscode, t.towns, mc);
    std::vector<TownHit> outcome;
    for (UInt32 i = 0; i < t.towns.size(); ++i)
        outcome.push_back(TownOutcome(g, t.munis[m], i, t.towns[i], companies && CompanyHit(g, mc, i)));
    if (HasAddrKey(g)) unhit_shorter(g, t.towns, outcome);
    for (UInt32 i = 0; i < t.towns.size(); ++i)
        if (outcome[i].hit) t.hitTowns.push_back({i, outcome[i]});
}

void SetSource(KestraElement& e, const Merged& src, bool merged)
{
    if (!merged) return;
    e.source = src.source;
    e.mainIndex = e.mainIndexCopy = static_cast<UInt16>(src.m < 0 ? 0 : src.m);
    e.diffIndex = e.diffIndexCopy = static_cast<UInt16>(src.d < 0 ? 0 : src.d);
}

}  // namespace

void LLSearchFast_ExportTree(LLSearch& s, GSearch* a, GSearch* b)
{
    ClearLists(s);
    UInt16 previous[4];
    std::copy(std::begin(s.out.levelPos), std::end(s.out.levelPos), previous);
    LLSearch_ClearOutputs(s);
    const bool merged = b != nullptr;
    TreeSide side[2];
    side[0].g = a;
    side[1].g = b;
    bool reopen = s.requestKind == 2;
    // Once a level opens another element than before, the levels below start at their first.
    bool changed = false;
    auto position = [&](int level) -> UInt32 {
        if (!reopen || changed) return 0;
        if (s.positions[level] != previous[level]) changed = true;
        return s.positions[level];
    };
    bool bad = false;
    auto open = [&](int level, size_t count) -> SInt32 {
        if (count == 0) return -1;
        UInt32 p = position(level);
        if (p >= count) {
            bad = true;
            return -1;
        }
        return static_cast<SInt32>(p);
    };
    // The side an element is read from, and its index there.
    auto from = [](const Merged& e) { return e.source == 1 ? std::make_pair(1, e.d) : std::make_pair(0, e.m); };

    // Level 0: prefectures.
    for (TreeSide& t : side) SidePrefectures(t);
    std::vector<Merged> l0 = MergeLevel(side[0].prefs.size(), side[1].prefs.size(), [&](size_t i, size_t j) {
        return Order(side[0].prefs[i].first, side[1].prefs[j].first);
    });
    for (const Merged& e : l0) {
        auto [k, i] = from(e);
        const L12Row* p = side[k].prefs[i].second;
        s.level[0].emplace_back();
        FillElement(*side[k].g->files, s.level[0].back(), 10, p->jiscode, p->kanji, p->kana, p->romaji, 1, 0, 0);
        if (HasAddrKey(*side[k].g)) {
            AddrLevel addr;
            AddrOfRow(*side[k].g, nullptr, addr, 1, nullptr, *p);
            SetRest(s, s.level[0].back(), addr.st[1]);
        }
        SetSource(s.level[0].back(), e, merged);
    }
    SInt32 open0 = open(0, l0.size());

    // Level 1: the municipalities of the open prefecture, by jiscode.
    if (open0 >= 0) {
        auto [k, i] = from(l0[open0]);
        UInt32 q = side[k].prefs[i].first;
        if (l0[open0].source <= 0) SideMunicipalities(side[0], q);
        if (l0[open0].source >= 0) SideMunicipalities(side[1], q);
    }
    std::vector<Merged> l1 = MergeLevel(side[0].munis.size(), side[1].munis.size(), [&](size_t i, size_t j) {
        return Order(side[0].munis[i].muni->jiscode, side[1].munis[j].muni->jiscode);
    });
    for (const Merged& e : l1) {
        auto [k, i] = from(e);
        const MuniHit& m = side[k].munis[i];
        s.level[1].emplace_back();
        std::string kanji = (m.city ? m.city->kanji : "") + m.muni->kanji;
        std::string kana = (m.city ? m.city->kana : "") + m.muni->kana;
        std::string romaji = m.city ? m.city->romaji + " " + m.muni->romaji : m.muni->romaji;
        FillElement(*side[k].g->files, s.level[1].back(), MunicipalityKind(m.city, *m.muni), m.muni->jiscode, kanji,
                    kana, romaji, 2, 0, 0);
        SetRest(s, s.level[1].back(), m.addr.st[1]);
        SetSource(s.level[1].back(), e, merged);
    }
    SInt32 open1 = open(1, l1.size());

    // Level 2: the towns of the open municipality.
    if (open1 >= 0) {
        SideTowns(s, side[0], l1[open1].m);
        SideTowns(s, side[1], l1[open1].d);
    }
    auto townOf = [&](int k, size_t i) -> const TownAhead& { return side[k].towns[side[k].hitTowns[i].first]; };
    std::vector<Merged> l2 = MergeLevel(side[0].hitTowns.size(), side[1].hitTowns.size(), [&](size_t i, size_t j) {
        return CompareNames(townOf(0, i).town, townOf(1, j).town);
    });
    for (const Merged& e : l2) {
        auto [k, i] = from(e);
        const TownAhead& t = townOf(k, static_cast<size_t>(i));
        s.level[2].emplace_back();
        FillElement(*side[k].g->files, s.level[2].back(), TownKind(t.header.flags), l1[open1].source == 1
                        ? side[1].munis[l1[open1].d].muni->jiscode : side[0].munis[l1[open1].m].muni->jiscode,
                    t.town.kanji, t.town.kana, t.town.romaji, 3, t.town.oldZip, t.town.zip);
        s.level[2].back().blockFirst = (t.header.flags & 4) && s.param.levelSelector == 1 ? 1 : 0;
        SetRest(s, s.level[2].back(), side[k].hitTowns[i].second.addr.st[1]);
        SetSource(s.level[2].back(), e, merged);
    }
    SInt32 open2 = open(2, l2.size());
    // The exception list: the main tree's bracketed towns ('[') among the hits.
    s.except.clear();
    for (const KestraElement& e : s.level[2])
        if (e.kind == 91 && e.source <= 0) s.except.push_back(e);

    // Level 3: the hit blocks of the open town.
    if (open2 >= 0 && !(s.param.levelFlags & 0x04)) {
        const Merged& ot = l2[open2];
        auto blocksOf = [&](int k, SInt32 i) -> std::vector<size_t> {
            return i < 0 ? std::vector<size_t>{} : side[k].hitTowns[i].second.blocks;
        };
        std::vector<size_t> bm = blocksOf(0, ot.m), bd = blocksOf(1, ot.d);
        std::vector<Merged> l3 = MergeLevel(bm.size(), bd.size(), [&](size_t i, size_t j) {
            return CompareNames(townOf(0, ot.m).blocks[bm[i]], townOf(1, ot.d).blocks[bd[j]]);
        });
        for (const Merged& e : l3) {
            int k = e.source == 1 ? 1 : 0;
            const L34Record& r = townOf(k, k ? ot.d : ot.m).blocks[k ? bd[e.d] : bm[e.m]];
            s.level[3].emplace_back();
            const KestraElement& town = s.level[2][open2];
            FillElement(*side[k].g->files, s.level[3].back(), 40, town.jiscode, r.kanji, r.kana, r.romaji, 4,
                        r.oldZip, r.zip);
            s.level[3].back().blockFirst = town.blockFirst;
            const TownHit& th = side[k].hitTowns[k ? ot.d : ot.m].second;
            size_t bi = k ? bd[e.d] : bm[e.m];
            AddrState st;
            if (bi < th.blockKanji.size()) st = th.blockKanji[bi];
            else st.maskPosition = th.Reach();
            SetRest(s, s.level[3].back(), st);
            SetSource(s.level[3].back(), e, merged);
        }
    }
    SInt32 open3 = open(3, s.level[3].size());
    if (bad) s.err.causes |= kCauseLevel;

    // The companies of the open town (array 0) and of the open municipality (array 1), from the
    // side or sides that hold the open element.
    for (auto& v : s.treeHozin) v.clear();
    if ((s.param.searchFlags & 0x04) && open1 >= 0 && !bad) {
        std::vector<PubHozin> atTown[2], atMuni[2];
        for (int k = 0; k < 2; ++k) {
            SInt32 mi = k ? l1[open1].d : l1[open1].m;
            if (mi < 0) continue;
            SInt32 ti = open2 >= 0 ? (k ? l2[open2].d : l2[open2].m) : -1;
            MuniCompanies mc;
            CompaniesOf(s, *side[k].g, side[k].munis[mi].muni->jiscode, side[k].towns, mc);
            auto it = ti >= 0 ? mc.byTown.find(side[k].hitTowns[ti].first) : mc.byTown.end();
            if (it != mc.byTown.end()) atTown[k] = std::move(it->second);
            atMuni[k] = std::move(mc.atMuni);
        }
        s.treeHozin[0] = MergeHozin(atTown[0], atTown[1]);
        s.treeHozin[1] = MergeHozin(atMuni[0], atMuni[1]);
    }
    if (s.err.count) return;
    SInt32 opened[4] = {open0, open1, open2, open3};
    RestRefs rest{s};
    for (int l = 0; l < 4; ++l) {
        s.levelPtrs[l].clear();
        for (auto& e : s.level[l]) {
            e.kanjiText = s.refs->Publish(e.kanjiBuffer);
            e.kana = s.refs->Publish(e.kanaBuffer);
            e.romaji = s.refs->Publish(e.romajiBuffer);
            if (s.engine->apiLevel >= 31) e.rest = rest.At(e.restOffset);
            s.levelPtrs[l].push_back(s.refs->Publish(&e));
        }
        s.out.levelList[l] = s.levelPtrs[l].empty() ? 0 : s.refs->Publish(s.levelPtrs[l].data());
        s.out.levelCount[l] = static_cast<UInt16>(std::min<size_t>(s.level[l].size(), 0xFFFF));
        s.out.levelPos[l] = opened[l] < 0 ? 0 : static_cast<UInt16>(opened[l]);
    }
    s.exceptTreePtrs.clear();
    for (auto& e : s.except) {
        e.kanjiText = s.refs->Publish(e.kanjiBuffer);
        e.kana = s.refs->Publish(e.kanaBuffer);
        e.romaji = s.refs->Publish(e.romajiBuffer);
        if (s.engine->apiLevel >= 31) e.rest = rest.At(e.restOffset);
        s.exceptTreePtrs.push_back(s.refs->Publish(&e));
    }
    s.out.exceptList = s.exceptTreePtrs.empty() ? 0 : s.refs->Publish(s.exceptTreePtrs.data());
    s.out.exceptCount = static_cast<UInt16>(std::min<size_t>(s.except.size(), 0xFFFF));
    for (int k = 0; k < 2; ++k) {
        s.treeHozinPtrs[k].clear();
        for (PubHozin& h : s.treeHozin[k]) {
            PublishHozin(s, h);
            s.treeHozinPtrs[k].push_back(s.refs->Publish(&h));
        }
        s.out.corpArray[k] = s.treeHozinPtrs[k].empty() ? 0 : s.refs->Publish(s.treeHozinPtrs[k].data());
        s.out.corpArrayCount[k] = static_cast<UInt16>(std::min<size_t>(s.treeHozin[k].size(), 0xFFFF));
    }
    bool hit = a->marks.hitJindexCount || (b && b->marks.hitJindexCount);
    s.out.result = hit ? kLantrexResultOK : kLantrexResultNoHit;
}

}  // namespace lantrex
