/*
 * Turns a parsed resource map back into source text that Compile accepts. Dump takes the resources
 * in map order and asks Shorthand for a readable body chosen by type; Shorthand walks the bytes
 * with a Reader and hands nested object lists to ObjectsUntil. The result is compiled again and
 * compared with the original data, and anything that fails along the way is written as a raw hex
 * block instead. Decoders may therefore give up at any point, by returning nullopt or by throwing,
 * without losing the resource.
 */
#include <functional>
#include <optional>
#include <sstream>

#include "tools/rescomp/Rescomp.h"
#include "platform/core/Endian.h"
#include "platform/text/CP932.h"

namespace rescomp {
namespace {

std::string Hex2(UInt8 b)
{
    const char* d = "0123456789ABCDEF";
    return std::string{d[b >> 4], d[b & 15]};
}

// A string literal that compiles back to exactly these Shift-JIS bytes.
std::string Quote(std::string_view sjis)
{
    std::string out = "\"";
    std::size_t i = 0;
    while (i < sjis.size()) {
        UInt8 b = static_cast<UInt8>(sjis[i]);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
            ++i;
        } else if (b == '\r') {
            out += "\\r", ++i;
        } else if (b == '\n') {
            out += "\\n", ++i;
        } else if (b == '\t') {
            out += "\\t", ++i;
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b), ++i;
        } else {
            // Both bytes of a double-byte character are taken together, so a trail byte of 0x5C,
            // as in 0x95 0x5C, is not mistaken for a backslash needing an escape.
            std::size_t len = cp932::CharLength(sjis, i);
            std::string_view ch = sjis.substr(i, len);
            std::string utf8 = cp932::ToUTF8(ch);
            // Readable text is used only when it encodes back to the same bytes. CP932 has several
            // codes for some characters, and the variant that would come back as another code is
            // written as \x escapes. Control bytes and 0x7F fail the first test and are escaped
            // too.
            if (b >= 0x80 && utf8 != "\xEF\xBF\xBD" && cp932::FromUTF8(utf8) == ch) {
                out += utf8;
            } else {
                for (char c : ch) out += "\\x" + Hex2(static_cast<UInt8>(c));
            }
            i += len;
        }
    }
    return out + "\"";
}

// Big-endian order puts the high byte first, so the code reads as it is spelled: 0x53545220
// becomes 'STR '. Quotes, backslashes and unprintable bytes become two-digit hex escapes.
std::string Code(UInt32 code)
{
    char b[4];
    endian::WriteBE32(b, code);
    std::string out = "'";
    for (char c : b) {
        UInt8 u = static_cast<UInt8>(c);
        if (u >= 0x20 && u < 0x7F && c != '\'' && c != '\\') out += c;
        else out += "\\x" + Hex2(u);
    }
    return out + "'";
}

// Writes 32 bytes to a line, so 40 bytes give one line of 32 and one of 8. Empty data still yields
// one line, with an empty string.
std::string HexField(std::string_view bytes, const std::string& indent)
{
    if (bytes.empty()) return indent + "hex \"\"\n";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 32) {
        out += indent + "hex \"";
        for (std::size_t k = i; k < bytes.size() && k < i + 32; ++k) {
            if (k > i) out += ' ';
            out += Hex2(static_cast<UInt8>(bytes[k]));
        }
        out += "\"\n";
    }
    return out;
}

// Sequential reads that give up (nullopt) at the first byte that is not there.
class Reader {
public:
    explicit Reader(std::string_view d) : mData(d) {}
    bool Has(std::size_t n) const { return mPos + n <= mData.size(); }
    bool AtEnd() const { return mPos == mData.size(); }
    // A short read throws std::out_of_range before the position moves. The exception passes
    // through Shorthand and ends in Dump's catch, so callers need no length checks of their own.
    template <typename T>
    T BE()
    {
        if (!Has(sizeof(T))) throw std::out_of_range("short");
        T v = endian::ReadBE<T>(mData.data() + mPos);
        mPos += sizeof(T);
        return v;
    }
    std::string Bytes(std::size_t n)
    {
        if (!Has(n)) throw std::out_of_range("short");
        std::string s(mData.substr(mPos, n));
        mPos += n;
        return s;
    }
    std::string PString() { return Bytes(BE<UInt8>()); }

private:
    std::string_view mData;
    std::size_t mPos = 0;
};

