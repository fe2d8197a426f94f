/*
 * Tests conversion between half-width and full-width Shift JIS letters, clean-up of strings in
 * place, and readers for numbers and lot-number words. Letters take one or two bytes, so each
 * routine must step by whole letters and neither split one nor read past a lone lead byte.
 * Routines that write to a separate buffer take its size and must leave room for the terminator.
 * The readers return a value or the number of bytes they recognised.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lantrex/base/SJisConvert.h"
#include "tests/support/TestSupport.h"

using namespace lbase;
using testing_support::SJ;

namespace {
// Builds the string for a code: one byte below 256, otherwise the high byte followed by the low
// one.
std::string Code(unsigned c) { return c < 256 ? std::string(1, static_cast<char>(c)) : std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)}; }
}  // namespace

// The tables are checked against the character set itself: each half-width letter's full form
// converts back to the same letter, except where a letter has no half form of its own.
TEST(SJisConvert, SingleLetters)
{
    struct Case {
        unsigned code, expected;
    };
    // Hiragana go to half-width katakana as well, and a voiced letter loses its mark: が and ガ both
    // become 0xB6. Codes without a half form, such as the kanji 0x889F, come back unchanged.
    const Case toHalf[] = {{0x8394, 0xB3}, {0x82AA, 0xB6}, {0x82F1, 0xDD}, {0x818F, 0x5C}, {0x889F, 0x889F},
                           {0x41, 0x41},   {0x834B, 0xB6}, {0x8370, 0xCA}, {0x8340, 0xA7}, {0x8362, 0xAF},
                           {0x8383, 0xAC}, {0x838E, 0xDC}, {0x8395, 0xB6}, {0x8396, 0xB9}, {0x8390, 0xB2},
                           {0x8391, 0xB4}, {0x837F, 0x837F}, {0x8142, 0xA1}, {0x814A, 0xDE}, {0x817C, '-'},
                           {0x8140, ' '},  {0x82DE, 0xD1}, {0x82DD, 0xD0}, {0x8150, '~'}, {0x9000, 0x9000}};
    for (const Case& c : toHalf) EXPECT_EQ(sjzentohan(static_cast<std::uint16_t>(c.code)), c.expected) << std::hex << c.code;

    for (unsigned b = 0x20; b <= 0x7E; ++b) EXPECT_EQ(sjzentohan(static_cast<std::uint16_t>(sjhantozen(b))), b) << b;
    for (unsigned b = 0xA1; b <= 0xDF; ++b) EXPECT_EQ(sjzentohan(static_cast<std::uint16_t>(sjhantozen(b))), b) << b;
    EXPECT_EQ(sjhantozen('A'), 0x8260u);
    // 0xA0 is widened to the full-width space, while 0x80 and codes that are already double-byte
    // pass through.
    EXPECT_EQ(sjhantozen(0xA0), 0x8140u);
    EXPECT_EQ(sjhantozen(0x80), 0x80u);
    EXPECT_EQ(sjhantozen(0x8140), 0x8140u);
    EXPECT_EQ(Code(sjhantozen(0xB1)), SJ("ア"));
    EXPECT_EQ(Code(sjhantozen(0xDD)), SJ("ン"));
}

TEST(SJisConvert, HalfToFullJoinsMarks)
{
    struct Case {
        std::string in;
        std::uint32_t size;
        std::string out;
    };
    const Case cases[] = {
        {"\xB3\xDE", 16, SJ("ヴ")},
        {"\xCA\xDF", 16, SJ("パ")},
        {"\xB6\xDE", 16, SJ("ガ")},
        {"\xB1\xDE", 16, SJ("ア゛")},              // no voiced form: the mark stays a letter
        {"\xCA\xDE\xDF", 16, SJ("バ゜")},
        {"ab", 4, SJ("ａ")},                        // 0x8282 would leave no room for the terminator
        {"a" + SJ("東"), 16, SJ("ａ東")},
        {"a" + SJ("東"), 5, SJ("ａ")},
        {"A1 ", 16, SJ("Ａ１　")},
        {"x\x81", 16, SJ("ｘ") + "\x81"},          // a lone lead byte is copied as it is
    };
    for (const Case& c : cases) {
        char out[32];
        // The filler makes a missing terminator visible: the text would run on into the z letters.
        std::memset(out, 'z', sizeof out);
        sjstrhantozen(c.in.c_str(), out, c.size);
        EXPECT_EQ(std::string(out), c.out) << c.in;
        EXPECT_LT(std::strlen(out), c.size);
    }
    char out[16];
    // Only the space is widened here; the half-width kana and its voicing mark stay two separate
    // bytes.
    EXPECT_STREQ(sjstrspctozen("a b\xB6\xDE", out, 16), ("a" + SJ("　") + "b\xB6\xDE").c_str());
    EXPECT_EQ(sjstrhantozen(nullptr, out, 16), out);
    char one[1] = {'q'};
    // A size of 1 leaves room for the terminator alone.
    sjstrhantozen("abc", one, 1);
    EXPECT_EQ(one[0], '\0');
}

TEST(SJisConvert, InPlaceNormalisers)
{
    struct Case {
        char* (*fn)(char*, std::uint32_t);
        std::string in;
        std::uint32_t n;
        std::string out;
    };
    const Case cases[] = {
        {strip_nondigit, SJ("１２－３"), 100, "123"},
        {strip_nondigit, "1*2?-x" + SJ("東"), 100, "1*2?"},
        {strip_for_roma, SJ("Ｔｏｋｙｏ") + "-1", 100, "tokyo1"},
        {strip_for_roma, SJ("あa東B"), 100, "ab"},
        {strip_dbcs, SJ("Ａ東ア１"), 100, "A" + SJ("東") + "\xB1" "1"},
        {strip_dbcs, SJ("１２３"), 2, "12" + SJ("３")},  // bytes beyond n stay as they were
        {strip_nondigit, "12\x81", 100, "12"},          // lead byte before the terminator
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        c.fn(s.data(), c.n);
        // The routines shorten the text inside the buffer but cannot change the string's own size,
        // so the result is read up to its new terminator.
        EXPECT_EQ(std::string(s.c_str()), c.out) << c.in;
    }
}

TEST(SJisConvert, RemoveHyphenStaysInsideItsDestination)
{
    char out[16];
    EXPECT_STREQ(remove_hyphon("03-1234-5678", out, 15), "0312345678");
    std::string k = SJ("ー") + "\x83\x7C" + SJ("－") + "1";  // 0x837C has a '|' as second byte
    // The long vowel mark stays and the full-width minus goes. Comparing bytes instead of letters
    // could mistake the second byte of 0x837C for a sign of its own.
    EXPECT_STREQ(remove_hyphon(k.c_str(), out, 15), (SJ("ー") + "\x83\x7C" "1").c_str());
    char small[5];
    std::memset(small, 'z', sizeof small);
    std::string two = "ab" + SJ("東京");
    remove_hyphon(two.c_str(), small, 4);  // 東 would end at the last byte: the terminator needs it
    EXPECT_STREQ(small, "ab");
    // The size passed was 4, terminator included, so the fifth byte is a guard that must keep its
    // filler.
    EXPECT_EQ(small[4], 'z');
    EXPECT_STREQ(remove_hyphon(nullptr, out, 15), "");
}

TEST(SJisConvert, NumberReaders)
{
    struct Atoi {
        std::string in;
        std::int32_t value;
    };
    // Leading spaces and one sign are accepted in either width, digits of both widths may mix, and
    // reading stops at the first other letter.
    const Atoi atoiCases[] = {{SJ("　－１２"), -12}, {"abc", 0}, {" +42x", 42}, {SJ("＋1２"), 12}, {"-7", -7}};
    for (const Atoi& c : atoiCases) EXPECT_EQ(sjatoi(c.in.c_str()), c.value) << c.in;
    EXPECT_EQ(sjatoi(nullptr), 0);

    struct Ktol {
        const char* utf8;
        std::uint32_t value;
    };
    // Units multiply the digit before them, so 二千五 is 2 * 1000 + 5, and a unit without a digit
    // counts once. Digits without units are read by place, as in 二〇五. 兆 is not applied as a unit,
    // which leaves 三兆 at 3.
    const Ktol ktolCases[] = {{"二千五", 2005}, {"三十", 30},    {"十五", 15},  {"一万二千", 12000},
                              {"百万", 1000000}, {"1万5", 10005}, {"〇", 0},     {"二〇五", 205},
                              {"億", 100000000}, {"三兆", 3},     {"拾壱", 11},  {"四百五十六", 456}};
    for (const Ktol& c : ktolCases) EXPECT_EQ(sjktol(SJ(c.utf8).c_str()), c.value) << c.utf8;

    struct Value {
        std::string in;
        std::uint32_t value, length;
    };
    const Value valueCases[] = {{"0", 0, 0},          {"12" + SJ("丁目"), 12, 2}, {SJ("十二番"), 12, 4},
                                {SJ("１２-"), 12, 4}, {SJ("十") + "5", 15, 2},    {SJ("東"), 0, 0}};
    for (const Value& c : valueCases) {
        // Preset to 99 so that a length of 0 must have been written by the call.
        std::uint32_t length = 99;
        EXPECT_EQ(v4_jdigit_value(c.in.c_str(), &length), c.value) << c.in;
        EXPECT_EQ(length, c.length) << c.in;
    }
    // The result is the byte length of the digits if their value equals the given number, else 0.
    // 十二 and １２ both take four bytes.
    EXPECT_EQ(v4_jdigit_match(SJ("十二").c_str(), 12), 4u);
    EXPECT_EQ(v4_jdigit_match(SJ("１２").c_str(), 12), 4u);
    EXPECT_EQ(v4_jdigit_match("12", 13), 0u);
    EXPECT_EQ(v4_jdigit_match("12a", 12), 2u);
    EXPECT_EQ(v4_jdigit_match("99999999999999", 0), 0u);  // wraps instead of overflowing
    // 0x929B is 兆, which counts as a numeral letter here; 0x8CDD is the code right after 五 and
    // does not.
    EXPECT_EQ(jissjjdigit(0x929B), 1);
    EXPECT_EQ(jissjjdigit(0x8CDD), 0);
}

TEST(SJisConvert, LotNumberLetters)
{
    struct Case {
        std::string in;
        std::uint32_t length, kind;
    };
    // The longer word must win: 丁目 is kind 2 with four bytes, while 丁 alone is kind 3 with two.
    // Separators and half-width digits share kind 1, but a full-width digit is not recognised.
    const Case cases[] = {
        {SJ("丁目"), 4, 2}, {SJ("丁"), 2, 3}, {SJ("番地"), 4, 4}, {SJ("番"), 2, 5}, {SJ("号"), 2, 6},
        {SJ("１"), 0, 0},   {"7", 1, 1},      {"-", 1, 1},        {"\xB0", 1, 1}, {"\xC9", 1, 1},
        {SJ("の"), 2, 1},   {SJ("ノ"), 2, 1}, {SJ("ー"), 2, 1},   {SJ("－"), 2, 1}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t kind = 99;
        EXPECT_EQ(v4_TibanLetterLength(c.in.c_str(), &kind), c.length) << c.in;
        EXPECT_EQ(kind, c.kind) << c.in;
    }
    // Adds up recognised letters until one fails: 2 bytes for 12, 4 for 番地 and 2 for 3- make 8,
    // and 東 ends the run.
    EXPECT_EQ(v4_TibanStrLength(("12" + SJ("番地") + "3-" + SJ("東")).c_str(), 0), 8u);
    // The second argument is the byte offset to start from, and the length counts from there,
    // without the skipped x.
    EXPECT_EQ(v4_TibanStrLength(("x" + SJ("丁目")).c_str(), 1), 4u);
    EXPECT_EQ(v4_TibanStrLength("x", 0), 0u);
}
