/*
 * Converts Shift-JIS text between half and full width, reduces strings to plain search keys, and
 * reads numbers and lot-number suffixes. Single codes go through table lookups; the copying
 * functions share one bounded loop that takes the conversion as a callable, and the in-place
 * strippers share another that narrows a letter first and then decides whether it stays. Numbers
 * are read by one routine for half-width and full-width digits and another that also knows kanji
 * numerals. The v4 number functions choose between the readers by the first letter and report
 * lengths in bytes.
 */
#include "lantrex/base/SJisConvert.h"

#include <cstring>

#include "lantrex/base/SJisCType.h"

namespace lbase {

// Indexed by code - 0x20. The closing 0 also ends the reverse search in sjzentohan, so no earlier
// entry may be 0.
const std::uint16_t dumeso_sjhantozen_ascii_table[96] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // space ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ( ) * + , - . /
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0-7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 8 9 : ; < = > ?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @ A-G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // H-O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // P-W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // X Y Z [ yen ] ^ _
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // ` a-g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // h-o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // p-w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150, 0,       // x y z { | } overline
};

#include "lantrex/base/tables/KanaTables.inc"

const std::uint16_t dumeso_sjzentohan_symbol_table[9][2] = {
    {0x8142, 0xA1}, {0x8175, 0xA2}, {0x8176, 0xA3}, {0x8141, 0xA4}, {0x8145, 0xA5},
    {0x815B, 0xB0}, {0x814A, 0xDE}, {0x814B, 0xDF}, {0, 0},
};

namespace {

inline unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }
inline int AsciiLower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
inline bool HalfDigit(const char* p) { return *p >= '0' && *p <= '9'; }
inline bool FullDigit(const char* p) { return sjletterlen(p) == 2 && jissjdigit(sjlettercode(p)); }

void Put2(char* d, unsigned code)
{
    d[0] = static_cast<char>(code >> 8);
    d[1] = static_cast<char>(code & 0xFF);
}

// The extra byte moves the terminator along, and memmove is needed because the ranges overlap. At
// least `bytes` bytes must stand before the terminator.
void RemoveAt(char* s, std::size_t bytes) { std::memmove(s, s + bytes, std::strlen(s + bytes) + 1); }

// Copies letters converting one-byte ones through `convert`; a two-byte result needs room for
// itself and a terminator behind it.
template <class Convert>
char* CopyConverting(const char* source, char* destination, std::uint32_t size, Convert convert)
{
    // Nothing is written in these cases, not even a terminator, so the caller's buffer keeps its
    // old content.
    if (!source || !destination || size == 0) return destination;
    std::uint32_t o = 0;
    const char* s = source;
    while (*s && o + 1 < size) {
        if (sjletterlen(s) == 2) {
            // Stopping before the write keeps a two-byte letter whole; the rest of the source is
            // dropped.
            if (!(o + 3 < size)) break;
            destination[o++] = s[0];
            destination[o++] = s[1];
            s += 2;
            continue;
        }
        // convert takes the pointer by reference and must advance it by at least one byte, or the
        // loop would not move on.
        unsigned code = convert(s);  // may consume a following mark
        if (code < 256) {
            destination[o++] = static_cast<char>(code);
            continue;
        }
        if (!(o + 3 < size)) break;
        Put2(destination + o, code);
        o += 2;
    }
    destination[o] = '\0';
    return destination;
}

// Kinds 0 to 2 steer the arithmetic in sjktol. Kind 3 makes jissjjdigit accept the letter but ends
// the reading in sjktol.
struct KanjiNumeral {
    std::uint16_t code;
    std::uint8_t kind;     // 0 digit, 1 multiplier below ten thousand, 2 group, 3 recognised only
    std::uint32_t value;
};

const KanjiNumeral kKanjiNumerals[] = {
    {0x815A, 0, 0},          // 〇
    {0x88EA, 0, 1},          // 一
    {0x88EB, 0, 1},          // 壱
    {0x93F1, 0, 2},          // 二
    {0x93F3, 0, 2},          // 弐
    {0x8E4F, 0, 3},          // 三
    {0x8E51, 0, 3},          // 参
    {0x8E6C, 0, 4},          // 四
    {0x8CDC, 0, 5},          // 五
    {0x985A, 0, 6},          // 六
    {0x8EB5, 0, 7},          // 七
    {0x94AA, 0, 8},          // 八
    {0x8BE3, 0, 9},          // 九
    {0x8F5C, 1, 10},         // 十
    {0x8F45, 1, 10},         // 拾
    {0x9553, 1, 100},        // 百
    {0x90E7, 1, 1000},       // 千
    {0x969C, 2, 10000},      // 万
    {0xE4DD, 2, 10000},      // 萬
    {0x89AD, 2, 100000000},  // 億
    {0x929B, 3, 0},          // 兆
};