// Names are joined from the lowest bit up: 5 gives "bold underline". A value with bits above the
// seven named ones is printed whole as a decimal number.
std::string Style(UInt32 bits)
{
    static const char* names[] = {"bold", "italic", "underline", "outline", "shadow", "condense", "extend"};
    if (bits == 0) return "plain";
    if (bits > 127) return std::to_string(bits);
    std::string out;
    for (int i = 0; i < 7; ++i)
        if (bits & (1u << i)) out += std::string(out.empty() ? "" : " ") + names[i];
    return out;
}


// Decodes one list of objects, up to and including its end tag. The reader is shared by reference,
// so after a nested call the parent continues right behind the child list. Data that runs out
// before the end tag makes the next read throw.
std::string ObjectsUntil(Reader& r, const std::string& indent, int depth, UInt32 endTag)
{
    std::string out;
    std::string user;
    for (;;) {
        UInt32 tag = r.BE<UInt32>();
        if (tag == endTag) return out;
        // The code is held for the next object only and is cleared once that object has been
        // written.
        if (tag == 'USER') {
            user = Code(r.BE<UInt32>());
            continue;
        }
        // The BEG tag right behind an object is consumed below, so one seen here opens a list,
        // follows a USER tag, or would give an object a second child list.
        if (tag == 'BEG ') throw std::invalid_argument("children without an object");
        if (tag != 'OBJ ') throw std::invalid_argument("unknown tag");
        UInt32 cls = r.BE<UInt32>();
        UInt32 len = r.BE<UInt32>();
        std::string data = r.Bytes(len);
        out += indent + "object " + (user.empty() ? Code(cls) : user + " as " + Code(cls)) + " {\n";
        user.clear();
        if (!data.empty()) out += HexField(data, indent + "    ");
        // Children follow directly after the record.
        Reader peek = r;
        // The test reads from a copy, leaving r in place when the next tag is something else.
        if (peek.Has(4) && peek.BE<UInt32>() == 'BEG ') {
            // Bounds the recursion: the outermost list has depth 0, and an object at depth 32 may
            // not have children.
            if (depth >= 32) throw std::invalid_argument("too deep");
            r.BE<UInt32>();
            out += indent + "    children {\n";
            out += ObjectsUntil(r, indent + "        ", depth + 1, 'END ');
            out += indent + "    }\n";
        }
        out += indent + "}\n";
    }
}

