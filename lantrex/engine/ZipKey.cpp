// The postal-code key: classifying a typed code, matching stored codes and marking what they name.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lantrex/engine/Session.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

namespace {

// Accepts two one-byte and two two-byte forms. len is written only when the answer is true, so
// callers must not use it otherwise.
bool IsHyphenAt(const char* t, size_t i, size_t& len)
{
    UInt8 c = static_cast<UInt8>(t[i]);
    if (c == 0x2D || c == 0xB0) {
        len = 1;
        return true;
    }
    if (issjkanji(c) && t[i + 1]) {
        UInt32 code = (c << 8) | static_cast<UInt8>(t[i + 1]);
        if (code == 0x815B || code == 0x817C) {
            len = 2;
            return true;
        }
    }
    return false;
}

// The run of half- or full-width digits from `start`: its byte length; `count` gets the digits.
size_t digitlen(const char* t, size_t start, UInt32& count)
{
    // Length and count differ for full-width digits: a half-width digit followed by two full-width
    // ones gives 5 bytes and a count of 3. Callers move on by the length and classify by the
    // count.
    size_t i = start;
    count = 0;
    for (;;) {
        UInt8 c = static_cast<UInt8>(t[i]);
        if (c >= '0' && c <= '9') {
            ++i;
        } else if (issjkanji(c) && t[i + 1] && jissjdigit((c << 8) | static_cast<UInt8>(t[i + 1]))) {
            i += 2;
        } else {
            break;
        }
        ++count;
    }
    return i - start;
}

// Sorts a typed form by its digits before and after the hyphen. 123-4567 gives 3, the same as
// 1234567 with head 7; 123-45 gives 2, while 12345 has head 5 and gives 93. The hyphen flag
// matters only for a head of 3 with no tail: 123 gives 1 and 123- gives 92.
UInt32 Classify(UInt32 head, UInt32 tail, bool hyphen)
{
    switch (head) {
    case 3:
        if (tail == 0) return hyphen ? 92 : 1;
        if (tail == 1) return 92;
        if (tail == 2) return 2;
        if (tail == 3) return 93;
        if (tail == 4) return 3;
        return 94;
    case 0:
    case 1:
    case 2:
        return tail == 0 ? 91 : tail <= 4 ? 93 : 94;
    case 4:
        return tail <= 4 ? 93 : 94;
    case 5:
    case 6:
        return tail == 0 ? 93 : 94;
    case 7:
        return tail == 0 ? 3 : 94;
    default:
        return 94;
    }
}

// Whether the formatted code matches the mask: the whole code consumed and the mask consumed
// up to `maskLength` (or only asterisks left).
bool MatchForm(const char* mask, UInt32 maskLength, const char* code, UInt32 mode, bool restMayBeAsterisks)
{
    UInt32 reach = 0, last = 0;
    // The return value counts what was used of the code, reach what was used of the mask. The
    // first turns down a mask that covers just the beginning of the code, the second a mask with
    // something left over.
    UInt32 consumed = v4_sjstrwildcmpex(mask, code, &reach, mode, &last);
    if (consumed != std::strlen(code)) return false;
    if (reach == maskLength) return true;
    return restMayBeAsterisks && reach < maskLength && v4_issjasteriskonly(mask + reach);
}

// Compares the code as zero-padded text, since leading zeros are part of it: 600000 is tried as
// 0600000 and, unless noHyphen is set, as 060-0000.
bool LNZIP_WildMatch2(UInt32 code, const char* pattern, bool noHyphen, UInt32 mode)
{
    char a[16], b[16];
    std::snprintf(a, sizeof a, "%07u", code);
    UInt32 len = static_cast<UInt32>(std::strlen(pattern));
    if (MatchForm(pattern, len, a, mode, false)) return true;
    if (noHyphen) return false;
    std::snprintf(b, sizeof b, "%03u-%04u", code / 10000, code % 10000);
    return MatchForm(pattern, len, b, mode, false);
}

bool Read(ShareFILE* sf, void* into, UInt32 n) { return ShareFILE_Read(into, 1, n, sf) == n; }

// Walks one area-code block list, handing each code to the callback.
SInt32 GDB_MarkA34Blocks(ShareFILE* sf, GSearch* g, A34Callback cb, LErr* err)
{
    // The file must stand at the count byte. Each block has a big-endian head, with the kind in
    // the top 4 bits and the jindex in the lower 12, then one position or a counted run of them.
    UInt8 count;
    if (!Read(sf, &count, 1)) return Fail(err, kCauseRead);
    for (UInt32 k = 0; k < count && err->count == 0; ++k) {
        UInt8 h[2];
        if (!Read(sf, h, 2)) return Fail(err, kCauseRead);
        UInt16 head = lbase::UShort_BigEndian(h);
        UInt32 kind = head >> 12, j = head & 0xFFF;
        auto mark = [&](UInt32 pos) {
            // The area code puts the jindex above a 16-bit position: jindex 5 and position 3 give
            // 0x00050003. Without a callback or a search object the list is still read through.
            if (cb && g) cb(*g, (j << 16) | pos);
        };
        UInt8 b[2];
        switch (kind) {
        case fmt::kBlockList8: {
            if (!Read(sf, b, 1)) return Fail(err, kCauseRead);
            for (UInt32 i = 0, n = b[0]; i < n; ++i) {
                if (!Read(sf, b, 1)) return Fail(err, kCauseRead);
                mark(b[0]);
            }
            break;
        }
        case fmt::kBlockList16: {
            if (!Read(sf, b, 2)) return Fail(err, kCauseRead);
            for (UInt32 i = 0, n = lbase::UShort_BigEndian(b); i < n; ++i) {
                if (!Read(sf, b, 2)) return Fail(err, kCauseRead);
                mark(lbase::UShort_BigEndian(b));
            }
            break;
        }
        case fmt::kBlockOne8:
            if (!Read(sf, b, 1)) return Fail(err, kCauseRead);
            mark(b[0]);
            break;
        case fmt::kBlockOne16:
            if (!Read(sf, b, 2)) return Fail(err, kCauseRead);
            mark(lbase::UShort_BigEndian(b));
            break;
        default:
            return Fail(err, kCauseRead);
        }
    }
    return err->count;
}

void MarkA34Code(GSearch& g, UInt32 code) { GSearchMark_MarkA34Code_Zip7(g, code); }
void MarkH34Code(GSearch& g, UInt32 code) { GSearchMark_MarkH34Code_HojinZip7(g, code); }

// Whether the prefix p can hold codes that match the mask.
bool PrefixPasses(UInt32 p, const ZipMask& mask, UInt32 mode)
{
    char s[8];
    std::snprintf(s, sizeof s, "%04u", p);
    UInt32 reach = 0, last = 0;
    UInt32 consumed = v4_sjstrwildcmpex(mask.text, s, &reach, mode, &last);
    // The prefix is refused when the comparison stops inside its four digits at a place the
    // literal head of the mask still covers: for 123* with a head of 3, prefix 1240 stops after 2.
    // A stop beyond the head passes, because the records are matched in full afterwards.
    return !(consumed < 4 && mask.headLength >= consumed);
}

// Marks one municipality for a 7-digit key; a jiscode the dictionary has no row for is passed
// over. keyMarkCount goes up on each call that finds a row, so a municipality named by several
// codes counts several times.
void MarkJiscode_Zip7(GSearch& g, UInt32 jiscode)
{
    SInt32 j = g.db->jisx.map.Find(jiscode);
    if (j < 0) return;
    GSearchMark& m = g.marks;
    SetHitField(m.hit[j], kHitZip7, 1);
    SetHitField(m.hit[j], kHitLevel, 1);
    m.muniGrainKeys |= 16;
    m.main.Main().MarkJindex(static_cast<UInt32>(j));
    ++m.keyMarkCount;
}

// Old-format 7-digit records: {code (raw order), u8 n, n little-endian jiscodes}, of the
// dictionary or of its corporate dictionary. A test only answers 1 at the first match.
SInt32 LNZIP_MarkJiscode(GSearch& g, const ZipMask& mask, bool corporate = false, bool testOnly = false)
{
    LErr* err = g.err;
    ShareFILE* sf = g.files->R(kRoleZipRecords, corporate);
    const ZipTable& t = corporate ? g.db->hozin.zip : g.db->zip;
    if (!sf || t.prefix.empty()) return err->count;
    UInt32 mode = g.param->modes[2];
    // A mask with no literal head rules out no prefix, so the file is read once from its start and
    // the loop ends after p 0.
    bool full = mask.headLength == 0;
    UInt32 exact = (mask.noHyphen && mask.headLength == 7) ? static_cast<UInt32>(std::atol(mask.text)) : 0xFFFFFFFF;
    for (UInt32 p = 0; p < fmt::kZipPrefixCount && err->count == 0; ++p) {
        if (full) {
            if (p > 0) break;
            if (ShareFILE_Seek(sf, 0, 0) != 0) return Fail(err, kCauseRead);
        } else {
            if (exact != 0xFFFFFFFF ? p != exact / 1000 : !PrefixPasses(p, mask, mode)) continue;
            if (t.prefix[p] < 0 || t.prefix[p] >= ShareFILE_Length(sf)) continue;
            if (ShareFILE_Seek(sf, t.prefix[p], 0) != 0) return Fail(err, kCauseRead);
        }
        while (err->count == 0 && !ShareFILE_Eof(sf)) {
            UInt8 h[4];
            if (!Read(sf, h, 4)) return Fail(err, kCauseRead);
            // The top byte comes first and the lower two are little-endian: 12 87 D6 in
            // hexadecimal is 0x12D687, or 1234567.
            UInt32 code = (static_cast<UInt32>(h[0]) << 16) | lbase::UShort_LittleEndian(h + 1);
            if (!full && code / 1000 != p) break;
            bool match = full ? LNZIP_WildMatch2(code, mask.text, true, mode)
                              : (code == exact || (exact == 0xFFFFFFFF && LNZIP_WildMatch(code, mask, mode)));
            if (match && testOnly) return 1;
            for (UInt32 i = 0; i < h[3]; ++i) {
                UInt8 b[2];
                // Read even without a match, because this is what carries the file to the next
                // record.
                if (!Read(sf, b, 2)) return Fail(err, kCauseRead);
                if (match) MarkJiscode_Zip7(g, lbase::UShort_LittleEndian(b));
            }
        }
    }
    return err->count;
}

}  // namespace

