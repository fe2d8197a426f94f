// Loading the sections of a dictionary: municipality table, jiscode table, postal-code sections,
// letter indexes, difference record and the corporate dictionary.

#include <algorithm>
#include <cstring>

#include "lantrex/engine/Engine.h"
#include "lantrex/engine/L34.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

// Turns the parts of an opened dictionary from their stored bytes into the tables the engine keeps
// in memory. GDB_Load runs the chain: municipality table, postal-code sections, letter indexes,
// jiscode table, difference record and, where one is open, the corporate dictionary. The loaders
// share one error record, and a later loader runs only while its count is zero, so the first
// failure ends the work. Readers and header flags must be in place beforehand, because the flags
// tell which names a municipality row carries. Jiscodes are resolved through a lookup array in
// which the first of several equal codes wins.
void JisMap::Build()
{
    UInt32 max = 0;
    for (UInt16 c : codes) max = std::max<UInt32>(max, c);
    // An empty list gives an empty lookup, so Find answers -1 for any jiscode. Codes 5, 3, 5 give
    // six entries, where 3 leads to index 1 and 5 to index 0.
    lookup.assign(codes.empty() ? 0 : max + 1, -1);
    for (size_t i = 0; i < codes.size(); ++i)
        if (lookup[codes[i]] < 0) lookup[codes[i]] = static_cast<SInt16>(i);
}