const KanjiNumeral* FindKanjiNumeral(unsigned code)
{
    for (const KanjiNumeral& k : kKanjiNumerals)
        if (k.code == code) return &k;
    return nullptr;
}

// Leading zeros count as digits: "007" gives 7 with a count of 3. Without any digit both results
// are 0, and a value too large for 32 bits wraps.
std::uint32_t HalfDigitValue(const char* s, std::uint32_t* digits)
{
    std::uint32_t value = 0, n = 0;
    while (HalfDigit(s + n)) value = value * 10 + static_cast<std::uint32_t>(s[n++] - '0');
    if (digits) *digits = n;
    return value;
}

// The length is in bytes, so three full-width digits give 6. The predicate is not called on the
// terminator.
template <class Pred>
std::uint32_t RunLength(const char* s, Pred pred)
{
    std::uint32_t n = 0;
    while (s[n] && pred(s + n)) n += static_cast<std::uint32_t>(sjletterlen(s + n));
    return n;
}

bool KanjiNumeralAt(const char* p) { return sjletterlen(p) == 2 && jissjjdigit(static_cast<std::uint16_t>(sjlettercode(p))); }

}  // namespace

// A code without a full-width form comes back unchanged, which sjstrhantozen uses as its test for
// "leave this byte alone".
unsigned sjhantozen(unsigned code)
{
    if (code >= 0x20 && code <= 0x7E) return dumeso_sjhantozen_ascii_table[code - 0x20];
    if (code >= 0xA0 && code <= 0xDF) return dumeso_sjhantozen_kana_table[code - 0xA0];
    return code;
}

// The result is a single code below 256 when a half form exists, otherwise the input. The kana
// table has one byte per entry, so a voiced letter cannot come back as letter plus mark.
unsigned sjzentohan(std::uint16_t code)
{
    if (code >= 0x8340 && code <= 0x8396 && code != 0x837F) return dumeso_sjzentohan_kana_table[code - 0x8340];
    // Hiragana share the katakana table, whose block has a hole at 0x837F. Up to 0x82DD the index
    // is the plain distance (0x82DD gives 62, the place of 0x837E); from 0x82DE it is one more
    // (64, the place of 0x8380), which jumps the hole.
    if (code >= 0x829F && code <= 0x82F1)
        return dumeso_sjzentohan_kana_table[code <= 0x82DD ? code - 0x829F : code - 0x829E];
    // Both tables searched below end before 0x8396, so kanji leave here without a scan.
    if (code > 0x8396 || code == 0) return code;
    // The position gives the ASCII code: 0x8260 stands at index 33, and 0x20 + 33 is 'A'.
    for (int i = 0; dumeso_sjhantozen_ascii_table[i]; ++i)
        if (dumeso_sjhantozen_ascii_table[i] == code) return 0x20 + static_cast<unsigned>(i);
    for (int i = 0; dumeso_sjzentohan_symbol_table[i][0]; ++i)
        if (dumeso_sjzentohan_symbol_table[i][0] == code) return dumeso_sjzentohan_symbol_table[i][1];
    return code;
}

char* sjstrhantozen(const char* source, char* destination, std::uint32_t size)
{
    return CopyConverting(source, destination, size, [](const char*& s) -> unsigned {
        int c = Byte(s);
        unsigned code = sjhantozen(static_cast<unsigned>(c));
        ++s;
        // No full-width form, as for control characters: the byte is copied as it is and no mark
        // is looked for.
        if (code == static_cast<unsigned>(c)) return code;
        int next = Byte(s);
        // A mark that does not fit the letter before it is left in the source and converted by
        // itself in the next round.
        if (issjkana(c) && next && issjkana(next)) {
            if (next == 0xDE && issjkanatp1(c)) {
                // A voiced letter directly follows its plain one, so 0x834A becomes 0x834B. The
                // letter 0x8345 is the exception, with its voiced form far off at 0x8394. Skipping
                // the mark makes two source bytes yield one letter.
                code = code == 0x8345 ? 0x8394 : code + 1;
                ++s;
            } else if (next == 0xDF && issjkanatp2(c)) {
                // Plain, voiced and semi-voiced forms stand in a row here: 0x836E, 0x836F, 0x8370.
                code += 2;
                ++s;
            }
        }
        return code;
    });
}

char* sjstrspctozen(const char* source, char* destination, std::uint32_t size)
{
    return CopyConverting(source, destination, size, [](const char*& s) -> unsigned {
        unsigned c = Byte(s++);
        return c == 0x20 ? 0x8140 : c;
    });
}

