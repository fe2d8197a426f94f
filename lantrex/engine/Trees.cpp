// The tree modes: the levels of the marked prefectures, municipalities, towns and blocks along
// the opened path, merged with the difference dictionary, and the companies at the open element.

#include <algorithm>
#include <cstring>

#include "lantrex/engine/Results.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

namespace {

// Resets the element and fills in its codes and names. Because of the reset, blockFirst, the rest
// fields and the source have to be set after this call, as LLSearchFast_ExportTree does with
// SetRest and SetSource.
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
    // A position past the typed text is pulled back to its end, which gives an empty rest. With a
    // length of 12, position 8 gives offset 8 and length 4, and position 20 gives offset 12 and
    // length 0.
    UInt32 length = s.param.kanji.length, offset = std::min(kanji.maskPosition, length);
    e.consumed = kanji.share ? 1 : 0;
    e.restOffset = static_cast<UInt8>(offset);
    e.restLength = static_cast<UInt8>(length - offset);
}

// The hits of one search object along the opened path of a tree.
struct TreeSide {
    // A null g stands for a side that takes no part: the Side functions return at once and its
    // lists stay empty, which the merges rely on.
    GSearch* g = nullptr;
    std::vector<std::pair<UInt32, const L12Row*>> prefs;  // prefecture number, row
    std::vector<MuniHit> munis;
    std::vector<TownAhead> towns;
    std::vector<std::pair<UInt32, TownHit>> hitTowns;  // town index, outcome
};

// The marked prefectures that keep a municipality which its towns bear out.
void SidePrefectures(LLSearch& s, TreeSide& t)
{
    if (!t.g) return;
    for (UInt32 q = 1; q <= 47; ++q) {
        if (!HitField(t.g->marks.pref[q], kHitLevel)) continue;
        const L12Row* p = PrefectureRow(*t.g->db, q);
        if (!p) continue;
        std::vector<MuniHit> munis = HitMunicipalities(*t.g, *p);
        if (std::any_of(munis.begin(), munis.end(), [&](const MuniHit& m) { return BorneOut(s, *t.g, m); }))
            t.prefs.push_back({q, p});
    }
}

void SideMunicipalities(LLSearch& s, TreeSide& t, UInt32 q)
{
    if (!t.g || !HitField(t.g->marks.pref[q], kHitLevel)) return;
    const L12Row* p = PrefectureRow(*t.g->db, q);
    if (!p) return;
    for (MuniHit& m : HitMunicipalities(*t.g, *p))
        if (BorneOut(s, *t.g, m)) t.munis.push_back(std::move(m));
}

// Reads the towns of municipality m, an index into t.munis, so SideMunicipalities must have run. A
// negative m says that this side does not hold the open municipality, and its town lists stay
// empty.
void SideTowns(LLSearch& s, TreeSide& t, SInt32 m)
{
    if (!t.g || m < 0) return;
    WalkTowns w;
    ReadWalkTowns(s, *t.g, t.munis[m], (s.param.searchFlags & 0x04) && CorporateKeyed(*t.g), w);
    // hitTowns keeps the index of each hit within the full town list, so that the companies, which
    // are keyed by that index, can be found later.
    for (size_t i : w.hits) t.hitTowns.push_back({static_cast<UInt32>(i), w.outcome[i]});
    t.towns = std::move(w.towns);
}

// Records where a merged element came from: -1 the main side, 1 the difference side, 0 both. An
// absent index of -1 is stored as 0, so the source has to be read before either index is used.
void SetSource(KestraElement& e, const Merged& src, bool merged)
{
    if (!merged) return;
    e.source = src.source;
    e.mainIndex = e.mainIndexCopy = static_cast<UInt16>(src.m < 0 ? 0 : src.m);
    e.diffIndex = e.diffIndexCopy = static_cast<UInt16>(src.d < 0 ? 0 : src.d);
}

}  // namespace

