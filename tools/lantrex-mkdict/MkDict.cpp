/*
 * Builds two postal dictionaries from CSV lists, one of prefectures, municipalities and towns and
 * one of companies. The Add methods parse and check rows and gather them in DictBuilder::Impl; the
 * Build methods then turn that state into byte parts, which PutPart appends to the file and enters
 * in its header. The parts refer to a town or company by a 32-bit code, with the municipality's
 * index in the high half and the position within it in the low half. Lists must be added before
 * building. Rows that fail a check are reported and skipped.
 */
#include "tools/lantrex-mkdict/MkDict.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "lantrex/engine/DictFormat.h"
#include "platform/core/Endian.h"
#include "platform/files/SafeSave.h"
#include "platform/text/CP932.h"

namespace mkdict {

namespace fmt = lantrex::format;

namespace {

// ---------------------------------------------------------------------------------------------
// Text helpers (Shift-JIS bytes)

const std::string& SJ(const char* utf8)
{
    // The cache is keyed by the address of the text, not its contents, so arguments must be string
    // literals or other text that stays in place unchanged. Map nodes do not move, so a returned
    // reference survives later calls.
    static std::map<const char*, std::string> cache;
    auto it = cache.find(utf8);
    if (it == cache.end()) it = cache.emplace(utf8, cp932::FromUTF8(utf8)).first;
    return it->second;
}

size_t CharLen(std::string_view s, size_t i)
{
    // A lead byte at the very end counts as one byte, which keeps loops that advance by this
    // length inside the string.
    return (cp932::IsLeadByte(static_cast<UInt8>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// Cuts the text to at most `limit` bytes without splitting a double-byte character.
std::string CutAt(std::string_view s, size_t limit)
{
    size_t i = 0;
    while (i < s.size()) {
        // Three double-byte characters cut at 5 bytes leave 4, because the third would reach byte
        // 6.
        size_t n = CharLen(s, i);
        if (i + n > limit) break;
        i += n;
    }
    return std::string(s.substr(0, i));
}

// Byte offset of the first occurrence of the character `ch` (1 or 2 bytes), or npos.
size_t FindChar(std::string_view s, std::string_view ch)
{
    // The scan goes from character to character. A plain byte search could match the second byte
    // of one character, or the end of one together with the start of the next.
    for (size_t i = 0; i < s.size(); i += CharLen(s, i))
        if (s.compare(i, ch.size(), ch) == 0) return i;
    return std::string_view::npos;
}

size_t CountChar(std::string_view s, std::string_view ch)
{
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CharLen(s, i))
        if (s.compare(i, ch.size(), ch) == 0) ++n;
    return n;
}

bool EndsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool DoubleByteOnly(std::string_view s)
{
    // An empty text passes, so callers that need a name test for that separately. WriteNamePart
    // depends on this check for kanji names, since it reads and shares them in byte pairs.
    if (s.size() % 2) return false;
    for (size_t i = 0; i < s.size(); i += 2)
        if (!cp932::IsLeadByte(static_cast<UInt8>(s[i]))) return false;
    return true;
}

std::string Trim(std::string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

bool AllDigits(std::string_view s)
{
    // Empty text is refused so that a number conversion after this check has at least one digit.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether the bytes are UTF-8 text (with at least one non-ASCII character).
bool LooksUtf8(std::string_view b)
{
    bool multi = false;
    for (size_t i = 0; i < b.size();) {
        UInt8 c = static_cast<UInt8>(b[i]);
        // The lead byte gives the length of the sequence, 0xE3 for example three bytes; 0 marks a
        // byte that cannot start one. 0xC0 and 0xC1 are refused below because they could only
        // start overlong forms.
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > b.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<UInt8>(b[i + k]) & 0xC0) != 0x80) return false;
        if (n > 1) multi = true;
        i += n;
    }
    // Plain ASCII gives false: it reads the same in both encodings and needs no conversion.
    return multi;
}

// The lines of a CSV list as fields, with their line numbers; quotes around fields are removed.
struct CsvRow {
    UInt32 line;
    std::vector<std::string> fields;
    bool openQuote = false;  // the line ended inside a quoted field
    bool replaced = false;   // a UTF-8 character without a Shift-JIS form became "？"
};

// Splits the text byte by byte in either encoding. That cannot cut a character apart, because
// second bytes in Shift-JIS start at 0x40 and continuation bytes in UTF-8 at 0x80, above the
// quote, the comma and the line breaks. The encoding is decided once for the whole text.
std::vector<CsvRow> ParseCsv(std::string_view bytes, bool& utf8)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    utf8 = LooksUtf8(bytes);
    std::vector<CsvRow> rows;
    UInt32 line = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        // Blank lines are counted although they give no row, so that messages name the line an
        // editor shows.
        ++line;
        CsvRow row{line, {}};
        std::string field;
        // any separates a blank line from one with an empty field: a line holding just "" gives
        // one empty field, a blank line gives no row.
        bool quoted = false, any = false;
        for (; i < bytes.size(); ++i) {
            char c = bytes[i];
            if (quoted) {
                if (c == '"') {
                    if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else if (c == '\n') {
                    // The lists keep every row on one line: a stray quote must not swallow the
                    // rows after it.
                    ++i;
                    break;
                } else {
                    field += c;
                }
                continue;
            }
            if (c == '"') {
                quoted = true;
                any = true;
            } else if (c == ',') {
                row.fields.push_back(std::move(field));
                field.clear();
                any = true;
            } else if (c == '\n') {
                ++i;
                break;
            } else if (c != '\r') {
                field += c;
                any = true;
            }
        }
        row.openQuote = quoted;
        if (any || !field.empty() || quoted) row.fields.push_back(std::move(field));
        if (!row.fields.empty()) {
            if (utf8)
                for (auto& f : row.fields) {
                    // The test has to come before the conversion, since afterwards a substituted
                    // character looks like one that was in the list.
                    if (!cp932::Representable(f)) row.replaced = true;
                    f = cp932::FromUTF8(f);
                }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void RowMessage(const CsvRow& row, const std::string& why, Report& report)
{
    report.messages.push_back("line " + std::to_string(row.line) + ": " + why);
}

// The checks every row of the area and the corporate list passes: a closed quote, its number of
// columns, a 5-digit municipality code of prefecture 1 to 47 and a 7-digit postal code in column
// `zipColumn`. Trims the fields; gives the municipality code, 0 for a row to skip.
UInt32 CheckedMunicipality(CsvRow& row, size_t columns, size_t zipColumn, Report& report)
{
    auto& f = row.fields;
    if (row.openQuote) {
        RowMessage(row, "a quote is not closed on its line", report);
        return 0;
    }
    // This is a warning: the row is still used, with the substituted character in it.
    if (row.replaced) RowMessage(row, "a character without a Shift-JIS form is written as \"？\"", report);
    if (f.size() != columns) {
        RowMessage(row, "expected " + std::to_string(columns) + " columns", report);
        return 0;
    }
    for (auto& x : f) x = Trim(x);
    // The fixed lengths keep the later conversions in range: a 7-digit code divided by 1000 is at
    // most 9999, which is how the postal parts index their prefix table.
    if (f[0].size() != 5 || !AllDigits(f[0]) || f[zipColumn].size() != 7 || !AllDigits(f[zipColumn])) {
        RowMessage(row, "municipality code or postal code is not a number of 5 or 7 digits", report);
        return 0;
    }
    UInt32 jis = std::stoul(f[0]);
    // 13101 belongs to prefecture 13. Codes below 1000 are refused here, so a valid result is
    // never 0 and 0 can mean that the row is skipped.
    if (jis / 1000 < 1 || jis / 1000 > 47) {
        RowMessage(row, "prefecture number outside 1 to 47", report);
        return 0;
    }
    return jis;
}

// ---------------------------------------------------------------------------------------------
// Byte buffer with the file's field forms

struct Bytes {
    // Multi-byte writers take the low bits of their value and drop the rest, so callers check
    // sizes and counts against the format first. Offsets are obtained by calling size() just
    // before the record is appended.
    std::string b;
    UInt32 size() const { return static_cast<UInt32>(b.size()); }
    void u8(UInt32 v) { b.push_back(static_cast<char>(v & 0xFF)); }
    void be16(UInt32 v)
    {
        char t[2];
        endian::WriteBE16(t, static_cast<UInt16>(v));
        b.append(t, 2);
    }
    void be24(UInt32 v)
    {
        char t[3];
        endian::WriteBE24(t, v & 0xFFFFFF);
        b.append(t, 3);
    }
    void be32(UInt32 v)
    {
        char t[4];
        endian::WriteBE32(t, v);
        b.append(t, 4);
    }
    void le16(UInt32 v)
    {
        char t[2];
        endian::WriteLE16(t, static_cast<UInt16>(v));
        b.append(t, 2);
    }
    // The raw 24-bit order of the old-code sections: high byte, then the low 16 bits little-endian.
    void raw24(UInt32 v)
    {
        // 0x012345 is stored as 01 45 23.
        u8(v >> 16);
        le16(v & 0xFFFF);
    }
    void str0(std::string_view s)
    {
        b.append(s);
        b.push_back('\0');
    }
    // Overwrites a placeholder that was written earlier, for lengths known only once the data
    // behind them is complete. The bytes at this place must already exist.
    void patchBE32(UInt32 at, UInt32 v) { endian::WriteBE32(&b[at], v); }
    void patchBE24(UInt32 at, UInt32 v) { endian::WriteBE24(&b[at], v & 0xFFFFFF); }
};

// Old postal codes, each with its municipalities (at most 255): the index of {code, record
// offset} and the records {three zero bytes, count, little-endian jiscodes}.
template <class Jiscodes>
void WriteOldCodes(const std::map<UInt32, Jiscodes>& oldCodes, Bytes& records, Bytes& index)
{
    for (auto& [code, list] : oldCodes) {
        // The map is walked in ascending order, so the index is sorted by code. An index entry
        // takes 6 bytes, and its offset is read before the record is added.
        index.raw24(code);
        index.raw24(records.size());
        records.u8(0);
        records.u8(0);
        records.u8(0);
        // The count has one byte, so a longer list is cut to its first 255 municipalities. The
        // loop below counts n down and stops at the same number. A code with two municipalities
        // takes 3 + 1 + 4 = 8 bytes.
        UInt32 n = static_cast<UInt32>(std::min<size_t>(list.size(), 255));
        records.u8(n);
        for (auto it = list.begin(); it != list.end() && n; ++it, --n) records.le16(*it);
    }
}

// An area-code block list: A34 codes grouped by jindex, ascending.
void WriteBlockList(Bytes& out, const std::vector<UInt32>& codesSorted)
{
    // The codes must arrive sorted: a group is extended only while the index in the high half
    // stays the same, so unsorted input would split one municipality into several groups.
    std::vector<std::pair<UInt32, std::vector<UInt32>>> groups;
    for (UInt32 code : codesSorted) {
        UInt32 j = code >> 16;
        if (groups.empty() || groups.back().first != j) groups.push_back({j, {}});
        groups.back().second.push_back(code & 0xFFFF);
    }
    out.u8(static_cast<UInt32>(groups.size()));
    for (auto& [j, positions] : groups) {
        // One-byte positions are possible only if the count fits a byte too, because the short
        // list form stores both in 8 bits.
        bool small = positions.size() < 256 &&
                     std::all_of(positions.begin(), positions.end(), [](UInt32 p) { return p < 256; });
        if (positions.size() == 1) {
            // The form goes into the top 4 bits and the municipality index into the lower 12,
            // which is why a dictionary cannot have more than 4096 municipalities.
            out.be16(((small ? fmt::kBlockOne8 : fmt::kBlockOne16) << 12) | j);
            small ? out.u8(positions[0]) : out.be16(positions[0]);
        } else if (small) {
            // Codes 0x00050003 and 0x00050007 share index 5 and become one group: the 2-byte head,
            // the count 2, then the bytes 3 and 7.
            out.be16((fmt::kBlockList8 << 12) | j);
            out.u8(static_cast<UInt32>(positions.size()));
            for (UInt32 p : positions) out.u8(p);
        } else {
            out.be16((fmt::kBlockList16 << 12) | j);
            out.be16(static_cast<UInt32>(positions.size()));
            for (UInt32 p : positions) out.be16(p);
        }
    }
}

// A name part (front-coded, sorted records) and its letter index.
struct NameEntry {
    std::string name;
    UInt32 jindex;
    UInt32 position;
    UInt8 kind;
};

// Sorts its own copy of the entries and stores a name as the number of byte pairs it shares with
// the previous one plus the remaining bytes. Names must not be empty, and kanji names need at
// least two bytes, because the first one or two bytes form the index key.
void WriteNamePart(std::vector<NameEntry> entries, bool kanji, Bytes& part, Bytes& index)
{
    std::sort(entries.begin(), entries.end(), [](const NameEntry& a, const NameEntry& b) {
        if (a.name != b.name) return static_cast<std::string_view>(a.name) < b.name;  // bytes, unsigned
        if (a.jindex != b.jindex) return a.jindex < b.jindex;
        return a.position < b.position;
    });
    std::string prev;
    // Lies above any 16-bit key, so the first entry opens an index section.
    UInt32 prevKey = 0x10000;
    for (const auto& e : entries) {
        UInt32 key = kanji ? (static_cast<UInt8>(e.name[0]) << 8) | static_cast<UInt8>(e.name[1])
                           : static_cast<UInt8>(e.name[0]);
        UInt32 shared = 0;
        // Sharing stops where the key changes. The first name of a section is stored in full, so a
        // reader can start at an index offset without decoding the names before it.
        if (key == prevKey) {
            size_t common = 0;
            while (common < prev.size() && common < e.name.size() && prev[common] == e.name[common]) ++common;
            // ABCDX after ABCDE has 4 bytes in common, so 2 pairs are shared and only X is stored.
            // At most 15 pairs, or 30 bytes, are shared.
            shared = std::min<UInt32>(15, static_cast<UInt32>(common / 2));
        } else {
            // Single-byte scripts put their letter in the high byte, so both kinds of index have
            // 16-bit keys.
            index.be16(kanji ? key : key << 8);
            index.be24(part.size());
            prevKey = key;
        }
        part.b.append(e.name, shared * 2, std::string::npos);
        // Kanji names get no terminator. The byte that follows them is at most (15 << 3) + 7 =
        // 127, which cannot be the lead byte of a Shift-JIS character, so it also marks the end of
        // the name.
        if (!kanji) part.u8(0);
        part.u8((shared << 3) | e.kind);
        part.be16((fmt::kBlockOne16 << 12) | e.jindex);
        part.be16(e.position);
        prev = e.name;
    }
}

// The part table of a header: offsets relative to the header, little-endian in every version.
void PutPart(std::string& file, UInt32 headerOffset, const Bytes& part)
{
    // An empty part leaves its header slot at zero for both offset and size.
    if (part.size() == 0) return;
    UInt32 at = static_cast<UInt32>(file.size());
    file += part.b;
    // The pointer into the header is formed after the append, because the append may move the
    // string's storage. The offset comes first and the size 4 bytes after it.
    endian::WriteLE32(&file[headerOffset], at);
    endian::WriteLE32(&file[headerOffset + 4], part.size());
}

std::string Header(SInt32 date)
{
    std::string h(fmt::kHeaderSize, '\0');
    std::memcpy(&h[0], "5.00", 4);
    // The buffer fits 8 digits and the terminator; the header takes the digits alone.
    char d[9];
    std::snprintf(d, sizeof d, "%08d", date);
    std::memcpy(&h[4], d, 8);
    h[48] = 5;
    h[49] = 0;
    return h;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct MainParts;

struct DictBuilder::Impl {
    // A town's position in its municipality's vector is the position stored in the file, so the
    // vector must not be reordered once other parts refer to it.
    struct Town {
        std::string kanji, kana;
        UInt32 zip = 0;
    };
    struct Muni {
        UInt32 jis = 0;
        std::string kanji, kana;
        std::vector<Town> towns;
        // Keyed by name, reading and postal code, this finds towns that are already stored, so a
        // repeated row adds nothing.
        std::map<std::tuple<std::string, std::string, UInt32>, UInt32> seen;
        std::set<UInt32> oldCodes;
    };
    struct Pref {
        std::string kanji, kana;
    };
    struct Company {
        UInt32 jis = 0;
        std::string name, kana, town, street, office;
        UInt32 zip = 0;
        UInt32 oldZip = 0;  // as stored: 3 digits n, 5 digits area * 100 + district; 0 none
        bool postBox = false;
    };

    std::map<UInt32, Pref> prefs;
    // The ascending order of the codes matters: TownParts numbers the municipalities in this
    // order, and the old-code and telephone lists come out sorted because of it.
    std::map<UInt32, Muni> munis;
    std::vector<Company> companies;
    std::set<UInt32> shortOldCodes;  // 5-digit codes the format cannot tell from 3-digit ones
    std::map<UInt32, std::set<UInt32>> telephone;  // prefix -> jiscodes
    // Romaji names by prefecture, (prefecture, municipality) and (prefecture, municipality,
    // postal code, town), all keyed by kanji without spaces.
    std::map<std::string, std::string> prefRomaji;
    std::map<std::pair<std::string, std::string>, std::string> muniRomaji;
    std::map<std::tuple<std::string, std::string, UInt32, std::string>, std::string> townRomaji;
    bool HaveRomaji() const { return !prefRomaji.empty(); }
    // One row with a reading switches this on for the whole dictionary. Municipality and town
    // records then all carry a reading field, empty where none is known, so that they have the
    // same shape.
    bool haveKana = false;

    // Filled by BuildMain, read by BuildCorporate.
    std::map<UInt32, UInt32> jindexOf;  // jiscode -> jindex

    std::string PrefKanji(UInt32 jis);
    std::string MuniRomaji(UInt32 jis);
    // The phases of BuildMain; false (with a message) when the data does not fit the format.
    bool MunicipalityPart(MainParts& m, Report& report);
    bool TownParts(MainParts& m, Report& report);
    bool ZipParts(MainParts& m, Report& report);
    void OldCodeParts(MainParts& m, Report& report);
    bool NameParts(MainParts& m, Report& report);
    void TelephoneParts(MainParts& m, Report& report);
};

DictBuilder::DictBuilder() : mImpl(new Impl)
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // The date is taken in UTC, so the stamp does not depend on the local time zone.
    gmtime_r(&t, &tm);
    mDate = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    // Steps off kContainerDate by one, so that today's date is not written when it equals that
    // value.
    if (mDate == fmt::kContainerDate) mDate += 1;
}

DictBuilder::~DictBuilder() { delete mImpl; }

namespace {

// What becomes of a note of a town name in parentheses. A floor ("１階", "５０階") and a part of
// a building ("高層棟", "Ａ棟") are part of the address a user writes; every other note is not
// ("地階・階層不明", "次のビルを除く", "その他", lists of block numbers).
enum NoteUse : UInt8 { kNoteDropped, kNoteFloor, kNoteBuildingPart };

// Digits (ASCII or full-width) followed by `floor`.
bool FloorNote(std::string_view note, std::string_view floor)
{
    // The floor word alone is refused, since at least one digit must stand before it.
    if (note.size() <= floor.size() || note.substr(note.size() - floor.size()) != floor) return false;
    std::string_view digits = note.substr(0, note.size() - floor.size());
    for (size_t i = 0; i < digits.size(); i += CharLen(digits, i)) {
        auto b = [&](size_t k) { return static_cast<UInt8>(digits[k]); };
        bool ascii = CharLen(digits, i) == 1 && b(i) >= '0' && b(i) <= '9';
        // In Shift-JIS the full-width digits 0 to 9 are 0x824F to 0x8258.
        bool wide = CharLen(digits, i) == 2 && b(i) == 0x82 && b(i + 1) >= 0x4F && b(i + 1) <= 0x58;
        if (!ascii && !wide) return false;
    }
    return true;
}

// `name` with the notes that are part of an address kept (a floor without its parentheses, a
// part of a building with them) and the others dropped; `open` and `close` are the parentheses of
// the script. `uses` holds the use of each note when `decided`, else it is filled.
std::string AddressNotes(const std::string& name, std::string_view open, std::string_view close, bool kana,
                         std::vector<NoteUse>& uses, bool decided)
{
    static const std::string floorKanji = SJ("階"), wing = SJ("棟");
    std::string out;
    // Counts the notes met so far, so that note n of the reading takes the decision made for note
    // n of the name.
    size_t note = 0;
    for (size_t i = 0; i < name.size();) {
        if (name.compare(i, open.size(), open) != 0) {
            // Text outside notes is copied a whole character at a time, so the second byte of a
            // character is not mistaken for an opening parenthesis.
            size_t n = CharLen(name, i);
            out.append(name, i, n);
            i += n;
            continue;
        }
        size_t from = i + open.size(), to = from;
        while (to < name.size() && name.compare(to, close.size(), close) != 0) to += CharLen(name, to);
        std::string_view text(name.data() + from, to - from);
        // A note is dropped unless a rule below keeps it. In a kanji name "ビル（１階）" becomes "ビル１階",
        // "ビル（高層棟）" stays as it is, and "ビル（その他）" becomes "ビル". A reading does not show by itself
        // that a note is a part of a building; it learns that from the name's decisions.
        NoteUse use = kNoteDropped;
        if (decided && note < uses.size())
            use = uses[note];
        else if (FloorNote(text, kana ? std::string_view("\xB6\xB2") : std::string_view(floorKanji)))
            use = kNoteFloor;
        else if (!kana && text.size() > wing.size() && EndsWith(text, wing))
            use = kNoteBuildingPart;
        if (!decided) uses.push_back(use);
        if (use == kNoteFloor) out.append(text);
        if (use == kNoteBuildingPart) out.append(open).append(text).append(close);
        ++note;
        i = to < name.size() ? to + close.size() : to;  // an unclosed note runs to the end
    }
    return out;
}

// The town as a user writes it on a card: notes in parentheses are not part of the name unless
// they name a floor or a part of a building, and the list's placeholder rows stand for the
// municipality itself.
void CleanTown(std::string& kanji, std::string& kana, const std::string& muniKanji)
{
    std::vector<NoteUse> uses;
    // The name must go first, because this call fills uses and the reading then follows it.
    kanji = AddressNotes(kanji, SJ("（"), SJ("）"), false, uses, false);
    // The reading's notes follow the name's; a reading with other notes keeps only its floors.
    size_t readingNotes = static_cast<size_t>(std::count(kana.begin(), kana.end(), '('));
    kana = AddressNotes(kana, "(", ")", true, uses, readingNotes == uses.size());
    kanji = Trim(kanji);
    kana = Trim(kana);
    // "<village>一円" names the village without its county ("檜原村一円" in "西多摩郡檜原村"); a
    // town called just "一円" is a real town.
    bool wholeVillage = false;
    if (EndsWith(kanji, SJ("一円")) && kanji.size() > SJ("一円").size()) {
        std::string village = kanji.substr(0, kanji.size() - SJ("一円").size());
        wholeVillage = muniKanji == village || EndsWith(muniKanji, SJ("郡") + village);
    }
    // These rows stand for the municipality itself and are stored with an empty name and reading.
    // Towns with an empty name stay out of the name parts but remain reachable by their postal
    // code.
    bool whole = kanji == SJ("以下に掲載がない場合") || EndsWith(kanji, SJ("の次に番地がくる場合")) || wholeVillage;
    if (whole) {
        kanji.clear();
        kana.clear();
    }
    // Cutting comes last, so the comparisons above see the full text; a shortened placeholder
    // would not be recognised.
    kanji = CutAt(kanji, fmt::kNameShown);
    kana = CutAt(kana, fmt::kNameShown);
}

}  // namespace

void DictBuilder::AddAreaList(std::string_view bytes)
{
    bool utf8 = false;
    auto rows = ParseCsv(bytes, utf8);
    Impl& d = *mImpl;

    // Holds the town being gathered. It is stored only when a row comes that does not continue it,
    // because one town may be spread over several rows.
    struct Pending {
        UInt32 line = 0, jis = 0, zip = 0;
        std::vector<std::string> f;
        bool active = false;
    } pend;

    auto flush = [&]() {
        if (!pend.active) return;
        pend.active = false;
        // The columns used are 0 municipality code, 1 old code, 2 postal code, 3 to 5 the readings
        // and 6 to 8 the names of prefecture, municipality and town.
        auto& f = pend.f;
        UInt32 jis = pend.jis, pref = jis / 1000;
        auto& P = d.prefs[pref];
        if (P.kanji.empty()) {
            P.kanji = CutAt(f[6], fmt::kL12KanjiMax);
            P.kana = CutAt(f[3], fmt::kL12OtherMax);
        }
        auto& M = d.munis[jis];
        // The first row of a municipality supplies its names. The kanji name is kept at full
        // length here, since MunicipalityPart may split a long one instead of cutting it.
        if (M.kanji.empty()) {
            M.jis = jis;
            M.kanji = f[7];
            M.kana = CutAt(f[4], fmt::kL12OtherMax);
        }
        if (!f[3].empty() || !f[4].empty() || !f[5].empty()) d.haveKana = true;
        std::string old = Trim(f[1]);
        if (AllDigits(old) && (old.size() == 3 || old.size() == 5)) {
            // Three digits are stored as they are, and "06012" becomes 60 * 100 + 12 = 6012.
            // "00912" would become 912 and look like a three-digit code, so values up to 1000 from
            // five digits are set aside for a message in BuildMain.
            UInt32 v = old.size() == 3 ? std::stoul(old) : std::stoul(old.substr(0, 3)) * 100 + std::stoul(old.substr(3));
            if (old.size() == 5 && v <= 1000)
                d.shortOldCodes.insert(v);
            else if (v > 0)
                M.oldCodes.insert(v);
        }
        std::string kanji = f[8], kana = f[5];
        CleanTown(kanji, kana, M.kanji);
        auto key = std::make_tuple(kanji, kana, pend.zip);
        // Placeholder rows lose their names in CleanTown, so several of them with one postal code
        // merge into a single town here.
        if (M.seen.count(key)) return;
        M.seen[key] = static_cast<UInt32>(M.towns.size());
        M.towns.push_back({kanji, kana, pend.zip});
        // Counts stored towns, not lines of the list; Run takes a count of zero as an unusable
        // list.
        ++mReport.areaRows;
    };

    for (auto& row : rows) {
        auto& f = row.fields;
        UInt32 jis = CheckedMunicipality(row, 15, 2, mReport);
        if (!jis) continue;
        UInt32 zip = std::stoul(f[2]);
        if (f[6].empty() || f[7].empty()) {
            RowMessage(row, "prefecture or municipality name missing", mReport);
            continue;
        }
        // A town name split over several rows continues while its parenthesis is open.
        if (pend.active && pend.jis == jis && pend.zip == zip &&
            CountChar(pend.f[8], SJ("（")) > CountChar(pend.f[8], SJ("）"))) {
            // Name and reading are joined before flush calls CleanTown, so that the parentheses
            // are complete when the notes are judged.
            pend.f[8] += f[8];
            pend.f[5] += f[5];
            continue;
        }
        flush();
        pend.active = true;
        pend.line = row.line;
        pend.jis = jis;
        pend.zip = zip;
        pend.f = f;
    }
    // The last town has no following row to trigger its storage and would be lost without this
    // call.
    flush();
}

namespace {

std::string NoSpaces(const std::string& sj)
{
    std::string out;
    for (size_t i = 0; i < sj.size();) {
        UInt8 c = static_cast<UInt8>(sj[i]);
        // Two-byte characters are taken as a pair, so a second byte is not examined by itself; the
        // pair 0x81 0x40 is the full-width space. Names without spaces let the area and romaji
        // lists match even if they space them differently.
        bool dbcs = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < sj.size();
        if (dbcs) {
            if (!(c == 0x81 && static_cast<UInt8>(sj[i + 1]) == 0x40)) out.append(sj, i, 2);
            i += 2;
        } else {
            if (c != ' ') out += sj[i];
            ++i;
        }
    }
    return out;
}

// Lower-case letters and digits only, as the searches and the line formatting expect.
std::string RomajiKey(std::string r)
{
    // Everything from the first parenthesis on goes, then letters and digits are kept: "MINAMI-KU
    // (1-CHOME)" becomes "minamiku".
    size_t q = r.find('(');
    if (q != std::string::npos) r.erase(q);
    std::string out;
    for (char c : r) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return CutAt(out, fmt::kNameShown);
}

}  // namespace

void DictBuilder::AddRomajiList(std::string_view bytes)
{
    bool utf8 = false;
    auto rows = ParseCsv(bytes, utf8);
    Impl& d = *mImpl;
    for (auto& row : rows) {
        auto& f = row.fields;
        // This list has no municipality code, so its rows cannot pass through CheckedMunicipality
        // and are checked here with a message prefix of their own.
        if (row.openQuote || f.size() != 7) {
            mReport.messages.push_back("romaji line " + std::to_string(row.line) + ": " +
                                       (row.openQuote ? "a quote is not closed on its line" : "expected 7 columns"));
            continue;
        }
        if (row.replaced)
            mReport.messages.push_back("romaji line " + std::to_string(row.line) +
                                       ": a character without a Shift-JIS form is written as \"？\"");
        for (auto& x : f) x = Trim(x);
        if (f[0].size() != 7 || !AllDigits(f[0]) || f[1].empty() || f[2].empty()) {
            mReport.messages.push_back("romaji line " + std::to_string(row.line) + ": no postal code or names");
            continue;
        }
        std::string pref = NoSpaces(f[1]), muni = NoSpaces(f[2]);
        // emplace keeps the first spelling found for a key; later rows do not replace it.
        d.prefRomaji.emplace(pref, CutAt(RomajiKey(f[4]), fmt::kL12OtherMax));
        d.muniRomaji.emplace(std::make_pair(pref, muni), CutAt(RomajiKey(f[5]), fmt::kL12OtherMax));
        std::string kanji = f[3], kana;
        // The town gets the same cleaning as in the area list, because TownParts looks it up by
        // the cleaned name and would otherwise find nothing.
        CleanTown(kanji, kana, muni);
        d.townRomaji.emplace(std::make_tuple(pref, muni, static_cast<UInt32>(std::stoul(f[0])), kanji),
                             kanji.empty() ? std::string() : RomajiKey(f[6]));
        ++mReport.romajiRows;
    }
}

void DictBuilder::AddTelephoneList(std::string_view bytes)
{
    size_t at = 0;
    for (UInt32 line = 1; at < bytes.size(); ++line) {
        size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string row(bytes.substr(at, end - at));
        at = end + 1;
        // A '#' starts a comment anywhere in the line, not just at its beginning.
        size_t hash = row.find('#');
        if (hash != std::string::npos) row.erase(hash);
        row = Trim(row);
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.empty()) continue;
        size_t comma = row.find(',');
        std::string prefix = comma == std::string::npos ? row : Trim(row.substr(0, comma));
        std::string jis = comma == std::string::npos ? std::string() : Trim(row.substr(comma + 1));
        prefix.erase(std::remove(prefix.begin(), prefix.end(), '-'), prefix.end());
        // Hyphens and one leading zero are removed, so "03-1234" becomes 31234.
        if (!prefix.empty() && prefix[0] == '0') prefix.erase(0, 1);
        // Five digits at most keep the number below 100000, the size of the offset table in
        // TelephoneParts.
        if (prefix.empty() || prefix.size() > 5 || !AllDigits(prefix) || jis.size() != 5 || !AllDigits(jis)) {
            mReport.messages.push_back("telephone line " + std::to_string(line) + ": not a prefix and a 5-digit code");
            continue;
        }
        // Whether the municipality exists is left to TelephoneParts, so this list may be added
        // before the area list.
        mImpl->telephone[static_cast<UInt32>(std::stoul(prefix))].insert(static_cast<UInt32>(std::stoul(jis)));
        ++mReport.telephoneRows;
    }
}

namespace {

// An old code column as stored: 3 digits as they are, 5 digits as area * 100 + district; 0 for
// none and for 5-digit codes below area 010, which would read as 3-digit ones.
UInt32 OldCodeOf(const std::string& text)
{
    std::string old = Trim(text);
    if (!AllDigits(old) || (old.size() != 3 && old.size() != 5)) return 0;
    UInt32 v = old.size() == 3 ? std::stoul(old) : std::stoul(old.substr(0, 3)) * 100 + std::stoul(old.substr(3));
    // "01005" gives 1005 and is kept, while "00912" gives 912 and becomes 0. Here 0 means that the
    // company has no old code, and BuildCorporate leaves it out of the old-code part.
    return old.size() == 5 && v <= 1000 ? 0 : v;
}

}  // namespace

void DictBuilder::AddCorporateList(std::string_view bytes)
{
    bool utf8 = false;
    auto rows = ParseCsv(bytes, utf8);
    for (auto& row : rows) {
        auto& f = row.fields;
        UInt32 jis = CheckedMunicipality(row, 13, 7, mReport);
        if (!jis) continue;
        if (f[2].empty()) {
            RowMessage(row, "corporate name missing", mReport);
            continue;
        }
        Impl::Company c;
        c.jis = jis;
        c.name = CutAt(f[2], 99);
        c.kana = CutAt(f[1], 99);
        std::string town = f[5], none;
        // Cleaning the town as the area list does lets BuildCorporate find the main dictionary's
        // town by plain comparison. This list has no reading for the town, so an empty string
        // takes its place.
        CleanTown(town, none, f[4]);
        c.town = town;
        c.street = CutAt(f[6], 99);
        c.office = CutAt(f[9], 99);
        c.zip = std::stoul(f[7]);
        c.oldZip = OldCodeOf(f[8]);
        c.postBox = f[10] == "1";
        mImpl->companies.push_back(std::move(c));
        ++mReport.corporateRows;
    }
}

// The parts of the main dictionary, filled phase by phase.
struct MainParts {
    // The phases share this object: TownParts collects the postal codes and names that ZipParts
    // and NameParts later write, so it has to run before them. BuildMain finally puts the byte
    // buffers into the file.
    Bytes l12, jisx, elements, direct, zipRecords, zipPrefix, oldRecords, oldIndex;
    Bytes kanjiPart, kanjiIndex, kanaPart, kanaIndex, romajiPart, romajiIndex, telData, telIndex;
    std::map<UInt32, std::vector<UInt32>> zipCodes;  // 7-digit code -> A34 codes
    std::vector<NameEntry> kanjiNames, kanaNames, romajiNames;
};

std::string DictBuilder::Impl::PrefKanji(UInt32 jis) { return NoSpaces(prefs[jis / 1000].kanji); }

std::string DictBuilder::Impl::MuniRomaji(UInt32 jis)
{
    // The names are compared without spaces, as AddRomajiList stored them. A municipality missing
    // from that list gets an empty name, not an error.
    auto it = muniRomaji.find({PrefKanji(jis), NoSpaces(munis[jis].kanji)});
    return it == muniRomaji.end() ? std::string() : it->second;
}

bool DictBuilder::Impl::MunicipalityPart(MainParts& m, Report& report)
{
    // Municipality rows: prefectures, then each prefecture's children, then group members. A
    // member of a county is split into its county (a group) and the rest, so that it is found
    // with and without its county; a name too long for a row is split the same way at its county
    // or city.
    struct Row {
        std::string kanji, kana;
        // Both are row numbers, with -1 for none. They are stored as signed 16-bit values, which
        // sets the limit of 32767 rows checked below.
        SInt16 parent = -1, firstChild = -1;
        UInt8 childCount = 0, kind = 0;
        UInt16 jiscode = 0;
        std::string romaji;
    };
    const bool romaji = HaveRomaji();
    std::vector<Row> rows;
    std::map<UInt32, UInt32> prefRow;
    // The prefectures take the first rows, so a child's parent row is already known when the child
    // is added.
    for (auto& [p, P] : prefs) {
        prefRow[p] = static_cast<UInt32>(rows.size());
        rows.push_back({P.kanji, P.kana, -1, -1, 0, fmt::kKindPrefecture, static_cast<UInt16>(p * 1000), {}});
    }
    struct Group {
        std::string kanji, kana;
        UInt32 pref;
        std::vector<UInt32> members;  // jiscodes
        UInt32 row = 0;
    };
    std::vector<Group> groups;
    std::map<UInt32, std::vector<std::pair<bool, UInt32>>> children;  // pref -> (isGroup, jis|group)
    std::map<UInt32, std::string> memberName, memberKana;
    for (auto& [jis, M] : munis) {
        UInt32 p = jis / 1000;
        size_t county = FindChar(M.kanji, SJ("郡"));
        bool member = county != std::string::npos && county + 2 < M.kanji.size();
        // A name that has no county part and fits a row becomes a direct child of its prefecture.
        if (!member && M.kanji.size() <= fmt::kL12KanjiMax) {
            children[p].push_back({false, jis});
            continue;
        }
        size_t cut = member ? county : FindChar(M.kanji, SJ("市"));
        if (cut == std::string::npos || cut + 2 >= M.kanji.size()) {
            report.messages.push_back("municipality " + std::to_string(jis) + ": name cut to " +
                                       std::to_string(fmt::kL12KanjiMax) + " bytes");
            M.kanji = CutAt(M.kanji, fmt::kL12KanjiMax);
            children[p].push_back({false, jis});
            continue;
        }
        // cut is the byte offset of the dividing character, and the 2 bytes of that character stay
        // with the group: "西多摩郡檜原村" is divided at byte 6 into an 8-byte group and a 6-byte member.
        std::string group = CutAt(M.kanji.substr(0, cut + 2), fmt::kL12KanjiMax);
        memberName[jis] = CutAt(M.kanji.substr(cut + 2), fmt::kL12KanjiMax);
        // The county's reading ends with "ｸﾞﾝ"; without it the member keeps the whole reading.
        std::string groupKana;
        memberKana[jis] = M.kana;
        size_t gun = member ? M.kana.find("\xB8\xDE\xDD") : std::string::npos;
        if (gun != std::string::npos && gun + 3 < M.kana.size()) {
            groupKana = M.kana.substr(0, gun + 3);
            memberKana[jis] = M.kana.substr(gun + 3);
        }
        // The prefecture is part of the comparison, so groups of the same name in two prefectures
        // stay apart.
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& x) { return x.pref == p && x.kanji == group; });
        if (g == groups.end()) {
            // The group's number is recorded because its row does not exist yet; the row number is
            // filled in when the children are written.
            children[p].push_back({true, static_cast<UInt32>(groups.size())});
            groups.push_back({group, groupKana, p, {}, 0});
            g = groups.end() - 1;
        }
        g->members.push_back(jis);
    }
    for (auto& [p, list] : children) {
        // The reference is used up before the loop adds rows, because a push_back may move the
        // vector and leave it dangling. The same holds for the groups below.
        Row& pr = rows[prefRow[p]];
        if (list.size() > 255) {
            report.messages.push_back("prefecture " + std::to_string(p) + " has more than 255 municipalities");
            return false;
        }
        // Children are found as a run of childCount rows from firstChild, so a prefecture's
        // children must be added without other rows in between.
        pr.firstChild = static_cast<SInt16>(rows.size());
        pr.childCount = static_cast<UInt8>(list.size());
        for (auto [isGroup, id] : list) {
            if (isGroup) {
                groups[id].row = static_cast<UInt32>(rows.size());
                rows.push_back({groups[id].kanji, groups[id].kana, static_cast<SInt16>(prefRow[p]), -1, 0, fmt::kKindGroup, 0,
                                {}});
            } else {
                auto& M = munis[id];
                rows.push_back({M.kanji, M.kana, static_cast<SInt16>(prefRow[p]), -1, 0, fmt::kKindMunicipality,
                                static_cast<UInt16>(id), {}});
            }
        }
    }
    // Group members come after all direct children for the same reason: placed beside their group,
    // they would break up the prefecture's run.
    for (auto& g : groups) {
        Row& gr = rows[g.row];
        gr.firstChild = static_cast<SInt16>(rows.size());
        gr.childCount = static_cast<UInt8>(std::min<size_t>(g.members.size(), 255));
        for (UInt32 jis : g.members)
            rows.push_back({memberName[jis], memberKana[jis], static_cast<SInt16>(g.row), -1, 0, fmt::kKindMember,
                            static_cast<UInt16>(jis), {}});
    }
    if (rows.size() > 32767) {
        report.messages.push_back("too many municipality rows");
        return false;
    }

    // A record is one to three zero-terminated names followed by 8 fixed bytes. Whether the
    // reading and the romaji are present is decided for the whole file, so a row without one
    // stores an empty string. Groups have no romaji of their own, and a row number of -1 is
    // written as 0xFFFF.
    for (auto& r : rows) {
        m.l12.str0(r.kanji);
        if (haveKana) m.l12.str0(r.kana);
        if (romaji) {
            std::string name = r.romaji;
            if (r.kind == fmt::kKindPrefecture) {
                auto it = prefRomaji.find(NoSpaces(r.kanji));
                if (it != prefRomaji.end()) name = it->second;
            } else if (r.kind == fmt::kKindMunicipality || r.kind == fmt::kKindMember) {
                name = MuniRomaji(r.jiscode);
            }
            m.l12.str0(name);
        }
        m.l12.be16(static_cast<UInt16>(r.parent));
        m.l12.be16(static_cast<UInt16>(r.firstChild));
        m.l12.u8(r.childCount);
        m.l12.u8(r.kind);
        m.l12.be16(r.jiscode);
    }
    return true;
}

bool DictBuilder::Impl::TownParts(MainParts& m, Report& report)
{
    // Jiscode rows, towns and their m.direct positions.
    if (munis.size() > fmt::kMaxJindex + 1) {
        report.messages.push_back("more than 4096 municipalities");
        return false;
    }
    const bool romaji = HaveRomaji();
    jindexOf.clear();
    UInt32 jindex = 0;
    for (auto& [jis, M] : munis) {
        if (M.towns.size() > fmt::kMaxPosition) {
            report.messages.push_back("municipality " + std::to_string(jis) + " has too many towns");
            return false;
        }
        // The index is the number of the row written next. A row is 2 + 2 + 2 + 3 = 9 bytes, so
        // the row of index n starts at 9 * n.
        jindexOf[jis] = jindex;
        m.jisx.be16(jis);
        m.jisx.be16(static_cast<UInt32>(M.towns.size()));
        m.jisx.be16(0);
        m.jisx.be24(m.elements.size());
        // Remembers where the length placeholder stands. It is filled in after the towns and does
        // not count its own 4 bytes.
        UInt32 blockAt = m.elements.size();
        m.elements.be32(0);
        for (UInt32 pos = 0; pos < M.towns.size(); ++pos) {
            const auto& t = M.towns[pos];
            // Adds the town's offset before its record is written, so the table lists the towns in
            // the order of municipality and position.
            m.direct.be24(m.elements.size());
            m.elements.be24(0);  // no block records under the town
            m.elements.be16(0);
            m.elements.str0(t.kanji);
            if (haveKana) m.elements.str0(t.kana);
            if (romaji) {
                std::string tr;
                if (!t.kanji.empty()) {
                    // The key includes the postal code and the cleaned name, so two towns of one
                    // name in a municipality can have different romaji.
                    auto it = townRomaji.find({PrefKanji(jis), NoSpaces(M.kanji), t.zip, t.kanji});
                    if (it != townRomaji.end()) tr = it->second;
                }
                m.elements.str0(tr);
                if (!tr.empty()) m.romajiNames.push_back({tr, jindex, pos, fmt::kEntryTown});
            }
            m.elements.be24(t.zip);
            // Index 2 and position 5 make the code 0x00020005. Codes are added in ascending order
            // because both numbers only rise.
            m.zipCodes[t.zip].push_back((jindex << 16) | pos);
            // The empty test is needed because DoubleByteOnly accepts empty text, which
            // WriteNamePart could not index. A name with single-byte characters stays out of the
            // kanji part but keeps its town record.
            if (!t.kanji.empty() && DoubleByteOnly(t.kanji))
                m.kanjiNames.push_back({t.kanji, jindex, pos, fmt::kEntryTown});
            if (!t.kana.empty()) m.kanaNames.push_back({t.kana, jindex, pos, fmt::kEntryTown});
            ++report.towns;
        }
        if (!M.towns.empty()) m.elements.patchBE32(blockAt, m.elements.size() - blockAt - 4);
        ++jindex;
    }
    report.municipalities = jindex;
    // Positions in this part are stored in 24 bits, and the format's limit is 0x7FFFFF.
    if (m.elements.size() > 0x7FFFFF) {
        report.messages.push_back("the town records exceed the 8 MiB the format can address");
        return false;
    }
    // One entry with a full-width space keeps the kanji part from being empty, since PutPart would
    // leave an empty part out of the file.
    if (m.kanjiNames.empty()) m.kanjiNames.push_back({SJ("　"), 0, fmt::kMunicipalityPosition, fmt::kEntryTown});
    return true;
}

// The 7-digit codes: by their first three digits, the towns each names.
bool DictBuilder::Impl::ZipParts(MainParts& m, Report& report)
{
    std::vector<UInt32> prefix(fmt::kZipPrefixCount, fmt::kNoOffset24);
    for (auto& [code, list] : m.zipCodes) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        // Seven digits divided by 1000 leave the first four: 1234567 uses slot 1234. The codes
        // come in ascending order, so those of one slot lie together and its first offset is
        // enough to reach them.
        UInt32 p = code / 1000;
        if (prefix[p] == fmt::kNoOffset24) prefix[p] = m.zipRecords.size();
        UInt32 at = m.zipRecords.size();
        m.zipRecords.be24(code);
        // A placeholder for the record length, 3 bytes into the record. The length covers the
        // whole record: one town at a position below 256 gives 3 + 2 + 1 + 2 + 1 = 9.
        m.zipRecords.be16(0);
        WriteBlockList(m.zipRecords, list);
        UInt32 len = m.zipRecords.size() - at;
        // The length field has 16 bits, so a larger record fails the build instead of being stored
        // with a wrapped length.
        if (len > 0xFFFF) {
            report.messages.push_back("postal code " + std::to_string(code) + " names too many towns");
            return false;
        }
        endian::WriteBE16(&m.zipRecords.b[at + 3], static_cast<UInt16>(len));
        ++report.zipCodes;
    }
    for (UInt32 v : prefix) m.zipPrefix.be24(v);
    if (m.zipRecords.size() > 0x7FFFFF) {
        report.messages.push_back("the postal-code records exceed 8 MiB");
        return false;
    }
    return true;
}

void DictBuilder::Impl::OldCodeParts(MainParts& m, Report& report)
{
    // Old 3- and 5-digit codes, when they fit their parts.
    std::map<UInt32, std::vector<UInt32>> oldCodes;
    // Municipalities are visited in ascending order, so the list of each old code is sorted
    // without further work.
    for (auto& [jis, M] : munis)
        for (UInt32 c : M.oldCodes) oldCodes[c].push_back(jis);
    WriteOldCodes(oldCodes, m.oldRecords, m.oldIndex);
    if (m.oldIndex.size() >= fmt::kIndexPartLimit || m.oldRecords.size() >= fmt::kIndexPartLimit) {
        report.messages.push_back("the old postal codes do not fit their parts and were left out");
        // Index and records are cleared together, since neither is of use without the other. The
        // dictionary is still written, without old codes.
        m.oldIndex.b.clear();
        m.oldRecords.b.clear();
    }
}

// The town-name parts and their letter indexes, in kanji, kana and romaji.
bool DictBuilder::Impl::NameParts(MainParts& m, Report& report)
{
    // TownParts guarantees at least one entry here, and names of at least two bytes.
    WriteNamePart(m.kanjiNames, true, m.kanjiPart, m.kanjiIndex);
    if (haveKana && !m.kanaNames.empty()) WriteNamePart(m.kanaNames, false, m.kanaPart, m.kanaIndex);
    if (m.kanjiIndex.size() >= fmt::kIndexPartLimit || m.kanaIndex.size() >= fmt::kIndexPartLimit) {
        report.messages.push_back("a letter index exceeds its part limit");
        return false;
    }
    if (m.kanjiPart.size() > 0x7FFFFF || m.kanaPart.size() > 0x7FFFFF) {
        report.messages.push_back("a town-name part exceeds 8 MiB");
        return false;
    }
    if (HaveRomaji()) {
        // As with the kanji names, one entry that names no town keeps the romaji part present when
        // no town matched the list.
        if (m.romajiNames.empty()) m.romajiNames.push_back({"-", 0, fmt::kMunicipalityPosition, fmt::kEntryTown});
        WriteNamePart(m.romajiNames, false, m.romajiPart, m.romajiIndex);
        if (m.romajiIndex.size() >= fmt::kIndexPartLimit || m.romajiPart.size() > 0x7FFFFF) {
            report.messages.push_back("the romaji names exceed their parts");
            return false;
        }
    }
    if (haveKana && m.kanaPart.size() == 0) {
        // Kana names of the municipality table need the kana part to be present.
        m.kanaNames.push_back({" ", 0, fmt::kMunicipalityPosition, fmt::kEntryTown});
        WriteNamePart(m.kanaNames, false, m.kanaPart, m.kanaIndex);
    }
    return true;
}

void DictBuilder::Impl::TelephoneParts(MainParts& m, Report& report)
{
    // Telephone prefixes: the index (100,000 offsets) and the area-code lists of the towns.
    if (!telephone.empty()) {
        // The table has a slot for every number of up to five digits and takes 300,000 bytes in
        // the file. Prefixes without towns keep kNoOffset24.
        std::vector<UInt32> offsets(100000, fmt::kNoOffset24);
        for (auto& [prefix, codes] : telephone) {
            std::vector<UInt32> list;
            for (UInt32 jis : codes) {
                // An unknown municipality is reported and passed over, while the others of the
                // same prefix are still used.
                auto muni = munis.find(jis);
                auto jx = jindexOf.find(jis);
                if (muni == munis.end() || jx == jindexOf.end()) {
                    report.messages.push_back("telephone prefix " + std::to_string(prefix) + ": no municipality " +
                                               std::to_string(jis));
                    continue;
                }
                // The codes rise by municipality and then by position, which is the order
                // WriteBlockList needs, so no sorting follows.
                for (UInt32 pos = 0; pos < muni->second.towns.size(); ++pos) list.push_back((jx->second << 16) | pos);
            }
            if (list.empty()) continue;
            offsets[prefix] = m.telData.size();
            WriteBlockList(m.telData, list);
        }
        for (UInt32 v : offsets) m.telIndex.be24(v);
        if (m.telData.size() > 0x7FFFFF) {
            report.messages.push_back("the telephone records exceed 8 MiB and were left out");
            m.telData.b.clear();
            m.telIndex.b.clear();
        }
    }
}

bool DictBuilder::BuildMain(std::string& out)
{
    Impl& d = *mImpl;
    if (d.munis.empty()) {
        mReport.messages.push_back("the area list holds no usable row");
        return false;
    }
    if (!d.shortOldCodes.empty())
        mReport.messages.push_back(std::to_string(d.shortOldCodes.size()) +
                                   " old 5-digit codes below area 010 cannot be stored and were left out");
    MainParts m;
    // The order is fixed: TownParts fills the postal codes and names that the later phases read,
    // and jindexOf for TelephoneParts. A failure here or in NameParts returns before out is
    // changed.
    if (!d.MunicipalityPart(m, mReport) || !d.TownParts(m, mReport) || !d.ZipParts(m, mReport)) return false;
    d.OldCodeParts(m, mReport);
    if (!d.NameParts(m, mReport)) return false;
    d.TelephoneParts(m, mReport);

    out = Header(mDate);
    // The parts lie in the file in the order of these calls, but a reader finds them through the
    // header slots, so a part that was left out disturbs no other.
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotL12], m.l12);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotTelA], m.telData);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotTelB], m.telIndex);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotKanjiNames], m.kanjiPart);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotKanjiIndex], m.kanjiIndex);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotKanaNames], m.kanaPart);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotKanaIndex], m.kanaIndex);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotRomajiNames], m.romajiPart);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotRomajiIndex], m.romajiIndex);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotOldZipRecords], m.oldRecords);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotOldZipIndex], m.oldIndex);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotZipRecords], m.zipRecords);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotZipPrefix], m.zipPrefix);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotJisx], m.jisx);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotElements], m.elements);
    PutPart(out, fmt::kV5SlotOffset[fmt::kSlotDirect], m.direct);
    return true;
}

