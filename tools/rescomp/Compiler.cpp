/*
 * Turns the text of a resource description into binary resources appended to a resfile::Map. The
 * path runs from CompileFile through Compile to ParseResource, which reads one definition and
 * picks a body function by resource type. These functions pull tokens from a shared Lexer, which
 * holds one token of lookahead, and put big-endian bytes into a Writer. Errors throw CompileError
 * with path and line, and resources finished before the error stay in the map. A pair of type and
 * ID may occur once, counting those already in the map.
 */
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/rescomp/Encoders.h"
#include "tools/rescomp/Rescomp.h"
#include "platform/core/Endian.h"
#include "platform/text/CP932.h"

namespace rescomp {
namespace {

// --- Lexer ---

enum class Tok { End, Ident, Number, Code, String, LBrace, RBrace };

// The kind decides which other fields have meaning. A default token is an End token, which Advance
// relies on to clear what the last one left.
struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier; string: Shift-JIS bytes; code: its 4 bytes
    std::string utf8;  // string: the text as written (for file names)
    SInt64 number = 0;
    int line = 0;
};

// Splits the source into tokens and checks them on request. It keeps a reference to the text,
// which must outlive it, and reads the first token in the constructor, so construction can already
// throw.
class Lexer {
public:
    Lexer(const std::string& text, std::string path) : mText(text), mPath(std::move(path)) { Advance(); }

