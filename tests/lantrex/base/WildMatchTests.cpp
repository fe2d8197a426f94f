/*
 * Tests the wildcard matcher, which compares a mask with a name and reports how far it got in
 * each. The hexadecimal mode switches on wildcards and looser letter comparisons, and its low bits
 * choose how far an asterisk reaches. Most cases go through Check, which converts both texts to
 * Shift-JIS and reads the WildMatchInfo record. Other tests cover letter information built once
 * and reused, masks with many asterisks, and helpers that inspect a mask without a full match.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lantrex/base/WildMatch.h"
#include "tests/support/TestSupport.h"

using namespace lbase;
using testing_support::SJ;

namespace {

struct Case {
    const char* mask;  // UTF-8
    const char* name;
    std::uint32_t mode;
    // Reaches count Shift-JIS bytes, not the UTF-8 bytes of the literals: 霞ヶ関 is 6 here.
    std::uint32_t nameReach;
    int maskReach;  // -1: not checked
};

void Check(const Case& c)
{
    std::string mask = SJ(c.mask), name = SJ(c.name);
    WildMatchInfo info;
    std::uint32_t reach = v4_sjstrwildmatch(mask.c_str(), name.c_str(), c.mode, &info);
    EXPECT_EQ(reach, c.nameReach) << c.mask << " ~ " << c.name << " mode " << std::hex << c.mode;
    EXPECT_EQ(info.nameReach, reach);
    if (c.maskReach >= 0) {
        EXPECT_EQ(info.maskReach, static_cast<std::uint32_t>(c.maskReach)) << c.mask << " ~ " << c.name;
    }
    // The record keeps only the option bits; the low strategy bits are masked off, so mode 0x0022
    // comes back as 0x0020.
    EXPECT_EQ(info.options, c.mode & 0x1FE0);
    EXPECT_EQ(info.pre.info, nullptr);  // freed again
}

}  // namespace

TEST(WildMatch, Cases)
{
    // A reach is reported for partial matches too: 東京都 against 東京 stops at 4 in both. The two
    // reaches can differ: with 0x0A00, 12番地3 uses 2 + 4 + 1 = 7 mask bytes for the 4 bytes of
    // 12-3. For *bc*x against abcxbcx, strategy 0 stops at the first x, reach 4, while 1 and 2 go
    // on to the last, reach 7.
    const Case cases[] = {
        {"*", "anything", 0x0020, 8, 1},
        {"ab*", "abxyz", 0x0020, 5, 3},
        {"a?c", "abc", 0x0020, 3, 3},
        {"a?c", "abc", 0x0000, 1, 1},
        {"a*c", "abcbc", 0x0020, 3, 3},
        {"*bc*x", "abcxbcx", 0x0020, 4, 5},
        {"*bc*x", "abcxbcx", 0x0022, 7, 5},
        {"*bc*x", "abcxbcx", 0x0021, 7, 5},
        {"霞ヶ関", "霞関", 0x0040, 4, 6},
        {"霞ヶ関", "霞ケ関", 0x0040, 6, 6},
        {"霞ヶ関", "霞ケ関", 0x0000, 2, 2},
        {"三丁目", "3丁目", 0x0200, 5, 6},
        {"3丁目", "4丁目", 0x0200, 0, 0},
        {"12番地3", "12-3", 0x0A00, 4, 7},
        {"12番地3", "12-3", 0x0200, 2, 2},
        {"大字西", "西", 0x0400, 2, 6},
        {"字西", "大字西", 0x0400, 6, 4},
        {"西", "字西", 0x0400, 0, 0},   // a literal mask letter never skips the name's prefix
        {"ABC", "abc", 0x1020, 3, 3},
        {"ABC", "abc", 0x0020, 0, 0},
        {"亞細亜", "亜細亞", 0x0100, 6, 6},
        {"亞細亜", "亜細亞", 0x0080, 0, 0},
        {"東京都", "東京", 0x0000, 4, 4},
        {"東京", "東京都", 0x0000, 4, 4},
        {"＊京", "東京", 0x0020, 4, 4},
        {"東？", "東京", 0x0020, 4, 4},
        {"*x", "abc", 0x0020, 0, 0},      // nothing after the asterisk occurs: no match
        {"*?", "abc", 0x0020, 0, 0},
        {"", "abc", 0x0020, 0, 0},
        {"abc", "", 0x0020, 0, 0},
    };
    for (const Case& c : cases) Check(c);
}

TEST(WildMatch, RecordSaysWhichSideRanOut)
{
    WildMatchInfo info;
    v4_sjstrwildmatch("abc", "ab", 0, &info);
    EXPECT_EQ(info.asteriskState, 2u);  // the name ran out inside a literal run
    EXPECT_EQ(info.maskRanOut, 0u);
    v4_sjstrwildmatch("ab", "abc", 0, &info);
    EXPECT_EQ(info.maskRanOut, 2u);
    EXPECT_EQ(info.asteriskState, 0u);
    v4_sjstrwildmatch("a*", "abc", 0x20, &info);
    EXPECT_EQ(info.asteriskState, 1u);
    // The last match excludes the trailing asterisk, so it is 1 for "a*", whereas "a?c" below
    // gives the full 3.
    EXPECT_EQ(info.maskLastMatch, 1u);
    EXPECT_EQ(v4_sjstrwildmatch(nullptr, "abc", 0x20, &info), 0u);
    // Even without a mask the record is filled in, so a caller can read it after any call that was
    // given one.
    EXPECT_EQ(info.options, 0x20u);
    EXPECT_EQ(info.maskReach, 0u);
    EXPECT_EQ(v4_sjstrwildmatch("a", "a", 0, nullptr), 0u);

    std::uint32_t maskReach = 9, last = 9;
    EXPECT_EQ(v4_sjstrwildcmpex("a?c", "abc", &maskReach, 0x20, &last), 3u);
    EXPECT_EQ(maskReach, 3u);
    EXPECT_EQ(last, 3u);
    EXPECT_EQ(v4_sjstrwildcmp("a*", "a*", &maskReach), 2u);  // mode 0: '*' is a letter
    EXPECT_EQ(maskReach, 2u);
}

TEST(WildMatch, PrebuiltLetterInformationIsReused)
{
    std::string mask = SJ("霞ヶ関*");
    WildcmpPreSearch pre;
    v4_WildcmpPreSearch_Init(&pre);
    v4_WildcmpPreSearch_Set(&pre, mask.c_str(), static_cast<std::uint32_t>(mask.size()), 0x60);
    ASSERT_NE(pre.info, nullptr);
    // Entries are indexed by byte offset: 霞 is at 0, ヶ at 2, 関 at 4 and the asterisk at 6. Entry 3
    // carries role 2, as the second byte of a pair, and entry 7 marks the end of the mask.
    EXPECT_EQ(pre.info[2].flags & kWL_Variant, kWL_Variant);
    EXPECT_EQ(pre.info[3].flags & kWL_Role, 2);
    EXPECT_EQ(pre.info[6].flags & kWL_Asterisk, kWL_Asterisk);
    EXPECT_EQ(pre.info[7].inMask, 0u);
    for (const char* name : {"霞関町", "霞ケ関", "霞が関一丁目"}) {
        WildMatchInfo info;
        std::string n = SJ(name);
        EXPECT_EQ(v4_sjstrwildmatch_pre(&pre, mask.c_str(), n.c_str(), 0x60, &info), n.size()) << name;
        // The record borrows the prepared table instead of building one. The table stays with pre
        // and is released once, by the Done call below.
        EXPECT_EQ(info.pre.info, pre.info);
    }
    // Information built for another mask is not trusted.
    WildMatchInfo info;
    EXPECT_EQ(v4_sjstrwildmatch_pre(&pre, "abcdefghijklmnop", "abcdefghijklmnop", 0x60, &info), 16u);
    v4_WildcmpPreSearch_Done(&pre);
    EXPECT_EQ(pre.info, nullptr);
    EXPECT_EQ(v4_sjstrwildmatch_pre(nullptr, "a*", "abc", 0x20, &info), 3u);
}

TEST(WildMatch, ManyAsterisksFinish)
{
    std::string mask, name(150, 'a');
    // Trying each split of 150 letters over 26 asterisks would practically never end, so this
    // finishes only if the matcher bounds its backtracking. The missing 'b' forces the worst case,
    // as no early success can cut the search short.
    for (int i = 0; i < 25; ++i) mask += "*a";
    mask += "*b";
    for (std::uint32_t strategy : {0u, 1u, 2u}) {
        WildMatchInfo info;
        v4_sjstrwildmatch(mask.c_str(), name.c_str(), 0x20 | strategy, &info);
        EXPECT_LT(info.maskReach, mask.size());  // there is no 'b'
    }
    WildMatchInfo info;
    // One added 'b' makes the whole mask match: 150 + 1 = 151 bytes of the name.
    EXPECT_EQ(v4_sjstrwildmatch(mask.c_str(), (name + "b").c_str(), 0x22, &info), 151u);
    EXPECT_EQ(info.maskReach, mask.size());
}

TEST(WildMatch, MaskTests)
{
    // An empty text passes because nothing in it contradicts the test; null does not. The table
    // below treats "" alike: it contains no wildcard, yet counts as wildcards only.
    EXPECT_EQ(v4_issjasteriskonly(""), 1);
    EXPECT_EQ(v4_issjasteriskonly(SJ("*＊").c_str()), 1);
    EXPECT_EQ(v4_issjasteriskonly("*a"), 0);
    EXPECT_EQ(v4_issjasteriskonly(nullptr), 0);

    struct Contain {
        const char* text;
        std::uint32_t mode;
        // Wildcard here means any letter that the mode lets match something else. So 亞 counts with
        // 0x0120, and 大 alone counts with 0x0400 but not as part of 大阪.
        int contains, only;
    };
    const Contain cases[] = {
        {"東京", 0x0020, 0, 0},   {"亞", 0x0120, 1, 1},      {"東京*", 0x0020, 1, 0},  {"*？", 0x0020, 1, 1},
        {"大字", 0x0400, 1, 1},   {"大", 0x0400, 1, 1},      {"大阪", 0x0400, 0, 0},   {"字", 0x0400, 1, 1},
        {"*", 0x0000, 0, 0},      {"", 0x0020, 0, 1},        {"亞*", 0x0120, 1, 1},    {"ヶ", 0x0020, 0, 0},
    };
    for (const Contain& c : cases) {
        std::string t = SJ(c.text);
        EXPECT_EQ(v4_issjcontainwildcard(t.c_str(), c.mode), c.contains) << c.text;
        EXPECT_EQ(v4_issjwildcardonly(t.c_str(), c.mode), c.only) << c.text;
    }

    // The asterisk ends the literal start even in mode 0, although the matcher treats it as an
    // ordinary letter in that mode.
    EXPECT_EQ(v4_sjnowildcardlen(SJ("東京*").c_str(), 0), 4u);
    EXPECT_EQ(v4_sjnowildcardlen(SJ("東亞").c_str(), 0x0100), 2u);
    EXPECT_EQ(v4_sjnowildcardlen(SJ("東亞").c_str(), 0), 4u);
    EXPECT_EQ(v4_sjnowildcardlen(SJ("西大字").c_str(), 0x0400), 2u);
    // With 0x1000 only the capital stops the count here: a and b pass, C does not.
    EXPECT_EQ(v4_sjnowildcardlen("abC", 0x1000), 2u);
    EXPECT_EQ(v4_sjstrnmatchlen_jex(SJ("亞細亜").c_str(), SJ("亜細亞").c_str(), 100, 0x0100), 6u);
    EXPECT_EQ(v4_sjstrnmatchlen_jex("ABc", "abd", 100, 0x1000), 2u);
    // An offset behind the end of the text comes back unchanged.
    EXPECT_EQ(v4_leftmaskoffset("abc", 7), 7u);
}