// The order matters: the kind is taken from the text as typed, then the text is normalised and cut
// to maxLength, and only then are the flags, head length and value derived. For 123-4567 the text
// becomes 1234567, and with a maxLength of 7 or more that number is kept as the value. A null text
// leaves the mask text empty.
void ZipMask_Set(ZipMask& m, const char* text, UInt32 maxLength, UInt32 wildMode)
{
    m = ZipMask{};
    if (text) std::memcpy(m.text, text, strnlen(text, 39));
    // Classification of the typed form.
    UInt32 head = 0, tail = 0;
    size_t i = digitlen(m.text, 0, head), hl = 0;
    bool hyphen = false;
    if (m.text[i] && IsHyphenAt(m.text, i, hl)) {
        hyphen = true;
        i += hl;
        i += digitlen(m.text, i, tail);
    }
    if (!m.text[i]) {
        m.kind = Classify(head, tail, hyphen);
    } else {
        m.kind = 94;
        while (m.text[i]) {
            UInt32 n;
            size_t d = digitlen(m.text, i, n);
            if (d) {
                i += d;
            } else if (IsHyphenAt(m.text, i, hl)) {
                i += hl;
            } else {
                m.kind = 0;
                break;
            }
        }
    }
    // Normalisation: half-width forms, hyphens removed.
    for (size_t k = 0; k < 39 && m.text[k];) {
        UInt8 c = static_cast<UInt8>(m.text[k]);
        if (issjkanji(c) && m.text[k + 1]) {
            unsigned half = sjzentohan(static_cast<UInt16>((c << 8) | static_cast<UInt8>(m.text[k + 1])));
            if (half > 0 && half < 256) {
                m.text[k] = static_cast<char>(half);
                std::memmove(m.text + k + 1, m.text + k + 2, std::strlen(m.text + k + 2) + 1);
                // k stays where it is, so the new half-width character is looked at again, and a
                // full-width hyphen that became 0x2D is taken out in the next turn.
                continue;
            }
            k += 2;
        } else if (c == 0x2D) {
            std::memmove(m.text + k, m.text + k + 1, std::strlen(m.text + k + 1) + 1);
        } else {
            ++k;
        }
    }
    m.length = static_cast<UInt32>(std::strlen(m.text));
    if (m.length > maxLength) {
        m.text[maxLength] = '\0';
        m.length = maxLength;
    }
    m.wildMode = wildMode;
    if (v4_issjcontainwildcard(m.text, wildMode)) m.flags |= kZipHasWildcard;
    m.headLength = v4_sjnowildcardlen(m.text, 0x20);
    const char* h = std::strchr(m.text, '-');
    m.noHyphen = h ? 0 : 1;
    m.hyphenAtThree = h && h - m.text == 3 ? 1 : 0;
    if (!h && m.headLength == 7) {
        m.value = static_cast<UInt32>(std::atol(m.text));
        m.flags |= kZipHasValue;
    }
}

