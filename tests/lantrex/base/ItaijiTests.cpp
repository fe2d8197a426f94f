/*
 * Checks the table of variant letters and the functions that match and enumerate through it.
 * jitai_first maps a lead byte to its first row, and jitai_second holds the second byte and a link
 * to the letter's variants. The mode is a set of bits choosing which kinds of variants count, so
 * the same two letters may match under one mode and not under another.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lantrex/base/Itaiji.h"
#include "tests/support/TestSupport.h"

using namespace lbase;
using testing_support::SJ;

namespace {
// Gives the Shift JIS code of one letter: the byte itself for a single-byte letter, otherwise lead
// byte high and second byte low.
std::uint16_t C(const char* utf8)
{
    std::string s = SJ(utf8);
    auto* b = reinterpret_cast<const unsigned char*>(s.data());
    return static_cast<std::uint16_t>(s.size() == 1 ? b[0] : (b[0] << 8) | b[1]);
}
std::uint16_t CodeOfRow(int r)
{
    // Groups are scanned from the back, so the first whose start is not above r owns the row. The
    // last entry only marks the end at row 672, hence the start at count - 2.
    for (int f = jitai_first_count - 2; f >= 0; --f)
        if (jitai_first[f].index <= r) return static_cast<std::uint16_t>(jitai_first[f].high << 8 | jitai_second[r].second);
    return 0;
}
}  // namespace

TEST(Itaiji, TableShape)
{
    EXPECT_EQ(jitai_first_count, 41);
    EXPECT_EQ(jitai_first[0].high, 0);
    EXPECT_EQ(jitai_first[1].index, 10);
    EXPECT_EQ(jitai_first[40].index, 672);
    std::set<std::uint16_t> doubles;
    for (int r = 0; r < 672; ++r) {
        std::uint16_t code = CodeOfRow(r);
        if (r > 0) {
            // Rows must ascend by code. Equal neighbours are allowed for a letter that belongs to
            // two groups, and those letters are collected for the check below.
            ASSERT_LE(CodeOfRow(r - 1), code) << r;
            if (CodeOfRow(r - 1) == code) doubles.insert(code);
        }
        const JitaiSecond& row = jitai_second[r];
        // With a count of 2 the link is the partner's code; otherwise it is an offset into
        // jitai_triple, where count letters form the group.
        if (row.count == 2) {  // the partner names this letter back
            int back = search_itaiji(row.link, 0x3C0);
            bool named = false;
            // The partner may have several rows, so the walk goes on while the code stays the
            // same. A failed search gives a negative row and leaves named false.
            for (int k = back; k >= 0 && k < 672 && CodeOfRow(k) == row.link; ++k)
                named |= jitai_second[k].count == 2 && jitai_second[k].link == code;
            EXPECT_TRUE(named) << std::hex << code;
        } else {
            bool member = false;
            for (int k = 0; k < row.count; ++k) member |= jitai_triple[row.link + k] == code;
            EXPECT_TRUE(member) << std::hex << code;
        }
    }
    EXPECT_EQ(doubles, (std::set<std::uint16_t>{C("壱"), C("弐"), C("参"), C("竃"), C("竈")}));
    EXPECT_GE(search_itaiji(C("昻"), 0x80), 0);  // the one pair letter outside the standard rows
}

TEST(Itaiji, PairwiseMatches)
{
    struct Case {
        const char* a;
        const char* b;
        std::int32_t mode;
        // Only 1 means a match; 0, -1 and -2 are different kinds of mismatch. A letter matches
        // itself even with no mode bit set.
        int expected;
    };
    const Case cases[] = {
        {"壱", "壹", 0x0100, 1},  {"壱", "壹", 0x0200, -1}, {"ヶ", "ガ", 0x0040, 1},  {"ヶ", "関", 0x0040, -2},
        {"3", "三", 0x0200, 1},   {"3", "三", 0x0100, 0},   {"三", "３", 0x0200, 1},  {"亞", "亜", 0x0100, 1},
        {"鯵", "鰺", 0x0080, 1},  {"鯵", "鰺", 0x0100, 0},  {"竈", "釜", 0x0100, 1},  {"竈", "竃", 0x0080, 1},
        {"の", "之", 0x0040, 1},  {"っ", "ツ", 0x0040, 1},  {"東", "東", 0, 1},       {"亞", "亜", 0x0020, 0},
        {"5", "伍", 0x0200, 1},   {"亜", "悪", 0x0100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fuzzymatchletter(C(c.a), C(c.b), c.mode), c.expected) << c.a << c.b << std::hex << c.mode;
    EXPECT_EQ(isitaiji(0x889F, 0x0020), 0);
    EXPECT_EQ(isitaiji(0x889F, 0x0100), 1);
    EXPECT_EQ(isfuzzyletter(C("東"), 0x03C0), 0);
    EXPECT_EQ(search_itaiji(0xFB40, 0x03C0), -1);
    EXPECT_EQ(isitaiji(0xFFFF, 0x03C0), 0);
}

TEST(Itaiji, Enumeration)
{
    auto all = [](const char* letter, std::int32_t mode, bool dbcsOnly) {
        GetItaijiInfo info;
        std::vector<std::uint16_t> out;
        std::uint16_t c = dbcsOnly ? GetItaijiCodes_dbcsonly(&info, C(letter), mode) : v4_GetItaijiCodes(&info, C(letter), mode);
        // The first call names the letter, later ones pass 0 and continue from the state in info.
        // The limit of 20 ends the loop should the enumeration never return 0.
        while (c && out.size() < 20) {
            out.push_back(c);
            c = dbcsOnly ? GetItaijiCodes_dbcsonly(&info, 0, mode) : v4_GetItaijiCodes(&info, 0, mode);
        }
        return out;
    };
    // Mode 0x0300 joins two kinds: 壱 and 壹 come from the first, the numerals from the second. 壱 is
    // in both groups and is listed twice, so callers must expect duplicates.
    EXPECT_EQ(all("壱", 0x0300, false),
              (std::vector<std::uint16_t>{C("壱"), C("壹"), C("1"), C("１"), C("一"), C("壱")}));
    EXPECT_EQ(all("ノ", 0x0040, false), (std::vector<std::uint16_t>{C("之"), C("乃"), C("埜"), C("の"), C("ノ")}));
    EXPECT_EQ(all("1", 0x0200, true), (std::vector<std::uint16_t>{C("１"), C("一"), C("壱")}));
    EXPECT_EQ(all("亜", 0x0040, false), std::vector<std::uint16_t>{});
    GetItaijiInfo fresh;
    // A fresh info asked to continue has nothing to continue from and must end at once.
    EXPECT_EQ(v4_GetItaijiCodes(&fresh, 0, 0x0300), 0);
}
