/*
 * Reads town and block records, and the company records of the corporate files, in layouts chosen
 * by version, date and byte order. A record is reached either through the direct table, which
 * turns a row and position into an offset in the elements part, or by reading a row's elements in
 * sequence. In a row the towns or groups take the first positions and the blocks or companies
 * follow, so the row's counts and firstDirect must be right before a direct read. The readers
 * share the current position of each part, so a seek and the reads after it belong together.
 * Failures are recorded in LErr, whose count callers test.
 */
#include "lantrex/engine/L34.h"

#include <algorithm>
#include <cstring>

namespace lantrex {

namespace fmt = format;
using namespace lbase;

// The records carry no marks for their fields, so these flags decide which ones the readers
// expect. A wrong flag would shift everything read after it. Telephone lists count as present only
// when both of their parts are.
L34Format FormatOf(const GFILES& f)
{
    L34Format x;
    x.bigEndian = f.BigEndian() || f.major > 4;
    x.major = f.major;
    x.date = f.date;
    x.kanji = f.parts[fmt::kSlotKanjiIndex].length != 0;
    x.kana = f.parts[fmt::kSlotKanaIndex].length != 0;
    x.romaji = f.parts[fmt::kSlotRomajiIndex].length != 0;
    x.townValues = (f.flagsB & 0x02) != 0;
    x.telephone = f.parts[fmt::kSlotTelA].length && f.parts[fmt::kSlotTelB].length;
    return x;
}

namespace {

// A null reader or a short read gives false without recording an error; callers add the Fail
// themselves.
bool ReadBytes(ShareFILE* sf, void* into, UInt32 n) { return sf && ShareFILE_Read(into, 1, n, sf) == n; }

// A NUL-ended text of which the first `keep` bytes are kept; false when the part ends first or,
// with `strict`, when more than `keep` bytes pass without the end.
bool ReadNulText(ShareFILE* sf, std::string& out, size_t keep, bool strict, LErr* err)
{
    out.clear();
    for (;;) {
        int c = ShareFILE_Getc(sf);
        if (c < 0) {
            Fail(err, kCauseRead);
            return false;
        }
        if (c == 0) return true;
        // The test comes after the one for NUL, so a text of exactly `keep` bytes passes. Without
        // `strict` the excess is dropped but still read up to the NUL, which leaves the reader at
        // the start of the next field.
        if (out.size() >= keep) {
            if (!strict) continue;
            Fail(err, kCauseRead);
            return false;
        }
        out.push_back(static_cast<char>(c));
    }
}

// A NUL-ended name; false when the part ends first or 250 bytes pass without the end.
bool ReadName(ShareFILE* sf, std::string& out, LErr* err) { return ReadNulText(sf, out, fmt::kNameMax, true, err); }

// Cuts a name to what a record keeps, at a letter boundary.
void CutName(std::string& s)
{
    if (s.size() <= fmt::kNameShown) return;
    size_t i = 0;
    while (i < s.size()) {
        size_t n = issjkanji(static_cast<UInt8>(s[i])) && i + 1 < s.size() ? 2 : 1;
        // A two-byte character that would cross the limit is dropped whole, so the name can end
        // one byte short of kNameShown.
        if (i + n > fmt::kNameShown) break;
        i += n;
    }
    s.resize(i);
}

// The high byte comes first and the low 16 bits are little-endian: bytes 01 02 03 give 0x010302.
UInt32 Raw24(const UInt8* p) { return (static_cast<UInt32>(p[0]) << 16) | lbase::UShort_LittleEndian(p + 1); }

// A record's telephone list: items up to 0xFF; a byte below 0x80 is prefix * 100 + byte, three
// bytes b c d set the prefix to (b & 0x7F) * 256 + c and give prefix * 100 + d (d = 0xFF ends the
// list after it). A list cut by the part's end keeps what was read.
void ReadTelephone(ShareFILE* sf, std::vector<UInt32>& out)
{
    out.clear();
    UInt32 prefix = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        int c = ShareFILE_Getc(sf);
        if (c < 0 || c == 0xFF) return;
        // The bytes 81 02 05 07 FF give two items: 81 02 sets the prefix to 1 * 256 + 2 = 258, 05
        // makes 25805, 07 makes 25807 with the same prefix, and FF ends the list.
        if (!(c & 0x80)) {
            out.push_back(prefix * 100 + static_cast<UInt32>(c));
            continue;
        }
        int hi = ShareFILE_Getc(sf), d = ShareFILE_Getc(sf);
        if (hi < 0 || d < 0) return;
        prefix = static_cast<UInt32>(c & 0x7F) * 256 + static_cast<UInt32>(hi);
        out.push_back(prefix * 100 + static_cast<UInt32>(d));
        if (d == 0xFF) return;
    }
}

// An offset equal to the part's length is refused too, since no record can start there. A refusal
// is recorded in err.
bool SeekTo(ShareFILE* sf, SInt32 offset, LErr* err)
{
    if (!sf || offset < 0 || offset >= ShareFILE_Length(sf) || ShareFILE_Seek(sf, offset, 0) != 0) {
        Fail(err, kCauseRead);
        return false;
    }
    return true;
}

// Reads a direct entry: the signed 24-bit offset (and the key of a corporate entry).
bool ReadDirect(ShareFILE* sf, UInt32 index, bool corporate, SInt32& offset, UInt16& key, LErr* err)
{
    UInt32 size = corporate ? fmt::kCorpDirectEntry : fmt::kDirectEntry;
    UInt8 b[5];
    // The whole entry must lie inside the part: corporate entry 2, at 5 bytes each, needs a part
    // of at least 15 bytes.
    if (!sf || static_cast<UInt64>(index + 1) * size > static_cast<UInt64>(ShareFILE_Length(sf)) ||
        ShareFILE_Seek(sf, static_cast<SInt32>(index * size), 0) != 0 || !ReadBytes(sf, b, size)) {
        Fail(err, kCauseRead);
        return false;
    }
    UInt32 v = lbase::UInt24_BigEndian(b);
    // Bit 23 is the sign, so 0xFFFFFF becomes -1. Callers take a negative offset as an entry
    // without a record.
    offset = (v & 0x800000) ? static_cast<SInt32>(v | 0xFF000000u) : static_cast<SInt32>(v);
    // A plain table has no keys, so its entries get 0xFFFF.
    key = corporate ? lbase::UShort_BigEndian(b + 3) : 0xFFFF;
    return true;
}

}  // namespace

