/*
 * Converts Shift-JIS text between half and full width, turns digits into kanji numerals, and
 * searches and counts text by whole characters. The tables at the top serve both directions:
 * zentohan narrows one code for ZenToHan, while Widen pairs kana with their voicing marks for
 * HanToZen and strHanToZen. Converters build the result in a local buffer before copying it, so
 * source and destination may be the same. The last functions find the 'tate' value in a font
 * family resource.
 */
#include "PowerPlantLibX/Utilities/JString.h"

#include <cstring>
#include <string>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/qd/Fonts.h"
#include "platform/text/CP932.h"
#include "platform/text/Script.h"

namespace {

// Full-width forms of ASCII 0x20-0x7E.
constexpr UInt16 kAsciiToZen[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // sp ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ( ) * + , - . /
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0-7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 8 9 : ; < = > ?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @ A-G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // H-O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // P-W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // X Y Z [ \ ] ^ _
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // ` a-g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // h-o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // p-w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,          // x y z { | } ~
};

// Searched both ways: by zen in zentohan, by han in HanByteToZen.
struct SymbolPair {
    UInt16 zen;
    UInt8 han;
};
constexpr SymbolPair kSymbols[8] = {
    {0x8142, 0xA1}, {0x8175, 0xA2}, {0x8176, 0xA3}, {0x8141, 0xA4},
    {0x8145, 0xA5}, {0x815B, 0xB0}, {0x814A, 0xDE}, {0x814B, 0xDF},
};

// Half-width katakana of the full-width katakana 0x8340-0x8396, voicing marks dropped.
constexpr UInt8 kKatakanaToHan[87] = {
    0xA7, 0xB1, 0xA8, 0xB2, 0xA9, 0xB3, 0xAA, 0xB4, 0xAB, 0xB5,  // 8340-8349 a i u e o
    0xB6, 0xB6, 0xB7, 0xB7, 0xB8, 0xB8, 0xB9, 0xB9, 0xBA, 0xBA,  // 834A-8353 ka-go
    0xBB, 0xBB, 0xBC, 0xBC, 0xBD, 0xBD, 0xBE, 0xBE, 0xBF, 0xBF,  // 8354-835D sa-zo
    0xC0, 0xC0, 0xC1, 0xC1, 0xAF, 0xC2, 0xC2, 0xC3, 0xC3, 0xC4,  // 835E-8367 ta-to
    0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9,                          // 8368-836D do na-no
    0xCA, 0xCA, 0xCA, 0xCB, 0xCB, 0xCB, 0xCC, 0xCC, 0xCC,        // 836E-8376 ha-pu
    0xCD, 0xCD, 0xCD, 0xCE, 0xCE, 0xCE,                          // 8377-837C he-po
    0xCF, 0xD0, 0x00, 0xD1, 0xD2, 0xD3,                          // 837D-8382 ma mi (7F) mu me mo
    0xAC, 0xD4, 0xAD, 0xD5, 0xAE, 0xD6,                          // 8383-8388 ya yu yo
    0xD7, 0xD8, 0xD9, 0xDA, 0xDB,                                // 8389-838D ra-ro
    0xDC, 0xDC, 0xB2, 0xB4, 0xA6, 0xDD, 0xB3, 0xB6, 0xB9,        // 838E-8396 wa wi we wo n vu ka ke
};

// The katakana that need a 0xDE after their half-width byte, since kKatakanaToHan gives ka and ga
// the same byte.
constexpr UInt16 kVoiced[21] = {0x834B, 0x834D, 0x834F, 0x8351, 0x8353, 0x8355, 0x8357,
                                0x8359, 0x835B, 0x835D, 0x835F, 0x8361, 0x8364, 0x8366,
                                0x8368, 0x836F, 0x8372, 0x8375, 0x8378, 0x837B, 0x8394};

// Full-width katakana of the half-width katakana 0xA6-0xDD.
constexpr UInt16 kHanKatakanaToZen[56] = {
    0x8392,                                          // A6 wo
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348,          // A7-AB small a i u e o
    0x8383, 0x8385, 0x8387, 0x8362,                  // AC-AF small ya yu yo tsu
    0x815B,                                          // B0 long vowel mark
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349,          // B1-B5 a i u e o
    0x834A, 0x834C, 0x834E, 0x8350, 0x8352,          // B6-BA ka-ko
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C,          // BB-BF sa-so
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367,          // C0-C4 ta-to
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D,          // C5-C9 na-no
    0x836E, 0x8371, 0x8374, 0x8377, 0x837A,          // CA-CE ha-ho
    0x837D, 0x837E, 0x8380, 0x8381, 0x8382,          // CF-D3 ma-mo
    0x8384, 0x8386, 0x8388,                          // D4-D6 ya yu yo
    0x8389, 0x838A, 0x838B, 0x838C, 0x838D,          // D7-DB ra-ro
    0x838F, 0x8393,                                  // DC-DD wa n
};

// Indexed by the digit's value, zero first.
constexpr UInt16 kKanSuji[10] = {0x815A, 0x88EA, 0x93F1, 0x8E4F, 0x8E6C,
                                 0x8CDC, 0x985A, 0x8EB5, 0x94AA, 0x8BE3};

bool IsVoiced(UInt16 code)
{
    for (UInt16 v : kVoiced)
        if (v == code) return true;
    return false;
}

// From ha to po the codes run in threes of plain, voiced and semi-voiced, so every third code from
// 0x8370 (pa) qualifies.
bool IsSemiVoiced(UInt16 code) { return code >= 0x8370 && code <= 0x837C && (code - 0x8370) % 3 == 0; }

// Full width of one half-width byte, or 0 when it has none.
UInt16 HanByteToZen(UInt8 b)
{
    if (b >= 0x20 && b <= 0x7E) return kAsciiToZen[b - 0x20];
    if (b >= 0xA6 && b <= 0xDD) return kHanKatakanaToZen[b - 0xA6];
    for (const SymbolPair& s : kSymbols)
        if (s.han == b) return s.zen;
    // Control characters end here, and Widen then copies them as they are.
    return 0;
}

// The voiced (0xDE) or semi-voiced (0xDF) form of a full-width katakana, or 0.
UInt16 Voice(UInt16 kana, UInt8 mark)
{
    if (mark == 0xDE) {
        if (kana == 0x8345) return 0x8394;  // u -> vu
        // A voiced form directly follows its plain one: ka 0x834A, ga 0x834B. n (0x8393) is
        // excluded because its neighbour is vu, which belongs to u.
        if (IsVoiced(static_cast<UInt16>(kana + 1)) && kana != 0x8393) return static_cast<UInt16>(kana + 1);
        return 0;
    }
    // The semi-voiced form lies two codes on: ha 0x836E gives pa 0x8370.
    if (mark == 0xDF && IsSemiVoiced(static_cast<UInt16>(kana + 2)) && kana >= 0x836E && kana <= 0x837A &&
        (kana - 0x836E) % 3 == 0)
        return static_cast<UInt16>(kana + 2);
    return 0;
}

// Widens bytes into out, at most limit bytes, never splitting a character.
void Widen(const unsigned char* src, std::size_t length, std::string& out, std::size_t limit)
{
    std::size_t i = 0;
    while (i < length) {
        const UInt8 b = src[i];
        char piece[2] = {static_cast<char>(b), 0};
        std::size_t pieceLength = 1;
        std::size_t used = 1;
        // Two-byte characters are copied whole, without looking up their trail byte as if it were
        // half-width text.
        if (cp932::IsLeadByte(b)) {
            if (i + 1 < length) {  // a lone lead byte at the end passes as it is
                piece[1] = static_cast<char>(src[i + 1]);
                pieceLength = used = 2;
            }
        } else if (UInt16 zen = HanByteToZen(b)) {
            if (b >= 0xA6 && b <= 0xDD && i + 1 < length) {
                // 0xB6 0xDE becomes the single code 0x834B and uses both bytes. A mark that does
                // not fit the kana is left for the next round and widened on its own.
                if (UInt16 voiced = Voice(zen, src[i + 1])) {
                    zen = voiced;
                    used = 2;
                }
            }
            piece[0] = static_cast<char>(zen >> 8);
            piece[1] = static_cast<char>(zen & 0xFF);
            pieceLength = 2;
        }
        // Checked before appending, so a cut falls between characters: at 254 of 255 bytes a
        // two-byte piece ends the loop.
        if (out.size() + pieceLength > limit) break;
        out.append(piece, pieceLength);
        i += used;
    }
}

}  // namespace