namespace {

// Reads a whole part into memory; false (with cause 4) when it cannot be read whole.
bool ReadPart(ShareFILE* sf, UInt32 length, std::vector<UInt8>& out, LErr* err)
{
    out.clear();
    // A null reader fails even when the length is zero. With a reader, an empty part succeeds and
    // leaves the buffer empty.
    if (!sf) {
        Fail(err, kCauseFile);
        return false;
    }
    out.resize(length);
    if (length == 0) return true;
    // The reader may stand anywhere, so reading starts with a seek to the part's beginning. A
    // short read is a failure, and the buffer is emptied so that no caller sees half a part.
    if (ShareFILE_Seek(sf, 0, 0) != 0 || ShareFILE_Read(out.data(), 1, length, sf) != length) {
        out.clear();
        Fail(err, kCauseRead);
        return false;
    }
    return true;
}

UInt16 Get16(const UInt8* p, bool be) { return be ? lbase::UShort_BigEndian(p) : lbase::UShort_LittleEndian(p); }

// The 24-bit offsets of a section: big-endian in version 5, the raw order before; signed.
SInt32 Get24Signed(const UInt8* p, bool be)
{
    // In the older order the high byte comes first and the lower two follow little-endian: 01 34
    // 12 gives 0x011234, while the big-endian form gives 0x013412.
    UInt32 v = be ? lbase::UInt24_BigEndian(p) : (static_cast<UInt32>(p[0]) << 16) | lbase::UShort_LittleEndian(p + 1);
    // Bit 23 is the sign and is spread over the top byte, so FF FF FF becomes -1, the mark for no
    // offset.
    return (v & 0x800000) ? static_cast<SInt32>(v | 0xFF000000u) : static_cast<SInt32>(v);
}

// ------------------------------------------------------------------ municipality table

int CompareName(const std::string& a, const std::string& b)
{
    // Names compare as unsigned bytes, and a name that is the beginning of another sorts before
    // it. The length test keeps memcmp away from empty names.
    size_t n = std::min(a.size(), b.size());
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c) return c;
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

// Sorts row numbers instead of the rows, because parent and firstChild refer to rows by their
// place in the table. Equal names are ordered by kind, then by parent, and remaining ties keep
// their stored order.
void MakeOrder(L12Table& t, std::vector<UInt16>& order, const std::string L12Row::*name)
{
    order.resize(t.rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<UInt16>(i);
    std::stable_sort(order.begin(), order.end(), [&](UInt16 x, UInt16 y) {
        const L12Row& a = t.rows[x];
        const L12Row& b = t.rows[y];
        int c = CompareName(a.*name, b.*name);
        if (c) return c < 0;
        if (a.Kind() != b.Kind()) return a.Kind() < b.Kind();
        return a.parent < b.parent;
    });
}

// Walks an order already sorted by the same name and notes where each new first letter begins.
// Kana names starting B1, B1, B2 give letters {B1, 0} and {B2, 2}, with firstByte[B1] = 1 and
// firstByte[B2] = 2. An unsorted order would list a letter more than once.
void MakeLetters(L12Table& t, const std::vector<UInt16>& order, const std::string L12Row::*name, bool kanji,
                 LetterList& out)
{
    out = LetterList{};
    // Starting from -1 lets letter 0, which stands for an empty name, still count as new.
    SInt32 prevLetter = -1, prevByte = -1;
    for (size_t pos = 0; pos < order.size(); ++pos) {
        const std::string& s = t.rows[order[pos]].*name;
        // A kanji letter is the first two bytes with the lead byte on top, so 93 8C gives 0x938C.
        // A one-byte name gets zero as its low byte.
        UInt16 letter = s.empty() ? 0
                        : kanji   ? static_cast<UInt16>((static_cast<UInt8>(s[0]) << 8) | (s.size() > 1 ? static_cast<UInt8>(s[1]) : 0))
                                  : static_cast<UInt8>(s[0]);
        if (letter == prevLetter) continue;
        prevLetter = letter;
        out.letters.push_back({letter, static_cast<UInt16>(pos)});
        SInt32 b = kanji ? letter >> 8 : letter;
        if (b != prevByte) {
            // The size is taken after the push, so it is the entry's index plus one and zero can
            // mean none. Kanji letters with a lead byte below 0x80 stay in the list but get no
            // entry here.
            if (!kanji || b >= 0x80) out.firstByte[b] = static_cast<SInt32>(out.letters.size());
            prevByte = b;
        }
    }
}

// Rows have no fixed length: a zero-terminated kanji name, then kana and romaji names if the
// dictionary has them, then eight bytes of numbers. A wrong name flag would therefore shift every
// field after it.
SInt32 Load_GenL12(L12Table& t, GFILES& f, LErr* err)
{
    std::vector<UInt8> part;
    if (!ReadPart(f.R(kRoleL12), f.Len(kRoleL12), part, err)) return err->count;
    bool be = f.major > 4;
    bool hasKana = f.flagsA & 0x04, hasRomaji = f.flagsA & 0x08;
    size_t i = 0, n = part.size();
    auto name = [&](size_t limit, std::string& into) {
        size_t start = i;
        while (i < n && part[i]) ++i;
        // The name must end with a zero inside the part, and the limit does not count that zero.
        if (i >= n || i - start > limit) return false;
        into.assign(reinterpret_cast<const char*>(&part[start]), i - start);
        ++i;
        return true;
    };
    t = L12Table{};
    while (i < n) {
        L12Row r;
        // The tests must stay in this order, since each name call moves the position on and the
        // check for eight remaining bytes counts from the end of the last name.
        if (!name(fmt::kL12KanjiMax, r.kanji) || (hasKana && !name(fmt::kL12OtherMax, r.kana)) ||
            (hasRomaji && !name(fmt::kL12OtherMax, r.romaji)) || i + 8 > n) {
            t.rows.clear();
            return Fail(err, kCauseRead);
        }
        r.row = static_cast<UInt16>(t.rows.size());
        r.parent = static_cast<SInt16>(Get16(&part[i], be));
        r.firstChild = static_cast<SInt16>(Get16(&part[i + 2], be));
        r.childCount = part[i + 4];
        UInt8 kind = part[i + 5];
        // A group, stored as 20, gets the top bit as well (0x80 + 20 = 0x94), which Kind() masks
        // off again. Unknown kinds become 0.
        r.kind = kind == 1 || kind == 2 || kind == 21 ? kind : kind == 20 ? 0x94 : 0;
        r.jiscode = Get16(&part[i + 6], be);
        i += 8;
        t.maxKanji = std::max<UInt32>(t.maxKanji, static_cast<UInt32>(r.kanji.size()));
        t.maxKana = std::max<UInt32>(t.maxKana, static_cast<UInt32>(r.kana.size()));
        t.maxRomaji = std::max<UInt32>(t.maxRomaji, static_cast<UInt32>(r.romaji.size()));
        t.rows.push_back(std::move(r));
        // Rows are numbered in signed 16-bit fields with -1 for none, so a row number must not
        // pass 0x7FFF.
        if (t.rows.size() > 0x7FFF) return Fail(err, kCauseDamaged);
    }
    if (t.rows.empty()) return Fail(err, kCauseMemory | kCauseFormat);
    for (auto& r : t.rows)
        if (r.firstChild < -1 || r.firstChild > static_cast<SInt32>(t.rows.size())) return Fail(err, kCauseFormat);
    // Each letter list needs its finished order. Without kana or romaji names the order falls back
    // to kind and parent, and the list holds the single letter 0.
    MakeOrder(t, t.orderKanji, &L12Row::kanji);
    MakeLetters(t, t.orderKanji, &L12Row::kanji, true, t.indexKanji);
    MakeOrder(t, t.orderKana, &L12Row::kana);
    MakeLetters(t, t.orderKana, &L12Row::kana, false, t.indexKana);
    MakeOrder(t, t.orderRomaji, &L12Row::romaji);
    MakeLetters(t, t.orderRomaji, &L12Row::romaji, false, t.indexRomaji);
    return err->count;
}

// ------------------------------------------------------------------ jiscode table

SInt32 Load_GenJISX(Jisx& x, ShareFILE* sf, UInt32 length, bool be, bool corporate, LErr* err)
{
    x = Jisx{};
    x.bigEndian = be;
    x.corporate = corporate;
    std::vector<UInt8> part;
    if (!ReadPart(sf, length, part, err)) return err->count;
    UInt32 size = be ? fmt::kJisxRecordV5 : fmt::kJisxRecordOld;
    // Leftover bytes that do not fill a record are ignored.
    UInt32 count = static_cast<UInt32>(part.size() / size);
    if (count > fmt::kMaxJindex + 1) return Fail(err, kCauseDamaged);
    x.rows.resize(count);
    UInt32 running = 0;
    for (UInt32 k = 0; k < count; ++k) {
        const UInt8* p = &part[k * size];
        JisxRow& r = x.rows[k];
        r.jiscode = Get16(p, be);
        if (be) {
            r.towns = lbase::UShort_BigEndian(p + 2);
            r.blocks = lbase::UShort_BigEndian(p + 4);
            r.elementPos = lbase::UInt24_BigEndian(p + 6);
            // Positions are numbered through the whole table. Rows with 3 + 2 and 4 + 0 towns and
            // blocks start at 0 and 5, and the total is 9. Older records store no counts, so
            // theirs stay zero here.
            r.firstDirect = running;
            running += r.Positions();
        } else {
            r.elementPos = lbase::ULong_LittleEndian(p + 2);
        }
        x.maxJiscode = std::max(x.maxJiscode, r.jiscode);
    }
    x.total = running;
    UInt32 prev = 0;
    for (UInt32 k = 0; k < count; ++k) {
        // Jiscode 13101 splits into prefecture 13 and municipality 101. Only the prefecture is
        // checked for ascending order; within one, maxMuni is found by comparison.
        UInt32 q = x.rows[k].jiscode / 1000, m = x.rows[k].jiscode % 1000;
        if (q == prev) {
            // Leading rows with a jiscode below 1000 have prefecture 0 and get no prefecture
            // entry.
            if (prev) {
                ++x.prefs[prev].rowCount;
                x.prefs[prev].maxMuni = std::max<UInt16>(x.prefs[prev].maxMuni, static_cast<UInt16>(m));
            }
        } else if (q > 47 || q < prev) {
            // Rows must ascend by jiscode and name prefectures 1 to 47.
            err->count = -1;
            return err->count;
        } else {
            x.prefs[q] = {static_cast<UInt8>(q), static_cast<UInt16>(k), 1, static_cast<UInt16>(m), 0};
            prev = q;
        }
    }
    // Codes are added in row order, so an index found through the map is also the row's index.
    for (auto& r : x.rows) x.map.codes.push_back(r.jiscode);
    x.map.Build();
    return err->count;
}

// The towns and blocks that the rows claim must have room in the parts that hold them, so that
// the marks sized by them stay within what the file can hold.
bool PositionsFit(const Jisx& x, const GFILES& f, bool corporate)
{
    // The sum is held in 64 bits so that multiplying it by the entry size cannot wrap.
    UInt64 total = x.total;
    UInt64 direct = f.Len(kRoleDirect, corporate);
    UInt32 entry = corporate ? fmt::kCorpDirectEntry : fmt::kDirectEntry;
    if (direct && total * entry > direct) return false;
    // The element part must hold at least one byte for each position.
    return total <= f.Len(kRoleElements, corporate);
}

// ------------------------------------------------------------------ postal-code sections

SInt32 Load_GenZip(OldZipTable& z, GFILES& f, bool corporate, LErr* err)
{
    z = OldZipTable{};
    UInt32 l8 = f.Len(kRoleOldZipIndex, corporate), l7 = f.Len(kRoleOldZipRecords, corporate);
    // A length at or above the limit is taken as an absent section, not as an error.
    if (l8 >= fmt::kIndexPartLimit) l8 = 0;
    if (l7 >= fmt::kIndexPartLimit) l7 = 0;
    if (l8 == 0 && l7 == 0) return err->count;
    if (l8 < 6) return Fail(err, kCauseFormat | kCauseRead);
    if (!ReadPart(f.R(kRoleOldZipRecords, corporate), l7, z.records, err) ||
        !ReadPart(f.R(kRoleOldZipIndex, corporate), l8, z.index, err)) {
        z = OldZipTable{};
        return err->count;
    }
    // An index without records is unusable, so the table is emptied again before failing.
    if (l7 == 0) {
        z = OldZipTable{};
        return Fail(err, kCauseRead);
    }
    // Index entries take six bytes, so 20 bytes count as 3 entries.
    z.count = l8 / 6;
    return err->count;
}

SInt32 Load_GenNZip(ZipTable& z, GFILES& f, bool corporate, LErr* err)
{
    z = ZipTable{};
    UInt32 l = f.Len(kRoleZipPrefix, corporate);
    if (l >= fmt::kIndexPartLimit) l = 0;
    // With neither prefixes nor records the section is absent and the prefix table stays empty.
    if (l == 0 && f.Len(kRoleZipRecords, corporate) == 0) return err->count;
    if (l > fmt::kZipPrefixBytes) return Fail(err, kCauseFormat);
    std::vector<UInt8> part;
    if (!ReadPart(f.R(kRoleZipPrefix, corporate), l, part, err)) return err->count;
    // A short part is filled up with FF bytes, so missing entries decode to -1. Six stored bytes
    // give two real offsets, and the rest mean none.
    part.resize(fmt::kZipPrefixBytes + 3, 0xFF);
    bool be = corporate ? f.corpMajor > 4 : f.major > 4;
    z.prefix.resize(fmt::kZipPrefixCount);
    for (UInt32 k = 0; k < fmt::kZipPrefixCount; ++k) z.prefix[k] = Get24Signed(&part[k * 3], be);
    return err->count;
}

SInt32 Load_GenL3X(LetterIndex& x, ShareFILE* sf, UInt32 length, bool be, bool kanji, bool required, LErr* err)
{
    x = LetterIndex{};
    if (length >= fmt::kIndexPartLimit) length = 0;
    // Only a required index fails when it is absent; an optional one stays empty.
    if (length == 0) return required ? Fail(err, kCauseMemory | kCauseFormat) : err->count;
    std::vector<UInt8> part;
    if (!ReadPart(sf, length, part, err)) return err->count;
    UInt32 n = length / fmt::kLetterEntry;
    x.entries.resize(n);
    SInt32 prevByte = -1;
    for (UInt32 k = 0; k < n; ++k) {
        const UInt8* p = &part[k * fmt::kLetterEntry];
        // A kanji key is two character bytes, so it is read high byte first whatever the
        // dictionary's byte order. It then matches the letters built by MakeLetters.
        UInt16 key = kanji ? lbase::UShort_BigEndian(p) : p[0];
        x.entries[k] = {key, Get24Signed(p + 2, be)};
        SInt32 b = kanji ? key >> 8 : key;
        if (kanji && b < 0x80) {
            err->count = -1;
            err->causes |= kCauseFormat;
            return err->count;
        }
        if (b != prevByte) {
            // Stores the index plus one of the entry that opens a run of equal lead bytes.
            x.firstByte[b] = static_cast<SInt32>(k + 1);
            prevByte = b;
        }
    }
    return err->count;
}

SInt32 Load_GenDIFF(DiffRecord& d, GFILES& f, bool corporate, LErr* err)
{
    d = DiffRecord{};
    auto bits = [&](UInt32 role, std::vector<bool>& out) {
        std::vector<UInt8> part;
        if (!ReadPart(f.R(role, corporate), f.Len(role, corporate), part, err)) return;
        out.assign(part.size() * 8, false);
        // Bits count from the top of each byte: A0 as the first byte sets entries 0 and 2.
        for (size_t k = 0; k < part.size(); ++k)
            for (int i = 0; i < 8; ++i)
                if (part[k] & (0x80 >> i)) out[k * 8 + i] = true;
    };
    if (!f.Len(kRoleDiffRows, corporate) && !f.Len(kRoleDiffPositions, corporate) && !f.Len(kRoleDiffOrder, corporate))
        return err->count;
    bits(kRoleDiffRows, d.rowBits);
    bits(kRoleDiffPositions, d.positionBits);
    if (err->count == 0 && f.Len(kRoleDiffOrder, corporate)) {
        std::vector<UInt8> part;
        if (!ReadPart(f.R(kRoleDiffOrder, corporate), f.Len(kRoleDiffOrder, corporate), part, err)) return err->count;
        // The lookup stores indexes as signed 16-bit numbers, which bounds the length of the list.
        if (part.size() / 2 > 0x7FFF) return Fail(err, kCauseDamaged);
        for (size_t k = 0; k + 1 < part.size(); k += 2) d.order.codes.push_back(lbase::UShort_BigEndian(&part[k]));
        d.order.Build();
    }
    return err->count;
}

// Loads the corporate sections with the generation taken from corpMajor, which must already hold
// the version byte set at opening. The loaded mark comes last, so a failed load never carries it.
SInt32 Load_HozinDB(HozinDB& h, GFILES& f, LErr* err)
{
    h = HozinDB{};
    bool be = f.corpMajor > 4;
    f.corpFlagsA |= 0x20;
    if (be) {
        f.corpFlagsA |= 0x80;
        f.corpFlagsB |= 0x01;
    }
    if (err->count == 0) Load_GenZip(h.oldZip, f, true, err);
    if (err->count == 0) Load_GenNZip(h.zip, f, true, err);
    if (err->count == 0)
        Load_GenL3X(h.kanji, f.R(kRoleKanjiIndex, true), f.Len(kRoleKanjiIndex, true), be, true, true, err);
    if (err->count == 0) Load_GenJISX(h.jisx, f.R(kRoleJisx, true), f.Len(kRoleJisx, true), be, true, err);
    // Only big-endian rows bring their own counts, so only they can be measured against the parts.
    if (err->count == 0 && be && !PositionsFit(h.jisx, f, true)) Fail(err, kCauseDamaged);
    if (err->count == 0 && f.corpParts[fmt::kCorpKanaNames].length)
        Load_GenL3X(h.kana, f.R(kRoleKanaIndex, true), f.Len(kRoleKanaIndex, true), be, false, false, err);
    if (err->count == 0) Load_GenDIFF(h.diff, f, true, err);
    if (err->count == 0) {
        if (f.corpParts[fmt::kCorpKanjiNames].length) f.setFlags |= kSetCorporate;
        f.corpFlagsA |= 0x01;
        h.loaded = true;
    }
    return err->count;
}

}  // namespace

// Loads one dictionary of the set, main or difference, from files that are already open. The
// caller must test the error count, since tables filled before a failure are not cleared here.
SInt32 GDB_Load(LDB& e, GDB& db, GFILES& f, LErr* err)
{
    db.files = &f;
    // The big-endian bit must be set before BigEndian() is asked below.
    if (f.major > 4) {
        f.flagsA |= 0x80;
        f.flagsB |= 0x01;
    }
    if (f.flagsB & 0x02) f.setFlags |= kSetTownValues;
    bool be = f.BigEndian();
    if (err->count == 0) Load_GenL12(db.l12, f, err);
    if (err->count == 0) {
        if (f.parts[fmt::kSlotKanjiNames].length) f.setFlags |= kSetKanji;
        if (f.parts[fmt::kSlotKanaNames].length) f.setFlags |= kSetKana;
        if (f.parts[fmt::kSlotRomajiNames].length) f.setFlags |= kSetRomaji;
        Load_GenZip(db.oldZip, f, false, err);
        if (f.parts[fmt::kSlotOldZipRecords].length) f.setFlags |= kSetOldZip;
    }
    if (err->count == 0) {
        Load_GenNZip(db.zip, f, false, err);
        if (f.parts[fmt::kSlotZipRecords].length) f.setFlags |= kSetZip;
    }
    if (err->count == 0)
        Load_GenL3X(db.kanji, f.R(kRoleKanjiIndex), f.Len(kRoleKanjiIndex), be, true, true, err);
    if (err->count == 0 && (f.flagsA & 0x04))
        Load_GenL3X(db.kana, f.R(kRoleKanaIndex), f.Len(kRoleKanaIndex), be, false, false, err);
    if (err->count == 0 && (f.flagsA & 0x08))
        Load_GenL3X(db.romaji, f.R(kRoleRomajiIndex), f.Len(kRoleRomajiIndex), be, false, false, err);
    if (err->count == 0) Load_GenJISX(db.jisx, f.R(kRoleJisx), f.Len(kRoleJisx), be, false, err);
    if (err->count == 0 && be && !PositionsFit(db.jisx, f, false)) Fail(err, kCauseDamaged);
    if (err->count == 0) {
        // Tie the jiscode rows to the municipality table.
        for (auto& r : db.l12.rows) {
            UInt8 kind = r.Kind();
            if (kind == fmt::kKindMunicipality || kind == fmt::kKindMember) {
                // A jiscode row without a municipality keeps 0xFFFF as its l12row. With duplicate
                // jiscodes, only the first jiscode row is tied.
                SInt32 j = db.jisx.map.Find(r.jiscode);
                if (j >= 0) db.jisx.rows[j].l12row = r.row;
            } else if (kind == fmt::kKindPrefecture) {
                UInt32 q = r.jiscode / 1000;
                // The range test keeps a stray jiscode from writing outside the prefecture array.
                if (q >= 1 && q <= 47) db.jisx.prefs[q].l12row = r.row;
            }
        }
        if (!be) L34_MakeCounts(db, f, err);
    }
    // Older dictionaries: the telephone jiscode list (little-endian u16) is kept in memory.
    if (err->count == 0 && !be && f.Len(kRoleTelA) && f.Len(kRoleTelB)) {
        std::vector<UInt8> part;
        if (ReadPart(f.R(kRoleTelB), f.Len(kRoleTelB), part, err)) {
            // The list is made of two-byte codes, so an odd length means a broken part.
            if (part.size() % 2) {
                Fail(err, kCauseRead);
            } else {
                db.telJiscodes.resize(part.size() / 2);
                for (size_t k = 0; k < db.telJiscodes.size(); ++k) db.telJiscodes[k] = lbase::UShort_LittleEndian(&part[2 * k]);
            }
        }
    }
    if (err->count == 0) Load_GenDIFF(db.diff, f, false, err);
    if (err->count == 0 && e.apiLevel > 29 && f.CorpOpened()) Load_HozinDB(db.hozin, f, err);
    if (err->count == 0) {
        // Set only after all sections have loaded; HasDiff relies on the loaded mark to tell
        // whether a difference dictionary is in use.
        f.flagsA |= 0x01;
        db.loaded = true;
    }
    return err->count;
}

}  // namespace lantrex