// Reads the header that stands before a town record and leaves the reader at the record. The
// result is err->count, so an error recorded earlier also reads as a failure here.
SInt32 LL3_Read_L4Header(ShareFILE* sf, const L34Format& f, L34Header& out, LErr* err)
{
    UInt8 b[5];
    out = L34Header{};
    if (f.bigEndian) {
        if (f.major != 5 || !ReadBytes(sf, b, 5)) return Fail(err, kCauseRead);
        out.value = lbase::UInt24_BigEndian(b);
        UInt16 w = lbase::UShort_BigEndian(b + 3);
        // The top four bits are stored in reverse order, bit 15 becoming flag bit 0. A word of
        // 0xA005 has bits 15 and 13 set, which gives flags 5 and 5 blocks.
        out.flags = static_cast<UInt8>(((w >> 15) & 1) | (((w >> 14) & 1) << 1) | (((w >> 13) & 1) << 2) |
                                       (((w >> 12) & 1) << 3));
        out.blocks = w & 0xFFF;
        return err->count;
    }
    UInt16 w;
    if (f.major >= 2) {
        if (!ReadBytes(sf, b, 5)) return Fail(err, kCauseRead);
        out.value = Raw24(b);
        w = lbase::UShort_LittleEndian(b + 3);
    } else {
        // Versions below 2 have a 16-bit value, so the header is 4 bytes long instead of 5.
        if (!ReadBytes(sf, b, 4)) return Fail(err, kCauseRead);
        out.value = lbase::UShort_LittleEndian(b);
        w = lbase::UShort_LittleEndian(b + 2);
    }
    out.flags = static_cast<UInt8>(((w >> 15) & 1) | (((w >> 14) & 1) << 1) | (((w >> 13) & 1) << 2));
    // From this date on bit 12 is a fourth flag; before it, the bit belongs to the count. A word
    // of 0x1003 means flag 8 with 3 blocks in the newer layout and 4099 blocks in the older one.
    if (f.date >= 19980326) {
        out.flags |= ((w >> 12) & 1) << 3;
        out.blocks = w & 0xFFF;
    } else {
        out.blocks = w & 0x1FFF;
    }
    return err->count;
}