// The script is taken from the font at this offset, so equal bytes can be classed differently in
// different style runs. A null record or an offset outside the text answers smSingleByte.
SInt16 TECharacterByteType(TEHandle te, SInt16 offset)
{
    if (!te || offset < 0 || offset >= (**te).teLength) return smSingleByte;
    TextStyle style;
    SInt16 lineHeight = 0, ascent = 0;
    TEGetStyle(offset, &style, &lineHeight, &ascent, te);
    return CharacterByteType(*(**te).hText, offset, FontToScript(style.tsFont));
}

bool IsLeadByteInScript(UInt8 byte, ScriptCode script)
{
    // Every script other than Roman is treated as Shift-JIS.
    if (script == smRoman) return false;
    return cp932::IsLeadByte(byte);
}

// The result has one of three shapes: a single byte below 0x100, a kana byte and voicing mark
// packed as high and low byte (0x834B gives 0xB6DE), or the unchanged code when there is no narrow
// form. Callers tell them apart by the high byte.
UInt16 zentohan(UInt16 code, bool hiragana)
{
    if (code >= 0x829F && code <= 0x82F1) {
        if (!hiragana) return code;
        // Moves hiragana onto the matching katakana: 0x829F + 161 = 0x8340. From mu on the shift
        // is one more, because the katakana row skips 0x837F, which cannot be a trail byte.
        code = static_cast<UInt16>(code + (code <= 0x82DD ? 161 : 162));
    }
    if (code >= 0x8340 && code <= 0x8396) {
        // The table has only a 0 placeholder here.
        if (code == 0x837F) return code;
        const UInt8 b = kKatakanaToHan[code - 0x8340];
        if (IsVoiced(code)) return static_cast<UInt16>((b << 8) | 0xDE);
        if (IsSemiVoiced(code)) return static_cast<UInt16>((b << 8) | 0xDF);
        return b;
    }
    if (code >= 0x8140 && code <= 0x829A) {
        // The table position gives the ASCII code: 0x8260 is at 33, and 0x20 + 33 = 0x41, the
        // letter A.
        for (int i = 0; i < 95; ++i)
            if (kAsciiToZen[i] == code) return static_cast<UInt16>(0x20 + i);
        for (const SymbolPair& s : kSymbols)
            if (s.zen == code) return s.han;
    }
    return code;
}