// A code above 1000 is printed as five digits and tried with and without a hyphen: 6012 becomes
// 06012, then 060-12. Smaller codes are printed as three digits, so 60 becomes 060.
bool LZIP_WildMatch(UInt32 code, const ZipMask& mask, UInt32 mode)
{
    char s[16];
    if (code > 1000) {
        std::snprintf(s, sizeof s, "%03u%02u", code / 100, code % 100);
        if (MatchForm(mask.text, mask.length, s, mode, true)) return true;
        std::snprintf(s, sizeof s, "%03u-%02u", code / 100, code % 100);
        return MatchForm(mask.text, mask.length, s, mode, true);
    }
    std::snprintf(s, sizeof s, "%03u", code);
    if (mask.flags & kZipHasWildcard) return MatchForm(mask.text, mask.length, s, mode, true);
    UInt32 n = sjstrnmatchlen(mask.text, s, 3);
    if (n != 3) return false;
    return mask.length == 3 || v4_issjasteriskonly(mask.text + 3);
}

bool LNZIP_WildMatch(UInt32 code, const ZipMask& mask, UInt32 mode)
{
    if (mask.flags & kZipHasValue) return code == mask.value;
    char s[16];
    std::snprintf(s, sizeof s, "%07u", code);
    if (MatchForm(mask.text, mask.length, s, mode, false)) return true;
    std::snprintf(s, sizeof s, "%03u-%04u", code / 10000, code % 10000);
    return MatchForm(mask.text, mask.length, s, mode, false);
}