bool LL3_Read_OneL34Elem(ShareFILE* sf, const L34Format& f, bool isTown, L34Record& out, LErr* err)
{
    // The record is built here and moved to `out` at the end, so a failed read leaves the caller's
    // record unchanged. On success the reader stands at the next header or record.
    L34Record r;
    UInt8 b[6];
    if (f.bigEndian) {
        if ((f.kanji && !ReadName(sf, r.kanji, err)) || (f.kana && !ReadName(sf, r.kana, err)) ||
            (f.romaji && !ReadName(sf, r.romaji, err)))
            return false;
        if (!ReadBytes(sf, b, 3)) {
            Fail(err, kCauseRead);
            return false;
        }
        r.zip = lbase::UInt24_BigEndian(b);
        // Only town records have these six bytes. Passing the wrong isTown would put each later
        // read at the wrong place.
        if (isTown && f.townValues) {
            if (!ReadBytes(sf, b, 6)) {
                Fail(err, kCauseRead);
                return false;
            }
            r.townValue1 = static_cast<SInt32>(lbase::UInt24_BigEndian(b));
            UInt32 v2 = lbase::UInt24_BigEndian(b + 3);
            // Zero stays zero, as the base is added only to a value that is present: 5 becomes
            // 40000005.
            r.townValue2 = v2 ? static_cast<SInt32>(v2 + 40000000) : 0;
        }
    } else if (f.major >= 2) {
        if ((f.kanji && !ReadName(sf, r.kanji, err)) || (f.kana && !ReadName(sf, r.kana, err)) ||
            (f.romaji && !ReadName(sf, r.romaji, err)))
            return false;
        if (!ReadBytes(sf, b, 6)) {
            Fail(err, kCauseRead);
            return false;
        }
        r.oldZip = Raw24(b);
        r.zip = Raw24(b + 3);
        r.townValue1 = r.townValue2 = 0;
        if (f.telephone) ReadTelephone(sf, r.tel);
    } else {
        std::string name;
        if (!ReadName(sf, name, err)) return false;
        // Here one text holds both names. The leading run of two-byte characters becomes the kanji
        // name and the rest the kana name: two such characters and three single bytes split into 4
        // and 3 bytes.
        size_t i = 0;
        while (i + 1 < name.size() && issjkanji(static_cast<UInt8>(name[i]))) i += 2;
        r.kanji = name.substr(0, i);
        r.kana = name.substr(i);
        if (!ReadBytes(sf, b, 6)) {
            Fail(err, kCauseRead);
            return false;
        }
        r.oldZip = (static_cast<UInt32>(b[0]) << 16) | lbase::UShort_LittleEndian(b + 1);
        r.zip = Raw24(b + 3);
        r.townValue1 = r.townValue2 = 0;
        if (f.telephone) ReadTelephone(sf, r.tel);
    }
    // An over-long name is cut for this record alone; the search goes on.
    CutName(r.kanji);
    CutName(r.kana);
    CutName(r.romaji);
    out = std::move(r);
    return true;
}

// Returns 1 when the town was read. A 0 can mean that there is no such entry or that reading
// failed; err tells the two apart.
SInt32 GDB_ReadL3_Direct(const GDB& db, GFILES& files, SInt32 jindex, UInt32 position, L34Header& header,
                         L34Record& town, LErr* err)
{
    const JisxRow* row = db.jisx.At(jindex);
    ShareFILE* direct = files.R(kRoleDirect);
    if (!row || !direct || files.Len(kRoleDirect) == 0 || position >= row->towns) return 0;
    SInt32 offset;
    UInt16 key;
    if (!ReadDirect(direct, row->firstDirect + position, false, offset, key, err)) return 0;
    if (offset < 0) return 0;
    ShareFILE* el = files.R(kRoleElements);
    L34Format f = FormatOf(files);
    if (!SeekTo(el, offset, err) || LL3_Read_L4Header(el, f, header, err) != 0) return 0;
    return LL3_Read_OneL34Elem(el, f, true, town, err) ? 1 : 0;
}

// The direct table does not say which town a block belongs to, so the town is found by comparing
// offsets. The header returned is that of the town.
SInt32 GDB_ReadL34_Direct(const GDB& db, GFILES& files, SInt32 jindex, UInt32 position, L34Header& header,
                          L34Record& town, L34Record& block, LErr* err)
{
    const JisxRow* row = db.jisx.At(jindex);
    ShareFILE* direct = files.R(kRoleDirect);
    if (!row || !direct || files.Len(kRoleDirect) == 0 || position < row->towns || position >= row->Positions())
        return 0;
    SInt32 blockOffset, townOffset = -1, offset;
    UInt16 key;
    if (!ReadDirect(direct, row->firstDirect + position, false, blockOffset, key, err)) return 0;
    if (blockOffset < 0) return 0;
    // The block's town: the last town entry that starts before the block.
    for (UInt32 t = 0; t < row->towns; ++t) {
        if (!ReadDirect(direct, row->firstDirect + t, false, offset, key, err)) return 0;
        if (offset < 0) continue;
        // Stopping here relies on town offsets rising with their position. With towns at 100, -1
        // and 300 and a block at 250, the -1 is skipped, 300 ends the search and the town at 100
        // is taken.
        if (offset >= blockOffset) break;
        townOffset = offset;
    }
    if (townOffset < 0) {
        Fail(err, kCauseRead);
        return 0;
    }
    ShareFILE* el = files.R(kRoleElements);
    L34Format f = FormatOf(files);
    if (!SeekTo(el, townOffset, err) || LL3_Read_L4Header(el, f, header, err) != 0 ||
        !LL3_Read_OneL34Elem(el, f, true, town, err))
        return 0;
    // Reading the town leaves the reader just behind it, which is right only for its first block,
    // so the block needs a seek of its own.
    if (!SeekTo(el, blockOffset, err)) return 0;
    return LL3_Read_OneL34Elem(el, f, false, block, err) ? 1 : 0;
}

// Holds the town list of one row, the last one read in full, and is matched by the address of the
// GDB and the row index. Another row replaces it.
struct TownCache {
    const GDB* db = nullptr;
    SInt32 jindex = -1;
    std::vector<TownAhead> towns;
};

