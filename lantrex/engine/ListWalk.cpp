// The list modes: the lines of the marked municipalities, walked over the levels, and the
// lines of the companies that corporate-name keys marked.

#include <algorithm>

#include "lantrex/engine/Results.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

namespace {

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

}  // namespace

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

}  // namespace lantrex
