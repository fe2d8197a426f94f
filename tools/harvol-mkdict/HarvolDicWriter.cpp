/*
 * Turns a UTF-8 list of renamed places into the bytes of a dictionary file and saves them.
 * ParseList checks the lines and converts their names to Shift-JIS; BuildDictionary gathers the
 * entries into one block per municipality, writes a name table that points to the blocks, and puts
 * a 256-byte header in front. The functions stop at the first error and describe it in the error
 * string. BuildDictionary checks the date stamp again but takes the version as given, so
 * ParseVersion has to vet one that comes from a user.
 */
#include "tools/harvol-mkdict/HarvolDicWriter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/core/Endian.h"
#include "platform/files/SafeSave.h"
#include "platform/text/CP932.h"

namespace harvol_mkdict {

namespace {

// The limits count Shift-JIS bytes after conversion, so the 80 bytes of a town hold 40 double-byte
// characters.
constexpr std::size_t kMaxL12Name = 253;
constexpr std::size_t kMaxTown = 80;
constexpr std::size_t kMaxCompany = 300;

std::string At(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Splits one line into fields; false for an unterminated quote.
bool SplitFields(std::string_view line, std::vector<std::string>& fields)
{
    fields.clear();
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes stands for one quote: "a""b" gives a"b. The extra
                // step skips the second of the pair.
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty() && !wasQuoted) {
            // A quote opens a quoted field only as its first character. Inside ab"c, or after a
            // leading space, it is plain text, because trimming happens later in ParseList.
            quoted = wasQuoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    if (quoted) return false;
    // The last field has no comma after it and is added here, so a line with seven commas gives
    // eight fields.
    fields.push_back(field);
    return true;
}

std::string Trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool ToShiftJIS(const std::string& utf8, std::size_t limit, const char* what, int line, std::string& out,
                std::string& error)
{
    if (!cp932::Representable(utf8)) {
        error = At(line, std::string(what) + " has a character without a Shift-JIS code");
        return false;
    }
    out = cp932::FromUTF8(utf8);
    // The names are stored with a terminating zero, so a NUL inside one would end it early and
    // shift the fields that follow.
    if (out.find('\0') != std::string::npos) {
        error = At(line, std::string(what) + " holds a NUL");
        return false;
    }
    if (out.size() > limit) {
        error = At(line, std::string(what) + " is longer than " + std::to_string(limit) + " bytes in Shift-JIS");
        return false;
    }
    return true;
}

void PutLE16(std::string& b, std::uint16_t v)
{
    char x[2];
    endian::WriteLE16(x, v);
    b.append(x, 2);
}

void PutLE32(std::string& b, std::uint32_t v)
{
    char x[4];
    endian::WriteLE32(x, v);
    b.append(x, 4);
}

void PutZ(std::string& b, const std::string& s)
{
    b += s;
    b += '\0';
}

}  // namespace

bool ParseList(std::string_view utf8, std::vector<Entry>& entries, std::string& error)
{
    // On failure the entries read so far stay in the vector, so a caller may use it only after a
    // true result.
    entries.clear();
    if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    int lineNumber = 0;
    std::size_t pos = 0;
    std::vector<std::string> fields;
    // The comparison includes the end position, which lets a last line without a line break be
    // read. After a final line break, and for empty input, it yields one empty line that is
    // skipped.
    while (pos <= utf8.size()) {
        std::size_t end = utf8.find('\n', pos);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view line = utf8.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The empty test comes first because front() needs at least one character. A '#' marks a
        // comment only in the first column.
        if (Trim(std::string(line)).empty() || line.front() == '#') continue;
        if (!SplitFields(line, fields)) {
            error = At(lineNumber, "a quoted field is not closed");
            return false;
        }
        if (fields.size() < 8 || fields.size() > 9) {
            error = At(lineNumber, "expected 8 or 9 fields, found " + std::to_string(fields.size()));
            return false;
        }
        // Trimming follows the splitting, so spaces inside quotes at the ends of a field are
        // removed as well.
        for (auto& f : fields) f = Trim(f);
        Entry e;
        e.line = lineNumber;
        if (!ToShiftJIS(fields[0], kMaxL12Name, "the prefecture", lineNumber, e.prefecture, error) ||
            !ToShiftJIS(fields[1], kMaxL12Name, "the former municipality", lineNumber, e.former, error) ||
            !ToShiftJIS(fields[2], kMaxL12Name, "the current municipality", lineNumber, e.current, error) ||
            !ToShiftJIS(fields[3], kMaxTown, "the town", lineNumber, e.town, error) ||
            !ToShiftJIS(fields[4], kMaxTown, "the current town", lineNumber, e.currentTown, error) ||
            !ToShiftJIS(fields[6], kMaxCompany, "the company name", lineNumber, e.company, error))
            return false;
        if (e.prefecture.empty() || e.former.empty() || e.current.empty()) {
            error = At(lineNumber, "the prefecture and both municipality names are required");
            return false;
        }
        if (fields[5] == "1") e.kind = 1;
        else if (fields[5] == "2") e.kind = 2;
        else {
            error = At(lineNumber, "the entry kind must be 1 or 2");
            return false;
        }
        std::string digits;
        for (char c : fields[7]) {
            if (c >= '0' && c <= '9') digits += c;
            else if (c != '-') digits = "x";
        }
        if (digits.size() != 7) {
            error = At(lineNumber, "the postal code must have 7 digits");
            return false;
        }
        e.postalCode = static_cast<std::uint32_t>(std::stoul(digits));
        std::string flags = fields.size() == 9 ? fields[8] : std::string();
        if (flags == "wide") e.flags = 0x10;
        else if (flags == "number") e.flags = 0x40;
        else if (flags.empty()) e.flags = e.town.empty() ? 0x10 : 0;
        else {
            error = At(lineNumber, "the flags must be empty, \"wide\" or \"number\"");
            return false;
        }
        // Both flags describe the whole municipality, which contradicts a named town.
        if (e.flags != 0 && !e.town.empty()) {
            error = At(lineNumber, "a municipality-wide entry has no town");
            return false;
        }
        entries.push_back(std::move(e));
    }
    // Block sizes and order keys are stored in 16 bits. Keys start at 1, so 65535 entries use 1 to
    // 65535 without wrapping.
    if (entries.size() > 65535) {
        error = "more than 65535 entries";
        return false;
    }
    return true;
}

bool ParseVersion(std::string_view text, Options& options, std::string& error)
{
    if (text.size() != 4 || text[1] != '.' || text[0] < '1' || text[0] > '3' || text[2] < '0' || text[2] > '9' ||
        text[3] < '0' || text[3] > '9') {
        error = "the version must be M.NN from 1.00 to 3.19";
        return false;
    }
    int major = text[0] - '0';
    int minor = (text[2] - '0') * 10 + (text[3] - '0');
    // The character checks above still admit 3.20 to 3.99, which are refused here. The options
    // change only after both checks have passed.
    if (major == 3 && minor >= 20) {
        error = "the version must be M.NN from 1.00 to 3.19";
        return false;
    }
    options.major = major;
    options.minor = minor;
    return true;
}

bool ParseStamp(std::string_view text, Options& options, std::string& error)
{
    // The message is set in advance, so the early returns need not repeat it; success clears it
    // again.
    error = "the date stamp must be a date written YYYYMMDD";
    if (text.size() != 8) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto number = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    int year = number(0, 4), month = number(4, 2), day = number(6, 2);
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month range is tested before the month is used as an index into the table of days.
    // February of a leap year allows 28 + 1 = 29 days.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > days[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    options.stamp = std::string(text);
    error.clear();
    return true;
}

bool BuildDictionary(const std::vector<Entry>& entries, const Options& options, std::string& bytes,
                     std::string& error)
{
    const int m = options.major;
    const int n = options.minor;
    // The version decides which fields an entry has: 2.x has neither kind nor order key, 3.09 has
    // the kind, and 3.10 has both. The default 3.15 therefore writes both.
    const bool hasKind = m > 2;
    const bool hasOrderKey = m > 3 || (m == 3 && n > 9);
    Options checked;
    // The stamp is checked again because the header copies exactly eight bytes of it; the parsed
    // result itself is not used.
    if (!ParseStamp(options.stamp, checked, error)) return false;
    if (entries.empty()) {
        error = "the list holds no entry";
        return false;
    }

    // Municipalities in order of first appearance, each with its entries.
    std::map<std::tuple<std::string, std::string, std::string>, std::size_t> index;
    // blocks and heads grow together: slot i holds a municipality's entries and the first of them,
    // which later supplies the names. The map gives the slot, so its sorting does not affect the
    // file's order. The pointers need the caller's entries to stay in place.
    std::vector<std::vector<const Entry*>> blocks;
    std::vector<const Entry*> heads;
    for (const Entry& e : entries) {
        if (!hasKind && (e.kind != 1 || !e.company.empty())) {
            error = At(e.line, "company entries need version 3.00 or later");
            return false;
        }
        auto key = std::make_tuple(e.prefecture, e.former, e.current);
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.emplace(key, blocks.size()).first;
            blocks.emplace_back();
            heads.push_back(&e);
        }
        blocks[it->second].push_back(&e);
    }

