/*
 * Checks the Shift-JIS character predicates and the string routines that walk text letter by
 * letter instead of byte by byte. Tables pin the edges of each tested class, and the other tests
 * compare returned pointers, lengths and buffers with offsets worked out by hand. Those offsets
 * count bytes, yet they fall on the start of a letter, which is what tells a letter walk from a
 * plain byte search. The last test needs real files in a temporary folder, because open_p returns
 * a descriptor.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lantrex/base/SJisCType.h"
#include "lantrex/base/SJisString.h"
#include "tests/support/TestSupport.h"

using namespace lbase;
using testing_support::SJ;

TEST(SJisClasses, ByteTable)
{
    struct Case {
        int byte;
        int (*predicate)(int);
        bool expected;
        const char* what;
    };
    const Case cases[] = {
        {0x81, issjkanji, true, "kanji 81"},     {0xFC, issjkanji, true, "kanji FC"},
        {0x80, issjkanji, false, "kanji 80"},    {0xA0, issjkanji, false, "kanji A0"},
        {0xFD, issjkanji, false, "kanji FD"},    {0x7F, issjkanji2, false, "kanji2 7F"},
        {0x80, issjkanji2, true, "kanji2 80"},   {0x40, issjkanji2, true, "kanji2 40"},
        {0x3F, issjkanji2, false, "kanji2 3F"},  {0xB6, issjalpha, false, "alpha B6"},
        {0xA1, issjkana, true, "kana A1"},       {0xDF, issjkana, true, "kana DF"},
        {0xA0, issjkana, false, "kana A0"},      {0xCA, issjkanatp2, true, "tp2 CA"},
        {0xB6, issjkanatp2, false, "tp2 B6"},    {0xB6, issjkanatp1, true, "tp1 B6"},
        {0xB3, issjkanatp1, true, "tp1 B3"},     {0xB1, issjkanatp1, false, "tp1 B1"},
        {'f', issjxdigit, true, "xdigit f"},     {'g', issjxdigit, false, "xdigit g"},
        {' ', issjspace, true, "space"},         {'\t', issjprint, false, "print tab"},
        {' ', issjprint, true, "print space"},   {' ', issjgraph, false, "graph space"},
        {'~', issjgraph, true, "graph ~"},       {0xA5, issjkpun, true, "kpun A5"},
        {0xA6, issjkmoji, true, "kmoji A6"},     {'Z', issjupper, true, "upper Z"},
        {'z', issjlower, true, "lower z"},       {0xFF, issjcntrl, false, "cntrl FF"},
        {-127, issjkanji, true, "sign-extended 0x81"}, {0x7F, issjascii, true, "ascii 7F"},
        {0x80, issjascii, false, "ascii 80"},    {-1, issjascii, false, "ascii -1"},
    };
    // The byte predicates promise only zero or non-zero, so the result is reduced to a bool first.
    // The code predicates in the next test are compared with 1 and 0 directly. The entry -127 is
    // what a signed char holding 0x81 becomes when widened to int, so it must classify like 0x81.
    for (const Case& c : cases) EXPECT_EQ(c.predicate(c.byte) != 0, c.expected) << c.what;
    EXPECT_EQ(sjis_ctype[0], 0u);
}

TEST(SJisClasses, Codes)
{
    struct Case {
        unsigned code;
        int (*predicate)(unsigned);
        int expected;
    };
    // Neighbouring codes pin the range edges: 0x8258 is a digit and 0x8259 is not, 0x889E belongs
    // to the first group and 0x889F to the next. 0x7F is not a valid second byte in Shift-JIS, so
    // 0x837F and 0x817F fail although codes around them pass.
    const Case cases[] = {
        {0x8140, jissjspace, 1}, {0x824F, jissjdigit, 1}, {0x8258, jissjdigit, 1}, {0x8259, jissjdigit, 0},
        {0x8260, jissjalpha, 1}, {0x829A, jissjlower, 1}, {0x829F, jissjhira, 1}, {0x82F2, jissjhira, 0},
        {0x837F, jissjkata, 0},  {0x8396, jissjkata, 1},  {0x817F, jissjkigou, 0}, {0x81AC, jissjkigou, 1},
        {0x889E, jissjl0, 1},    {0x889F, jissjl1, 1},    {0x9872, jissjl1, 1},   {0x989F, jissjl2, 1},
        {0xEAA4, jissjl2, 1},    {0x41, jissjzen, 0},     {0x817F, jissjzen, 0},  {0xFD40, jissjzen, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.predicate(c.code), c.expected) << std::hex << c.code;
}

TEST(SJisString, ChrNeverSplitsALetter)
{
    // The letters are 8181, 69 and 8169. A byte search for 81 69 would already hit at offset 1,
    // across the first two letters; the walk must go on to offset 3.
    const char s[] = "\x81\x81\x69\x81\x69";
    EXPECT_EQ(sjstrchr(s, 0x8169), s + 3);
    std::string t = SJ("あ") + "a";  // あ is 0x82A0; a two-byte letter ending in 0x61 comes next
    // The literal is split because a hex escape takes in every hex digit after it, and 'a' is one.
    // The first 0x61 is the second half of a pair, so the letter 'a' is found at offset 2, not 1.
    std::string u = "\x82\x61" "a";
    EXPECT_EQ(sjstrchr(u.c_str(), 'a'), u.c_str() + 2);
    EXPECT_EQ(sjstrchr("\x82\x61", 'a'), nullptr);
    EXPECT_EQ(sjstrchr(nullptr, 'a'), nullptr);
    EXPECT_EQ(sjstrchr(t.c_str(), 0x82A0), t.c_str());
    // A lone lead byte before the terminator is a letter of its own and ends the walk.
    const char lone[] = "a\x81\0b";
    EXPECT_EQ(sjstrchr(lone, 'b'), nullptr);
    EXPECT_EQ(sjstrchr(lone, 0x81), lone + 1);
}

TEST(SJisString, PbrkAndSpn)
{
    std::string s = SJ("東京都") + "x";
    std::string set = SJ("京") + "x";
    EXPECT_EQ(sjstrpbrk(s.c_str(), set.c_str()), s.c_str() + 2);
    EXPECT_EQ(sjstrpbrk(s.c_str(), "\x8B"), nullptr);  // a lead byte alone never matches a pair
    // The order of letters in the set does not matter: both 東 and 京 are in it, 都 is not, so the
    // span is two letters or 4 bytes.
    EXPECT_EQ(sjstrspn(s.c_str(), SJ("京東").c_str()), 4u);
    EXPECT_EQ(sjstrspn(nullptr, "a"), 0u);
    EXPECT_EQ(sjstrpbrk("a", nullptr), nullptr);
}

TEST(SJisString, PrefixLengths)
{
    struct Case {
        std::string a, b;
        // A limit in bytes that is tested where a letter starts, so the result may exceed it by
        // one when the last letter is a pair.
        std::uint32_t n;
        std::uint32_t exact, folded;
    };
    const Case cases[] = {
        {"Ab", "aX", 10, 0, 1},
        {"ab", "AB", 10, 0, 2},
        {"abc", "abd", 10, 2, 2},
        {"abc", "abc", 2, 2, 2},
        {SJ("東京"), SJ("東北"), 10, 2, 2},
        {"\x93\x8C", "\x93\x8D", 10, 0, 0},      // same lead byte, other second byte
        {SJ("東"), SJ("東京"), 1, 2, 2},          // a letter counts whole past n
        {"a\x81", "a\x81", 10, 2, 2},              // lone lead bytes end both strings
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sjstrnmatchlen(c.a.c_str(), c.b.c_str(), c.n), c.exact) << c.a << "|" << c.b;
        EXPECT_EQ(sjstrnimatchlen(c.a.c_str(), c.b.c_str(), c.n), c.folded) << c.a << "|" << c.b;
    }
}

TEST(SJisString, Nstr)
{
    std::string text = "\x82\x61\x61" "bc";
    EXPECT_EQ(sjstrnstr(text.c_str(), "xyz", 0), text.c_str());
    EXPECT_EQ(sjstrnstr("ab", "abc", 10), nullptr);
    EXPECT_EQ(sjstrnstr(text.c_str(), "ab", 10), text.c_str() + 2);  // not inside the pair
    // Only the first n bytes of the pattern count: with 2, "bcd" is looked up as "bc" and found at
    // offset 3.
    EXPECT_EQ(sjstrnstr(text.c_str(), "bcd", 2), text.c_str() + 3);
    EXPECT_EQ(sjstrnstr("", "a", 1), nullptr);
    EXPECT_EQ(sjstrnstr(nullptr, "a", 1), nullptr);
}

TEST(SJisString, BoundedCopies)
{
    char d[16] = "ab";
    // The limit is the total length of the result without its terminator, not the number of bytes
    // added: 2 present plus 2 more make 4.
    EXPECT_STREQ(sjstrcatn(d, "cdef", 4), "abcd");
    EXPECT_STREQ(sjstrcatn(d, "xy", 4), "abcd");  // already at n
    char e[16] = "a";
    std::string kan = SJ("東京");
    EXPECT_STREQ(sjstrcatn(e, kan.c_str(), 4), (std::string("a") + SJ("東")).c_str());  // no half letter

    char f[8];
    std::memset(f, 'z', sizeof f);
    // Here the size includes the terminator, unlike the limit of sjstrcatn, so 4 leaves room for
    // three bytes. The 'z' filling shows that nothing behind the terminator is written.
    EXPECT_EQ(sjstrncpyn(f, 4, "abcdefghij", 10), 3u);
    EXPECT_STREQ(f, "abc");
    EXPECT_EQ(f[4], 'z');
    EXPECT_EQ(sjstrncpyn(f, 8, "ab", 2), 2u);
    EXPECT_STREQ(f, "ab");
    EXPECT_EQ(sjstrncpyn(f, 4, ("ab" + kan).c_str(), 10), 2u);  // clipped inside 東: cut before it
    EXPECT_STREQ(f, "ab");
    EXPECT_EQ(sjstrncpyn(nullptr, 4, "a", 1), 0u);
    EXPECT_EQ(sjstrncpyn(f, 0, "a", 1), 0u);
}

TEST(SJisString, OpenJoinsFolderAndName)
{
    testing_support::TempDir dir;
    close(open((dir / "x.dic").c_str(), O_CREAT | O_WRONLY, 0600));
    for (std::string folder : {dir.path(), dir.path() + "/"}) {
        int fd = open_p(folder.c_str(), "x.dic", O_RDONLY);
        EXPECT_GE(fd, 0) << folder;
        if (fd >= 0) close(fd);
    }
    EXPECT_EQ(open_p(dir.path().c_str(), "missing.dic", O_RDONLY), -1);
    mkdir((dir / "folder.dic").c_str(), 0700);
    // POSIX lets a folder be opened for reading, so open_p has to turn it down itself and set
    // errno. The errno check must follow at once, before another call can change the value.
    EXPECT_EQ(open_p(dir.path().c_str(), "folder.dic", O_RDONLY), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(open_p(std::string(200, 'a').c_str(), std::string(54, 'b').c_str(), O_RDONLY), -1);
    EXPECT_EQ(open_p(nullptr, "x", O_RDONLY), -1);
}