    // The reference is to the single current token, so its contents change as soon as Next, Expect
    // or another consuming call runs.
    const Token& Peek() const { return mTok; }
    // Copies the token before Advance overwrites it.
    Token Next()
    {
        Token t = mTok;
        Advance();
        return t;
    }
    // Without a line, the error is placed at the current token. After Next that is already the
    // following token, so callers that check a value late save its line first and pass it in.
    [[noreturn]] void Fail(const std::string& message, int line = 0) const
    {
        throw CompileError(mPath + ":" + std::to_string(line ? line : mTok.line) + ": " + message);
    }
    bool IsIdent(const char* word) const { return mTok.kind == Tok::Ident && mTok.text == word; }
    void Expect(Tok kind, const char* what)
    {
        if (mTok.kind != kind) Fail(std::string("expected ") + what);
        Advance();
    }
    SInt64 Number(const char* what)
    {
        if (mTok.kind != Tok::Number) Fail(std::string("expected a number for ") + what);
        return Next().number;
    }
    // Checks the value before the caller narrows it with a cast. The line is saved because Number
    // moves on to the next token, which may be on a later line.
    SInt64 Ranged(const char* what, SInt64 lo, SInt64 hi)
    {
        int line = mTok.line;
        SInt64 v = Number(what);
        if (v < lo || v > hi) Fail(std::string(what) + " " + std::to_string(v) + " is out of range", line);
        return v;
    }
    // Gives the Shift-JIS bytes, so length checks on the result count bytes and not characters.
    // File names take the token's utf8 field through FileName instead.
    std::string String(const char* what)
    {
        if (mTok.kind != Tok::String) Fail(std::string("expected a string for ") + what);
        return Next().text;
    }
    std::string Code(const char* what)
    {
        if (mTok.kind != Tok::Code) Fail(std::string("expected a four-character code for ") + what);
        return Next().text;
    }
    const std::string& Path() const { return mPath; }

private:
    // Replaces the current token. It is reset and given its line before the end-of-text test, so
    // that running out of text leaves a proper End token with a line for messages.
    void Advance()
    {
        SkipSpace();
        mTok = Token();
        mTok.line = mLine;
        if (mPos >= mText.size()) return;
        char c = mText[mPos];
        if (c == '{') {
            ++mPos;
            mTok.kind = Tok::LBrace;
        } else if (c == '}') {
            ++mPos;
            mTok.kind = Tok::RBrace;
        } else if (c == '"') {
            LexString();
        } else if (c == '\'') {
            LexCode();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') {
            // A sign starts a number here, but inside an identifier '-' is an ordinary character:
            // "a-1" is one identifier, while "a -1" is an identifier and a number.
            LexNumber();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = mPos;
            while (mPos < mText.size() && (std::isalnum(static_cast<unsigned char>(mText[mPos])) || mText[mPos] == '_' || mText[mPos] == '-')) ++mPos;
            mTok.kind = Tok::Ident;
            mTok.text = mText.substr(start, mPos - start);
        } else {
            Fail(std::string("unexpected character '") + c + "'", mLine);
        }
    }
    // Commas and semicolons count as blanks, so "1, 2;" reads the same as "1 2". A '#' comment
    // stops before its newline, which the next pass of the loop then counts as a line.
    void SkipSpace()
    {
        while (mPos < mText.size()) {
            char c = mText[mPos];
            if (c == '\n') {
                ++mLine;
                ++mPos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == ';' || c == ',') {
                ++mPos;
            } else if (c == '#') {
                while (mPos < mText.size() && mText[mPos] != '\n') ++mPos;
            } else {
                break;
            }
        }
    }
    // Gives -1 for a character that is not a hex digit; LexNumber uses that to find the end of a
    // hex number.
    int HexDigit(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Escapes: \\ \" \' \r (0x0D) \n (0x0A) \t \0 \xNN (a raw byte, not converted).
    bool Escape(std::string& raw, bool& isRaw)
    {
        // On entry mPos is at the backslash, and on success it is just past the escape. False
        // means an unknown letter, bad hex digits or the end of the text.
        ++mPos;
        if (mPos >= mText.size()) return false;
        char e = mText[mPos++];
        isRaw = false;
        switch (e) {
        case '\\': raw = "\\"; return true;
        case '"': raw = "\""; return true;
        case '\'': raw = "'"; return true;
        case 'r': raw = "\r"; return true;
        case 'n': raw = "\n"; return true;
        case 't': raw = "\t"; return true;
        case '0': raw = std::string(1, '\0'); return true;
        case 'x': {
            // Two digits are needed, so both positions must exist before they are read.
            if (mPos + 1 >= mText.size()) return false;
            int hi = HexDigit(mText[mPos]), lo = HexDigit(mText[mPos + 1]);
            if (hi < 0 || lo < 0) return false;
            mPos += 2;
            raw = std::string(1, static_cast<char>(hi * 16 + lo));
            isRaw = true;
            return true;
        }
        default: return false;
        }
    }
    // Builds two forms of the string at once: Shift-JIS bytes for resource data and the
    // unconverted text for file names. Ordinary characters gather in segment and are converted
    // together, because a UTF-8 character can span several bytes.
    void LexString()
    {
        ++mPos;
        std::string sjis, utf8, segment;
        // Converts the pending text and appends it. Text that has no Shift-JIS form is an error
        // rather than being replaced.
        auto flush = [&] {
            if (segment.empty()) return;
            if (!cp932::Representable(segment)) Fail("text without a Shift-JIS form: \"" + segment + "\"", mLine);
            sjis += cp932::FromUTF8(segment);
            segment.clear();
        };
        for (;;) {
            // A string must close on the line where it opens; a line break inside it is written as
            // an escape.
            if (mPos >= mText.size() || mText[mPos] == '\n') Fail("unterminated string", mTok.line);
            char c = mText[mPos];
            if (c == '"') {
                ++mPos;
                break;
            }
            if (c == '\\') {
                std::string raw;
                bool isRaw = false;
                if (!Escape(raw, isRaw)) Fail("bad escape in string", mLine);
                if (isRaw) {
                    // The text before a raw byte has to be converted first to keep the order. In
                    // "A\x82\xA0" the A is flushed, then 82 and A0 go in as they are, giving 41 82
                    // A0.
                    flush();
                    sjis += raw;
                } else {
                    segment += raw;
                }
                utf8 += raw;
                continue;
            }
            segment += c;
            utf8 += c;
            ++mPos;
        }
        flush();
        mTok.kind = Tok::String;
        mTok.text = sjis;
        mTok.utf8 = utf8;
    }
    // Takes the bytes between the quotes as they stand, without conversion to Shift-JIS. A
    // non-ASCII character therefore counts as several bytes towards the four.
    void LexCode()
    {
        ++mPos;
        std::string bytes;
        while (mPos < mText.size() && mText[mPos] != '\'' && mText[mPos] != '\n') {
            if (mText[mPos] == '\\') {
                std::string raw;
                bool isRaw = false;
                if (!Escape(raw, isRaw)) Fail("bad escape in code", mLine);
                bytes += raw;
            } else {
                bytes += mText[mPos++];
            }
        }
        if (mPos >= mText.size() || mText[mPos] != '\'') Fail("unterminated four-character code", mLine);
        ++mPos;
        // Blanks count, so 'STR ' needs its trailing space. The exact length is what lets ToType
        // and Writer::Code use the result without checking it again.
        if (bytes.size() != 4) Fail("a four-character code needs exactly four bytes: '" + bytes + "'", mLine);
        mTok.kind = Tok::Code;
        mTok.text = bytes;
    }
    // Reads an optional sign, then decimal digits or 0x and hex digits. The sign is kept apart and
    // applied at the end, so "-0x10" gives -16.
    void LexNumber()
    {
        std::size_t start = mPos;
        bool negative = false;
        if (mText[mPos] == '-' || mText[mPos] == '+') negative = mText[mPos++] == '-';
        UInt64 v = 0;
        bool any = false;
        if (mPos + 1 < mText.size() && mText[mPos] == '0' && (mText[mPos + 1] == 'x' || mText[mPos + 1] == 'X')) {
            mPos += 2;
            while (mPos < mText.size() && HexDigit(mText[mPos]) >= 0) {
                v = v * 16 + static_cast<UInt64>(HexDigit(mText[mPos++]));
                any = true;
                // Testing after each digit keeps the next multiplication within 64 bits. The same
                // limit applies to decimal numbers, and so also bounds what int64 and uint64
                // fields accept.
                if (v > 0xFFFFFFFFFFFFull) Fail("number too large", mLine);
            }
        } else {
            while (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos]))) {
                v = v * 10 + static_cast<UInt64>(mText[mPos++] - '0');
                any = true;
                if (v > 0xFFFFFFFFFFFFull) Fail("number too large", mLine);
            }
        }
        // Rejects a lone sign, "0x" without digits and a number that runs into a letter, such as
        // "12ab". The message includes the character where reading stopped.
        if (!any || (mPos < mText.size() && std::isalpha(static_cast<unsigned char>(mText[mPos]))))
            Fail("bad number '" + mText.substr(start, mPos - start + 1) + "'", mLine);
        mTok.kind = Tok::Number;
        mTok.number = negative ? -static_cast<SInt64>(v) : static_cast<SInt64>(v);
    }

    // Not a copy: Compile's text argument stays alive for as long as its Lexer does.
    const std::string& mText;
    std::string mPath;
    std::size_t mPos = 0;
    int mLine = 1;
    Token mTok;
};

// --- Output ---

class Writer {
public:
    std::string bytes;
    // Appends the value with its high byte first. The size of T is the size of the field, so the
    // casts at the calls decide the layout: SInt16 adds two bytes and UInt8 one.
    template <typename T>
    void BE(T v)
    {
        char buf[sizeof(T)];
        endian::WriteBE(buf, v);
        bytes.append(buf, sizeof(T));
    }
    // Expects exactly four bytes and does not check; codes from the source were measured by the
    // lexer.
    void Code(const std::string& four) { bytes += four; }
    // Writes a length byte and then the text, so "OK" becomes 02 4F 4B. The lexer is needed just
    // to place the error when the length would not fit in one byte.
    void PString(const std::string& s, Lexer& lx)
    {
        if (s.size() > 255) lx.Fail("string longer than 255 bytes");
        bytes += static_cast<char>(s.size());
        bytes += s;
    }
};