bool DictBuilder::BuildCorporate(std::string& out)
{
    Impl& d = *mImpl;
    // Companies by municipality; each company is one group of one element, associated with the
    // main dictionary's town of the same name.
    std::map<UInt32, std::vector<const Impl::Company*>> byJis;
    // Pointers into the companies vector are kept from here on, so it must not grow while this
    // method runs.
    for (auto& c : d.companies) byJis[c.jis].push_back(&c);

    Bytes jisx, elements, direct, zipRecords, zipPrefix;
    std::map<UInt32, std::vector<UInt32>> zipCodes;
    std::map<UInt32, std::set<UInt32>> oldCodes;  // old code -> jiscodes of its companies
    std::vector<NameEntry> kanjiNames, kanaNames;
    // The corporate file numbers just the municipalities that have companies, starting from 0, so
    // these indexes differ from those of the main dictionary.
    UInt32 jindex = 0;
    if (byJis.size() > fmt::kMaxJindex + 1) {
        mReport.messages.push_back("more than 4096 municipalities with corporate codes");
        return false;
    }
    for (auto& [jis, list] : byJis) {
        auto muni = d.munis.find(jis);
        if (muni == d.munis.end())
            mReport.messages.push_back("corporate codes of municipality " + std::to_string(jis) +
                                       " have no municipality in the area list");
        // Groups by associated town, in the order of their first company; by default one group
        // a company. With groups by town every company also has an entry of its own, after the
        // group entries, and its codes and names name that entry.
        std::vector<UInt32> assocOf(list.size(), fmt::kMunicipalityPosition);
        std::vector<std::vector<UInt32>> groups;
        std::map<UInt32, UInt32> groupOf;
        for (UInt32 k = 0; k < list.size(); ++k) {
            const auto& c = *list[k];
            // Names are compared byte for byte, and the first town of that name is taken even if
            // several share it. A company without a match keeps kMunicipalityPosition.
            if (muni != d.munis.end() && !c.town.empty()) {
                for (UInt32 t = 0; t < muni->second.towns.size(); ++t)
                    if (muni->second.towns[t].kanji == c.town) {
                        assocOf[k] = t;
                        break;
                    }
            }
            // For companies in towns 4, 7 and 4 the default gives three groups of one. With groups
            // by town it gives two, the first holding companies 0 and 2, and groupOf finds the
            // group that is already there.
            auto [it, fresh] = groupOf.emplace(assocOf[k], static_cast<UInt32>(groups.size()));
            if (!mGroupsByTown || fresh) groups.emplace_back();
            groups[mGroupsByTown ? it->second : groups.size() - 1].push_back(k);
        }
        UInt32 entries = mGroupsByTown ? static_cast<UInt32>(list.size()) : 0;
        bool groupTooBig = false;
        // The group's size shares a 16-bit field with flags, which leaves 12 bits or 0xFFF for the
        // count.
        for (auto& g : groups) groupTooBig = groupTooBig || g.size() > 0xFFF;
        if (groupTooBig || groups.size() + entries > fmt::kMaxPosition) {
            mReport.messages.push_back("municipality " + std::to_string(jis) + " has too many companies");
            return false;
        }
        jisx.be16(jis);
        jisx.be16(static_cast<UInt32>(groups.size()));
        jisx.be16(entries);
        jisx.be24(elements.size());
        UInt32 blockAt = elements.size();
        elements.be32(0);
        Bytes entryPart;
        // Entries are numbered after the groups. In the example with two groups, company 0 gets
        // position 2, company 2 gets 3 and company 1 gets 4, because they are numbered group by
        // group.
        UInt32 entry = static_cast<UInt32>(groups.size());
        for (UInt32 g = 0; g < groups.size(); ++g) {
            UInt32 assoc = assocOf[groups[g][0]];
            // Remembers the start of the group, so the 24-bit length written as 0 can be filled in
            // once its companies are complete.
            UInt32 groupAt = elements.size();
            direct.be24(groupAt);
            direct.be16(assoc);
            elements.be24(0);
            elements.be16(static_cast<UInt32>(groups[g].size()));  // no flags
            elements.be16(assoc);
            for (UInt32 k : groups[g]) {
                const auto& c = *list[k];
                UInt32 pos = mGroupsByTown ? entry++ : g;
                if (mGroupsByTown) {
                    // Rows for single companies are collected aside and appended after the group
                    // rows, so that their order in the table agrees with the positions given by
                    // entry.
                    entryPart.be24(elements.size());
                    entryPart.be16(assoc);
                }
                elements.str0(c.name);
                elements.str0(c.kana);
                elements.str0(c.office);
                elements.str0(c.postBox ? "1" : "0");
                elements.be24(c.zip);
                elements.str0(c.street);
                elements.str0(c.town);
                elements.str0("");
                // The code refers to the company's own entry with groups by town, and otherwise to
                // its group, which holds this one company.
                zipCodes[c.zip].push_back((jindex << 16) | pos);
                if (c.oldZip) oldCodes[c.oldZip].insert(jis);
                UInt8 kind = c.postBox ? fmt::kEntryPostBox : fmt::kEntryCompany;
                if (DoubleByteOnly(c.name)) kanjiNames.push_back({c.name, jindex, pos, kind});
                if (!c.kana.empty()) kanaNames.push_back({c.kana, jindex, pos, kind});
                ++mReport.companies;
            }
            elements.patchBE24(groupAt, elements.size() - groupAt);
        }
        direct.b += entryPart.b;
        elements.patchBE32(blockAt, elements.size() - blockAt - 4);
        ++jindex;
    }
    if (jindex == 0) {
        // The smallest corporate dictionary that opens: one municipality row without companies
        // and one name record that names no company.
        jisx.be16(1100);
        jisx.be16(0);
        jisx.be16(0);
        jisx.be24(0);
        elements.be32(0);
    }
    // The same guard as in the main dictionary: without a double-byte company name the kanji part
    // would be empty and be left out.
    if (kanjiNames.empty()) kanjiNames.push_back({SJ("　"), 0, fmt::kMunicipalityPosition, fmt::kEntryCompany});
    if (elements.size() > 0x7FFFFF) {
        mReport.messages.push_back("the corporate records exceed 8 MiB");
        return false;
    }

    // The companies' old codes, each with the municipalities that have companies under it.
    Bytes oldRecords, oldIndex;
    WriteOldCodes(oldCodes, oldRecords, oldIndex);
    // Old codes are optional, so an overflow drops both parts with a message and the build goes
    // on.
    if (oldIndex.size() >= fmt::kIndexPartLimit || oldRecords.size() >= fmt::kIndexPartLimit) {
        mReport.messages.push_back("the old corporate postal codes do not fit their parts and were left out");
        oldIndex.b.clear();
        oldRecords.b.clear();
    }

    if (!zipCodes.empty()) {
        std::vector<UInt32> prefix(fmt::kZipPrefixCount, fmt::kNoOffset24);
        for (auto& [code, list] : zipCodes) {
            // With groups by town, positions do not follow the order in which the companies were
            // read, while WriteBlockList needs ascending codes.
            std::sort(list.begin(), list.end());
            UInt32 p = code / 1000;
            if (prefix[p] == fmt::kNoOffset24) prefix[p] = zipRecords.size();
            UInt32 at = zipRecords.size();
            zipRecords.be24(code);
            zipRecords.be16(0);
            WriteBlockList(zipRecords, list);
            // The record length is filled in at byte 3, behind the 3-byte code, as in ZipParts.
            endian::WriteBE16(&zipRecords.b[at + 3], static_cast<UInt16>(zipRecords.size() - at));
        }
        for (UInt32 v : prefix) zipPrefix.be24(v);
    }

    Bytes kanjiPart, kanjiIndex, kanaPart, kanaIndex;
    WriteNamePart(kanjiNames, true, kanjiPart, kanjiIndex);
    if (!kanaNames.empty()) WriteNamePart(kanaNames, false, kanaPart, kanaIndex);
    if (kanjiIndex.size() >= fmt::kIndexPartLimit || kanaIndex.size() >= fmt::kIndexPartLimit) {
        mReport.messages.push_back("a corporate letter index exceeds its part limit");
        return false;
    }

    // out is assigned only here, after the checks that can fail, so a failed build leaves the
    // caller's string as it was.
    out = Header(mDate);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpKanjiNames], kanjiPart);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpKanjiIndex], kanjiIndex);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpKanaNames], kanaPart);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpKanaIndex], kanaIndex);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpOldZipRecords], oldRecords);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpOldZipIndex], oldIndex);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpZipRecords], zipRecords);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpZipPrefix], zipPrefix);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpJisx], jisx);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpElements], elements);
    PutPart(out, fmt::kCorpSlotOffset[fmt::kCorpDirect], direct);
    return true;
}