void ZenToHan(const unsigned char* src, unsigned char* dst, bool hiragana)
{
    // Large enough, because no character grows: a pair yields two bytes at most and a single byte
    // stays one. dst needs room for the source length plus the length byte; a null src gives an
    // empty string.
    unsigned char out[256];
    std::size_t n = 0;
    const std::size_t length = src ? src[0] : 0;
    std::size_t i = 1;
    while (i <= length) {
        const UInt8 b = src[i];
        if (!cp932::IsLeadByte(b)) {
            out[1 + n++] = b;
            ++i;
            continue;
        }
        if (i + 1 > length || !cp932::IsTrailByte(src[i + 1])) {
            ++i;  // a malformed pair: the lead byte is dropped, the next byte taken on its own
            continue;
        }
        const UInt16 r = zentohan(static_cast<UInt16>((b << 8) | src[i + 1]), hiragana);
        // Only voiced kana and unchanged codes have a high byte to write.
        if (r >> 8) out[1 + n++] = static_cast<unsigned char>(r >> 8);
        out[1 + n++] = static_cast<unsigned char>(r & 0xFF);
        i += 2;
    }
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(dst, out, n + 1);
}

// Text can double in size, so the result is cut at 255 bytes on a character boundary and dst must
// offer up to 256. A null src gives an empty string.
void HanToZen(const unsigned char* src, unsigned char* dst)
{
    std::string out;
    if (src) Widen(src + 1, src[0], out, 255);
    dst[0] = static_cast<unsigned char>(out.size());
    std::memcpy(dst + 1, out.data(), out.size());
}