// Deleting needs the complete type, which is defined in this file.
void TownCache_Delete(TownCache* cache) { delete cache; }

// Reads a row from its start: a short head, then for each town its header, its record and its
// blocks. `out` is cleared first and filled only when nothing failed.
SInt32 L3ReadAhead_Read(const GDB& db, GFILES& files, SInt32 jindex, std::vector<TownAhead>& out, LErr* err)
{
    out.clear();
    TownCache* cache = files.townCache.get();
    if (cache && cache->db == &db && cache->jindex == jindex) {
        out = cache->towns;
        return err->count;
    }
    const JisxRow* row = db.jisx.At(jindex);
    ShareFILE* el = files.R(kRoleElements);
    if (!row) return err->count;
    L34Format f = FormatOf(files);
    // The position is held to the signed range so that a large one cannot turn negative; SeekTo
    // then refuses it as lying beyond the part.
    if (!SeekTo(el, static_cast<SInt32>(std::min<UInt32>(row->elementPos, 0x7FFFFFFF)), err)) return err->count;
    UInt8 b[8];
    UInt32 value, towns;
    if (f.bigEndian) {
        if (!ReadBytes(el, b, 4)) return Fail(err, kCauseRead);
        value = lbase::ULong_BigEndian(b);
        // The big-endian head has no town count, so the row's own count must be known before this
        // call.
        towns = row->towns;
    } else {
        if (!ReadBytes(el, b, 8)) return Fail(err, kCauseRead);
        value = lbase::ULong_LittleEndian(b);
        towns = lbase::UShort_LittleEndian(b + 4);
    }
    // A row whose head value is 0 gives an empty list without an error, and the cache is left as
    // it was.
    if (value == 0) return err->count;
    std::vector<TownAhead> list;
    list.reserve(std::min<UInt32>(towns, 0x10000));
    UInt32 blockPos = towns;
    for (UInt32 i = 0; i < towns && err->count == 0; ++i) {
        TownAhead t;
        if (LL3_Read_L4Header(el, f, t.header, err) != 0 || !LL3_Read_OneL34Elem(el, f, true, t.town, err)) break;
        // Block positions start after the row's towns and run on from town to town. Three towns
        // with 2, 0 and 4 blocks get firstBlock 3, 5 and 5.
        t.firstBlock = blockPos;
        for (UInt32 k = 0; k < t.header.blocks && err->count == 0; ++k) {
            L34Record r;
            if (!LL3_Read_OneL34Elem(el, f, false, r, err)) break;
            t.blocks.push_back(std::move(r));
        }
        blockPos += t.header.blocks;
        list.push_back(std::move(t));
    }
    if (err->count == 0) {
        try {
            if (!files.townCache) files.townCache.reset(new TownCache);
            files.townCache->db = &db;
            files.townCache->jindex = jindex;
            // The cache takes a copy before the list is moved to the caller. If memory runs out
            // here, the cache is dropped and the caller still gets the list.
            files.townCache->towns = list;
        } catch (const std::bad_alloc&) {
            files.townCache.reset();  // a cache that cannot be kept is no failure
        }
        out = std::move(list);
    }
    return err->count;
}

// Counts the towns and blocks of each row by reading its elements, and gives each row its first
// entry in the direct table as a running total. Rows must be taken in order, since each start
// depends on the rows before it.
void L34_MakeCounts(GDB& db, GFILES& files, LErr* err)
{
    UInt32 running = 0;
    for (size_t j = 0; j < db.jisx.rows.size() && err->count == 0; ++j) {
        std::vector<TownAhead> towns;
        L3ReadAhead_Read(db, files, static_cast<SInt32>(j), towns, err);
        JisxRow& r = db.jisx.rows[j];
        UInt32 blocks = 0;
        for (auto& t : towns) blocks += static_cast<UInt32>(t.blocks.size());
        // The counts are kept in 16 bits, where 65536 would become 0, so larger ones are reported
        // as damage.
        if (towns.size() > 0xFFFF || blocks > 0xFFFF) {
            Fail(err, kCauseDamaged);
            return;
        }
        r.towns = static_cast<UInt16>(towns.size());
        r.blocks = static_cast<UInt16>(blocks);
        r.firstDirect = running;
        // Positions() is asked after both counts are set, so that the next row starts where the
        // entries of this one end.
        running += r.Positions();
    }
    db.jisx.total = running;
}

// The upper 16 bits of a34 are the row and the lower 16 the position: 0x00020005 is position 5 of
// row 2. A missing row or an entry without a record gives false with no error recorded.
bool DirectOffset(GFILES& files, const Jisx& jisx, UInt32 a34, bool corporate, SInt32& offset, UInt16& key, LErr* err)
{
    const JisxRow* row = jisx.At(static_cast<SInt32>(a34 >> 16));
    UInt32 pos = a34 & 0xFFFF;
    ShareFILE* direct = files.R(kRoleDirect, corporate);
    if (!row || !direct || pos >= row->Positions()) return false;
    return ReadDirect(direct, row->firstDirect + pos, corporate, offset, key, err) && offset >= 0;
}

