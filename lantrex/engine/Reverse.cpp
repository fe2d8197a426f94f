// Jiscode masks and the reverse search of a full address string.

#include "lantrex/engine/Reverse.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lantrex/engine/Address.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

// Matches typed municipality codes against the dictionary, and splits a whole kanji address into
// prefecture, municipality, ward and town. JisMask_Set prepares a mask once; Jiscode_MarkJiscode
// then narrows the candidates by the mask's leading digits and lets Jiscode_WildMatch decide on
// each. GSearch_ReverseSearch gathers the request into a RevState, looks for upper levels whose
// joined names begin the address, and hands each such combination to ReverseSearch34, which reads
// the towns and appends the hits. Rows below the prefectures are tried as a starting point only
// when no prefecture name begins the address.
UInt32 JisMask_Set(JisMask& m, const char* text, UInt32 limit, UInt32 wildMode)
{
    m = JisMask{};
    if (text) std::strncpy(m.text, text, sizeof m.text - 1);
    strip_dbcs(m.text, sizeof m.text - 1);
    m.length = static_cast<UInt32>(std::strlen(m.text));
    if (m.length > limit) {
        m.length = limit;
        m.text[limit < sizeof m.text ? limit : sizeof m.text - 1] = 0;
    }
    m.wildMode = wildMode;
    if (v4_issjcontainwildcard(m.text, wildMode)) m.flags |= 0x02;
    m.literalLength = (m.flags & 0x02) ? v4_sjnowildcardlen(m.text, wildMode) : m.length;
    if (m.length && !v4_issjasteriskonly(m.text)) m.flags |= 0x01;
    const char* hyphen = std::strchr(m.text, '-');
    m.noHyphen = hyphen ? 0 : 1;
    m.hyphenAtFour = hyphen && hyphen - m.text == 3 ? 1 : 0;
    if (m.noHyphen && m.literalLength == 5) {
        m.exact = static_cast<UInt16>(std::strtoul(m.text, nullptr, 10));
        m.flags |= 0x04;
        return m.exact;
    }
    return m.noHyphen;
}

// The code is compared as five digits with leading zeros, so 1101 is tested as 01101 and a mask
// has to be typed with the zero to match it.
bool Jiscode_WildMatch(UInt32 jiscode, const JisMask& m)
{
    if ((m.flags & 0x04) && m.exact == jiscode) return true;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05u", jiscode % 100000);
    UInt32 reach, consumed;
    if (m.flags & 0x02) {
        reach = v4_sjstrwildcmpex(m.text, digits, &consumed, m.wildMode, nullptr);
    } else {
        reach = sjstrnmatchlen(m.text, digits, m.length);
        consumed = reach;
    }
    // All five digits have to be covered: the mask 131 without wildcards reaches 3 at most and
    // fails. Mask text left over after the fifth digit is accepted only when it consists of
    // asterisks.
    if (reach != 5) return false;
    return consumed == m.length || v4_issjasteriskonly(m.text + consumed);
}

SInt32 Jiscode_MarkJiscode(const GDB& db, const JisMask& m, const std::function<void(UInt32)>& found, LErr* err)
{
    // An exact code goes straight to the callback, without a lookup in the jiscode map.
    if (m.flags & 0x04) {
        found(m.exact);
        return err->count;
    }
    UInt32 num = 0, d = 0;
    if (m.literalLength)
        while (d < 5 && m.text[d] >= '0' && m.text[d] <= '9') num = num * 10 + static_cast<UInt32>(m.text[d++] - '0');
    UInt32 low = 0, high = 99999;
    bool scan = true;
    // One or two leading digits leave a wide range, so the table rows are scanned and filtered by
    // it: 1 gives 10000 to 19999, 13 gives 13000 to 13999.
    if (d == 1 || d == 2) {
        UInt32 span = d == 1 ? 10000 : 1000;
        low = num * span;
        high = low + span - 1;
    } else if (d >= 3) {
        // From three digits on, at most 100 codes remain and each is looked up in the map instead
        // of scanning the rows: 131 gives 13100 to 13199, 1310 gives 13100 to 13109.
        UInt32 span = d == 3 ? 100 : d == 4 ? 10 : 1;
        low = num * span;
        high = low + span - 1;
        scan = false;
    } else {
        // A mask that starts with a wildcard has no digits to narrow by, so everything up to the
        // highest code is a candidate. Rows are scanned unless that highest code is 100 or less.
        scan = db.jisx.maxJiscode > 100;
        high = db.jisx.maxJiscode;
    }
    if (scan) {
        // The range is only a first filter; digits after a wildcard are checked by
        // Jiscode_WildMatch.
        for (const JisxRow& r : db.jisx.rows)
            if (r.jiscode >= low && r.jiscode <= high && Jiscode_WildMatch(r.jiscode, m)) found(r.jiscode);
    } else {
        for (UInt32 c = low; c <= high; ++c)
            if (db.jisx.map.Find(c) >= 0 && Jiscode_WildMatch(c, m)) found(c);
    }
    return err->count;
}

