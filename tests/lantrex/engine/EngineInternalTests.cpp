// Internals of the engine that the exported functions do not show: the classification of a
// typed postal code, the record reader's limits and the area-code bags.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lantrex/engine/Reverse.h"
#include "lantrex/engine/Session.h"
#include "tests/lantrex/engine/LantrexSupport.h"

using namespace lantrex;

namespace {

// A typed code is brought to half-width digits without its hyphen and given a kind by its shape:
// 3, 5 and 7 digits give kinds 1, 2 and 3. Only the seven-digit forms also get a number. A hyphen
// with nothing after it changes the kind: 123 is 1 but 123- is 92, though both keep the text 123.
TEST(ZipMask, ClassifiesAndNormalisesTypedCodes)
{
    struct Case {
        const char* typed;
        UInt32 kind;
        const char* text;
        bool hasValue;
    };
    const Case cases[] = {
        {"123-4567", 3, "1234567", true},
        {"1234567", 3, "1234567", true},
        {"\x82\x50\x82\x51\x82\x52\x81\x7C\x82\x53\x82\x54\x82\x55\x82\x56", 3, "1234567", true},  // full width
        {"123", 1, "123", false},
        {"123-45", 2, "12345", false},
        {"123-", 92, "123", false},
        {"1234", 93, "1234", false},
        {"12345678", 94, "12345678", false},
        {"12a", 0, "12a", false},
        {"", 91, "", false},
        {"1234*", 0, "1234*", false},
    };
    for (const Case& c : cases) {
        // Adds the typed text to any failure in this turn, since the checks below would not show
        // which case they belong to.
        SCOPED_TRACE(c.typed);
        ZipMask m;
        ZipMask_Set(m, c.typed, 39, 0x22);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_STREQ(m.text, c.text);
        EXPECT_EQ((m.flags & kZipHasValue) != 0, c.hasValue);
        if (c.hasValue) {
            EXPECT_EQ(m.value, 1234567u);
        }
    }
}

// Compares masks with codes stored as numbers. Without a wildcard the whole code must agree, so 12
// does not match 123 and 12345 does not match 123.
TEST(ZipMask, MatchesStoredCodes)
{
    ZipMask m;
    ZipMask_Set(m, "123*", 39, 0x22);
    // The star may stand for no digits at all, so 123* matches 123 itself as well as 12345.
    EXPECT_TRUE(LZIP_WildMatch(123, m, 0x22));
    EXPECT_TRUE(LZIP_WildMatch(12345, m, 0x22));
    EXPECT_FALSE(LZIP_WildMatch(124, m, 0x22));
    ZipMask_Set(m, "12", 39, 0x22);
    EXPECT_FALSE(LZIP_WildMatch(123, m, 0x22));
    ZipMask_Set(m, "12345", 39, 0x22);
    EXPECT_FALSE(LZIP_WildMatch(123, m, 0x22));
    EXPECT_TRUE(LZIP_WildMatch(12345, m, 0x22));
    ZipMask_Set(m, "060004?", 39, 0x22);
    // The stored number has lost its leading zero and is compared as seven digits: 600042 is read
    // as 0600042 and fits 060004?, while 0600052 differs in the sixth digit.
    EXPECT_TRUE(LNZIP_WildMatch(600042, m, 0x22));
    EXPECT_FALSE(LNZIP_WildMatch(600052, m, 0x22));
}

// The kind selects which ending may be set off: to and do for 1, ku for 2, chome for 3. An ending
// with nothing before it stays whole, as in Chome.
TEST(PublicRecords, RomajiGetsItsSuffixSetOff)
{
    struct Case {
        const char* source;
        // Room for the result including its terminator. Tokyo-to needs 8 characters plus one, so
        // at 9 the hyphen is added and at 8 the name stays Tokyoto.
        size_t size;
        int kind;
        const char* out;
    };
    const Case cases[] = {
        {"tokyoto", 81, 1, "Tokyo-to"},     {"hokkaido", 81, 1, "Hokkai-do"}, {"chiyodaku", 81, 2, "Chiyoda-ku"},
        {"1chome", 81, 3, "1-chome"},       {"chome", 81, 3, "Chome"},        {"tokyoto", 8, 1, "Tokyoto"}, {"tokyoto", 9, 1, "Tokyo-to"},
        {"marunouchi", 81, 3, "Marunouchi"}, {"", 81, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(convert_roma(c.source, c.size, c.kind), c.out) << c.source;
}

// Names beyond 80 bytes are shortened without an error, and the fields after them must still be
// read from the right place.
TEST(L34Reader, OverlongNamesAreCutForThatRecordOnly)
{
    // A version 5 town record: a 100-byte kanji name (50 letters), a kana name, the code.
    std::string rec;
    for (int i = 0; i < 50; ++i) rec += "\x82\xA0";
    rec += '\0';
    rec += std::string(90, '\xB1') + '\0';
    // The code as three big-endian bytes: 0x09297A is 600442.
    rec += "\x09\x29\x7A";
    LErr err;
    lbase::LErr_Init(&err, nullptr);
    ShareFILE* sf = lbase::ShareFILE_OpenMemory(rec.data(), 1024, static_cast<UInt32>(rec.size()));
    L34Format f;
    f.bigEndian = true;
    f.major = 5;
    f.kanji = f.kana = true;
    L34Record r;
    ASSERT_TRUE(LL3_Read_OneL34Elem(sf, f, true, r, &err));
    EXPECT_EQ(err.count, 0);
    EXPECT_EQ(r.kanji.size(), 80u);
    // The cut at 80 bytes falls after 40 two-byte letters, so the last letter is still complete.
    EXPECT_EQ(r.kanji.substr(78), "\x82\xA0");
    EXPECT_EQ(r.kana.size(), 80u);
    // Reading the right code shows that the reader skipped the 20 and 10 surplus bytes of the two
    // names and did not stop at the cut.
    EXPECT_EQ(r.zip, 600442u);
    lbase::ShareFILE_Close(sf);
}

// A code is a row index in the upper 16 bits and a position in the lower 16. Marking must check
// the position against its own row before turning it into an index over all rows.
TEST(A34CodeBag, PositionsOutsideTheirMunicipalityMarkNothing)
{
    Jisx x;
    x.rows.resize(2);
    // The first row covers overall positions 0 and 1 and the second 2 to 4, which gives the total
    // of 5.
    x.rows[0].towns = 2;
    x.rows[0].firstDirect = 0;
    x.rows[1].towns = 3;
    x.rows[1].firstDirect = 2;
    x.total = 5;
    A34CodeBag bag;
    bag.Init(x);
    bag.MarkCode(x, 0xFFFF);           // 65535 under the first municipality
    // Added to the first row's start this would give 2, the first position of the second row, so
    // without the check a wrong municipality would be marked.
    bag.MarkCode(x, 2);                // the first row has positions 0 and 1 only
    bag.MarkCode(x, (5u << 16) | 0);   // no such row
    EXPECT_TRUE(bag.codes.empty());
    EXPECT_FALSE(bag.HasJindex(1));
    // The last valid position of the second row: 2 + 2 = 4, just below the total.
    bag.MarkCode(x, (1u << 16) | 2);
    EXPECT_TRUE(bag.HasCode(x, (1u << 16) | 2));
    EXPECT_FALSE(bag.HasCode(x, 2));
    EXPECT_EQ(bag.SortedJindices(), std::vector<UInt16>{1});
}

}  // namespace

namespace {

class ReverseSearch : public ::testing::Test {
protected:
    // Opens dictionaries built from a different area list and keeps a plain pointer to the
    // session, which stays valid only while lookup exists.
    void SetUp() override
    {
        lantrex_test::BuildFixtureDictionaries(dir.path(), "lantrex/area-names.csv");
        lookup = std::make_unique<lantrex_test::Lookup>(dir.path());
        ASSERT_EQ(lantrex_test::V(lookup->rec.openResult), 0);
        session = Refs_Find(&lookup->rec)->session.get();
    }
    // Writes the address into the session's parameters and calls the reverse search directly. The
    // text is cleared first because one test calls this repeatedly, and at most 100 bytes are
    // copied. A failed call is reported with EXPECT, as ASSERT can't be used in a function that
    // returns a value.
    R34Result Search(const char* utf8, UInt8 levelFlags = 0)
    {
        LZipParam& p = session->param;
        std::string sj = testing_support::SJ(utf8);
        std::memset(p.kanji.text, 0, sizeof p.kanji.text);
        std::memcpy(p.kanji.text, sj.data(), std::min<size_t>(sj.size(), 100));
        p.modes[1] = 0x22 | 0x100 | 0x200;
        p.levelFlags = levelFlags;
        R34Result r;
        // The 7 is a tag of the caller's choice that comes back in every hit.
        EXPECT_EQ(GSearch_ReverseSearch(session->g[0], r, 7), 0);
        return r;
    }
    testing_support::TempDir dir;
    std::unique_ptr<lantrex_test::Lookup> lookup;
    LLSearch* session = nullptr;
};

TEST_F(ReverseSearch, FindsTheLevelsOfAFullAddress)
{
    R34Result r = Search("東京都千代田区永田町");
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].pref->kanji, testing_support::SJ("東京都"));
    EXPECT_EQ(r.hits[0].muni->kanji, testing_support::SJ("千代田区"));
    EXPECT_EQ(r.hits[0].town.kanji, testing_support::SJ("永田町"));
    // Counted in Shift-JIS bytes: the prefecture takes 6 and the municipality 8, so the town
    // starts at 14.
    EXPECT_EQ(r.hits[0].matchStart, 14u);
    EXPECT_EQ(r.hits[0].pass, 1u);
    EXPECT_EQ(r.hits[0].tag, 7u);

    // A county member, and an address typed without its prefecture (second pass).
    r = Search("山梨県南都留郡富士河口湖町船津");
    ASSERT_EQ(r.hits.size(), 1u);
    // For a municipality inside a county the town's name is returned in ward, not in muni.
    EXPECT_EQ(r.hits[0].ward->kanji, testing_support::SJ("富士河口湖町"));
    r = Search("千代田区丸の内");
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].pass, 2u);
    r = Search("富士河口湖町船津");
    ASSERT_EQ(r.hits.size(), 1u);
    // Typed without prefecture and county, the address is found by a later pass than one that
    // lacks only the prefecture, which gives 2.
    EXPECT_EQ(r.hits[0].pass, 21u);

    // A town name longer than the typed one: no hit, but the address may be longer.
    r = Search("東京都千代田区丸の内グラント");
    EXPECT_TRUE(r.hits.empty());
    EXPECT_TRUE(r.mayBeLonger);
    // Option 0x40 accepts a town whose name goes on after the typed text, the same address that
    // gave no hit above.
    EXPECT_EQ(Search("東京都千代田区丸の内グラント", 0x40).hits.size(), 1u);
    // Names used up inside the address (a lot number follows) only with the option.
    EXPECT_TRUE(Search("東京都千代田区永田町１－７").hits.empty());
    EXPECT_EQ(Search("東京都千代田区永田町１－７", 0x80).hits.size(), 1u);
    // Wildcards and variant kanji.
    EXPECT_EQ(Search("東京都*区永田町").hits.size(), 1u);
    EXPECT_EQ(Search("長野県北佐久郡軽井澤町軽井澤").hits.size(), 1u);
}