// "a/b.r" gives "a" and a bare name gives ".". For "/b.r" the result is empty, which still works
// in Relative because that adds the slash itself.
std::string FolderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Binary mode keeps line ends and other bytes unchanged. An empty file gives an empty string and
// no error.
std::string ReadFileBytes(const std::string& path, Lexer& lx)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) lx.Fail("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Names are relative to the folder of the source being compiled, not to the working directory, so
// a build can start from anywhere. Names that begin with a slash are left alone.
std::string Relative(Lexer& lx, const std::string& utf8Name)
{
    if (!utf8Name.empty() && utf8Name[0] == '/') return utf8Name;
    return FolderOf(lx.Path()) + "/" + utf8Name;
}

// Uses the text as written, since the Shift-JIS form of a non-ASCII name would not match a UTF-8
// name on disk.
std::string FileName(Lexer& lx)
{
    if (lx.Peek().kind != Tok::String) lx.Fail("expected a file name");
    return Relative(lx, lx.Next().utf8);
}

// --- Typed fields ---

const std::set<std::string>& FieldWords()
{
    // ParseField consumes a word found here before choosing its branch. A word added here without
    // a branch there would be accepted and write nothing.
    static const std::set<std::string> words = {"int8",  "uint8",  "int16",   "uint16", "int32", "uint32", "int64",
                                                "uint64", "bool",  "ostype",  "pstring", "cstring", "text", "hex",
                                                "rect",  "point",  "rgb",     "fill",   "align", "file"};
    return words;
}

// Joins digits in pairs and skips blanks, even between the two digits of a byte: "0A f f" gives 0A
// FF.
void ParseHex(const std::string& digits, Writer& w, Lexer& lx)
{
    // The first digit of an unfinished pair, or -1 when none is waiting. Zero cannot serve as the
    // mark because it is a valid digit.
    int hi = -1;
    for (char c : digits) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        else lx.Fail(std::string("bad hex digit '") + c + "'");
        if (hi < 0) {
            hi = v;
        } else {
            w.bytes += static_cast<char>(hi * 16 + v);
            hi = -1;
        }
    }
    if (hi >= 0) lx.Fail("odd number of hex digits");
}

// One typed field, when the next token is a field keyword.
bool ParseField(Lexer& lx, Writer& w)
{
    // Returns false before consuming anything, so a caller can still try the token as something
    // else or report it.
    if (lx.Peek().kind != Tok::Ident || !FieldWords().count(lx.Peek().text)) return false;
    std::string word = lx.Next().text;
    // In the ranged integer fields the check comes before the cast, so a value that is too big
    // stops the compile instead of losing its high bits.
    if (word == "int8") w.BE(static_cast<SInt8>(lx.Ranged("int8", -128, 127)));
    else if (word == "uint8") w.BE(static_cast<UInt8>(lx.Ranged("uint8", 0, 255)));
    else if (word == "int16") w.BE(static_cast<SInt16>(lx.Ranged("int16", -32768, 32767)));
    else if (word == "uint16") w.BE(static_cast<UInt16>(lx.Ranged("uint16", 0, 65535)));
    else if (word == "int32") w.BE(static_cast<SInt32>(lx.Ranged("int32", INT32_MIN, INT32_MAX)));
    else if (word == "uint32") w.BE(static_cast<UInt32>(lx.Ranged("uint32", 0, UINT32_MAX)));
    else if (word == "int64") w.BE(static_cast<SInt64>(lx.Number("int64")));
    else if (word == "uint64") w.BE(static_cast<UInt64>(lx.Ranged("uint64", 0, INT64_MAX)));
    else if (word == "bool") {
        if (lx.IsIdent("true") || lx.IsIdent("false")) w.BE(static_cast<UInt8>(lx.Next().text == "true"));
        else w.BE(static_cast<UInt8>(lx.Ranged("bool", 0, 1)));
    } else if (word == "ostype") w.Code(lx.Code("ostype"));
    else if (word == "pstring") {
        // pstring "text", or pstring N "text": a slot of N bytes (length byte, text, zeros).
        if (lx.Peek().kind == Tok::Number) {
            // The slot counts the length byte too: 256 is the largest useful size, with 255 bytes
            // of text.
            SInt64 slot = lx.Ranged("pstring slot", 1, 256);
            std::string s = lx.String("pstring");
            // Also keeps the padding count below from wrapping, as it is an unsigned subtraction.
            if (static_cast<SInt64>(s.size()) > slot - 1) lx.Fail("string does not fit its slot of " + std::to_string(slot));
            w.PString(s, lx);
            // For pstring 8 "ABC" this adds 8 - 1 - 3 = 4 zeros after 03 41 42 43, which makes 8
            // bytes in all.
            w.bytes.append(static_cast<std::size_t>(slot - 1) - s.size(), '\0');
        } else {
            w.PString(lx.String("pstring"), lx);
        }
    } else if (word == "cstring") {
        std::string s = lx.String("cstring");
        // A reader would take the zero as the end and lose the rest of the text.
        if (s.find('\0') != std::string::npos) lx.Fail("a C string cannot hold a zero byte");
        w.bytes += s;
        w.bytes += '\0';
    } else if (word == "text") w.bytes += lx.String("text");
    else if (word == "hex") ParseHex(lx.String("hex"), w, lx);
    else if (word == "rect") {
        // The four numbers are stored in the order written, and right and bottom are not compared
        // with left and top.
        for (int i = 0; i < 4; ++i) w.BE(static_cast<SInt16>(lx.Ranged("rect", -32768, 32767)));
    } else if (word == "point") {
        for (int i = 0; i < 2; ++i) w.BE(static_cast<SInt16>(lx.Ranged("point", -32768, 32767)));
    } else if (word == "rgb") {
        for (int i = 0; i < 3; ++i) w.BE(static_cast<UInt16>(lx.Ranged("rgb", 0, 65535)));
    } else if (word == "fill") {
        SInt64 n = lx.Ranged("fill count", 0, 1 << 24);
        // A number right after the count is taken as the fill byte; without one the space is
        // zeroed. This is unambiguous because a new field starts with a keyword.
        UInt8 value = lx.Peek().kind == Tok::Number ? static_cast<UInt8>(lx.Ranged("fill byte", 0, 255)) : 0;
        w.bytes.append(static_cast<std::size_t>(n), static_cast<char>(value));
    } else if (word == "align") {
        // Alignment counts from the start of this Writer. Inside a view object that is the
        // object's own data, not the whole resource. With 5 bytes written, align 4 adds 3 zeros.
        SInt64 n = lx.Ranged("align", 1, 4096);
        while (w.bytes.size() % static_cast<std::size_t>(n)) w.bytes += '\0';
    } else if (word == "file") {
        // The bytes go in unchanged, unlike a file in 'TEXT', which is converted.
        w.bytes += ReadFileBytes(FileName(lx), lx);
    }
    return true;
}