// Puts the codes in the order of their records. `codes` is rewritten only after each code has been
// looked up, so a failure or a missing direct table leaves the order as it was.
void A34MDETable_MakeMdeSort(GFILES& files, const Jisx& jisx, bool corporate, std::vector<UInt32>& codes, LErr* err)
{
    if (codes.size() < 2 || !files.R(kRoleDirect, corporate) || files.Len(kRoleDirect, corporate) == 0) return;
    struct Entry {
        UInt32 code;
        SInt32 offset;
        UInt16 key;
    };
    std::vector<Entry> t;
    t.reserve(codes.size());
    for (UInt32 c : codes) {
        Entry e{c, -1, 0xFFFF};
        if (!DirectOffset(files, jisx, c, corporate, e.offset, e.key, err)) {
            // DirectOffset can refuse a code without recording why, so the error is added here,
            // once.
            if (err->count == 0) Fail(err, kCauseRead);
            return;
        }
        t.push_back(e);
    }
    std::stable_sort(t.begin(), t.end(), [](const Entry& a, const Entry& b) {
        SInt16 ja = static_cast<SInt16>(a.code >> 16), jb = static_cast<SInt16>(b.code >> 16);
        if (ja != jb) return ja < jb;
        // Within a row the entries with key 0xFFFF go first and the rest follow by offset: (50,
        // key 3), (90, key 0xFFFF), (20, key 7) come out as 90, 20, 50. The keys must differ for
        // this rule, or two 0xFFFF entries would each sort before the other.
        if (a.key != b.key && (a.key == 0xFFFF || b.key == 0xFFFF)) return a.key == 0xFFFF;
        return a.offset < b.offset;
    });
    for (size_t i = 0; i < t.size(); ++i) codes[i] = t[i].code;
}

// ------------------------------------------------------------------ corporate records

H34Format CorpFormatOf(const GFILES& files) { return H34Format{files.corpMajor, files.corpDate}; }

namespace {

// One company text from a reader, up to its NUL (99 bytes kept); a text cut by the part's end
// is refused.
bool ReadCorpText(ShareFILE* sf, std::string& out, LErr* err) { return ReadNulText(sf, out, 99, false, err); }

// A version 5 company record at the reader's position.
bool MdeRead_H3Elem(ShareFILE* sf, HozinElem& e, LErr* err)
{
    for (int k = 0; k < 7; ++k) {
        // The postal code stands between the fourth and fifth texts, so it has to be read at this
        // point of the loop.
        if (k == 4) {
            UInt8 z[3];
            if (!ReadBytes(sf, z, 3)) {
                Fail(err, kCauseRead);
                return false;
            }
            e.zip = lbase::UInt24_BigEndian(z);
        }
        if (!ReadCorpText(sf, e.text[k], err)) return false;
    }
    return true;
}

// On success the reader stands right behind the group header, where HDB_ReadH3_Direct goes on to
// read a company record without another seek.
bool ReadGroupAt(ShareFILE* el, const H34Format& f, SInt32 offset, H3Header& header, LErr* err)
{
    UInt8 b[fmt::kCorpGroupHeader];
    if (!SeekTo(el, offset, err)) return false;
    if (!ReadBytes(el, b, sizeof b) || H3_DecodeH4Header(f, b, header) != 0) {
        Fail(err, kCauseRead);
        return false;
    }
    return true;
}

// These values are stored once for the group. Copying them into each record lets it be used
// without its group.
void TakeGroup(HozinElem& e, const H3Header& header)
{
    e.flags = header.flags;
    e.association = header.association;
}

}  // namespace

bool H3M_Header_Read(const H34Format& f, ShareFILE* sf, const JisxRow& row, H3MHeader& out, LErr* err)
{
    UInt8 b[8];
    out = H3MHeader{};
    if (f.BigEndian()) {
        // The big-endian layout stores just the length here, so the group count and code are taken
        // from the row.
        if (!ReadBytes(sf, b, 4)) return Fail(err, kCauseRead), false;
        out.length = lbase::ULong_BigEndian(b);
        out.groups = row.towns;
        out.jiscode = row.jiscode;
        return true;
    }
    if (!ReadBytes(sf, b, 8)) return Fail(err, kCauseRead), false;
    out.length = lbase::ULong_LittleEndian(b);
    out.groups = lbase::UShort_LittleEndian(b + 4);
    out.jiscode = lbase::UShort_LittleEndian(b + 6);
    return true;
}