// Builds the levels from the top down: each is merged from both sides, one element is opened, and
// only that element's children are read for the next. Object a must be present; b is null without
// a difference dictionary.
void LLSearchFast_ExportTree(LLSearch& s, GSearch* a, GSearch* b)
{
    ClearLists(s);
    UInt16 previous[4];
    // Copied before LLSearch_ClearOutputs runs, because position() compares the requested path
    // with the one left in the outputs.
    std::copy(std::begin(s.out.levelPos), std::end(s.out.levelPos), previous);
    LLSearch_ClearOutputs(s);
    const bool merged = b != nullptr;
    TreeSide side[2];
    side[0].g = a;
    side[1].g = b;
    bool reopen = s.requestKind == 2;
    // Once a level opens another element than before, the levels below start at their first.
    bool changed = false;
    // The shared changed flag makes this depend on being called level by level from 0. With
    // previous positions 2, 1, 0, 0 and requested 2, 3, 4, 1 it returns 2, then 3 with changed
    // set, then 0 and 0.
    auto position = [&](int level) -> UInt32 {
        if (!reopen || changed) return 0;
        if (s.positions[level] != previous[level]) changed = true;
        return s.positions[level];
    };
    bool bad = false;
    // An empty level gives -1 and uses up no position. A position past the end also gives -1 and
    // sets bad; the next level then finds no open parent and stays empty.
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
    for (TreeSide& t : side) SidePrefectures(s, t);
    std::vector<Merged> l0 = MergeLevel(side[0].prefs.size(), side[1].prefs.size(), [&](size_t i, size_t j) {
        return Order(side[0].prefs[i].first, side[1].prefs[j].first);
    });
    for (const Merged& e : l0) {
        auto [k, i] = from(e);
        const L12Row* p = side[k].prefs[i].second;
        s.level[0].emplace_back();
        FillElement(*side[k].g->files, s.level[0].back(), 10, p->jiscode, p->kanji, p->kana, p->romaji, 1, 0, 0);
        // The prefecture list keeps no address analysis, unlike the municipality and town hits, so
        // the row is analysed here for what it took of the typed address.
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
        if (l0[open0].source <= 0) SideMunicipalities(s, side[0], q);
        if (l0[open0].source >= 0) SideMunicipalities(s, side[1], q);
    }
    std::vector<Merged> l1 = MergeLevel(side[0].munis.size(), side[1].munis.size(), [&](size_t i, size_t j) {
        return Order(side[0].munis[i].muni->jiscode, side[1].munis[j].muni->jiscode);
    });
    for (const Merged& e : l1) {
        auto [k, i] = from(e);
        const MuniHit& m = side[k].munis[i];
        s.level[1].emplace_back();
        // A row under a city shows the city's name in front. Romaji gets a space between the two,
        // and a city without romaji adds nothing, so no leading space appears.
        std::string kanji = (m.city ? m.city->kanji : "") + m.muni->kanji;
        std::string kana = (m.city ? m.city->kana : "") + m.muni->kana;
        std::string romaji = m.city && !m.city->romaji.empty() ? m.city->romaji + " " + m.muni->romaji : m.muni->romaji;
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
    // Here i is a position among the hits, which is what Merged carries, and not an index into
    // towns.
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
    // Kind 91 is the character '['. The copies are taken once level 2 is complete, so they carry
    // the rest and source fields too.
    for (const KestraElement& e : s.level[2])
        if (e.kind == 91 && e.source <= 0) s.except.push_back(e);

    // Level 3: the hit blocks of the open town.
    if (open2 >= 0 && !(s.param.levelFlags & 0x04)) {
        const Merged& ot = l2[open2];
        // Gives the hit blocks as indexes into the town's own block list. Merged positions at this
        // level count within bm and bd, so they go through those lists before a block is read.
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
            // A town may hold fewer block analyses than blocks; a block without its own takes its
            // position from the town's Reach().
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
            // CompaniesOf works on the town list that SideTowns loaded for the open municipality,
            // so this has to follow level 2.
            CompaniesOf(s, *side[k].g, side[k].munis[mi].muni->jiscode, side[k].towns, mc);
            // byTown is keyed by the index in the full town list, hence the step through hitTowns.
            // With no open town the lookup is skipped and only the municipality's companies are
            // kept.
            auto it = ti >= 0 ? mc.byTown.find(side[k].hitTowns[ti].first) : mc.byTown.end();
            if (it != mc.byTown.end()) atTown[k] = std::move(it->second);
            atMuni[k] = std::move(mc.atMuni);
        }
        s.treeHozin[0] = MergeHozin(atTown[0], atTown[1]);
        s.treeHozin[1] = MergeHozin(atMuni[0], atMuni[1]);
    }
    // An error leaves the result as cleared and publishes nothing.
    if (s.err.count) return;
    SInt32 opened[4] = {open0, open1, open2, open3};
    LSearchFast_PublishTree(s, opened);
    // Marks that no prefecture bears out are no hit either.
    bool hit = (a->marks.hitJindexCount || (b && b->marks.hitJindexCount)) && !s.level[0].empty();
    s.out.result = hit ? kLantrexResultOK : kLantrexResultNoHit;
}

}  // namespace lantrex
