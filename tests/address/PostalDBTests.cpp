/*
 * Looks up postal codes in dictionaries built from small fixture lists and checks the search
 * block, the addresses and the error paths. FixtureFolder builds the dictionaries on first use,
 * FolderRef turns a path into what CPostalDB is opened with, and Addresses runs a search and
 * collects its results. Results belong to the latest FindZip on a database, so GetData has to
 * follow the search it is meant for. The last test uses the build's own dictionary and is skipped
 * unless that was made from the national list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "address/CPostalDB.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LException.h"
#include "tests/support/TestSupport.h"
#include "tools/lantrex-mkdict/MkDict.h"

using testing_support::SJ;

namespace {

// A path that can't be resolved is recorded as a failure, but the zeroed reference is still
// returned and the test goes on.
FSRef FolderRef(const std::string& path)
{
    FSRef ref{};
    Boolean isFolder = false;
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isFolder), noErr);
    return ref;
}

// The fixture dictionaries, built once into a folder of the test.
const std::string& FixtureFolder()
{
    // Static, so the folder outlives the single tests and the later ones share it.
    static testing_support::TempDir dir;
    static bool built = false;
    if (!built) {
        std::string log;
        EXPECT_EQ(mkdict::Run(testing_support::FixturePath("lantrex/area-utf8.csv"),
                              testing_support::FixturePath("lantrex/corporate.csv"), dir.path(), log),
                  0)
            << log;
        // Set even if the build failed above, so one bad build is reported once and not repeated
        // by each later test.
        built = true;
    }
    return dir.path();
}

std::vector<std::string> Addresses(CPostalDB& db, const std::string& code)
{
    std::vector<std::string> out;
    const UInt16 n = db.FindZip(testing_support::PStr(code));
    // The index counts within the results of the search just made and must stay below the number
    // FindZip returned.
    for (UInt16 i = 0; i < n; ++i) {
        SPostalRec rec;
        db.GetData(i, rec);
        out.push_back(pstr::ToStd(rec.address));
        // Checked for every result, so a search that mixes in a company's entry fails whichever
        // test made it.
        EXPECT_EQ(pstr::ToStd(rec.corporateA), "");
    }
    return out;
}

}  // namespace

TEST(PostalDB, OpensWithTheApplicationsFixedInputs)
{
    CPostalDB db(FolderRef(FixtureFolder()));
    ASSERT_TRUE(db.IsOpen());
    const std::string main = FixtureFolder() + "/Lantrex.dic";
    // The path members come with a length of their own, so the strings are built from both and do
    // not rely on a terminator.
    EXPECT_EQ(std::string(db.mainPath, db.mainPathLength), main);
    EXPECT_EQ(std::string(db.corpPath, db.corpPathLength), FixtureFolder() + "/Zedrowin.dic");
    // The unary plus widens a small integer to int, so that a failure prints a number and not a
    // character.
    EXPECT_EQ(+db.apiLevel, 33);
    EXPECT_EQ(+db.search.mode, 2);
    EXPECT_EQ(+db.search.requestKind, 1);
    EXPECT_EQ(+db.search.levelSelector, 1);
    EXPECT_EQ(+db.search.blockSize, 844);
    const UInt8 options[8] = {1, 1, 1, 1, 1, 0, 4, 1};
    EXPECT_EQ(std::memcmp(db.search.options, options, 8), 0);
    EXPECT_EQ(+db.search.listLimit, 0);
}

TEST(PostalDB, FindsTheTownsOfACode)
{
    CPostalDB db(FolderRef(FixtureFolder()));
    // One code, three towns; the hyphen is taken out and the search block says which kind.
    const auto towns = Addresses(db, "002-8071");
    ASSERT_EQ(towns.size(), 3u);
    EXPECT_NE(towns[0].find(SJ("あいの里")), std::string::npos);
    // Seven digits give kind 2, while the five and three digits tried further down give kind 1.
    EXPECT_EQ(+db.search.zipKind, 2);
    EXPECT_EQ(std::string(db.search.zip, db.search.zipLength), "0028071");
    SPostalRec rec;
    db.GetData(0, rec);
    // The record carries the hyphen again, although the search was made without it.
    EXPECT_EQ(pstr::ToStd(rec.zip), "002-8071");

    EXPECT_EQ(Addresses(db, "0600041").size(), 1u);
    EXPECT_TRUE(Addresses(db, "9999999").empty());
    EXPECT_EQ(db.GetResultCode(), 102);
    // An unsuccessful search leaves no results, not those of the one before, so even index 0 is
    // refused.
    EXPECT_THROW(db.GetData(0, rec), LException);

    Addresses(db, "123-45");
    EXPECT_EQ(+db.search.zipKind, 1);
    EXPECT_EQ(std::string(db.search.zip, db.search.zipLength), "12345");
    Addresses(db, "100");
    EXPECT_EQ(+db.search.zipKind, 1);

    // Written out instead of EXPECT_THROW because the error code inside the exception matters too.
    try {
        db.FindZip(testing_support::PStr("12345678901234567"));
        FAIL() << "a code of 17 bytes is refused";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_AssertFailed);
    }
}

// A database that did not open answers a search with no results instead of throwing. Reading a
// result does throw, so a caller that respects the count never gets that far.
TEST(PostalDB, AFailedOpenIsNeverSearched)
{
    testing_support::TempDir empty;
    CPostalDB db(FolderRef(empty.path()));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_NE(db.GetOpenResult(), 0);
    EXPECT_EQ(db.FindZip(testing_support::PStr("0600041")), 0);
    EXPECT_EQ(db.GetCount(), 0);
    KestraListElement e;
    EXPECT_THROW(db.GetData(0, e), LException);
}

TEST(PostalDB, ALongFolderPathIsHandedInWholeNotCut)
{
    testing_support::TempDir dir;
    std::string folder = dir.path();
    while (folder.size() < 200) folder += "/" + std::string(40, 'x');
    std::filesystem::create_directories(folder);
    // Both dictionaries are copied, since the database opens the two from the same folder.
    for (const char* name : {"Lantrex.dic", "Zedrowin.dic"})
        std::filesystem::copy_file(FixtureFolder() + "/" + name, folder + "/" + name);
    CPostalDB db(FolderRef(folder));
    ASSERT_TRUE(db.IsOpen()) << db.GetOpenResult();
    EXPECT_EQ(+db.mainPathLength, 255);
    // A real lookup shows that the long path led to a usable dictionary and not merely to a
    // successful open.
    EXPECT_EQ(Addresses(db, "0600041").size(), 1u);
}

// Full-width digits and hyphens become ASCII, the long vowel mark counts as a hyphen, and blanks
// around the code go. A typed hyphen stays and a missing one is not added, so 1234567 and 123-4567
// remain different texts.
TEST(PostalDB, NormalizesTypedCodes)
{
    const std::map<std::string, std::string> ok = {
        {"1234567", "1234567"},         {"123-4567", "123-4567"},
        {SJ("１２３－４５６７"), "123-4567"}, {SJ("１２３４５６７"), "1234567"},
        {SJ("123ー4567"), "123-4567"},  {" 060-0041 ", "060-0041"},
        {"123-45", "123-45"},           {"100", "100"},
    };
    for (const auto& [typed, want] : ok) {
        Str255 out;
        ASSERT_TRUE(CPostalDB::NormalizeZip(testing_support::PStr(typed), out)) << typed;
        EXPECT_EQ(pstr::ToStd(out), want) << typed;
    }
    // Three, five and seven digits pass above; two, four, six and eight do not. Letters and a
    // second hyphen are refused as well, and so is input with no digits.
    for (const std::string& typed : std::vector<std::string>{"", "12", "1234", "123456", "12345678", "abc-defg", SJ("〒"), "123-45-67x"}) {
        Str255 out;
        EXPECT_FALSE(CPostalDB::NormalizeZip(testing_support::PStr(typed), out)) << typed;
    }
}

// The application folder's dictionary, when the build made the national one: a code of every
// prefecture (the first of each in the converted list) answers with an address there.
TEST(PostalDB, NationalDictionaryAnswersEveryPrefecture)
{
    const std::string work = testing_support::BinaryDir() + "/national-lists";
    if (testing_support::ReadAll(work + "/source.txt") != "national\n")
        GTEST_SKIP() << "the build made the fixture dictionaries";
    std::ifstream area(work + "/area.csv");
    std::map<int, std::pair<std::string, std::string>> firstOf;  // prefecture -> code, prefecture name
    for (std::string line; std::getline(area, line);) {
        // The first two characters of a line give the prefecture, so 01 becomes 1 and the map
        // holds one entry for each number.
        const int pref = std::stoi(line.substr(0, 2));
        if (firstOf.count(pref)) continue;
        std::vector<std::string> f;
        std::size_t at = 0;
        // Just the first seven fields are cut out, as the code is field 2 and the prefecture's
        // name field 6, counted from 0. The cut goes by commas alone and does not look at quotes.
        for (int i = 0; i < 7; ++i) {
            const std::size_t comma = line.find(',', at);
            f.push_back(line.substr(at, comma - at));
            at = comma + 1;
        }
        // Takes off the first and last character unseen, so it needs a field that is really
        // quoted.
        auto unquote = [](const std::string& s) { return s.substr(1, s.size() - 2); };
        firstOf[pref] = {unquote(f[2]), unquote(f[6])};
    }
    // Japan has 47 prefectures. Without this check a shortened list would pass by testing fewer
    // codes.
    ASSERT_EQ(firstOf.size(), 47u);
    CPostalDB db(FolderRef(testing_support::BinaryDir() + "/dist"));
    ASSERT_TRUE(db.IsOpen());
    for (const auto& [pref, entry] : firstOf) {
        const auto found = Addresses(db, entry.first);
        ASSERT_FALSE(found.empty()) << entry.first;
        // A code may serve towns of two prefectures.
        const std::string prefecture = SJ(entry.second);
        // rfind with position 0 can match at the start alone, which makes this a test for a
        // prefix.
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& a) { return a.rfind(prefecture, 0) == 0; }))
            << entry.first;
    }
}