// Returns the body without its header. An empty string is a valid result, as for an empty TEXT;
// nullopt means the type or its contents have no readable form.
std::optional<std::string> Shorthand(const resfile::Resource& res)
{
    Reader r(res.data);
    std::ostringstream o;
    const std::string in = "    ";
    switch (res.type) {
    case 'STR#': {
        UInt16 n = r.BE<UInt16>();
        for (UInt16 i = 0; i < n; ++i) o << in << Quote(r.PString()) << "\n";
        break;
    }
    case 'STR ': o << in << Quote(r.PString()) << "\n"; break;
    case 'TEXT': {
        // Works on the data directly and returns early, because the unused reader would fail the
        // end check at the bottom.
        std::string_view text = res.data;
        if (text.empty()) return std::string();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t cr = text.find('\r', start);
            // Each piece keeps its carriage return, so "ab\rcd" becomes "ab\r" and "cd". Shift-JIS
            // trail bytes start at 0x40, so the split cannot fall inside a character.
            std::size_t end = cr == std::string_view::npos ? text.size() : cr + 1;
            o << in << Quote(text.substr(start, end - start)) << "\n";
            start = end;
        }
        return o.str();
    }
    case 'RCT#': {
        SInt16 n = r.BE<SInt16>();
        if (n < 0) return std::nullopt;
        for (SInt16 i = 0; i < n; ++i) {
            o << in << "rect";
            for (int k = 0; k < 4; ++k) o << " " << r.BE<SInt16>();
            o << "\n";
        }
        break;
    }
    case 'Txtr': {
        // Declarators in one declaration are evaluated left to right, so these reads follow the
        // order of the data. Function arguments would give no such guarantee.
        SInt16 size = r.BE<SInt16>(), style = r.BE<SInt16>(), just = r.BE<SInt16>(), mode = r.BE<SInt16>();
        UInt16 c0 = r.BE<UInt16>(), c1 = r.BE<UInt16>(), c2 = r.BE<UInt16>();
        SInt16 font = r.BE<SInt16>();
        std::string name = r.PString();
        // The cast to UInt16 stops sign extension: a style of -1 prints as 65535.
        o << in << "size " << size << " style " << Style(static_cast<UInt16>(style)) << " justification " << just
          << " mode " << mode << "\n"
          << in << "color " << c0 << " " << c1 << " " << c2 << " font " << font << " name " << Quote(name) << "\n";
        break;
    }
    case 'MENU': {
        SInt16 id = r.BE<SInt16>();
        // The skipped words do not appear in the text. If compiling does not reproduce them, the
        // comparison in Dump selects the raw form.
        r.BE<SInt16>(), r.BE<SInt16>();
        SInt16 proc = r.BE<SInt16>();
        r.BE<SInt16>();
        UInt32 flags = r.BE<UInt32>();
        o << in << "menuid " << id << " proc " << proc << " title " << Quote(r.PString()) << "\n";
        if (!(flags & 1)) o << in << "disabled\n";
        for (int i = 0;; ++i) {
            std::string text = r.PString();
            // A zero length byte ends the item list.
            if (text.empty()) break;
            UInt8 icon = r.BE<UInt8>(), key = r.BE<UInt8>(), mark = r.BE<UInt8>(), style = r.BE<UInt8>();
            o << in << "item " << Quote(text);
            // With this key value the mark byte is written as the submenu number instead of a
            // mark.
            if (key == 0x1B) o << " submenu " << int(mark);
            else {
                if (key) o << " key " << Quote(std::string(1, static_cast<char>(key)));
                if (mark) o << " mark " << int(mark);
            }
            if (icon) o << " icon " << int(icon);
            if (style) o << " style " << int(style);
            // Bit 0 belongs to the menu itself and item i uses bit i + 1, so flags of 0xFFFFFFFB
            // disable the second item. Items from index 31 on have no bit, and the guard also
            // avoids an undefined shift by 32.
            if (i < 31 && !(flags & (1u << (i + 1)))) o << " disabled";
            o << "\n";
        }
        break;
    }
    case 'MBAR': {
        SInt16 n = r.BE<SInt16>();
        o << in << "menus";
        for (SInt16 i = 0; i < n; ++i) o << " " << r.BE<SInt16>();
        o << "\n";
        break;
    }
    case 'DITL': {
        SInt16 n = r.BE<SInt16>();
        static const std::pair<UInt8, const char*> kinds[] = {{0, "user"},       {4, "button"},     {5, "checkbox"},
                                                              {6, "radio"},      {7, "control"},    {8, "statictext"},
                                                              {16, "edittext"},  {32, "icon"},      {64, "picture"}};
        // The stored count is one less than the number of items: 0 means one item, -1 none. The
        // wider counter can still pass n when n is 32767.
        for (SInt32 i = 0; i <= n; ++i) {
            r.BE<UInt32>();
            SInt16 t = r.BE<SInt16>(), l = r.BE<SInt16>(), b = r.BE<SInt16>(), rr = r.BE<SInt16>();
            UInt8 type = r.BE<UInt8>();
            std::string data = r.PString();
            // The length byte and the data together are padded to an even size: four characters
            // make five bytes, so one more is skipped.
            if ((1 + data.size()) % 2) r.Bytes(1);
            const char* kind = nullptr;
            for (const auto& [k, name] : kinds)
                if (k == (type & 0x7F)) kind = name;
            if (!kind) return std::nullopt;
            o << in << kind << " " << t << " " << l << " " << b << " " << rr;
            UInt8 base = type & 0x7F;
            if (base == 7 || base == 32 || base == 64) {
                if (data.size() != 2) return std::nullopt;
                o << " " << static_cast<SInt16>(endian::ReadBE16(data.data()));
            } else if (base != 0) {
                o << " " << Quote(data);
            } else if (!data.empty()) {
                return std::nullopt;
            }
            if (type & 0x80) o << " disabled";
            o << "\n";
        }
        break;
    }
    case 'ALRT': {
        o << in << "bounds";
        for (int k = 0; k < 4; ++k) o << " " << r.BE<SInt16>();
        o << " itemlist " << r.BE<SInt16>();
        o << " stages 0x" << std::hex << r.BE<UInt16>() << std::dec;
        // The last word is optional; it is read only if data remains.
        if (!r.AtEnd()) o << " position 0x" << std::hex << r.BE<UInt16>() << std::dec;
        o << "\n";
        break;
    }
    case 'CURS': {
        std::string image = r.Bytes(32), mask = r.Bytes(32);
        // Each row is two bytes with the leftmost pixel in the highest bit. For y = 3 and x = 9
        // that is byte 7, mask 0x40.
        auto rows = [&](const char* what, const std::string& bits) {
            o << in << what << " {\n";
            for (int y = 0; y < 16; ++y) {
                std::string row;
                for (int x = 0; x < 16; ++x)
                    row += (static_cast<UInt8>(bits[static_cast<std::size_t>(y * 2 + x / 8)]) & (0x80 >> (x % 8))) ? '#' : '.';
                o << in << in << "\"" << row << "\"\n";
            }
            o << in << "}\n";
        };
        rows("image", image);
        if (mask != image) rows("mask", mask);
        SInt16 v = r.BE<SInt16>(), h = r.BE<SInt16>();
        o << in << "hotspot " << v << " " << h << "\n";
        break;
    }
    case 'clut': {
        SInt32 seed = r.BE<SInt32>();
        UInt16 flags = r.BE<UInt16>();
        SInt16 n = r.BE<SInt16>();
        o << in << "seed " << seed << " flags " << flags << "\n";
        // As in DITL, the stored count is one less than the number of entries.
        for (SInt32 i = 0; i <= n; ++i) {
            o << in << "color";
            for (int k = 0; k < 4; ++k) o << " 0x" << std::hex << r.BE<UInt16>() << std::dec;
            o << "\n";
        }
        break;
    }
    case 'PPob': {
        if (r.BE<UInt32>() != 'VRES' || r.BE<UInt16>() != 1) return std::nullopt;
        o << ObjectsUntil(r, in, 0, 'STOP');
        break;
    }
    default: return std::nullopt;
    }
    // Leftover bytes would be missing from the text, so the readable form is refused.
    if (!r.AtEnd()) return std::nullopt;
    return o.str();
}