namespace {

// Digits keeps half-width digits and the wildcards * and ?; Roma keeps these and letters, lowered;
// Dbcs keeps every letter after narrowing it where possible.
enum class Strip { Digits, Dbcs, Roma };

// i advances over kept bytes alone. A removal pulls the following text to the same place, so the
// next round looks at i again.
char* Normalise(char* s, std::uint32_t n, Strip how)
{
    if (!s) return s;
    std::uint32_t i = 0;
    while (s[i] && i < n) {
        char* p = s + i;
        if (sjletterlen(p) == 2) {
            unsigned half = sjzentohan(static_cast<std::uint16_t>(sjlettercode(p)));
            if (half < 256) {
                // With Roma, the full-width A (0x82 0x60) first shrinks to 'A' here, then the next
                // round lowers it to 'a' and keeps it.
                p[0] = static_cast<char>(half);
                RemoveAt(p + 1, 1);
                continue;  // look at it again as a one-byte letter
            }
            // A two-byte letter without a half form, such as a kanji, survives in Dbcs mode and is
            // deleted in the other two.
            if (how == Strip::Dbcs)
                i += 2;
            else
                RemoveAt(p, 2);
            continue;
        }
        int c = Byte(p);
        bool keep = true;
        if (how == Strip::Digits) {
            keep = issjdigit(c) || c == '*' || c == '?';
        } else if (how == Strip::Roma) {
            if (issjalpha(c))
                *p = static_cast<char>(AsciiLower(c));
            else
                keep = issjdigit(c) || c == '*' || c == '?';
        }
        if (keep)
            ++i;
        else
            RemoveAt(p, 1);
    }
    return s;
}

}  // namespace

char* strip_nondigit(char* s, std::uint32_t n) { return Normalise(s, n, Strip::Digits); }
char* strip_dbcs(char* s, std::uint32_t n) { return Normalise(s, n, Strip::Dbcs); }
char* strip_for_roma(char* s, std::uint32_t n) { return Normalise(s, n, Strip::Roma); }

char* remove_hyphon(const char* source, char* destination, std::uint32_t size)
{
    // Unlike the converting copies above, a null source is not refused here: it produces an empty
    // string.
    if (!destination || size == 0) return destination;
    std::uint32_t o = 0;
    for (const char* s = source; s && *s && o + 1 < size;) {
        int w = sjletterlen(s);
        unsigned code = sjlettercode(s);
        // The long-vowel marks 0xB0 and 0x815B are different codes and are copied.
        if (code != '-' && code != 0x817C) {
            if (o + static_cast<std::uint32_t>(w) >= size) break;  // the terminator stays inside
            std::memcpy(destination + o, s, static_cast<std::size_t>(w));
            o += static_cast<std::uint32_t>(w);
        }
        s += w;
    }
    destination[o] = '\0';
    return destination;
}