    std::string l3;
    std::vector<std::uint32_t> blockOffsets;
    std::uint16_t orderKey = 0;
    std::map<const Entry*, std::uint16_t> orderOf;
    // Keys follow the whole list, not the block, so entries from different blocks can still be put
    // into list order.
    for (const Entry& e : entries) orderOf[&e] = ++orderKey;
    for (const auto& block : blocks) {
        // Offsets count from the start of this part, not of the file.
        blockOffsets.push_back(static_cast<std::uint32_t>(l3.size()));
        PutLE32(l3, 1);  // marker: the block holds elements
        PutLE16(l3, static_cast<std::uint16_t>(block.size()));
        PutLE16(l3, 0);
        // The reader has no field lengths to go by, so the order here is the format. With empty
        // strings an entry takes 12 bytes when kind and order key are present, and 8 when both are
        // absent.
        for (const Entry* e : block) {
            l3 += static_cast<char>(e->flags);
            PutZ(l3, e->town);
            if (hasKind) l3 += static_cast<char>(e->kind);
            l3 += '\0';
            PutZ(l3, e->currentTown);
            if (hasKind) PutZ(l3, e->company);
            PutLE32(l3, e->postalCode);
            if (hasOrderKey) PutLE16(l3, orderOf[e]);
        }
    }