// Stops at the closing brace and leaves it for the caller. If the text ends first, ParseField
// returns false and the error ends the loop.
void ParseFields(Lexer& lx, Writer& w)
{
    while (lx.Peek().kind != Tok::RBrace) {
        if (!ParseField(lx, w)) lx.Fail("expected a typed field (int16, pstring, hex, ...)");
    }
}

// --- Shorthands of the standard resource types ---

void BodySTRList(Lexer& lx, Writer& w)
{
    // The strings are collected first because their count is written ahead of them. Neighbouring
    // strings stay separate items, and an empty list is valid with a count of 0.
    std::vector<std::string> items;
    while (lx.Peek().kind == Tok::String) items.push_back(lx.Next().text);
    if (items.size() > 0x7FFF) lx.Fail("too many strings");
    w.BE(static_cast<UInt16>(items.size()));
    for (const auto& s : items) w.PString(s, lx);
}

// Takes a single string; a second one would be left over and rejected when ParseResource expects
// the closing brace.
void BodySTR(Lexer& lx, Writer& w) { w.PString(lx.String("'STR '"), lx); }

// Joins strings and text files in source order, with no length or end mark. Line ends are changed
// for files alone; an escaped \n in a string stays 0x0A.
void BodyTEXT(Lexer& lx, Writer& w)
{
    while (lx.Peek().kind != Tok::RBrace) {
        if (lx.Peek().kind == Tok::String) {
            w.bytes += lx.Next().text;
        } else if (lx.IsIdent("file")) {
            lx.Next();
            std::string utf8 = ReadFileBytes(FileName(lx), lx);
            std::string text;
            for (std::size_t i = 0; i < utf8.size(); ++i) {
                // Dropping the CR of a CR LF pair lets the LF alone become the single CR the
                // resource needs: "a", CR, LF, "b" turns into "a", CR, "b". A lone CR is kept.
                if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
                text += utf8[i] == '\n' ? '\r' : utf8[i];
            }
            // The check runs on the whole file, so the message cannot tell which character failed.
            if (!cp932::Representable(text)) lx.Fail("text file without a Shift-JIS form");
            w.bytes += cp932::FromUTF8(text);
        } else {
            lx.Fail("expected a string or file in 'TEXT'");
        }
    }
}

// The rectangles go to a side Writer, since the count in front of them is known only after the
// last one.
void BodyRCT(Lexer& lx, Writer& w)
{
    Writer rects;
    SInt32 n = 0;
    while (lx.IsIdent("rect")) {
        // The keyword has been checked but not consumed; ParseField takes it together with its
        // four numbers.
        ParseField(lx, rects);
        ++n;
    }
    if (n > 0x7FFF) lx.Fail("too many rectangles");
    w.BE(static_cast<SInt16>(n));
    w.bytes += rects.bytes;
}

// Takes a number or a run of style words whose bits are combined: "bold shadow" gives 1 + 16 = 17.
// The run ends at the first other word, which stays for the caller, so a style word must not
// double as a field or option name.
SInt16 StyleBits(Lexer& lx)
{
    static const std::map<std::string, SInt16> kStyles = {{"plain", 0},   {"bold", 1},    {"italic", 2},
                                                          {"underline", 4}, {"outline", 8}, {"shadow", 16},
                                                          {"condense", 32}, {"extend", 64}};
    if (lx.Peek().kind == Tok::Number) return static_cast<SInt16>(lx.Ranged("style", 0, 127));
    SInt16 bits = 0;
    while (lx.Peek().kind == Tok::Ident && kStyles.count(lx.Peek().text)) bits |= kStyles.at(lx.Next().text);
    return bits;
}