// Skips spaces of both widths, takes one optional sign of either width, then reads digits in which
// the widths may be mixed. Reading ends at the first other letter, and text without digits gives
// 0.
std::int32_t sjatoi(const char* s)
{
    if (!s) return 0;
    while (*s && ((sjletterlen(s) == 1 && issjspace(Byte(s))) || sjlettercode(s) == 0x8140)) s += sjletterlen(s);
    bool negative = false;
    unsigned sign = *s ? sjlettercode(s) : 0;
    if (sign == '+' || sign == 0x817B) {
        s += sjletterlen(s);
    } else if (sign == '-' || sign == 0x817C) {
        negative = true;
        s += sjletterlen(s);
    }
    // Unsigned arithmetic makes an overlong number wrap, where signed overflow would be undefined.
    std::uint32_t value = 0;
    for (;;) {
        if (HalfDigit(s)) {
            value = value * 10 + static_cast<std::uint32_t>(*s - '0');
            s += 1;
        } else if (FullDigit(s)) {
            value = value * 10 + (sjlettercode(s) - 0x824F);
            s += 2;
        } else {
            break;
        }
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::uint32_t sjktol(const char* s)
{
    if (!s) return 0;
    // d holds digits not yet multiplied, sum the part below ten thousand, groups the finished 万
    // and 億 parts. For 二千三百万五十, sum grows to 2000 and 2300, 万 moves 23000000 into groups, 五十
    // leaves 50 in sum, and the result is 23000050.
    std::uint32_t d = 0, sum = 0, groups = 0;
    while (*s) {
        if (HalfDigit(s)) {
            d = d * 10 + static_cast<std::uint32_t>(*s - '0');
            s += 1;
            continue;
        }
        if (FullDigit(s)) {
            d = d * 10 + (sjlettercode(s) - 0x824F);
            s += 2;
            continue;
        }
        const KanjiNumeral* k = sjletterlen(s) == 2 ? FindKanjiNumeral(sjlettercode(s)) : nullptr;
        if (!k || k->kind == 3) break;
        if (k->kind == 0) {
            // Digits in a row are read by position, so 一二 is 12 just like "12".
            d = d * 10 + k->value;
        } else if (k->kind == 1) {
            // A multiplier without a digit before it counts once: 十五 is 10 + 5.
            sum += (d != 0 ? d : 1) * k->value;
            d = 0;
        } else {
            // The group word multiplies all that was gathered since the last one: in 十五万, sum 10
            // and d 5 give 150000. A bare 万 is 10000. 42億 still fits in 32 bits, while 43億 wraps.
            groups += (d + sum != 0 ? d + sum : 1) * k->value;
            d = sum = 0;
        }
        s += 2;
    }
    return d + sum + groups;
}

// Answers 1 for multipliers and group words too, not just for the digits 0 to 9.
int jissjjdigit(std::uint16_t code) { return FindKanjiNumeral(code) ? 1 : 0; }

std::uint32_t v4_jdigit_value(const char* s, std::uint32_t* length)
{
    std::uint32_t value = 0, n = 0;
    if (s && *s) {
        if (HalfDigit(s)) {
            value = HalfDigitValue(s, &n);
        }
        if (value == 0 && FullDigit(s)) {
            value = static_cast<std::uint32_t>(sjatoi(s));
            n = RunLength(s, FullDigit);
        }
        if (value == 0 && KanjiNumeralAt(s)) {
            value = sjktol(s);
            n = RunLength(s, KanjiNumeralAt);
        }
    }
    // A zero is reported like no number at all: "000" sets n to 3 above, but the caller gets
    // length 0.
    if (value == 0) n = 0;
    if (length) *length = n;
    return value;
}

// Returns the byte length of the matching run, or 0. A zero can match here, unlike in
// v4_jdigit_value: "0" against 0 gives 1. The comparison is unsigned, so a negative value is
// compared as its 32-bit pattern.
std::uint32_t v4_jdigit_match(const char* s, std::int32_t value)
{
    if (!s || !*s) return 0;
    const auto wanted = static_cast<std::uint32_t>(value);
    if (HalfDigit(s)) {
        std::uint32_t n = 0;
        if (HalfDigitValue(s, &n) == wanted) return n;
    } else if (FullDigit(s)) {
        if (static_cast<std::uint32_t>(sjatoi(s)) == wanted) return RunLength(s, FullDigit);
    } else if (KanjiNumeralAt(s)) {
        if (sjktol(s) == wanted) return RunLength(s, KanjiNumeralAt);
    }
    return 0;
}

// Measures the one item at the start of the text, in bytes; 0 means the letter cannot belong to a
// lot number.
std::uint32_t v4_TibanLetterLength(const char* s, std::uint32_t* kind)
{
    std::uint32_t length = 0, k = kTiban_None;
    if (s && *s) {
        unsigned code = sjlettercode(s);
        if (sjletterlen(s) == 1) {
            if (HalfDigit(s) || code == '-' || code == 0xB0 || code == 0xC9) length = 1, k = kTiban_Separator;
        } else if (code == 0x817C || code == 0x815B || code == 0x82CC || code == 0x836D) {
            // 0x82CC and 0x836D are the hiragana and katakana no; 0xC9 above is its half-width
            // form.
            length = 2, k = kTiban_Separator;
        } else if (code == 0x929A) {
            // The longer word must be tried first, or 目 would be left over and end the run.
            // strncmp stops at the terminator, so a text ending after 丁 is not read past its end.
            if (std::strncmp(s, "\x92\x9A\x96\xDA" /* 丁目 */, 4) == 0)
                length = 4, k = kTiban_Choume;
            else
                length = 2, k = kTiban_Chou;
        } else if (code == 0x94D4) {
            if (std::strncmp(s, "\x94\xD4\x92\x6E" /* 番地 */, 4) == 0)
                length = 4, k = kTiban_Banchi;
            else
                length = 2, k = kTiban_Ban;
        } else if (code == 0x8D86) {  // 号
            length = 2, k = kTiban_Gou;
        }
    }
    if (kind) *kind = k;
    return length;
}

// start is a byte offset and must fall on a letter boundary. For "-3番地" from 0 the sum is 1 + 1 +
// 4 = 6. A start equal to the length gives 0.
std::uint32_t v4_TibanStrLength(const char* s, std::uint32_t start)
{
    if (!s || start > std::strlen(s)) return 0;
    std::uint32_t total = 0;
    for (const char* p = s + start; *p;) {
        std::uint32_t n = v4_TibanLetterLength(p, nullptr);
        if (n == 0) break;
        total += n;
        p += n;
    }
    return total;
}

}  // namespace lbase