// An exact five-digit code is returned as a number and sets flag 0x04. A code with a hyphen in it
// does not get the flag. Partial codes need a wildcard to match.
TEST(JisMask, ExactCodesWildcardsAndRanges)
{
    JisMask m;
    EXPECT_EQ(JisMask_Set(m, "13101", 39, 0x22), 13101u);
    EXPECT_TRUE(m.flags & 0x04);
    EXPECT_TRUE(Jiscode_WildMatch(13101, m));
    EXPECT_FALSE(Jiscode_WildMatch(13102, m));
    JisMask_Set(m, "131-01", 39, 0x22);
    EXPECT_FALSE(m.flags & 0x04);
    JisMask_Set(m, "131", 39, 0x22);
    EXPECT_FALSE(Jiscode_WildMatch(13101, m));  // a literal mask must name all five digits
    JisMask_Set(m, "131*", 39, 0x22);
    EXPECT_TRUE(Jiscode_WildMatch(13101, m));
    EXPECT_TRUE(Jiscode_WildMatch(13199, m));
    EXPECT_FALSE(Jiscode_WildMatch(13201, m));
    JisMask_Set(m, "\x82\x50\x82\x52\x82\x50\x82\x4F\x82\x50", 39, 0x22);  // full width
    EXPECT_TRUE(Jiscode_WildMatch(13101, m));
}