void BodyTxtr(Lexer& lx, Writer& w)
{
    // These values stand for fields that are left out. Fields may come in any order, and a
    // repeated one replaces the earlier value.
    SInt16 size = 12, style = 0, just = 0, mode = 1, font = 0;
    UInt16 rgb[3] = {0, 0, 0};
    std::string name;
    while (lx.Peek().kind == Tok::Ident) {
        std::string key = lx.Next().text;
        if (key == "size") size = static_cast<SInt16>(lx.Ranged("size", 0, 32767));
        else if (key == "style") style = StyleBits(lx);
        else if (key == "justification") just = static_cast<SInt16>(lx.Ranged("justification", -32768, 32767));
        else if (key == "mode") mode = static_cast<SInt16>(lx.Ranged("mode", -32768, 32767));
        else if (key == "font") font = static_cast<SInt16>(lx.Ranged("font", -32768, 32767));
        else if (key == "name") name = lx.String("font name");
        else if (key == "color")
            for (auto& c : rgb) c = static_cast<UInt16>(lx.Ranged("color", 0, 65535));
        else lx.Fail("unknown text-traits field '" + key + "'");
    }
    // The output order is fixed, whatever the order in the source. An omitted font name still
    // writes its zero length byte.
    w.BE(size);
    w.BE(style);
    w.BE(just);
    w.BE(mode);
    for (UInt16 c : rgb) w.BE(c);
    w.BE(font);
    w.PString(name, lx);
}

// A menu; shortcuts that need Shift, Option or Control besides Command also make an 'xmnu' of
// the same ID.
void BodyMENU(Lexer& lx, Writer& w, SInt16 id, std::vector<resfile::Resource>& extra)
{
    // The ID inside the menu data follows the resource ID unless "menuid" changes it. That changes
    // neither the resource's ID nor that of the 'xmnu'.
    SInt16 menuID = id, proc = 0;
    std::string title;
    bool menuEnabled = true;
    struct Item {
        std::string text;
        UInt8 icon = 0, key = 0, mark = 0, style = 0, modifiers = 0;
        bool enabled = true;
    };
    std::vector<Item> items;
    // Words after an item are first tried as that item's options. So "disabled" turns off the
    // whole menu before the first item, and the item itself after one.
    while (lx.Peek().kind == Tok::Ident) {
        std::string key = lx.Next().text;
        if (key == "title") title = lx.String("menu title");
        else if (key == "menuid") menuID = static_cast<SInt16>(lx.Ranged("menu ID", -32768, 32767));
        else if (key == "proc") proc = static_cast<SInt16>(lx.Ranged("proc", -32768, 32767));
        else if (key == "disabled" && items.empty()) menuEnabled = false;
        else if (key == "item" || key == "separator") {
            Item it;
            it.text = key == "item" ? lx.String("item") : std::string("-");
            // A separator is an item with the text "-" that starts out disabled.
            if (key == "separator") it.enabled = false;
            while (lx.Peek().kind == Tok::Ident) {
                // A reference into the lexer's current token: lx.Next() changes what it refers to,
                // so each branch has to compare it before moving on.
                const std::string& opt = lx.Peek().text;
                if (opt == "key") {
                    lx.Next();
                    std::string k = lx.String("key");
                    // The size is in Shift-JIS bytes, so a two-byte character is refused; the key
                    // has one byte in the record.
                    if (k.size() != 1) lx.Fail("a command key is one character");
                    it.key = static_cast<UInt8>(k[0]);
                } else if (opt == "mark") {
                    lx.Next();
                    it.mark = static_cast<UInt8>(lx.Ranged("mark", 0, 255));
                } else if (opt == "icon") {
                    lx.Next();
                    it.icon = static_cast<UInt8>(lx.Ranged("icon", 0, 255));
                } else if (opt == "style") {
                    lx.Next();
                    it.style = static_cast<UInt8>(StyleBits(lx));
                } else if (opt == "submenu") {
                    lx.Next();
                    // Key 0x1B marks an item that opens a submenu, and the mark byte then carries
                    // the submenu's ID. That is why the ID is limited to 255.
                    it.key = 0x1B;
                    it.mark = static_cast<UInt8>(lx.Ranged("submenu", 0, 255));
                } else if (opt == "disabled") {
                    lx.Next();
                    it.enabled = false;
                } else if (opt == "shift" || opt == "option" || opt == "control") {
                    // The bit is chosen before lx.Next() because opt would otherwise name the
                    // following token.
                    it.modifiers |= opt == "shift" ? 1 : opt == "option" ? 2 : 4;
                    lx.Next();
                } else {
                    break;
                }
            }
            // A submenu's 0x1B is a marker and no real shortcut, so modifiers are refused there as
            // well. Testing after the option loop lets "shift" come before "key".
            if (it.modifiers && (it.key == 0 || it.key == 0x1B)) lx.Fail("shift, option and control need a command key");
            items.push_back(it);
        } else {
            lx.Fail("unknown menu field '" + key + "'");
        }
    }
    // Bit 0 is the menu and bit i + 1 the item at index i. An enabled menu of item, separator,
    // item gives 1 + 2 + 8 = 0x0B. The 32 bits cover 31 items; later ones have no bit here.
    UInt32 flags = menuEnabled ? 1 : 0;
    for (std::size_t i = 0; i < items.size() && i < 31; ++i)
        if (items[i].enabled) flags |= 1u << (i + 1);
    w.BE(menuID);
    w.BE(SInt16(0));
    w.BE(SInt16(0));
    w.BE(proc);
    w.BE(SInt16(0));
    w.BE(flags);
    w.PString(title, lx);
    for (const auto& it : items) {
        w.PString(it.text, lx);
        w.BE(it.icon);
        w.BE(it.key);
        w.BE(it.mark);
        w.BE(it.style);
    }
    // No item count is written; this zero, in the place of the next item's length byte, ends the
    // list.
    w.BE(UInt8(0));
    Writer x;
    UInt16 count = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].modifiers) ++count;
    // Without modifiers there is no companion resource at all, rather than an empty one.
    if (count == 0) return;
    x.BE(count);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].modifiers) continue;
        // Item numbers start at 1. Shift and option on the third item give the four bytes 00 03 03
        // 00, the last being padding.
        x.BE(static_cast<UInt16>(i + 1));
        x.BE(items[i].modifiers);
        x.BE(UInt8(0));
    }
    resfile::Resource r;
    r.type = 'xmnu';
    // Uses the resource ID and not menuID, so the two resources stay paired when "menuid" is
    // given.
    r.id = id;
    r.data = x.bytes;
    extra.push_back(r);
}