SInt32 H3_DecodeH4Header(const H34Format& f, const UInt8* b, H3Header& out)
{
    out = H3Header{};
    if (f.major < 2 || !b) return -1;
    UInt32 length;
    UInt16 w, a;
    if (f.BigEndian()) {
        length = lbase::UInt24_BigEndian(b);
        w = lbase::UShort_BigEndian(b + 3);
        a = lbase::UShort_BigEndian(b + 5);
    } else {
        length = Raw24(b);
        w = lbase::UShort_LittleEndian(b + 3);
        a = lbase::UShort_LittleEndian(b + 5);
    }
    // The stored length includes the header itself. A smaller one is refused, because the unsigned
    // subtraction below would wrap to a huge value.
    if (length < fmt::kCorpGroupHeader) return -1;
    out.length = length - fmt::kCorpGroupHeader;
    out.flags = ((w >> 15) & 1) | (((w >> 14) & 1) << 1) | (((w >> 13) & 1) << 2);
    // Bit 12 is part of the count in little-endian data from before this date and a flag
    // otherwise, as in LL3_Read_L4Header.
    if (!f.BigEndian() && f.date < 19980326) {
        out.count = w & 0x1FFF;
    } else {
        out.flags |= ((w >> 12) & 1) << 3;
        out.count = w & 0xFFF;
    }
    out.association = a;
    if (a == 0xFFFF) out.flags |= kH3NoAssociation;
    return 0;
}

// Decodes one company record from memory. `offset` and `out` change only on success, so the caller
// can pass the same offset again for the next record.
bool ReadH3Elem(const H34Format& f, const UInt8* bytes, size_t size, size_t& offset, HozinElem& out, LErr* err)
{
    if (!bytes) return false;
    size_t at = offset;
    HozinElem e;
    auto text = [&](std::string& t) {
        const void* nul = at < size ? std::memchr(bytes + at, 0, size - at) : nullptr;
        if (!nul) return false;
        size_t n = static_cast<const UInt8*>(nul) - (bytes + at);
        // At most 99 bytes are kept, but the position moves past the whole text: one of 120 bytes
        // moves it by 121.
        t.assign(reinterpret_cast<const char*>(bytes + at), std::min<size_t>(n, 99));
        at += n + 1;
        return true;
    };
    for (int k = 0; k < 4; ++k)
        if (!text(e.text[k])) return Fail(err, kCauseRead), false;
    // The little-endian layout has an old postal code before the current one, which makes 6 bytes
    // instead of 3.
    size_t codes = f.BigEndian() ? 3 : 6;
    if (at > size || size - at < codes) return Fail(err, kCauseRead), false;
    if (f.BigEndian()) {
        e.zip = lbase::UInt24_BigEndian(bytes + at);
    } else {
        e.oldZip = Raw24(bytes + at);
        e.zip = Raw24(bytes + at + 3);
    }
    at += codes;
    for (int k = 4; k < 7; ++k)
        if (!text(e.text[k])) return Fail(err, kCauseRead), false;
    offset = at;
    out = std::move(e);
    return true;
}

// `position` names a group here, and the record read is the one right after the group's header. An
// entry without a record gives false with no error; a version other than 5 is an error.
bool HDB_ReadH3_Direct(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, HozinElem& out, LErr* err)
{
    const JisxRow* row = h.jisx.At(jindex);
    ShareFILE* direct = files.R(kRoleDirect, true);
    if (!row || !direct || files.Len(kRoleDirect, true) == 0 || position >= row->towns) return false;
    H34Format f = CorpFormatOf(files);
    if (f.major != 5) {
        Fail(err, kCauseRead);
        return false;
    }
    SInt32 offset;
    UInt16 key;
    if (!ReadDirect(direct, row->firstDirect + position, true, offset, key, err) || offset < 0) return false;
    ShareFILE* el = files.R(kRoleElements, true);
    H3Header header;
    HozinElem e;
    if (!ReadGroupAt(el, f, offset, header, err) || !MdeRead_H3Elem(el, e, err)) return false;
    TakeGroup(e, header);
    e.position = e.group = position;
    out = std::move(e);
    return true;
}

bool HDB_ReadH4_Direct(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, HozinElem& out, LErr* err)
{
    out = HozinElem{};
    const JisxRow* row = h.jisx.At(jindex);
    ShareFILE* direct = files.R(kRoleDirect, true);
    if (!row || !direct || files.Len(kRoleDirect, true) == 0) return false;
    H34Format f = CorpFormatOf(files);
    if (f.major != 5 || position < row->towns || position >= row->Positions()) {
        Fail(err, kCauseRead);
        return false;
    }
    SInt32 offset, groupOffset = -1, at;
    UInt32 group = 0;
    UInt16 key, groupKey;
    if (!ReadDirect(direct, row->firstDirect + position, true, offset, key, err)) return false;
    // A company position inside the row must have a record, so a missing one is an error here,
    // unlike in HDB_ReadH3_Direct.
    if (offset < 0) {
        Fail(err, kCauseRead);
        return false;
    }
    // Its group: the last group header before it.
    for (UInt32 t = 0; t < row->towns; ++t) {
        if (!ReadDirect(direct, row->firstDirect + t, true, at, groupKey, err)) return false;
        if (at < 0) continue;
        // Group offsets are expected to rise, so the first one at or beyond the company ends the
        // search and the one before it is the group.
        if (at >= offset) break;
        groupOffset = at;
        group = t;
    }
    if (groupOffset < 0) {
        Fail(err, kCauseRead);
        return false;
    }
    ShareFILE* el = files.R(kRoleElements, true);
    H3Header header;
    HozinElem e;
    if (!ReadGroupAt(el, f, groupOffset, header, err) || !SeekTo(el, offset, err) || !MdeRead_H3Elem(el, e, err))
        return false;
    TakeGroup(e, header);
    e.key = key;
    e.position = position;
    e.group = group;
    out = std::move(e);
    return true;
}