TEST_F(ReverseSearch, MasksMarkTheMatchingJiscodes)
{
    // Collects the codes handed to the callback in the order they arrive, so the comparisons check
    // order as well as content.
    auto marked = [&](const char* mask) {
        JisMask m;
        JisMask_Set(m, mask, 39, 0x22);
        std::vector<UInt32> out;
        LErr err{};
        Jiscode_MarkJiscode(session->engine->db[0], m, [&](UInt32 c) { out.push_back(c); }, &err);
        return out;
    };
    EXPECT_EQ(marked("13101"), (std::vector<UInt32>{13101}));
    EXPECT_EQ(marked("13*"), (std::vector<UInt32>{13101, 13103, 13361}));
    EXPECT_EQ(marked("1310?"), (std::vector<UInt32>{13101, 13103}));
    // A star at the front matches too, so the search can't rely on a known prefecture to narrow
    // the table.
    EXPECT_EQ(marked("*430"), (std::vector<UInt32>{19430}));
    EXPECT_TRUE(marked("99*").empty());
}

}  // namespace

namespace {

// Older corporate files mark only the municipalities of a postal-code key, so each company's own
// codes decide whether it is listed.
TEST(CorporateKeys, OlderCorporateFilesMatchEachCompanysOwnCode)
{
    // No dictionary is opened: the search is put together from local objects and holds pointers to
    // them, so they are declared before it and outlive it.
    GFILES files;
    files.corpMajor = 4;
    GDB db;
    LZipParam p;
    p.modes[2] = 0x22;
    GSearch g;
    g.files = &files;
    g.db = &db;
    g.param = &p;
    struct Case {
        const char* key;
        UInt8 key1;
        UInt32 zip, oldZip;
        bool hit;
    } cases[] = {
        {"1008960", 0x03, 1008960, 100, true},
        {"1008960", 0x03, 1008961, 100, false},
        {"100896*", 0x03, 1008961, 100, true},
        {"1008960", 0x03, 0, 100, false},  // no 7-digit code of its own
        {"100", 0x01, 1008960, 100, true},
        {"100", 0x01, 1008960, 101, false},
        {"10001", 0x01, 0, 10001, true},
        {"", 0x00, 0, 0, true},  // no corporate key: every company
    };
    for (const Case& c : cases) {
        // The mask is written into the parameters that g points to, so each turn changes the key
        // the function sees.
        ZipMask_Set(p.zip, c.key, 39, 0x22);
        // key1 has to agree with the mask: 0x03 goes with seven-digit keys, compared with zip, and
        // 0x01 with shorter ones, compared with oldZip. At 0 the codes are not compared and the
        // company counts as a hit.
        g.key1 = c.key1;
        g.key2 = c.key1 ? 0x10 : 0;
        HozinElem e;
        e.zip = c.zip;
        e.oldZip = c.oldZip;
        EXPECT_EQ(HozinKeysHit(g, 0, e), c.hit) << c.key << " " << c.zip << " " << c.oldZip;
    }
}

}  // namespace