    std::string l12;
    PutLE32(l12, 0);
    PutLE32(l12, static_cast<std::uint32_t>(blocks.size()));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        PutZ(l12, heads[i]->prefecture);
        PutLE16(l12, 0);
        PutZ(l12, heads[i]->former);
        PutLE16(l12, 0);
        PutZ(l12, heads[i]->current);
        PutLE32(l12, blockOffsets[i]);
    }

    std::string header(256, '\0');
    char version[5];
    std::snprintf(version, sizeof version, "%d.%02d", m, n);
    // Four characters are copied without the terminating zero, so the stamp can start at byte 4.
    std::memcpy(&header[0], version, 4);
    std::memcpy(&header[4], options.stamp.data(), 8);
    // The name table follows the header directly, so the blocks begin at 256 plus its size; the
    // header gives an offset and a size for both parts.
    const std::uint32_t l12Offset = 256;
    const std::uint32_t l3Offset = l12Offset + static_cast<std::uint32_t>(l12.size());
    endian::WriteLE32(&header[64], l12Offset);
    endian::WriteLE32(&header[68], static_cast<std::uint32_t>(l12.size()));
    endian::WriteLE32(&header[72], l3Offset);
    endian::WriteLE32(&header[76], static_cast<std::uint32_t>(l3.size()));
    bytes = header + l12 + l3;
    return true;
}

bool WriteDictionary(const std::string& folder, const std::string& bytes, std::string& error)
{
    const std::string target = folder + "/harvol.dic";
    if (files::ReplaceFileContents(target, bytes) == noErr) return true;
    error = "cannot write " + target;
    return false;
}

}  // namespace harvol_mkdict