void strHanToZen(const char* src, char* dst, std::size_t dstSize)
{
    if (!dst || dstSize == 0) return;
    std::string out;
    // One byte is held back for the terminator. With dstSize 4 the limit is 3, so "ABC" yields
    // just a full-width A.
    if (src) Widen(reinterpret_cast<const unsigned char*>(src), std::strlen(src), out, dstSize - 1);
    std::memcpy(dst, out.data(), out.size());
    dst[out.size()] = 0;
}

// Takes full-width digits only; other codes pass through.
UInt16 ToKanSuji(UInt16 code)
{
    if (code >= 0x824F && code <= 0x8258) return kKanSuji[code - 0x824F];
    return code;
}

// Digits of either width become kanji, and the new length is returned. ASCII digits grow from one
// byte to two, so long input may be cut short.
UInt8 ConvertToKanSuji(const unsigned char* src, unsigned char* dst)
{
    unsigned char out[256];
    std::size_t n = 0;
    const std::size_t length = src ? src[0] : 0;
    std::size_t i = 1;
    while (i <= length && n < 255) {
        const UInt8 b = src[i];
        UInt16 code = b;
        std::size_t used = 1;
        if (cp932::IsLeadByte(b)) {
            if (i + 1 > length) break;  // a lone lead byte at the end is dropped
            code = static_cast<UInt16>((b << 8) | src[i + 1]);
            used = 2;
        } else if (b >= '0' && b <= '9') {
            // ASCII digits take the full-width route, so one table serves both: '3' becomes
            // 0x8252, then 0x8E4F.
            code = static_cast<UInt16>(0x824F + (b - '0'));
        }
        if (code >= 256) {
            // Stops before a pair that would pass 255 bytes, rather than writing half of it.
            if (n + 2 > 255) break;
            const UInt16 k = ToKanSuji(code);
            out[1 + n++] = static_cast<unsigned char>(k >> 8);
            out[1 + n++] = static_cast<unsigned char>(k & 0xFF);
        } else {
            out[1 + n++] = b;
        }
        i += used;
    }
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(dst, out, n + 1);
    return static_cast<UInt8>(n);
}

// Returns a byte offset, or -1 if nothing matches or either side is empty. start must be the first
// byte of a character, since the stepping relies on it.
SInt32 JStrFind(const void* text, SInt32 textLength, const void* pattern, UInt8 patternLength,
                SInt32 start, ScriptCode script, JStrCompareProc compare)
{
    if (!text || !pattern || patternLength == 0 || textLength <= 0) return -1;
    const auto* t = static_cast<const UInt8*>(text);
    SInt32 offset = start < 0 ? 0 : start;
    // Negative when the pattern is longer than the text, so the loop never runs.
    const SInt32 last = textLength - patternLength;
    while (offset <= last) {
        // A custom compare gets equally long pieces and reports a match with 0.
        const bool equal = compare ? compare(t + offset, pattern, patternLength, patternLength) == 0
                                   : std::memcmp(t + offset, pattern, patternLength) == 0;
        if (equal) return offset;
        // Stepping by whole characters keeps a pattern from matching a trail byte: 'A' (0x41) is
        // not found inside 0x83 0x41.
        offset += IsLeadByteInScript(t[offset], script) ? 2 : 1;
    }
    return -1;
}