namespace {

// Walks an old-code table: each code the mask matches marks the municipalities of its record,
// after checking that the record lies inside the table.
SInt32 MarkOldZipTable(GSearch& g, const OldZipTable& z, const ZipMask& mask, void (*mark)(GSearch&, UInt32))
{
    LErr* err = g.err;
    for (UInt32 k = 0; k < z.count && err->count == 0; ++k) {
        const UInt8* e = &z.index[k * 6];
        UInt32 code = (static_cast<UInt32>(e[0]) << 16) | lbase::UShort_LittleEndian(e + 1);
        UInt32 offset = (static_cast<UInt32>(e[3]) << 16) | lbase::UShort_LittleEndian(e + 4);
        if (!LZIP_WildMatch(code, mask, g.param->modes[2])) continue;
        // The fixed part is checked before the count in it is read, then the whole record. With
        // offset 100 and 2 jiscodes the table must reach 108, and the jiscodes lie at 104 and 106.
        if (static_cast<UInt64>(offset) + 4 > z.records.size()) return Fail(err, kCauseRead);
        UInt32 n = z.records[offset + 3];
        if (static_cast<UInt64>(offset) + 4 + 2 * n > z.records.size()) return Fail(err, kCauseRead);
        for (UInt32 i = 0; i < n; ++i) mark(g, lbase::UShort_LittleEndian(&z.records[offset + 4 + 2 * i]));
    }
    return err->count;
}

}  // namespace