namespace {

// The text points into the request parameters and the mask into the search object, so this state
// is usable only while both exist and stay unchanged.
struct RevState {
    const char* text = "";
    UInt32 length = 0;
    UInt32 mode = 0;
    bool wild = false;
    bool acceptShortAddress = false;  // the address ends inside the names
    bool acceptShortNames = false;    // the names end inside the address
    PreparedMask* mask = nullptr;
};

// Whether joined prefecture and municipality names begin the address; `consumed` is how much
// of it they take.
bool Rev12Match(const RevState& s, const std::string& names, UInt32& consumed, R34Result& result)
{
    UInt32 n = static_cast<UInt32>(names.size());
    if (s.wild) {
        WildMatchInfo info;
        s.mask->Match(s.text, names.c_str(), s.mode, &info);
        if (info.maskReach == s.length && info.nameReach < n) result.mayBeLonger = true;
        // Set before the match is decided, so callers that ignore the return value can still use
        // it.
        consumed = info.maskReach;
        return info.nameReach == n;
    }
    UInt32 q = sjstrnmatchlen(s.text, names.c_str(), n);
    consumed = q;
    if (q == s.length && q < n) result.mayBeLonger = true;
    // With a 6-byte address that agrees with the start of 14 bytes of names, q is 6: the result is
    // marked as possibly longer, and it counts as a match only with acceptShortAddress.
    return q == n || (s.acceptShortAddress && q == s.length);
}

// Tests each town of the ward, or of the municipality when there is no ward, by joining its name
// to the upper names and comparing the whole string with the address from its start. `start` is
// how much the upper names took and is only recorded in the hit.
void ReverseSearch34(GSearch& g, R34Result& result, UInt32 tag, const L12Row* pref, const L12Row* muni,
                     const L12Row* ward, const RevState& s, UInt32 pass, UInt32 start)
{
    const L12Row* row = ward ? ward : muni;
    SInt32 j = g.db->jisx.map.Find(row->jiscode);
    if (j < 0) {
        Fail(g.err, kCauseRead);
        return;
    }
    // The names the address begins with: from the prefecture in the first pass, from the
    // municipality or the ward typed first in the second.
    std::string prefix;
    if (pass == 1) prefix += pref->kanji;
    // In pass 21 the address begins with the ward, so the name of the city above it is left out
    // although the hit still records the city.
    if (pass != 21) prefix += muni->kanji;
    if (ward) prefix += ward->kanji;
    if (prefix.size() > 500) prefix.resize(500);
    std::vector<TownAhead> towns;
    L3ReadAhead_Read(*g.db, *g.files, j, towns, g.err);
    for (const TownAhead& t : towns) {
        // Also catches a failed read of the towns just above, before a partly filled list yields
        // hits.
        if (g.err->count) return;
        if (!t.blocks.empty()) continue;  // the blocks add nothing of their own
        std::string joined = prefix + t.town.kanji;
        UInt32 n = static_cast<UInt32>(joined.size()), end;
        bool hit;
        if (s.wild) {
            WildMatchInfo info;
            s.mask->Match(s.text, joined.c_str(), s.mode, &info);
            // Asterisks left at the end of the address may stand for nothing, so they do not keep
            // it from being complete.
            bool addressDone = info.maskReach == s.length || v4_issjasteriskonly(s.text + info.maskReach);
            bool namesDone = info.nameReach == n;
            end = info.maskReach;
            hit = (addressDone && namesDone) || (s.acceptShortAddress && addressDone) || (s.acceptShortNames && namesDone);
            if (addressDone && !namesDone) result.mayBeLonger = true;
        } else {
            UInt32 q = sjstrnmatchlen(s.text, joined.c_str(), n);
            end = q;
            // Without the two accept flags both sides must end together. acceptShortAddress lets
            // the town name go on past the address, acceptShortNames lets the address go on past
            // the town name.
            hit = (q == n && q == s.length) || (s.acceptShortAddress && q == s.length) ||
                  (s.acceptShortNames && q == n);
            if (q == s.length && q < n) result.mayBeLonger = true;
        }
        // One double-byte letter, 0x91 0xE5, left after the matched part also marks the address as
        // possibly unfinished. The length test comes first and keeps both reads inside the text.
        if (end + 2 == s.length && static_cast<UInt8>(s.text[end]) == 0x91 && static_cast<UInt8>(s.text[end + 1]) == 0xE5)
            result.mayBeLonger = true;
        // The municipality's own entry stands for the address ending with the municipality.
        if (t.town.kanji.empty() && end != s.length) hit = false;
        if (!hit) continue;
        R34Hit h;
        h.pref = pref;
        h.muni = muni;
        h.ward = ward;
        h.matchStart = start;
        h.matchEnd = end;
        h.town = t.town;
        h.header = t.header;
        h.pass = pass;
        h.tag = tag;
        result.hits.push_back(std::move(h));
    }
}

// Each row of the municipality table whose kanji name begins the address, of the given kind
// filter (1 prefectures, 2 the others).
template <class F>
void EachRowBeginning(const GDB& db, const RevState& s, int filter, F&& f)
{
    for (UInt16 r : db.l12.orderKanji) {
        const L12Row& row = db.l12.rows[r];
        bool pref = row.Kind() == fmt::kKindPrefecture;
        if ((filter == 1) != pref) continue;
        UInt32 consumed;
        // The match of a single name must not set mayBeLonger in the caller's result, so it writes
        // to a throwaway one.
        R34Result scratch;
        if (!row.kanji.empty() && Rev12Match(s, row.kanji, consumed, scratch)) f(row);
    }
}

}  // namespace

