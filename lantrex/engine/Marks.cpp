// Area-code bags and markers, and the search marks that combine the keys of a request.

#include <algorithm>

#include "lantrex/engine/Session.h"

namespace lantrex {

namespace {

// The bit of an area code in its bag, or -1 when the code names no town or block of its row.
SInt64 CodeBit(const Jisx& x, UInt32 code)
{
    // A code packs the row number in its high 16 bits and the position within that row in the low
    // 16. With firstDirect 100, code 0x00020003 means row 2, position 3, and so bit 103.
    const JisxRow* row = x.At(static_cast<SInt32>(code >> 16));
    UInt32 pos = code & 0xFFFF;
    // A position beyond the row's own towns and blocks would mark another municipality.
    if (!row || pos >= row->Positions()) return -1;
    return static_cast<SInt64>(row->firstDirect) + pos;
}

}  // namespace

// The bag is sized to one table, so codes passed to it later must use row numbers of that same
// table.
void A34CodeBag::Init(const Jisx& x)
{
    jindexBits.assign(x.rows.size(), 0);
    jindexList.clear();
    codeBits.assign(x.total, false);
    codes.clear();
    bitList.clear();
    codeCount = 0;
    all = false;
}

// Empties the bag but keeps its sizes, undoing just the recorded marks where that is cheaper than
// a full clear.
void A34CodeBag::Reset()
{
    for (UInt16 j : jindexList) jindexBits[j] = 0;
    // GSearch_MarkAll sets row flags without listing them, so the loop above cannot find them.
    if (all) std::fill(jindexBits.begin(), jindexBits.end(), 0);
    jindexList.clear();
    // With 80000 positions, fewer than 10000 distinct marks are cleared one by one; from 10000 on,
    // the whole array is filled.
    if (bitList.size() * 8 < codeBits.size()) {
        for (UInt32 b : bitList) codeBits[b] = false;
    } else {
        std::fill(codeBits.begin(), codeBits.end(), false);
    }
    codes.clear();
    bitList.clear();
    codeCount = 0;
    all = false;
}

// The flag keeps jindexList free of duplicates, so its size is a count of municipalities. A row
// out of range is ignored.
void A34CodeBag::MarkJindex(UInt32 j)
{
    if (j >= jindexBits.size() || jindexBits[j]) return;
    jindexBits[j] = 1;
    jindexList.push_back(static_cast<UInt16>(j));
}

bool A34CodeBag::HasCode(const Jisx& x, UInt32 code) const
{
    SInt64 bit = CodeBit(x, code);
    return bit >= 0 && static_cast<UInt64>(bit) < codeBits.size() && codeBits[bit];
}

void A34CodeBag::MarkCode(const Jisx& x, UInt32 code)
{
    SInt64 bit = CodeBit(x, code);
    if (bit < 0 || static_cast<UInt64>(bit) >= codeBits.size()) return;
    // Repeats are counted too, before the duplicate check: A34CodeMarker::MarkA34Code takes a
    // changed count as proof that the code was accepted. The lists below keep distinct codes.
    ++codeCount;
    MarkJindex(code >> 16);
    if (codeBits[bit]) return;
    codeBits[bit] = true;
    bitList.push_back(static_cast<UInt32>(bit));
    codes.push_back(code);
}

std::vector<UInt16> A34CodeBag::SortedJindices() const
{
    std::vector<UInt16> out;
    // After GSearch_MarkAll the list does not cover the flagged rows, so the flags are scanned;
    // that already gives ascending order.
    if (all) {
        for (size_t j = 0; j < jindexBits.size(); ++j)
            if (jindexBits[j]) out.push_back(static_cast<UInt16>(j));
        return out;
    }
    out = jindexList;
    std::sort(out.begin(), out.end());
    return out;
}

// Numeric order puts the municipality row first and the position within it second.
std::vector<UInt32> A34CodeBag::SortedCodes() const
{
    std::vector<UInt32> out = codes;
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps a pointer to the table, which must outlive the marker.
void A34CodeMarker::Init(const Jisx& x)
{
    jisx = &x;
    bag[0].Init(x);
    bag[1].Init(x);
    current = previous = 0;
    chaining = false;
    keysDone = 0;
}

void A34CodeMarker::Reset()
{
    bag[0].Reset();
    bag[1].Reset();
    current = previous = 0;
    chaining = false;
    keysDone = 0;
}

// Begins a key. The first writes to the current bag; a later one swaps bags and accepts just the
// codes that the previous bag holds, so the result is the intersection. Key 1 fills bag 0, key 2
// filters bag 0 into bag 1, key 3 filters bag 1 into bag 0.
void A34CodeMarker::Start()
{
    if (keysDone) {
        previous = current;
        current = 1 - current;
        chaining = true;
    } else {
        chaining = false;
    }
}

void A34CodeMarker::Fix()
{
    // The older bag is emptied here so that the next Start can swap to it and find no stale codes.
    // After the first key both indices are equal, and a reset would destroy the result.
    if (keysDone && previous != current) bag[previous].Reset();
    chaining = false;
    ++keysDone;
}

// Returns true for a repeated code as well; false means no table yet, a code that the previous key
// did not mark, or a position outside its row.
bool A34CodeMarker::MarkA34Code(UInt32 code)
{
    if (!jisx) return false;
    if (chaining && !bag[previous].HasCode(*jisx, code)) return false;
    SInt64 before = bag[current].codeCount;
    bag[current].MarkCode(*jisx, code);
    return bag[current].codeCount != before;
}

// ------------------------------------------------------------------ search marks

void GSearchMark_Init(GSearch& g)
{
    GSearchMark& m = g.marks;
    m.hit.assign(g.db->jisx.rows.size(), 0);
    m.main.Init(g.db->jisx);
    // Company codes use the row numbers of the company table, which must not be used as indices
    // into m.hit.
    m.corp.Init(g.db->hozin.jisx);
    m.main.ignore = g.diff ? &g.diff->diff : nullptr;
}

SInt32 GSearch_MarkReset(GSearch& g)
{
    GSearchMark& m = g.marks;
    std::fill(m.hit.begin(), m.hit.end(), 0);
    std::fill(std::begin(m.pref), std::end(m.pref), 0);
    m.hitJindexCount = m.hitPrefCount = m.keyMarkCount = 0;
    m.markType = 0;
    m.muniGrainKeys = m.a34GrainKeys = 0;
    m.main.Reset();
    m.corp.Reset();
    return g.err->count;
}

// Opens a key: marks follow, then GSearchMark_FixMarks closes it. Type 256 goes to the company
// marker, other types to the main one, and the type must stay set until the close because it
// selects the marker again.
void GSearchMark_SetMarkType(GSearch& g, UInt32 type)
{
    GSearchMark& m = g.marks;
    m.markType = type;
    (type == 256 ? m.corp : m.main).Start();
    m.keyMarkCount = 0;
}

void GSearchMark_FixMarks(GSearch& g)
{
    GSearchMark& m = g.marks;
    (m.markType == 256 ? m.corp : m.main).Fix();
    // The key is recorded even if it marked nothing, so TownOutcome can still demand town codes
    // and find none.
    m.a34GrainKeys |= m.markType;
    m.markType = 0;
}

// Marks a whole municipality without setting kHitLevel, which is left for GSearch_AndOrMark to
// derive.
void GSearchMark_MarkJiscode_Zip5(GSearch& g, UInt32 jiscode)
{
    SInt32 j = g.db->jisx.map.Find(jiscode);
    if (j < 0) return;
    SetHitField(g.marks.hit[j], kHitOldZip, 1);
    g.marks.main.Main().MarkJindex(static_cast<UInt32>(j));
    ++g.marks.keyMarkCount;
}

namespace {

// Marks a town or block by its code (municipality row in the high half, position in the low)
// unless the row is out of range or the position is one the difference dictionary withdrew.
bool MarkA34CodeOfRow(GSearch& g, UInt32 code)
{
    GSearchMark& m = g.marks;
    UInt32 j = code >> 16;
    if (j >= m.hit.size()) return false;
    const JisxRow& row = g.db->jisx.rows[j];
    // The range test comes first, since a position past the row's end would look up a bit of
    // another municipality; such a code goes on to MarkA34Code, which rejects it.
    if (m.main.ignore && (code & 0xFFFF) < row.Positions() &&
        m.main.ignore->IgnorePosition(row.firstDirect + (code & 0xFFFF)))
        return false;
    if (!m.main.MarkA34Code(code)) return false;
    ++m.keyMarkCount;
    return true;
}

}  // namespace

bool GSearchMark_MarkA34Code_Zip7(GSearch& g, UInt32 code)
{
    if (!MarkA34CodeOfRow(g, code)) return false;
    GSearchMark& m = g.marks;
    UInt32 j = code >> 16;
    SetHitField(m.hit[j], kHitZip7, 1);
    SetHitField(m.hit[j], kHitLevel, 1);
    LErr_Log(g.err, "  mark: and ji %d a34code %x\n", static_cast<int>(j), static_cast<unsigned>(code));
    return true;
}

void GSearchMark_MarkH34Code_HojinZip7(GSearch& g, UInt32 code)
{
    GSearchMark& m = g.marks;
    const JisxRow* crow = g.db->hozin.jisx.At(static_cast<SInt32>(code >> 16));
    if (!crow) return;
    // The company row is translated through its jiscode into a main row. If the main table lacks
    // that municipality, the company itself is still marked.
    SInt32 j = g.db->jisx.map.Find(crow->jiscode);
    if (!m.corp.MarkA34Code(code)) return;
    ++m.keyMarkCount;
    if (j >= 0) {
        m.main.Main().MarkJindex(static_cast<UInt32>(j));
        SetHitField(m.hit[j], kHitCorpZip, 1);
        SetHitField(m.hit[j], kHitZip7, 1);
        SetHitField(m.hit[j], kHitLevel, 1);
        // A non-zero muniGrainKeys stops TownOutcome from demanding a marked code for each town,
        // as here the company was marked and not its town.
        m.muniGrainKeys |= 0x100;
    }
}

// Settles kHitLevel per municipality and sums it up by prefecture. A conjunction tests every row
// against the keys in key1: with key1 = 9, a row with a postal-code mark but no kanji mark gets 0.
// Otherwise one non-zero field is enough, and just the rows in the main bag are looked at.
void GSearch_AndOrMark(GSearch& g, bool conjunction)
{
    GSearchMark& m = g.marks;
    m.hitJindexCount = m.hitPrefCount = 0;
    auto anyField = [](UInt32 w) {
        return HitField(w, kHitKanji) || HitField(w, kHitOldZip) || HitField(w, kHitZip7) || HitField(w, kHitKana) ||
               HitField(w, kHitRomaji) || HitField(w, kHitTel) || HitField(w, 14) || HitField(w, 16) ||
               HitField(w, 18);
    };
    const Jisx& x = g.db->jisx;
    std::vector<UInt16> marked = m.main.Main().SortedJindices();
    if (conjunction) {
        for (size_t j = 0; j < m.hit.size(); ++j) {
            UInt32& w = m.hit[j];
            bool ok = true;
            if (g.key1 & 1) ok = ok && (HitField(w, kHitOldZip) || HitField(w, kHitZip7));
            if (g.key1 & 8) ok = ok && HitField(w, kHitKanji);
            if (g.key1 & 16) ok = ok && HitField(w, kHitKana);
            if (g.key1 & 32) ok = ok && HitField(w, kHitRomaji);
            if (g.key1 & 64) ok = ok && HitField(w, kHitTel);
            // A level of 2 from MarkField becomes 1 here; the script fields keep their 2, which
            // HitMunicipalities still reads as a complete match.
            SetHitField(w, kHitLevel, ok ? 1 : 0);
            if (ok) ++m.hitJindexCount;
        }
    } else {
        if (!(g.key1 & (1 | 8 | 16 | 32 | 64 | 128)) && !(g.key2 & 7)) return;
        for (UInt16 j : marked) {
            UInt32& w = m.hit[j];
            bool ok = anyField(w);
            SetHitField(w, kHitLevel, ok ? 1 : 0);
            if (ok) ++m.hitJindexCount;
        }
    }
    auto addPref = [&](UInt32 j) {
        // The thousands of a jiscode are the prefecture, so 13101 belongs to 13. Fields are
        // combined by OR, so 1 and 2 can give 3: test them for non-zero, not for a grade.
        UInt32 q = x.rows[j].jiscode / 1000;
        if (q < 50) m.pref[q] |= m.hit[j] & ~(3u << kHitCorpZip);
    };
    if (conjunction)
        for (size_t j = 0; j < m.hit.size(); ++j) addPref(static_cast<UInt32>(j));
    else
        for (UInt16 j : marked) addPref(j);
    for (UInt32 q = 1; q <= 47; ++q)
        if (HitField(m.pref[q], kHitLevel)) ++m.hitPrefCount;
}

// Flags each municipality but no town codes, and leaves the grain masks alone, so after a reset
// TownOutcome does not require codes.
void GSearch_MarkAll(GSearch& g)
{
    GSearchMark& m = g.marks;
    m.hitJindexCount = m.hitPrefCount = m.keyMarkCount = 0;
    A34CodeBag& bag = m.main.Main();
    bag.all = true;
    for (size_t j = 0; j < m.hit.size(); ++j) {
        bag.jindexBits[j] = 1;
        SetHitField(m.hit[j], kHitLevel, 1);
        ++m.hitJindexCount;
        ++m.keyMarkCount;
        UInt32 q = g.db->jisx.rows[j].jiscode / 1000;
        if (q < 50) SetHitField(m.pref[q], kHitLevel, 1);
    }
    for (UInt32 q = 1; q <= 47; ++q)
        if (HitField(m.pref[q], kHitLevel)) ++m.hitPrefCount;
}

namespace {

// True for a municipality that the difference dictionary withdrew; without a difference nothing is
// ignored.
bool IgnoredRow(const GSearch& g, SInt32 j)
{
    const DiffRecord* d = g.marks.main.ignore;
    return d && static_cast<size_t>(j) < d->rowBits.size() && d->rowBits[static_cast<size_t>(j)];
}

void MarkField(GSearch& g, SInt32 j, UInt32 shift, UInt32 match, UInt32 grainBit)
{
    GSearchMark& m = g.marks;
    // A match of 2 is kept and other values count as 1. With the maximum below, a later 1 cannot
    // lower an earlier 2.
    UInt32 v = match == 2 ? 2 : 1;
    UInt32& w = m.hit[static_cast<size_t>(j)];
    SetHitField(w, shift, std::max(HitField(w, shift), v));
    SetHitField(w, kHitLevel, std::max(HitField(w, kHitLevel), v));
    m.main.Main().MarkJindex(static_cast<UInt32>(j));
    m.muniGrainKeys |= grainBit;
    ++m.keyMarkCount;
}

}  // namespace

// Returns -1 for an unknown or withdrawn row. An unlisted script marks nothing yet returns 0.
SInt32 GSearch_MarkJiscodeWithJisindex(GSearch& g, SInt32 j, UInt32 match, int script)
{
    if (j < 0 || static_cast<size_t>(j) >= g.marks.hit.size() || IgnoredRow(g, j)) return -1;
    switch (script) {
    case 1: MarkField(g, j, kHitKanji, match, 1); break;
    case 0: MarkField(g, j, kHitKana, match, 2); break;
    case 2: MarkField(g, j, kHitRomaji, match, 4); break;
    default: break;
    }
    return 0;
}

SInt32 GSearch_MarkJiscode(GSearch& g, UInt32 jiscode, UInt32 match, int script)
{
    return GSearch_MarkJiscodeWithJisindex(g, g.db->jisx.map.Find(jiscode), match, script);
}

// These fields are apart from the address scripts: GSearch_AndOrMark counts them when any key
// suffices, but its conjunction does not test them.
SInt32 H3X_MarkJiscode(GSearch& g, UInt32 jiscode, UInt32 match, int kind)
{
    SInt32 j = g.db->jisx.map.Find(jiscode);
    if (j < 0 || static_cast<size_t>(j) >= g.marks.hit.size() || IgnoredRow(g, j)) return -1;
    switch (kind) {
    case 1: MarkField(g, j, 14, match, 512); break;
    case 0: MarkField(g, j, 16, match, 1024); break;
    case 3: MarkField(g, j, 18, match, 2048); break;
    default: break;
    }
    return 0;
}

void GSearchMark_MarkJiscode_Tel(GSearch& g, UInt32 jiscode)
{
    SInt32 j = g.db->jisx.map.Find(jiscode);
    if (j < 0 || static_cast<size_t>(j) >= g.marks.hit.size() || IgnoredRow(g, j)) return;
    SetHitField(g.marks.hit[static_cast<size_t>(j)], kHitTel, 1);
    g.marks.main.Main().MarkJindex(static_cast<UInt32>(j));
    g.marks.muniGrainKeys |= 32;
    ++g.marks.keyMarkCount;
}

// Unlike the 7-digit postal mark, this leaves kHitLevel to GSearch_AndOrMark.
bool GSearchMark_MarkA34Code_Tel(GSearch& g, UInt32 code)
{
    if (!MarkA34CodeOfRow(g, code)) return false;
    SetHitField(g.marks.hit[code >> 16], kHitTel, 1);
    return true;
}

UInt32 GSearch_Mark_JiscodeMarkCount(const GSearch& g)
{
    UInt32 n = static_cast<UInt32>(g.marks.main.Main().jindexList.size());
    if (g.marks.main.Main().all) n = static_cast<UInt32>(g.marks.hit.size());
    // With no municipality marked, the last key's count still tells whether it marked anything,
    // such as a company whose municipality the main table lacks.
    return n ? n : g.marks.keyMarkCount;
}

}  // namespace lantrex