SInt32 LZIP_MarkJiscode(GSearch& g, const ZipMask& mask)
{
    return MarkOldZipTable(g, g.db->oldZip, mask, GSearchMark_MarkJiscode_Zip5);
}

SInt32 HozinZip5_MarkJiscode(GSearch& g, const ZipMask& mask)
{
    // Corporate hits on old codes go through the 7-digit marker, so they set the kHitZip7 field of
    // the hit word.
    return MarkOldZipTable(g, g.db->hozin.oldZip, mask, MarkJiscode_Zip7);
}

// Walks records that begin with a big-endian 24-bit code and a 16-bit length, followed by an
// area-code list. With a callback the matching lists are marked; with a null one the first match
// ends the walk with 1 and no list is read.
SInt32 LNZIP_MarkA34Code(ShareFILE* sf, const ZipTable& t, const ZipMask& mask, GSearch* g, A34Callback cb, LErr* err)
{
    if (!sf || t.prefix.empty() || ShareFILE_Length(sf) <= 0) return err->count;
    auto walk = [&](bool full, UInt32 p, UInt32 exact) -> SInt32 {
        while (err->count == 0 && !ShareFILE_Eof(sf)) {
            SInt32 at = ShareFILE_Tell(sf);
            UInt8 h[5];
            if (!Read(sf, h, 5)) return Fail(err, kCauseRead);
            UInt32 code = lbase::UInt24_BigEndian(h), len = lbase::UShort_BigEndian(h + 3);
            if (!full && code / 1000 != p) break;
            // The length covers the 5-byte header and drives the seek to the next record. With a
            // length of 0 that seek would return to the same record and the walk would not move
            // on.
            if (len < 5) return Fail(err, kCauseRead);
            bool match = full ? LNZIP_WildMatch2(code, mask.text, mask.noHyphen != 0, mask.wildMode)
                              : (code == exact || (!(mask.flags & kZipHasValue) && LNZIP_WildMatch(code, mask, mask.wildMode)));
            if (match) {
                if (!cb) return 1;
                if (GDB_MarkA34Blocks(sf, g, cb, err) != 0) return err->count;
            }
            if (ShareFILE_Seek(sf, at + static_cast<SInt32>(len), 0) != 0) return Fail(err, kCauseRead);
        }
        return err->count;
    };
    if (mask.headLength == 0) {
        if (ShareFILE_Seek(sf, 0, 0) != 0) return Fail(err, kCauseRead);
        return walk(true, 0, 0);
    }
    // A literal key that is not a full 7-digit code can match no record, so it ends here without
    // an error; 12345 is one.
    if (!(mask.flags & (kZipHasWildcard | kZipHasValue))) return err->count;
    UInt32 exact = (mask.flags & kZipHasValue) ? mask.value : 0xFFFFFFFF;
    UInt32 from = exact != 0xFFFFFFFF ? exact / 1000 : 0;
    UInt32 to = exact != 0xFFFFFFFF ? from + 1 : fmt::kZipPrefixCount;
    for (UInt32 p = from; p < to && err->count == 0; ++p) {
        if (exact == 0xFFFFFFFF && !PrefixPasses(p, mask, mask.wildMode)) continue;
        if (t.prefix[p] < 0) continue;
        if (t.prefix[p] >= ShareFILE_Length(sf)) return Fail(err, kCauseRead);
        if (ShareFILE_Seek(sf, t.prefix[p], 0) != 0) return Fail(err, kCauseRead);
        SInt32 r = walk(false, p, exact);
        if (r == 1) return 1;
    }
    return err->count;
}