// Positions below row->towns are groups and the rest of the row are companies, so the position
// alone decides which reader is used.
bool HDB_ReadH34_Direct(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, HozinElem& out, LErr* err)
{
    const JisxRow* row = h.jisx.At(jindex);
    if (!row || position >= row->Positions()) return false;
    return position < row->towns ? HDB_ReadH3_Direct(h, files, jindex, position, out, err)
                                 : HDB_ReadH4_Direct(h, files, jindex, position, out, err);
}

// Finds which company positions belong to a group: those whose offsets lie between the group's
// start and that of the next group. With groups at 100 and 300 and companies at 120, 180 and 320,
// group 0 gives first 2 and count 2, and group 1 gives first 4 and count 1.
SInt32 GMDE_FindL4OfL3(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, UInt32& first,
                       UInt32& count, SInt32& groupOffset, LErr* err)
{
    ShareFILE* direct = files.R(kRoleDirect, true);
    // Without a direct table the outputs stay as the caller set them and no error is added.
    if (!direct || files.Len(kRoleDirect, true) == 0) return err->count;
    const JisxRow* row = h.jisx.At(jindex);
    if (!row || position >= row->towns) return Fail(err, kCauseRead);
    // Entries are 5 bytes in a corporate table; their keys are skipped.
    bool corp = h.jisx.corporate;
    SInt32 offset, next = -1, at;
    UInt16 key;
    if (!ReadDirect(direct, row->firstDirect + position, corp, offset, key, err)) return err->count;
    if (offset < 0) return Fail(err, kCauseRead);
    // A group without companies is no error: count is 0 and groupOffset is still set, so callers
    // should go by count and not by first.
    auto empty = [&] {
        first = 0;
        count = 0;
        groupOffset = offset;
        return err->count;
    };
    if (row->blocks == 0) return empty();
    bool last = position + 1 >= row->towns;
    if (!last) {
        if (!ReadDirect(direct, row->firstDirect + position + 1, corp, next, key, err)) return err->count;
        if (next < 0) return Fail(err, kCauseRead);
    }
    UInt32 k = 0;
    for (;; ++k) {
        if (k >= row->blocks) return empty();
        if (!ReadDirect(direct, row->firstDirect + row->towns + k, corp, at, key, err)) return err->count;
        if (at < 0) return Fail(err, kCauseRead);
        if (at >= offset) break;
    }
    UInt32 n = 1;
    // The last group has no next start to compare with, so it takes the companies that remain in
    // the row.
    if (last) {
        n = row->blocks - k;
    } else {
        // `at` still holds the offset of company k. When that lies at or beyond the next group,
        // this group has no companies.
        if (at >= next) return empty();
        for (; k + n < row->blocks; ++n) {
            if (!ReadDirect(direct, row->firstDirect + row->towns + k + n, corp, at, key, err)) return err->count;
            if (at < 0 || at >= next) break;
        }
    }
    first = row->towns + k;
    count = n;
    groupOffset = offset;
    return err->count;
}

// The reverse of GMDE_FindL4OfL3: the group is the last one that starts before the company. The
// three outputs are set together at the end, so an error leaves them untouched.
SInt32 GMDE_FindL3OfL4(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, UInt32& group,
                       SInt32& groupOffset, SInt32& offset, LErr* err)
{
    ShareFILE* direct = files.R(kRoleDirect, true);
    if (!direct || files.Len(kRoleDirect, true) == 0) return err->count;
    const JisxRow* row = h.jisx.At(jindex);
    if (!row || position < row->towns || position >= row->Positions()) return Fail(err, kCauseRead);
    bool corp = h.jisx.corporate;
    SInt32 own, at, found = -1;
    UInt32 t = 0, foundAt = 0;
    UInt16 key;
    if (!ReadDirect(direct, row->firstDirect + position, corp, own, key, err)) return err->count;
    if (own < 0) return Fail(err, kCauseRead);
    for (; t < row->towns; ++t) {
        if (!ReadDirect(direct, row->firstDirect + t, corp, at, key, err)) return err->count;
        if (at < 0) continue;
        if (at >= own) break;
        found = at;
        foundAt = t;
    }
    if (found < 0) return Fail(err, kCauseRead);
    group = foundAt;
    groupOffset = found;
    offset = own;
    return err->count;
}