// Positions count from 1 and 0 means not found; start values 0 and 1 both begin at the first byte.
UInt8 JStrFind(const unsigned char* pstr, const unsigned char* pattern, UInt8 start,
               ScriptCode script, JStrCompareProc compare)
{
    if (!pstr || !pattern) return 0;
    const SInt32 from = start > 0 ? start - 1 : 0;
    const SInt32 r = JStrFind(pstr + 1, pstr[0], pattern + 1, pattern[0], from, script, compare);
    return r < 0 ? 0 : static_cast<UInt8>(r + 1);
}

// Counts characters, not bytes, in the script FontScript reports, so the same bytes can give
// another count under another font.
SInt32 jstrlen(const char* s)
{
    if (!s) return 0;
    SInt32 count = 0;
    const ScriptCode script = FontScript();
    for (const auto* p = reinterpret_cast<const UInt8*>(s); *p; ++count) {
        // A lead byte right before the terminator counts alone; stepping by two would jump over
        // the end.
        if (IsLeadByteInScript(*p, script) && p[1] != 0) p += 2;
        else ++p;
    }
    return count;
}

// Follows an offset in the resource to a table of tagged entries and returns the 32-bit value the
// first 'tate' entry points to. Every offset is checked against the handle's size before use, and
// any failure gives -1.
SInt32 GetTateShift(Handle fond)
{
    if (!fond || !*fond) return -1;
    const Size size = GetHandleSize(fond);
    // The offset read below occupies bytes 46 to 49.
    if (size < 50) return -1;
    const auto* base = reinterpret_cast<const UInt8*>(*fond);
    const UInt32 table = endian::ReadBE32(base + 46);
    // Summed in 64 bits, so a huge stored offset cannot wrap around and pass the test.
    if (table == 0 || static_cast<UInt64>(table) + 12 > static_cast<UInt64>(size)) return -1;
    const UInt16 count = endian::ReadBE16(base + table + 4);
    for (UInt32 i = 0; i < count; ++i) {
        // Entries are 16 bytes each and start 12 bytes into the table.
        const UInt64 entry = static_cast<UInt64>(table) + 12 + 16ull * i;
        if (entry + 16 > static_cast<UInt64>(size)) return -1;
        if (endian::ReadBE32(base + entry) != 'tate') continue;
        // The entry's own offset counts from the start of the table, not of the resource.
        const UInt64 at = static_cast<UInt64>(table) + endian::ReadBE32(base + entry + 8);
        if (at + 4 > static_cast<UInt64>(size)) return -1;
        return static_cast<SInt32>(endian::ReadBE32(base + at));
    }
    return -1;
}

// On failure *out is null. On success the caller disposes of the handle, as
// GetTateShiftFromFontNumber does.
OSErr GetFontFamilyResource(SInt16 family, Handle* out)
{
    if (!out) return paramErr;
    *out = nullptr;
    Str255 name;
    if (FMGetFontFamilyName(family, name) != noErr || name[0] == 0) return resNotFound;
    Handle fond = ::GetFontFamilyResource(static_cast<FMFontFamily>(family));
    if (!fond) return resNotFound;
    *out = fond;
    return noErr;
}

UInt16 GetTateShiftFromFontNumber(SInt16 fontNumber)
{
    // 0 and 1 stand for the system and application fonts and are replaced by real family numbers
    // before the lookup.
    if (fontNumber == 0) fontNumber = GetSysFont();
    else if (fontNumber == 1) fontNumber = GetAppFont();
    Handle fond = nullptr;
    SInt32 shift = -1;
    if (GetFontFamilyResource(fontNumber, &fond) == noErr && fond) {
        shift = GetTateShift(fond);
        DisposeHandle(fond);
    }
    // Only the low 16 bits count. The -1 of a failed lookup becomes 0xFFFF and so selects the
    // default 0x6A00.
    const UInt16 low = static_cast<UInt16>(shift & 0xFFFF);
    return low == 0xFFFF ? static_cast<UInt16>(0x6A00) : low;
}