void BodyMBAR(Lexer& lx, Writer& w)
{
    std::vector<SInt16> ids;
    // The word "menus" is optional; a bare list of numbers means the same.
    if (lx.IsIdent("menus")) lx.Next();
    while (lx.Peek().kind == Tok::Number) ids.push_back(static_cast<SInt16>(lx.Ranged("menu ID", -32768, 32767)));
    w.BE(static_cast<SInt16>(ids.size()));
    for (SInt16 i : ids) w.BE(i);
}

// Writes each item as a record of varying length into a side Writer, then puts the count in front.
// It stops at a token that is no word, so it serves both 'DITL' and the item list inside an alert.
void BodyDITL(Lexer& lx, Writer& w)
{
    static const std::map<std::string, UInt8> kKinds = {{"user", 0},      {"button", 4},   {"checkbox", 5},
                                                        {"radio", 6},     {"control", 7},  {"statictext", 8},
                                                        {"edittext", 16}, {"icon", 32},    {"picture", 64}};
    Writer items;
    SInt32 n = 0;
    while (lx.Peek().kind == Tok::Ident) {
        std::string kind = lx.Next().text;
        auto it = kKinds.find(kind);
        if (it == kKinds.end()) lx.Fail("unknown dialog item '" + kind + "'");
        items.BE(UInt32(0));
        for (int i = 0; i < 4; ++i) items.BE(static_cast<SInt16>(lx.Ranged("item rectangle", -32768, 32767)));
        UInt8 type = it->second;
        std::string data;
        // These kinds refer to another resource, so their data is its two-byte ID instead of text.
        // A "user" item has no data and gets just a zero length byte.
        bool resourceItem = type == 7 || type == 32 || type == 64;
        if (resourceItem) {
            Writer id;
            id.BE(static_cast<SInt16>(lx.Ranged("item resource ID", -32768, 32767)));
            data = id.bytes;
        } else if (type != 0) {
            data = lx.String("item text");
        }
        if (lx.IsIdent("disabled")) {
            lx.Next();
            // The high bit of the type byte marks the item as disabled; a disabled button is 4 +
            // 0x80 = 0x84.
            type |= 0x80;
        }
        items.BE(type);
        items.PString(data, lx);
        // Items start at even offsets. A button "Yes" takes 4 + 8 + 1 + 1 + 3 = 17 bytes and is
        // padded to 18. The two-byte count added later does not change the evenness.
        if (items.bytes.size() % 2) items.bytes += '\0';
        ++n;
    }
    if (n == 0) lx.Fail("an item list needs at least one item");
    // The stored count is one less than the number of items, which is why an empty list is refused
    // above.
    w.BE(static_cast<SInt16>(n - 1));
    w.bytes += items.bytes;
}