namespace {

bool ReadWhole(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool WriteReplacing(const std::filesystem::path& path, const std::string& bytes)
{
    return files::ReplaceFileContents(path.string(), bytes) == noErr;
}

}  // namespace

// Reads the lists, builds both dictionaries in memory and then writes them. The result is 0 on
// success, 1 when the lists give no usable dictionary and 2 when a file cannot be read or written.
// Messages are added to the log in both outcomes of the build.
int Run(const std::string& areaPath, const std::string& corporatePath, const std::string& outFolder,
        std::string& log, const std::string& telephonePath, const std::string& romajiPath, std::string* summary)
{
    DictBuilder b;
    Report& r = b.report();
    struct List {
        const std::string& path;
        void (DictBuilder::*add)(std::string_view);
        // Refers to the live counter in the report, so the test after the list has been added sees
        // the rows just counted.
        const UInt32& rows;
        bool required;
    };
    const List lists[] = {
        {areaPath, &DictBuilder::AddAreaList, r.areaRows, true},
        {corporatePath, &DictBuilder::AddCorporateList, r.corporateRows, false},
        {telephonePath, &DictBuilder::AddTelephoneList, r.telephoneRows, false},
        {romajiPath, &DictBuilder::AddRomajiList, r.romajiRows, false},
    };
    bool empty = false;
    for (const List& list : lists) {
        // An optional list without a path is left out. The area list is tried even with an empty
        // path, so that a missing one is reported as unreadable.
        if (list.path.empty() && !list.required) continue;
        std::string bytes;
        if (!ReadWhole(list.path, bytes)) {
            log += "cannot read " + list.path + "\n";
            return 2;
        }
        (b.*list.add)(bytes);
        // A list that was named but yields nothing fails the run, yet the remaining lists are
        // still read so that their messages appear together.
        if (list.rows == 0) {
            r.messages.push_back(list.path + ": the list yields no row");
            empty = true;
        }
    }
    std::string main, corp;
    // No file is touched until both dictionaries have been built, so bad input leaves the existing
    // pair in place.
    bool ok = !empty && b.BuildMain(main) && b.BuildCorporate(corp);
    for (auto& m : r.messages) log += m + "\n";
    if (!ok) return 1;
    std::error_code ec;
    // An error is not examined here, because a folder that could not be made shows up when the
    // first file is written.
    std::filesystem::create_directories(outFolder, ec);
    std::filesystem::path folder(outFolder);
    if (!WriteReplacing(folder / "Lantrex.dic", main) || !WriteReplacing(folder / "Zedrowin.dic", corp)) {
        log += "cannot write the dictionaries into " + outFolder + "\n";
        return 2;
    }
    (summary ? *summary : log) += std::to_string(r.municipalities) + " municipalities, " + std::to_string(r.towns) + " towns, " +
               std::to_string(r.zipCodes) + " postal codes, " + std::to_string(r.companies) + " corporate codes\n";
    return 0;
}

}  // namespace mkdict
