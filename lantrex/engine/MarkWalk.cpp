// Walking the marks of a search object level by level: the merge with the difference
// dictionary, the address states of each level, which towns and blocks hit, and their companies.

#include <algorithm>
#include <cstring>

#include "lantrex/engine/Results.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

// Towns and blocks: by their kana names; the same names in both are one element, equal kana
// with other kanji put the main side's first.
int CompareNames(const L34Record& a, const L34Record& b)
{
    int c = a.kana.compare(b.kana);
    if (c) return c < 0 ? -1 : 1;
    return a.kanji == b.kanji ? 0 : -1;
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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

bool AddrMatched(const GSearch& g, const AddrLevel& l, bool partialCounts)
{
    for (int sc = 0; sc < 3; ++sc) {
        if (!AddrScript(g, sc)) continue;
        UInt32 v = l.st[sc].state;
        if (v != 3 && !(partialCounts && v == 1)) return false;
    }
    return true;
}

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
    // Only the complete-match rule of the class modes makes a town whose name the typed text
    // goes on from a complete hit; without it there is nothing to clean up.
    if (!(g.param->classFlags & 0x88)) return;
    // The hits in the order the level stores them: a town is compared with the next hit, not
    // with the next town of the file.
    std::vector<size_t> stored;
    for (size_t i = 0; i < outcome.size(); ++i)
        if (outcome[i].hit) stored.push_back(i);
    if (stored.size() < 2) return;
    for (int sc = 0; sc < 3; ++sc) {
        if (!AddrScript(g, sc)) continue;
        auto complete = [&](size_t i) { return outcome[i].hit && outcome[i].addr.st[sc].state == 3; };
        size_t plain = 0, completeHits = 0;
        for (size_t i : stored) {
            const AddrState& st = outcome[i].addr.st[sc];
            if ((st.state == 1 || st.state == 3) && !st.emptyBracket) ++plain;
            if (complete(i)) ++completeHits;
        }
        for (size_t k = 0; k < stored.size(); ++k) {
            size_t i = stored[k];
            if (!outcome[i].hit) continue;
            const std::string& a = RecordName(towns[i].town, sc);
            // A bracketed town that only the complete-match rule let in gives way to real hits.
            if (a.empty()) {
                if (outcome[i].addr.st[sc].emptyBracket && plain != 0) {
                    if (complete(i)) --completeHits;
                    outcome[i].hit = false;
                    outcome[i].blocks.clear();
                }
                continue;
            }
            if (!complete(i) || completeHits < 2 || k + 1 >= stored.size()) continue;
            size_t n = stored[k + 1];
            const std::string& b = RecordName(towns[n].town, sc);
            if (a.size() >= b.size() || b.compare(0, a.size(), a) != 0) continue;
            if (a.size() > outcome[i].addr.st[sc].share || b.size() > outcome[n].addr.st[sc].share) continue;
            --completeHits;
            outcome[i].hit = false;
            outcome[i].blocks.clear();
        }
    }
}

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

bool BorneOut(LLSearch& s, GSearch& g, const MuniHit& m)
{
    if (!HasAddrKey(g)) return true;
    if (AddrMatched(g, m.addr, (g.param->classFlags & 0x06) != 0)) return true;
    const bool corporate = (s.param.searchFlags & 0x04) != 0;
    WalkTowns w;
    ReadWalkTowns(s, g, m, corporate, w);
    return !w.hits.empty() || (corporate && !w.companies.atMuni.empty()) || s.err.count != 0;
}

}  // namespace lantrex