SInt32 LNZIP_Marking(GSearch& g, const ZipMask& mask)
{
    // The file layout decides the grain: sets that are not big-endian name municipalities, the
    // others towns and blocks by area code.
    if (!g.files->BigEndian()) {
        if (LNZIP_MarkJiscode(g, mask) != 0) return lbase::LErr_SetError(g.err);
        return g.err->count;
    }
    return LNZIP_MarkA34Code(g.files->R(kRoleZipRecords), g.db->zip, mask, &g, MarkA34Code, g.err);
}

// The layout of the corporate 7-digit records follows the corporate file's own generation:
// version 5 lists companies, versions 2 to 4 municipalities.
SInt32 HozinZip7_Marking(GSearch& g, const ZipMask& mask)
{
    if (!g.db->hozin.loaded) return g.err->count;
    if (g.files->corpMajor == 5)
        return LNZIP_MarkA34Code(g.files->R(kRoleZipRecords, true), g.db->hozin.zip, mask, &g, MarkH34Code, g.err);
    if (g.files->corpMajor < 2 || g.files->corpMajor > 4) return g.err->count;
    if (LNZIP_MarkJiscode(g, mask, true) != 0) return lbase::LErr_SetError(g.err);
    return g.err->count;
}

// Asks the main dictionary first and then the difference one, using the test forms of the walks,
// which leave the marks alone. Without a corporate dictionary in the main set the answer is -1,
// even if the difference set has one.
SInt32 Hozin_isHozinZip(LLSearch& s, const ZipMask& mask)
{
    GSearch* objects[2] = {&s.g[0], s.g[1].valid ? &s.g[1] : nullptr};
    if (!s.g[0].valid || !s.g[0].db->hozin.loaded) return -1;
    for (GSearch* g : objects) {
        if (!g || !g->db->hozin.loaded) continue;
        SInt32 r = 0;
        if (g->files->corpMajor == 5)
            r = LNZIP_MarkA34Code(g->files->R(kRoleZipRecords, true), g->db->hozin.zip, mask, g, nullptr, &s.err);
        else if (g->files->corpMajor >= 2 && g->files->corpMajor <= 4)
            r = LNZIP_MarkJiscode(*g, mask, true, true);
        if (r != 0) return r;
    }
    return 0;
}

// ------------------------------------------------------------------ telephone key

bool LTEL_WildMatch(UInt32 entry, const char* pattern, UInt32 mode)
{
    UInt32 plen = static_cast<UInt32>(std::strlen(pattern));
    // An entry number carries no leading zero, so 3123 is tried as 03123 and as 3123. Either form
    // counts only if both it and the pattern are used up to the end.
    for (const char* form : {"0%u", "%u"}) {
        char b[16];
        std::snprintf(b, sizeof b, form, entry);
        UInt32 maskReach = 0;
        UInt32 nameReach = v4_sjstrwildcmpex(pattern, b, &maskReach, mode, nullptr);
        if (nameReach == std::strlen(b) && maskReach == plen) return true;
    }
    return false;
}

namespace {

void TelMarkA34Code(GSearch& g, UInt32 code) { GSearchMark_MarkA34Code_Tel(g, code); }

}  // namespace

