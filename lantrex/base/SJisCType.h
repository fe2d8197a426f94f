/*
 * Sorts Shift-JIS bytes and letters into classes and steps through text letter by letter. A table
 * filled at compile time holds one word of flag bits per byte value, and the byte predicates mask
 * that word. The whole-code predicates compare code ranges, or look both halves of the code up in
 * the same table. The two walkers at the end rest on the lead-byte flag, and a caller tests for
 * the terminator before each step.
 */
#pragma once
// Shift-JIS byte and code classes. A letter is one byte, or two when its first byte is a lead
// byte (0x81-0x9F, 0xE0-0xFC); the code of a two-byte letter is lead * 256 + second byte.
// Byte predicates look at the low 8 bits only, so a sign-extended char classifies the same.

#include <array>
#include <cstdint>

namespace lbase {

// The table builder and the predicates below spell these bits as plain numbers, so a changed value
// must be changed there too. Flags add up: 'A' has 0x0881, which is upper case, hex digit and
// possible second byte.
enum : std::uint32_t {
    kSJ_Upper = 0x0001,
    kSJ_Lower = 0x0002,
    kSJ_Digit = 0x0004,
    kSJ_Space = 0x0008,
    kSJ_Punct = 0x0010,
    kSJ_Cntrl = 0x0020,
    kSJ_Blank = 0x0040,
    kSJ_XDigit = 0x0080,
    kSJ_KanaLetter = 0x0100,
    kSJ_KanaPunct = 0x0200,
    kSJ_Lead = 0x0400,
    kSJ_Trail = 0x0800,
    kSJ_KanaVoiced = 0x1000,
    kSJ_KanaSemiVoiced = 0x2000,
};

namespace detail {
// set() assigns and does not merge, so each range must carry its complete word. The ranges do not
// overlap, which makes their order irrelevant.
constexpr std::array<std::uint32_t, 257> MakeSjisClassTable()
{
    std::array<std::uint32_t, 257> t{};
    auto set = [&t](int from, int to, std::uint32_t word) {
        // The shift by one leaves entry 0 at zero, so end of file belongs to no class.
        for (int b = from; b <= to; ++b) t[b + 1] = word;
    };
    set(0x00, 0x08, 0x0020);
    set(0x0E, 0x1F, 0x0020);
    set(0x7F, 0x7F, 0x0020);
    set(0x09, 0x0D, 0x0028);
    set(0x20, 0x20, 0x0048);
    set(0x21, 0x2F, 0x0010);
    set(0x3A, 0x3F, 0x0010);
    set(0x30, 0x39, 0x0084);
    set(0x40, 0x40, 0x0810);
    set(0x5B, 0x60, 0x0810);
    set(0x7B, 0x7E, 0x0810);
    set(0x41, 0x46, 0x0881);
    set(0x47, 0x5A, 0x0801);
    set(0x61, 0x66, 0x0882);
    set(0x67, 0x7A, 0x0802);
    set(0x80, 0x80, 0x0800);
    set(0xA0, 0xA0, 0x0800);
    set(0x81, 0x9F, 0x0C00);
    set(0xE0, 0xFC, 0x0C00);
    set(0xA1, 0xA5, 0x0A00);
    set(0xA6, 0xB2, 0x0900);
    set(0xB4, 0xB5, 0x0900);
    set(0xC5, 0xC9, 0x0900);
    set(0xCF, 0xDF, 0x0900);
    set(0xB3, 0xB3, 0x1900);
    set(0xB6, 0xC4, 0x1900);
    set(0xCA, 0xCE, 0x3900);
    set(0xFD, 0xFF, 0);
    return t;
}
}  // namespace detail

// Indexed by byte value + 1; entry 0 is for the end-of-file value -1.
inline constexpr std::array<std::uint32_t, 257> sjis_ctype = detail::MakeSjisClassTable();

// The mask comes before the + 1, so -1 is looked up as byte 0xFF in entry 256 and not in entry 0;
// both hold 0.
inline std::uint32_t sjclass(int c) { return sjis_ctype[(c & 0xFF) + 1]; }

// The masked predicates return the flag bits themselves, so test for non-zero and never compare
// with 1.
inline int issjupper(int c) { return static_cast<int>(sjclass(c) & 0x0001); }
inline int issjlower(int c) { return static_cast<int>(sjclass(c) & 0x0002); }
inline int issjalpha(int c) { return static_cast<int>(sjclass(c) & 0x0003); }
inline int issjdigit(int c) { return static_cast<int>(sjclass(c) & 0x0004); }
inline int issjalnum(int c) { return static_cast<int>(sjclass(c) & 0x0007); }
inline int issjspace(int c) { return static_cast<int>(sjclass(c) & 0x0008); }
inline int issjpunct(int c) { return static_cast<int>(sjclass(c) & 0x0010); }
inline int issjcntrl(int c) { return static_cast<int>(sjclass(c) & 0x0020); }
inline int issjxdigit(int c) { return static_cast<int>(sjclass(c) & 0x0080); }
// 0x0057 takes in the blank bit, which the space has and the tab lacks, so a tab is not printable.
inline int issjprint(int c) { return static_cast<int>(sjclass(c) & 0x0057); }
inline int issjgraph(int c) { return static_cast<int>(sjclass(c) & 0x0017); }
inline int issjascii(int c) { return static_cast<std::uint32_t>(c) < 128 ? 1 : 0; }
inline int issjkana(int c) { return static_cast<int>(sjclass(c) & 0x0300); }
inline int issjkpun(int c) { return static_cast<int>(sjclass(c) & 0x0200); }
inline int issjkmoji(int c) { return static_cast<int>(sjclass(c) & 0x0100); }
inline int issjalkana(int c) { return static_cast<int>(sjclass(c) & 0x0103); }
inline int issjalnmkana(int c) { return static_cast<int>(sjclass(c) & 0x0107); }
inline int issjpnkana(int c) { return static_cast<int>(sjclass(c) & 0x0210); }
inline int issjprkana(int c) { return static_cast<int>(sjclass(c) & 0x0357); }
inline int issjgrkana(int c) { return static_cast<int>(sjclass(c) & 0x0317); }
inline int issjkanji(int c) { return static_cast<int>(sjclass(c) & 0x0400); }   // lead byte
inline int issjkanji2(int c) { return static_cast<int>(sjclass(c) & 0x0800); }  // possible second byte
inline int issjkanatp1(int c) { return static_cast<int>(sjclass(c) & 0x1000); }
inline int issjkanatp2(int c) { return static_cast<int>(sjclass(c) & 0x2000); }

// Whole codes; each gives 1 or 0.
inline int jissjzen(unsigned code)
{
    // The upper limit is needed because the lead test sees 8 bits: without it 0x18140 would pass
    // as 0x8140.
    return code <= 0xFFFF && issjkanji(static_cast<int>(code >> 8)) && issjkanji2(static_cast<int>(code & 0xFF)) ? 1 : 0;
}
inline int jissjdigit(unsigned code) { return code >= 0x824F && code <= 0x8258 ? 1 : 0; }
inline int jissjspace(unsigned code) { return code == 0x8140 ? 1 : 0; }
inline int jissjupper(unsigned code) { return code >= 0x8260 && code <= 0x8279 ? 1 : 0; }
inline int jissjlower(unsigned code) { return code >= 0x8281 && code <= 0x829A ? 1 : 0; }
inline int jissjalpha(unsigned code) { return jissjupper(code) | jissjlower(code); }
inline int jissjhira(unsigned code) { return code >= 0x829F && code <= 0x82F1 ? 1 : 0; }
// 0x837F is a hole in the block, since 0x7F cannot be a second byte; the same holds for 0x817F
// below.
inline int jissjkata(unsigned code) { return code >= 0x8340 && code <= 0x8396 && code != 0x837F ? 1 : 0; }
inline int jissjkigou(unsigned code) { return code >= 0x8141 && code <= 0x81AC && code != 0x817F ? 1 : 0; }
inline int jissjl0(unsigned code) { return jissjzen(code) && code < 0x889F ? 1 : 0; }
inline int jissjl1(unsigned code) { return jissjzen(code) && code >= 0x889F && code <= 0x9872 ? 1 : 0; }
inline int jissjl2(unsigned code) { return jissjzen(code) && code >= 0x989F && code <= 0xEAA4 ? 1 : 0; }

// Letter walking. A lead byte followed by the terminator is a one-byte letter, so no walk ever
// steps over a NUL.
inline int sjletterlen(const char* p)
{
    // The second byte is tested for NUL alone, so 0x81 0x20 walks as one two-byte letter although
    // jissjzen rejects 0x8120.
    return issjkanji(static_cast<unsigned char>(p[0])) && p[1] != '\0' ? 2 : 1;
}
inline unsigned sjlettercode(const char* p)
{
    // Reading through unsigned char keeps bytes from 0x80 up from being sign-extended into the
    // code.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return sjletterlen(p) == 2 ? (b[0] << 8) | b[1] : b[0];
}

}  // namespace lbase