std::string Header(const resfile::Resource& res, bool raw)
{
    std::string out = "resource " + Code(res.type) + " " + std::to_string(res.id);
    if (res.hasName) out += " name " + Quote(res.name);
    // The changed bit is masked out and never reaches the text.
    UInt8 a = res.attributes & static_cast<UInt8>(~resfile::resChanged);
    static const std::pair<UInt8, const char*> attrs[] = {{resfile::resSysHeap, "sysheap"}, {resfile::resPurgeable, "purgeable"},
                                                          {resfile::resLocked, "locked"},   {resfile::resProtected, "protected"},
                                                          {resfile::resPreload, "preload"}};
    UInt8 named = 0;
    for (const auto& [bit, word] : attrs)
        if (a & bit) out += std::string(" ") + word, named |= bit;
    // If a bit has no word, the number gives the whole remaining byte, including the bits already
    // named.
    if (a & ~named) out += " attributes " + std::to_string(a);
    if (raw) out += " raw";
    return out;
}

}  // namespace

std::string Dump(const resfile::Map& map)
{
    std::string out;
    for (const auto& res : map.resources) {
        std::optional<std::string> body;
        try {
            body = Shorthand(res);
        } catch (const std::exception&) {
            body.reset();
        }
        if (body) {
            // Only a form that compiles back to the very same bytes is used.
            std::string text = Header(res, false) + " {\n" + *body + "}\n";
            try {
                // A fresh map for each resource lets the check expect exactly one entry.
                resfile::Map check;
                Compile(text, "<dump>", check);
                if (check.resources.size() != 1 || check.resources[0].data != res.data) body.reset();
            } catch (const std::exception&) {
                body.reset();
            }
            if (body) {
                out += text + "\n";
                continue;
            }
        }
        out += Header(res, true) + " {\n" + HexField(res.data, "    ") + "}\n\n";
    }
    return out;
}

}  // namespace rescomp