SInt32 LTEL_Marking(GSearch& g, const char* text)
{
    LErr* err = g.err;
    // Version 5: part B is the index of 100,000 offsets, part A the area-code lists. Older
    // dictionaries: part A is the index of 100,000 {count * 4, u16} entries naming municipalities
    // (one jiscode, or the first of count in the jiscode list).
    const bool be = g.files->BigEndian();
    ShareFILE* index = g.files->R(be ? kRoleTelB : kRoleTelA);
    ShareFILE* data = be ? g.files->R(kRoleTelA) : nullptr;
    UInt32 indexLength = g.files->Len(be ? kRoleTelB : kRoleTelA), dataLength = be ? g.files->Len(kRoleTelA) : 0;
    if (!index || (be && (!data || dataLength == 0))) return err->count;
    char digits[15];
    remove_hyphon(text, digits, sizeof digits);
    UInt32 mode = g.param->modes[3];
    UInt32 d = 0;
    UInt64 n = 0;
    const char* p = digits;
    while (*p == '0') ++p;
    // n is the typed number without leading zeros and d its digit count; a wildcard or other
    // character ends it. If n stays 0, the whole index is walked.
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + static_cast<UInt32>(*p - '0');
        ++d;
        if (n > 99999) break;
    }
    UInt64 first = 0, last = 99999;
    if (n != 0) {
        first = n;
        if (d <= 4) {
            // A short beginning also covers the longer entries that start with it. For 03, n is 3,
            // d is 1 and span is 10000, so entries 3 to 39999 are read and LTEL_WildMatch picks
            // among them.
            UInt64 span = 1;
            for (UInt32 k = d; k < 5; ++k) span *= 10;
            last = n * span + span - 1;
        } else {
            last = n;
        }
    }
    last = std::min<UInt64>(last, 99999);
    last = std::min<UInt64>(last, indexLength / 3 ? indexLength / 3 - 1 : 0);
    if (indexLength < 3 || first > last) return err->count;
    // The index is sought once and then read in sequence, so each turn must read its 3 bytes
    // before it may continue. The lists are sought in the other part, which leaves this position
    // alone.
    if (ShareFILE_Seek(index, static_cast<SInt32>(first * 3), SEEK_SET) != 0) return Fail(err, kCauseRead);
    for (UInt64 e = first; e <= last && err->count == 0; ++e) {
        UInt8 b[3];
        if (ShareFILE_Read(b, 1, 3, index) != 3) return Fail(err, kCauseRead);
        if (!be) {
            UInt32 count = b[0] >> 2;
            if (count == 0 || !LTEL_WildMatch(static_cast<UInt32>(e), digits, mode)) continue;
            UInt16 value = lbase::UShort_BigEndian(b + 1);
            if (count == 1) {
                GSearchMark_MarkJiscode_Tel(g, value);
                continue;
            }
            // Here value is a byte offset, two bytes to a jiscode: value 10 with count 3 takes
            // list entries 5, 6 and 7. Entries past the end of the list are left out.
            const std::vector<UInt16>& list = g.db->telJiscodes;
            for (size_t k = value / 2u; k < list.size() && k < value / 2u + count; ++k)
                GSearchMark_MarkJiscode_Tel(g, list[k]);
            continue;
        }
        // Shifting up and back down extends the sign of the 24-bit offset, so FFFFFF becomes -1
        // and the entry is skipped, while 000100 stays 256.
        SInt32 offset = static_cast<SInt32>(lbase::UInt24_BigEndian(b) << 8) >> 8;
        if (offset < 0 || !LTEL_WildMatch(static_cast<UInt32>(e), digits, mode)) continue;
        if (static_cast<UInt32>(offset) >= dataLength || ShareFILE_Seek(data, offset, SEEK_SET) != 0)
            return Fail(err, kCauseRead);
        GDB_MarkA34Blocks(data, &g, TelMarkA34Code, err);
    }
    return err->count;
}

}  // namespace lantrex