// Replaces the result, then searches from the prefectures down and, failing that, from the lower
// rows. An empty address gives no hits. Returns the error count, and the loops over children stop
// at the first error.
SInt32 GSearch_ReverseSearch(GSearch& g, R34Result& result, UInt32 tag)
{
    result = R34Result{};
    const LZipParam& p = *g.param;
    RevState s;
    s.text = p.kanji.text;
    s.length = static_cast<UInt32>(std::strlen(s.text));
    s.mode = p.modes[1];
    s.wild = v4_issjcontainwildcard(s.text, s.mode) != 0;
    s.acceptShortAddress = (p.levelFlags & 0x40) != 0;
    s.acceptShortNames = (p.levelFlags & 0x80) != 0;
    s.mask = &g.masks[3];
    if (!s.length) return g.err->count;
    const L12Table& t = g.db->l12;
    auto child = [&](const L12Row& parent, UInt32 i) {
        return parent.firstChild >= 0 ? t.At(parent.firstChild + static_cast<SInt32>(i)) : nullptr;
    };
    bool candidate = false;
    EachRowBeginning(*g.db, s, 1, [&](const L12Row& pref) {
        // Set as soon as a prefecture name fits, even if no town below it hits, so the second
        // search is then skipped.
        candidate = true;
        for (UInt32 i = 0; i < pref.childCount && g.err->count == 0; ++i) {
            const L12Row* c = child(pref, i);
            if (!c) continue;
            UInt32 consumed;
            if (c->Kind() == fmt::kKindMunicipality) {
                if (Rev12Match(s, pref.kanji + c->kanji, consumed, result))
                    ReverseSearch34(g, result, tag, &pref, c, nullptr, s, 1, consumed);
            } else {
                // A child that is not itself a municipality is taken as the upper level of wards,
                // whose names are joined after its own.
                for (UInt32 k = 0; k < c->childCount && g.err->count == 0; ++k) {
                    const L12Row* w = child(*c, k);
                    if (w && Rev12Match(s, pref.kanji + c->kanji + w->kanji, consumed, result))
                        ReverseSearch34(g, result, tag, &pref, c, w, s, 1, consumed);
                }
            }
        }
    });
    if (!candidate) {
        EachRowBeginning(*g.db, s, 2, [&](const L12Row& r) {
            if (g.err->count) return;
            UInt32 consumed;
            // The row is already known to match; this call is repeated for the consumed length and
            // for mayBeLonger, which EachRowBeginning discarded.
            Rev12Match(s, r.kanji, consumed, result);
            if (r.Kind() == fmt::kKindMunicipality) {
                if (const L12Row* pref = t.At(r.parent)) ReverseSearch34(g, result, tag, pref, &r, nullptr, s, 2, consumed);
            } else if (r.Kind() == fmt::kKindMember) {
                // A member row hangs below its city, so the prefecture is two steps up; a missing
                // parent drops the row.
                const L12Row* city = t.At(r.parent);
                const L12Row* pref = city ? t.At(city->parent) : nullptr;
                if (pref) ReverseSearch34(g, result, tag, pref, city, &r, s, 21, consumed);
            } else if (r.Kind() == fmt::kKindGroup) {
                const L12Row* pref = t.At(r.parent);
                for (UInt32 k = 0; pref && k < r.childCount && g.err->count == 0; ++k) {
                    const L12Row* w = child(r, k);
                    if (w && Rev12Match(s, r.kanji + w->kanji, consumed, result))
                        ReverseSearch34(g, result, tag, pref, &r, w, s, 2, consumed);
                }
            }
        });
    }
    return g.err->count;
}

}  // namespace lantrex
