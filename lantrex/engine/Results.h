#pragma once
// What the parts of the result building share: the lines and their codes, the walk of the marks
// level by level (merged with the difference dictionary), and the publication of what was found.

#include <map>
#include <string>
#include <vector>

#include "lantrex/engine/Address.h"
#include "lantrex/engine/Session.h"

namespace lantrex {

struct Counters {
    UInt32 limit = 0;
    bool overflow = false;
};

// ------------------------------------------------------------------ lines (Results.cpp)

// Appends `add` to `text` without passing `limit` bytes or splitting a letter; returns the bytes
// appended.
UInt8 Append(std::string& text, const std::string& add, size_t limit);
void PrintZip(UInt32 code, UInt8& has, UInt8& length, char* text, size_t size);
void PrintOldZip(UInt32 code, UInt8& has, UInt8& length, char* text, size_t size);
UInt8 MunicipalityKind(const L12Row* city, const L12Row& muni);
inline UInt8 TownKind(UInt8 flags) { return (flags & 1) ? 91 : (flags & 2) ? 92 : (flags & 8) ? 93 : 30; }
inline UInt8 BracketOf(UInt8 kind) { return kind == 91 ? 1 : kind == 92 ? 2 : kind == 93 ? 3 : 0; }
// The municipality row of a jiscode row, with its prefecture and (for a group member) its group.
bool Levels(const GDB& db, SInt32 jindex, const L12Row*& pref, const L12Row*& city, const L12Row*& muni);
// Joins the levels of one line (prefecture, municipality with its group, town, block).
void ConcatLine(const LLSearch& s, const GDB& db, const L12Row& pref, const L12Row* city, const L12Row& muni,
                const L34Header* header, const L34Record* town, const L34Record* block, KestraListElement& out,
                UInt32 consumed = 0);
void FillPubHozin(const HozinElem& e, PubHozin& h);
// Whether a company of a walked municipality satisfies the corporate keys: with a corporate-name
// or postal-code key only the companies those keys marked, else every company.
bool CorporateKeyed(const GSearch& g);
void AddHozinLine(LLSearch& s, GSearch& g, UInt32 code, Counters& c, std::vector<SInt32>& lineHozin);

// ------------------------------------------------------------------ walking the marks (MarkWalk.cpp)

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

template <class T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Towns and blocks: by their kana names; the same names in both are one element, equal kana
// with other kanji put the main side's first.
int CompareNames(const L34Record& a, const L34Record& b);
// The companies of both sides of a merged element, by their kana name, then their kana office;
// a company that both hold is listed once.
std::vector<PubHozin> MergeHozin(std::vector<PubHozin>& m, std::vector<PubHozin>& d);
UInt32 ZipState(const GSearch& g, const L34Record& r);

// The address states of one element for the three scripts, with its joined names.
struct AddrLevel {
    AddrState st[3];
    std::string joined[3];
};

void AddrOfRow(const GSearch& g, const AddrLevel* parent, AddrLevel& out, int level, const L12Row* city,
               const L12Row& row);
bool AddrMatched(const GSearch& g, const AddrLevel& l, bool partialCounts);

struct MuniHit {
    const L12Row* muni;
    const L12Row* city;
    SInt32 jindex;
    AddrLevel addr;
};

// The marked municipalities of one prefecture in the municipality table's order.
std::vector<MuniHit> HitMunicipalities(const GSearch& g, const L12Row& pref);
const L12Row* PrefectureRow(const GDB& db, UInt32 q);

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
TownHit TownOutcome(const GSearch& g, const MuniHit& mh, UInt32 i, const TownAhead& t, bool companyHit);
// Of two complete town hits stored one after the other, where the first name begins the second
// and both consumed their whole names from the typed text, the shorter one is withdrawn.
void unhit_shorter(const GSearch& g, const std::vector<TownAhead>& towns, std::vector<TownHit>& outcome);

// The companies of one municipality that hit, by the town they belong to (its index among the
// municipality's towns; a company of a block belongs to the block's town), and those of no town
// of their own.
struct MuniCompanies {
    std::map<UInt32, std::vector<PubHozin>> byTown;
    std::vector<PubHozin> atMuni;
};

void CompaniesOf(LLSearch& s, GSearch& g, UInt16 jiscode, const std::vector<TownAhead>& towns, MuniCompanies& out);
// Whether town i holds a company that the corporate keys marked.
bool CompanyHit(const GSearch& g, const MuniCompanies& mc, UInt32 i);

// The towns of one marked municipality, their outcomes and the hit ones, with its companies when
// the corporate search reads them.
struct WalkTowns {
    std::vector<TownAhead> towns;
    std::vector<TownHit> outcome;
    std::vector<size_t> hits;
    MuniCompanies companies;
};

void ReadWalkTowns(LLSearch& s, GSearch& g, const MuniHit& m, bool companies, WalkTowns& w);
// Whether the towns of a municipality that the address key marked bear the mark out: the
// municipality itself matched the typed address, or a town of it hits, or (with the corporate
// search) it holds companies. A marked municipality that they do not bear out is withdrawn, and
// so is a prefecture left without municipalities.
bool BorneOut(LLSearch& s, GSearch& g, const MuniHit& m);

// ------------------------------------------------------------------ publication (Publication.cpp)

void LSearchFast_SetPubListInfo(LLSearch& s, UInt32 found, bool overflow, const std::vector<SInt32>& lineHozin);
// Publishes the levels of a tree, its exception list and its companies; `opened` holds the
// open element of each level (-1 none).
void LSearchFast_PublishTree(LLSearch& s, const SInt32 opened[4]);
void ClearLists(LLSearch& s);

}  // namespace lantrex