void BodyCURS(Lexer& lx, Writer& w)
{
    // Reads 16 strings of 16 characters into 32 bytes, one bit a pixel. A dot or a space is 0 and
    // other characters are 1.
    auto bitmap = [&](const char* what) {
        lx.Expect(Tok::LBrace, "{");
        std::string bits(32, '\0');
        int row = 0;
        while (lx.Peek().kind == Tok::String) {
            int line = lx.Peek().line;
            std::string r = lx.Next().text;
            // Checked before the bits are set, since a seventeenth row would write past the 32
            // bytes. The saved line points at the bad row itself.
            if (row >= 16 || r.size() != 16) lx.Fail(std::string(what) + " rows are 16 characters, 16 rows", line);
            // The leftmost pixel is the highest bit. In row 3, x = 10 falls in byte 3 * 2 + 1 = 7,
            // with bit 0x80 >> 2 = 0x20.
            for (int x = 0; x < 16; ++x)
                if (r[static_cast<std::size_t>(x)] != '.' && r[static_cast<std::size_t>(x)] != ' ')
                    bits[static_cast<std::size_t>(row * 2 + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            ++row;
        }
        if (row != 16) lx.Fail(std::string(what) + " needs 16 rows");
        lx.Expect(Tok::RBrace, "}");
        return bits;
    };
    std::string image, mask;
    SInt16 v = 0, h = 0;
    bool haveImage = false, haveMask = false;
    while (lx.Peek().kind == Tok::Ident) {
        std::string key = lx.Next().text;
        if (key == "image") image = bitmap("image"), haveImage = true;
        else if (key == "mask") mask = bitmap("mask"), haveMask = true;
        else if (key == "hotspot") {
            // The vertical position comes first in the source, as it does in the data.
            v = static_cast<SInt16>(lx.Ranged("hotspot", 0, 15));
            h = static_cast<SInt16>(lx.Ranged("hotspot", 0, 15));
        } else lx.Fail("unknown cursor field '" + key + "'");
    }
    if (!haveImage) lx.Fail("a cursor needs an image");
    w.bytes += image;
    // Without a mask the image serves as its own mask, so just the drawn pixels are covered.
    w.bytes += haveMask ? mask : image;
    w.BE(v);
    w.BE(h);
}

void BodyClut(Lexer& lx, Writer& w)
{
    SInt32 seed = 0;
    UInt16 flags = 0;
    // Each entry is a value followed by red, green and blue. "color", "gray" and "system8" append
    // here and can be mixed; the limit below applies to their sum.
    std::vector<std::array<UInt16, 4>> entries;
    while (lx.Peek().kind == Tok::Ident) {
        std::string key = lx.Next().text;
        if (key == "seed") seed = static_cast<SInt32>(lx.Ranged("seed", INT32_MIN, INT32_MAX));
        else if (key == "flags") flags = static_cast<UInt16>(lx.Ranged("flags", 0, 65535));
        else if (key == "color") {
            std::array<UInt16, 4> e{};
            for (auto& x : e) x = static_cast<UInt16>(lx.Ranged("color", 0, 65535));
            entries.push_back(e);
        } else if (key == "gray") {
            SInt64 n = lx.Ranged("gray count", 2, 256);
            for (SInt64 i = 0; i < n; ++i) {
                // Spreads the greys evenly from black to white: a count of 4 gives 0x0000, 0x5555,
                // 0xAAAA and 0xFFFF. The minimum of 2 keeps the divisor from being zero.
                UInt16 g = static_cast<UInt16>(i * 0xFFFF / (n - 1));
                entries.push_back({static_cast<UInt16>(i), g, g, g});
            }
        } else if (key == "system8") {
            for (const auto& e : SystemPalette8()) entries.push_back(e);
        } else {
            lx.Fail("unknown colour-table field '" + key + "'");
        }
    }
    if (entries.empty() || entries.size() > 256) lx.Fail("a colour table holds 1 to 256 colours");
    w.BE(seed);
    w.BE(flags);
    // Stored as the last index, so 256 colours are written as 255; an empty table would come out
    // as -1.
    w.BE(static_cast<SInt16>(entries.size() - 1));
    for (const auto& e : entries)
        for (UInt16 x : e) w.BE(x);
}

void BodyImage(Lexer& lx, Writer& w, ResType type)
{
    if (!lx.IsIdent("png")) lx.Fail("expected png \"file\" (or raw { fields })");
    lx.Next();
    std::string path = FileName(lx);
    Image image;
    // Errors of the PNG reader and the encoder know nothing of the source text. They are caught
    // and thrown again through Fail so that they carry its path and line.
    try {
        image = ReadPNG(path);
    } catch (const CompileError& e) {
        lx.Fail(e.what());
    }
    try {
        w.bytes += EncodeImage(type, image);
    } catch (const CompileError& e) {
        lx.Fail(e.what());
    }
}

// View resources: object records with typed data, nested sub-objects.
void ParseObjects(Lexer& lx, Writer& w, int depth)
{
    // Each level of children is a recursive call, so this bounds the stack use. The outermost
    // objects have depth 0.
    if (depth > 32) lx.Fail("view objects nested too deep");
    while (lx.IsIdent("object")) {
        lx.Next();
        std::string cls = lx.Code("class ID");
        if (lx.IsIdent("as")) {
            lx.Next();
            std::string base = lx.Code("base class ID");
            // With "as", the record is written under the base class ID, and the object's own ID
            // goes before it behind a USER tag.
            w.Code("USER");
            w.Code(cls);
            cls = base;
        }
        lx.Expect(Tok::LBrace, "{");
        // Fields are gathered apart because their byte count precedes them. The count does not
        // include the children.
        Writer data;
        Writer children;
        bool haveChildren = false;
        while (lx.Peek().kind != Tok::RBrace) {
            if (lx.IsIdent("children")) {
                lx.Next();
                lx.Expect(Tok::LBrace, "{");
                ParseObjects(lx, children, depth + 1);
                lx.Expect(Tok::RBrace, "}");
                // A second children block is accepted too: its objects join the first ones inside
                // the same BEG and END pair.
                haveChildren = true;
            } else if (haveChildren) {
                // The record puts the data ahead of the children, so a later field would end up in
                // a different place than the source shows.
                lx.Fail("an object's fields come before its children");
            } else if (!ParseField(lx, data)) {
                lx.Fail("expected a typed field, children or }");
            }
        }
        // Consumes the closing brace that ended the loop; nested calls take care of their own.
        lx.Next();
        w.Code("OBJ ");
        w.Code(cls);
        w.BE(static_cast<UInt32>(data.bytes.size()));
        w.bytes += data.bytes;
        // An object with one two-byte field and a fieldless child gives OBJ, class, 2, the two
        // bytes, BEG, OBJ, class, 0, END. Without a children block both tags are left out.
        if (haveChildren) {
            w.Code("BEG ");
            w.bytes += children.bytes;
            w.Code("END ");
        }
    }
}

// Frames the object records with a VRES header and a closing STOP. Anything but an object ends the
// list and is then refused by the caller's check for the brace.
void BodyPPob(Lexer& lx, Writer& w)
{
    w.Code("VRES");
    w.BE(UInt16(1));
    ParseObjects(lx, w, 0);
    w.Code("STOP");
}

// Reads the first byte as the highest, so the result can be compared with constants such as
// 'MENU'. The string must hold at least four bytes.
ResType ToType(const std::string& four) { return endian::ReadBE32(four.data()); }

// Reads the type, ID, options and body of one resource; the word "resource" is already consumed.
// Companion resources made by a menu or an alert are added along with it.
void ParseResource(Lexer& lx, resfile::Map& map, std::set<std::pair<ResType, SInt16>>& seen)
{
    // Kept for the duplicate message, which is raised after the whole body has been read.
    int line = lx.Peek().line;
    resfile::Resource res;
    res.type = ToType(lx.Code("resource type"));
    res.id = static_cast<SInt16>(lx.Ranged("resource ID", -32768, 32767));
    bool raw = false;
    // The attribute words add their bits, but "attributes" replaces the whole byte. Order
    // therefore matters: "purgeable attributes 0" ends up with none, "attributes 0 purgeable" with
    // one. The resChanged bit is masked out of the number.
    while (lx.Peek().kind == Tok::Ident) {
        std::string word = lx.Next().text;
        if (word == "name") {
            res.hasName = true;
            res.name = lx.String("name");
            if (res.name.size() > 255) lx.Fail("resource name longer than 255 bytes");
        } else if (word == "purgeable") res.attributes |= resfile::resPurgeable;
        else if (word == "locked") res.attributes |= resfile::resLocked;
        else if (word == "protected") res.attributes |= resfile::resProtected;
        else if (word == "preload") res.attributes |= resfile::resPreload;
        else if (word == "sysheap") res.attributes |= resfile::resSysHeap;
        else if (word == "attributes") res.attributes = static_cast<UInt8>(lx.Ranged("attributes", 0, 255) & ~resfile::resChanged);
        else if (word == "raw") raw = true;
        else lx.Fail("unknown resource option '" + word + "'");
    }
    lx.Expect(Tok::LBrace, "{");
    Writer w;
    std::vector<resfile::Resource> extra;
    // "raw" bypasses the shorthand of a known type and takes typed fields, the same form that
    // types without a shorthand use.
    if (raw) {
        ParseFields(lx, w);
    } else {
        switch (res.type) {
        case 'STR#': BodySTRList(lx, w); break;
        case 'STR ': BodySTR(lx, w); break;
        case 'TEXT': BodyTEXT(lx, w); break;
        case 'RCT#': BodyRCT(lx, w); break;
        case 'Txtr': BodyTxtr(lx, w); break;
        case 'MENU': BodyMENU(lx, w, res.id, extra); break;
        case 'MBAR': BodyMBAR(lx, w); break;
        case 'DITL': BodyDITL(lx, w); break;
        case 'CURS': BodyCURS(lx, w); break;
        case 'clut': BodyClut(lx, w); break;
        case 'PICT':
        case 'cicn': BodyImage(lx, w, res.type); break;
        case 'PPob': BodyPPob(lx, w); break;
        case 'ALRT': {
            // Unless told otherwise, the alert uses the item list that has its own ID.
            SInt16 items = res.id;
            bool haveBounds = false, haveItems = false, havePosition = false;
            SInt16 rect[4] = {};
            UInt16 stages = 0x5555, position = 0;
            while (lx.Peek().kind == Tok::Ident) {
                std::string key = lx.Next().text;
                if (key == "bounds") {
                    for (auto& r : rect) r = static_cast<SInt16>(lx.Ranged("bounds", -32768, 32767));
                    haveBounds = true;
                } else if (key == "stages") stages = static_cast<UInt16>(lx.Ranged("stages", 0, 65535));
                else if (key == "position") {
                    position = static_cast<UInt16>(lx.Ranged("position", 0, 65535));
                    havePosition = true;
                } else if (key == "itemlist") items = static_cast<SInt16>(lx.Ranged("item list", -32768, 32767));
                else if (key == "items") {
                    // The item list, as 'DITL' of the alert's own ID.
                    lx.Expect(Tok::LBrace, "{");
                    Writer ditl;
                    BodyDITL(lx, ditl);
                    lx.Expect(Tok::RBrace, "}");
                    resfile::Resource d;
                    d.type = 'DITL';
                    d.id = res.id;
                    d.data = ditl.bytes;
                    extra.push_back(d);
                    // Points the alert at the list just made, overriding an earlier "itemlist";
                    // one that follows would win in turn.
                    items = res.id;
                    haveItems = true;
                } else lx.Fail("unknown alert field '" + key + "'");
            }
            if (!haveBounds) lx.Fail("an alert needs bounds");
            (void)haveItems;
            for (SInt16 r : rect) w.BE(r);
            w.BE(items);
            w.BE(stages);
            // Written just when given, so an alert has 12 bytes without a position and 14 with
            // one.
            if (havePosition) w.BE(position);
            break;
        }
        default: ParseFields(lx, w); break;
        }
    }
    // Body functions stop at the first token they do not know, and this is where such a leftover
    // is reported.
    lx.Expect(Tok::RBrace, "}");
    res.data = std::move(w.bytes);
    // Puts the resource ahead of its companions, so the map lists a menu before its 'xmnu' and an
    // alert before its 'DITL'.
    extra.insert(extra.begin(), std::move(res));
    for (auto& r : extra) {
        // Companions are checked as well: an alert 128 with "items" clashes with a separate 'DITL'
        // 128.
        if (!seen.insert({r.type, r.id}).second) {
            // Four characters and a closing zero, as the type is printed as a C string.
            char t[5] = {};
            endian::WriteBE32(t, r.type);
            lx.Fail(std::string("resource '") + t + "' " + std::to_string(r.id) + " is defined twice", line);
        }
        map.resources.push_back(std::move(r));
    }
}

}  // namespace

// Adds the resources of one source text to the map, keeping what is there. The path is used for
// messages and to find files named in the text.
void Compile(const std::string& text, const std::string& path, resfile::Map& map)
{
    std::set<std::pair<ResType, SInt16>> seen;
    // Registering the existing resources first lets several sources be compiled into one map, with
    // duplicates across them still found.
    for (const auto& r : map.resources) seen.insert({r.type, r.id});
    Lexer lx(text, path);
    while (lx.Peek().kind != Tok::End) {
        if (!lx.IsIdent("resource")) lx.Fail("expected 'resource'");
        lx.Next();
        ParseResource(lx, map, seen);
    }
}

// Reads the whole source and compiles it. There is no lexer yet when opening fails, so that
// message has a path but no line.
void CompileFile(const std::string& path, resfile::Map& map)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CompileError(path + ": cannot read");
    std::stringstream ss;
    ss << in.rdbuf();
    // The temporary string lives until Compile returns, which covers the lexer's reference to it.
    Compile(ss.str(), path, map);
}

}  // namespace rescomp