SInt32 H3ReadAhead_Read(const HozinDB& h, GFILES& files, UInt32 jiscode, H3ReadAhead& out, LErr* err)
{
    out = H3ReadAhead{};
    UInt32 q = jiscode / 1000;
    // The thousands of the code select the prefecture, so 13101 looks in entry 13. The range is
    // tested before the index is used, and a code that is not found gives an empty result without
    // an error.
    if (q < 1 || q > 47 || h.jisx.prefs[q].number != q) return err->count;
    const JisxRow* row = nullptr;
    for (size_t j = h.jisx.prefs[q].firstRow; j < h.jisx.rows.size(); ++j)
        if (h.jisx.rows[j].jiscode == jiscode) {
            row = &h.jisx.rows[j];
            break;
        }
    if (!row) return err->count;
    H34Format f = CorpFormatOf(files);
    ShareFILE* el = files.R(kRoleElements, true);
    H3MHeader block;
    if (!SeekTo(el, static_cast<SInt32>(std::min<UInt32>(row->elementPos, 0x7FFFFFFF)), err) ||
        !H3M_Header_Read(f, el, *row, block, err))
        return err->count;
    H3ReadAhead ra;
    ra.jiscode = block.jiscode;
    // Companies are numbered after the groups, as in the direct table: with 2 groups the first
    // company has position 2.
    ra.running = block.groups;
    UInt64 consumed = 4;
    std::vector<UInt8> bytes;
    for (UInt32 i = 0; i < block.groups && err->count == 0; ++i) {
        // `consumed` starts at 4 for the length field itself. Leaving the loop early here is still
        // caught by the comparison of group counts after it.
        if (f.BigEndian() && consumed >= block.length) break;
        UInt8 b[fmt::kCorpGroupHeader];
        H3Group g;
        if (!ReadBytes(el, b, sizeof b) || H3_DecodeH4Header(f, b, g.header) != 0) {
            Fail(err, kCauseRead);
            break;
        }
        consumed += g.header.length + fmt::kCorpGroupHeader;
        // The group's records, read whole; a length beyond the part is damage.
        SInt32 left = ShareFILE_Length(el) - ShareFILE_Tell(el);
        // Tested before the buffer is resized, so a damaged length cannot ask for more memory than
        // the part has bytes.
        if (left < 0 || g.header.length > static_cast<UInt32>(left)) {
            Fail(err, kCauseRead);
            break;
        }
        bytes.resize(g.header.length);
        if (!bytes.empty() && !ReadBytes(el, bytes.data(), static_cast<UInt32>(bytes.size()))) {
            Fail(err, kCauseRead);
            break;
        }
        size_t at = 0;
        // The count comes from the data, so the reservation is also limited by the bytes really
        // present.
        g.elems.reserve(std::min<size_t>(g.header.count, bytes.size() / 4 + 1));
        for (UInt32 k = 0; k < g.header.count; ++k) {
            HozinElem e;
            if (!ReadH3Elem(f, bytes.data(), bytes.size(), at, e, err)) break;
            TakeGroup(e, g.header);
            e.position = ra.running++;
            e.group = i;
            g.elems.push_back(std::move(e));
        }
        if (err->count) break;
        // The count is set to the number of records held, so the header and the list agree.
        g.header.count = static_cast<UInt16>(g.elems.size());
        ra.groups.push_back(std::move(g));
    }
    if (err->count == 0 && ra.groups.size() != block.groups) Fail(err, kCauseRead);
    // The groups read so far are handed over even after an error, so callers must test the
    // returned count before using them.
    out = std::move(ra);
    return err->count;
}

UInt16 H3ReadAhead_Jiscode(const H3ReadAhead& ra) { return ra.groups.empty() ? 0xFFFF : ra.jiscode; }

// Associations count towns from 0 when mainV5 is set and from 1 otherwise, so town 4 is looked up
// as 4 or 5. The pointer leads into `ra` and is good only while that stays unchanged.
const H3Group* H3ReadAhead_FindL3AssocHozin(const H3ReadAhead& ra, bool mainV5, UInt32 town)
{
    UInt32 want = mainV5 ? town : town + 1;
    for (const H3Group& g : ra.groups)
        if (g.header.association == want) return &g;
    return nullptr;
}

// Flattens the groups into one list in order of position. The records are moved out of the local
// read-ahead, and `out` stays empty when reading failed.
SInt32 HDB_ReadCompanies(const HozinDB& h, GFILES& files, UInt16 jiscode, std::vector<HozinElem>& out, LErr* err)
{
    out.clear();
    H3ReadAhead ra;
    if (H3ReadAhead_Read(h, files, jiscode, ra, err) != 0) return err->count;
    for (H3Group& g : ra.groups)
        for (HozinElem& e : g.elems) out.push_back(std::move(e));
    return err->count;
}

}  // namespace lantrex
