// The conversion search through the Harvol_ functions, over dictionaries built from lists.

#include "tests/harvol/HarvolTestSupport.h"

#include <filesystem>

#include "harvol/HarvolSearch.h"

namespace {

using namespace harvol_test;
using testing_support::TempDir;

// Builds the dictionary anew in a separate folder for each test. Sessions are opened by the tests
// themselves because they need different API levels.
class MergersTest : public ::testing::Test {
protected:
    void SetUp() override { mPath = BuildDic(mDir, MergersList()); }
    TempDir mDir;
    std::string mPath;
};

// The four address parts, joined again, give the input: 埼玉県 + 浦和市 + 高砂 + 3-1. A prefecture missing
// from the address stays empty there and is not filled in from the dictionary.
TEST_F(MergersTest, FormerNameMapsOntoCurrentWithTownKept)
{
    struct Case {
        const char* address;
        const char* prefPart;
        const char* formerPart;
        const char* town;
        const char* rest;
        const char* postal;
        const char* currentCity;
        const char* currentTown;
    } cases[] = {
        // with the prefecture (first pass) and without it (second pass)
        {"埼玉県浦和市高砂3-1", "埼玉県", "浦和市", "高砂", "3-1", "330-0063", "さいたま市浦和区", "高砂"},
        {"浦和市常盤9丁目", "", "浦和市", "常盤", "9丁目", "330-0061", "さいたま市浦和区", "常盤"},
        // one former name split over two current wards: the town decides
        {"大宮市宮原町2", "", "大宮市", "宮原町", "2", "331-0812", "さいたま市北区", "宮原町"},
        {"埼玉県大宮市大門町1", "埼玉県", "大宮市", "大門町", "1", "330-0846", "さいたま市大宮区", "大門町"},
        {"与野市本町東1", "", "与野市", "本町東", "1", "338-0003", "さいたま市中央区", "本町東"},
        // a town that was renamed
        {"浦和市大字大久保領家5", "", "浦和市", "大字大久保領家", "5", "338-0824", "さいたま市桜区", "大久保領家"},
        // a kana variant in the former name
        {"鳩ケ谷市本町2", "", "鳩ケ谷市", "本町", "2", "334-0002", "川口市", "鳩ヶ谷本町"},
        {"静岡県清水市入江1", "静岡県", "清水市", "入江", "1", "424-0011", "静岡市清水区", "入江"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new record for each address keeps results of an earlier search from passing for those
        // of this one.
        Session s(mPath);
        ASSERT_EQ(0, s.Open());
        EXPECT_EQ(0, s.Search(c.address));
        EXPECT_EQ(0u, s.Exit());
        ASSERT_EQ(1u, s.Count());
        const HarvolText* t = s.Results()[0]->texts;
        EXPECT_EQ(c.prefPart, s.Text(t, kHarvolAddrPrefecture));
        EXPECT_EQ(c.formerPart, s.Text(t, kHarvolAddrFormer));
        EXPECT_EQ(c.town, s.Text(t, kHarvolAddrTown));
        EXPECT_EQ(c.rest, s.Text(t, kHarvolAddrRest));
        EXPECT_EQ(c.postal, s.Text(t, kHarvolPostalCode));
        EXPECT_EQ(c.currentCity, s.Text(t, kHarvolCurrentCity));
        EXPECT_EQ(c.currentTown, s.Text(t, kHarvolCurrentTown));
        EXPECT_EQ(c.rest, s.Text(t, kHarvolRest));
        // The first result is held twice, inside the record and through the array. The bytes are
        // compared, so even the text references must be the same in both.
        EXPECT_EQ(0, std::memcmp(s.Results()[0], &s.rec->search.s30.first, sizeof(HarvolOut30)));
    }
}

// Exit code 102 is not a failed call: Harvol_Search still returns 0, and only the exit code, the
// count and the zero text reference tell that nothing was converted.
TEST_F(MergersTest, CurrentNameIsNotConverted)
{
    Session s(mPath);
    ASSERT_EQ(0, s.Open());
    // a town of a municipality that kept its name: nothing to convert
    EXPECT_EQ(0, s.Search("川口市本町1-1"));
    EXPECT_EQ(102u, s.Exit());
    EXPECT_EQ(0u, s.Count());
    EXPECT_EQ(0u, UInt32{s.First()[kHarvolCurrentCity].text});
    // only its municipality-wide entry for addresses going on with a number: returned unchanged
    EXPECT_EQ(0, s.Search("埼玉県川口市5"));
    EXPECT_EQ(0u, s.Exit());
    ASSERT_EQ(1u, s.Count());
    EXPECT_EQ("川口市", s.Text(s.First(), kHarvolCurrentCity));
    EXPECT_EQ("", s.Text(s.First(), kHarvolCurrentTown));
    EXPECT_EQ("5", s.Text(s.First(), kHarvolAddrRest));
    // Without a number after the name the municipality-wide entry does not apply, so the same
    // municipality gives 102 again.
    EXPECT_EQ(0, s.Search("埼玉県川口市"));
    EXPECT_EQ(102u, s.Exit());
}

// No town row matches, so the municipality-wide entry answers with its own postal code. The
// unmatched town is not lost: it stays in the rest together with the number, and the current town
// is empty.
TEST_F(MergersTest, UnknownTownFallsBackToRenamedMunicipality)
{
    Session s(mPath);
    ASSERT_EQ(0, s.Open());
    EXPECT_EQ(0, s.Search("清水市知らない町1"));
    EXPECT_EQ(0u, s.Exit());
    ASSERT_EQ(1u, s.Count());
    EXPECT_EQ("静岡市清水区", s.Text(s.First(), kHarvolCurrentCity));
    EXPECT_EQ("", s.Text(s.First(), kHarvolCurrentTown));
    EXPECT_EQ("424-0000", s.Text(s.First(), kHarvolPostalCode));
    EXPECT_EQ("知らない町1", s.Text(s.First(), kHarvolAddrRest));
}

// The address is the same throughout and matches both an ordinary entry (kind 1) and a company
// entry (kind 2), so the company text alone decides. A name of only ** acts like an empty one.
TEST_F(MergersTest, CompanyNameChoosesItsOwnEntry)
{
    struct Case {
        const char* company;
        UInt8 kind;
        const char* postal;
    } cases[] = {
        {"清水港湾機器", 2, "424-8601"},
        {"株式会社 清水港湾機器", 2, "424-8601"},  // the company type is stripped for the second test
        {"山田商店", 1, "424-0806"},              // no company matches: the ordinary town entry
        {"", 2, "424-8601"},                      // no company name: company entries are preferred
        {"**", 2, "424-8601"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        Session s(mPath);
        ASSERT_EQ(0, s.Open());
        EXPECT_EQ(0, s.Search("清水市旭町2", c.company));
        EXPECT_EQ(0u, s.Exit());
        ASSERT_EQ(1u, s.Count());
        const HarvolOut30* out = s.Results()[0];
        EXPECT_EQ(c.kind, UInt8{out->entryKind});
        EXPECT_EQ(c.postal, s.Text(out->texts, kHarvolPostalCode));
        if (c.kind == 2) {
            EXPECT_EQ("株式会社清水港湾機器", s.Company(out));
            // The length counts Shift-JIS bytes: 10 characters make 20. Company() returns UTF-8,
            // where the same text has 30, so its size cannot be used here.
            EXPECT_EQ(SJ("株式会社清水港湾機器").size(), UInt16{out->companyLength});
        }
    }
}

// A missing text is a reference of 0, which differs from a reference to an empty string: the empty
// company is a valid request, the null one ends with 202.
TEST_F(MergersTest, MissingTextsGiveNoInput)
{
    Session s(mPath);
    ASSERT_EQ(0, s.Open());
    EXPECT_NE(0, s.Search("清水市旭町2", nullptr));
    EXPECT_EQ(202u, s.Exit());
    // Session::Search sets an address reference on each call, so the record is filled by hand
    // here. The company is given as an empty string to leave the address as the only missing text.
    s.rec->search.s30.address = 0;
    s.rec->search.s30.company = Harvol_Reference(s.rec, "");
    EXPECT_NE(0, Harvol_Search(s.rec));
    EXPECT_EQ(202u, s.Exit());
    // a request error is forgiven by the next search
    EXPECT_EQ(0, s.Search("清水市旭町2", "山田"));
    EXPECT_EQ(0u, s.Exit());
}

TEST_F(MergersTest, ApiLevelsLayOutTheSearchRecordApart)
{
    // API level 25: 70-byte search record, 45-byte first result, count and array at 62 and 66
    {
        Session s(mPath, 25);
        ASSERT_EQ(0, s.Open());
        EXPECT_EQ(0, s.Search("清水市旭町2"));
        EXPECT_EQ(0u, s.Exit());
        // The search record starts at byte 145. Count and exit code are read at raw offsets so
        // that the layout is checked apart from the struct's own definition, and with memcpy
        // because offset 5 is not aligned for a 4-byte value.
        const UInt8* block = reinterpret_cast<const UInt8*>(s.rec) + 145;
        UInt32 count = 0, exit = 1;
        std::memcpy(&count, block + 62, 4);
        std::memcpy(&exit, block + 5, 4);
        EXPECT_EQ(0u, exit);
        EXPECT_EQ(2u, count);  // the town entry and the company entry: no company filter below 30
        EXPECT_EQ("424-0806", s.Text(s.First(), kHarvolPostalCode));
        EXPECT_EQ("424-8601", s.Text(s.Results()[1]->texts, kHarvolPostalCode));
    }
    // API level 15: only the first result; two equal candidates are ambiguous
    {
        Session s(mPath, 15);
        ASSERT_EQ(0, s.Open());
        EXPECT_EQ(0, s.Search("清水市旭町2"));
        // Code 103 still fills the first result, here with the town entry, while count and array
        // stay 0. A caller at this level must read the exit code to know that the answer is not
        // unique.
        EXPECT_EQ(103u, s.Exit());
        EXPECT_EQ(0u, UInt32{s.rec->search.s20.count});
        EXPECT_EQ(0u, UInt32{s.rec->search.s20.results});
        EXPECT_EQ("424-0806", s.Text(s.First(), kHarvolPostalCode));
        EXPECT_EQ(0, s.Search("浦和市高砂1"));
        EXPECT_EQ(0u, s.Exit());
    }
    // below API level 10 there is no search, and the dictionary is not left open
    {
        // Counts the process's open descriptors. Listing the folder opens one itself, but it does
        // so in both counts and cancels out.
        auto openFiles = [] {
            return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
        };
        auto before = openFiles();
        Session s(mPath, 9);
        EXPECT_EQ(-1, s.Open());
        EXPECT_EQ(-1, SInt32{s.rec->openResult});
        EXPECT_EQ(0u, UInt32{s.rec->engine});
        EXPECT_EQ(before, openFiles());
        // The failed open leaves the record unusable, so a search returns -1 and not just an exit
        // code.
        EXPECT_EQ(-1, Harvol_Search(s.rec));
    }
    EXPECT_EQ(30, Harvol_SupportedApilevel());
}

// Both towns are beginnings of 旭町2. At API level 25 equal matches are all returned, as the test
// above shows with a count of 2, so a count of 1 here proves that the shorter one was dropped.
TEST_F(MergersTest, LongerMatchWins)
{
    TempDir dir;
    std::string path = BuildDic(dir,
        "静岡県,清水市,静岡市清水区,旭,,1,,4240001\n"
        "静岡県,清水市,静岡市清水区,旭町,,1,,4240806\n");
    Session s(path, 25);
    ASSERT_EQ(0, s.Open());
    EXPECT_EQ(0, s.Search("清水市旭町2"));
    ASSERT_EQ(1u, s.Count());
    EXPECT_EQ("424-0806", s.Text(s.First(), kHarvolPostalCode));
}

TEST_F(MergersTest, CompactionAndNewSearchesInvalidateResults)
{
    Session s(mPath);
    ASSERT_EQ(0, s.Open());
    ASSERT_EQ(0, s.Search("浦和市高砂1"));
    // The references are copied because the next search overwrites the record's fields.
    UInt32 arrayRef = s.rec->search.s30.results;
    UInt32 textRef = s.rec->search.s30.first.texts[kHarvolCurrentCity].text;
    ASSERT_NE(nullptr, Harvol_Resolve(s.rec, arrayRef));
    ASSERT_EQ(0, s.Search("与野市本町東1"));
    // Old references must give null and not reach the new results, so a caller who kept one
    // notices that it has expired.
    EXPECT_EQ(nullptr, Harvol_Resolve(s.rec, arrayRef));
    EXPECT_EQ(nullptr, Harvol_Resolve(s.rec, textRef));
    EXPECT_EQ("さいたま市中央区", s.Text(s.First(), kHarvolCurrentCity));

    arrayRef = s.rec->search.s30.results;
    // Compaction drops the results but leaves the dictionary open: the next search works without
    // another Harvol_Open. After Harvol_Close it returns -1.
    EXPECT_EQ(0, Harvol_Compaction(s.rec));
    EXPECT_EQ(nullptr, Harvol_Resolve(s.rec, arrayRef));
    ASSERT_EQ(0, s.Search("浦和市高砂1"));
    EXPECT_EQ("さいたま市浦和区", s.Text(s.First(), kHarvolCurrentCity));
    EXPECT_EQ(0, Harvol_Close(s.rec));
    EXPECT_EQ(-1, Harvol_Search(s.rec));
}

TEST(HarvolResultTest, LargestTextsFitTheResult)
{
    TempDir dir;
    // Municipality names go up to 253 bytes, since 254 is refused as damage, and towns up to 80.
    // The former name is a single letter to leave room for the town in the address.
    std::string pref(253, 'P'), current(253, 'C'), town(80, 'T'), newTown(80, 'N'), company(300, 'K');
    std::string path = BuildDic(dir, pref + ",F," + current + "," + town + "," + newTown + ",2," + company + ",1234567\n");
    Session s(path);
    ASSERT_EQ(0, s.Open());
    // 1 + 80 + 119 bytes make exactly the 200 that Session passes as addressMax.
    std::string address = "F" + town + std::string(200 - 81, 'r');
    ASSERT_EQ(0, s.Search(address, company.c_str()));
    ASSERT_EQ(1u, s.Count());
    const HarvolOut30* out = s.Results()[0];
    EXPECT_EQ("F", s.Text(out->texts, kHarvolAddrFormer));
    EXPECT_EQ(town, s.Text(out->texts, kHarvolAddrTown));
    EXPECT_EQ(std::string(119, 'r'), s.Text(out->texts, kHarvolAddrRest));
    EXPECT_EQ(std::string(119, 'r'), s.Text(out->texts, kHarvolRest));
    EXPECT_EQ(pref, s.Text(out->texts, kHarvolPrefecture));
    EXPECT_EQ(current, s.Text(out->texts, kHarvolCurrentCity));
    EXPECT_EQ(newTown, s.Text(out->texts, kHarvolCurrentTown));
    EXPECT_EQ("123-4567", s.Text(out->texts, kHarvolPostalCode));
    // Session passes a companyMax of 200, yet all 300 bytes stored in the dictionary must come
    // back.
    EXPECT_EQ(company, s.Company(out));
    EXPECT_EQ(300, UInt16{out->companyLength});
}

// Type words are removed before or after the name, in half-width or full-width brackets, together
// with the space beside them. The return value counts the removed words.
TEST(HarvolStripTest, CompanyTypeWordsAreRemoved)
{
    struct Case {
        const char* in;
        const char* out;
        int removed;
    } cases[] = {
        {"株式会社 山田", "山田", 1},
        {"株式会社　山田", "山田", 1},
        {"山田(株)", "山田", 1},
        {"(株)山田（有）", "山田", 2},
        {"株式会社", "株式会社", 0},  // nothing but the word stays
        {"山田商店", "山田商店", 0},
    };
    for (const Case& c : cases) {
        std::string text = SJ(c.in);
        EXPECT_EQ(c.removed, harvol::strip_hojintype(text.data())) << c.in;
        // The text is shortened in place by moving its terminator, while the std::string keeps its
        // old size. Comparing through c_str() stops at the new end.
        EXPECT_EQ(SJ(c.out), std::string(text.c_str())) << c.in;
    }
}

}  // namespace
