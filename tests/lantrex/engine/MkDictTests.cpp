// The dictionary builder: both encodings of the area list, bad rows, the command, and the
// smallest corporate dictionary.

#include <gtest/gtest.h>

#include "tests/lantrex/engine/LantrexSupport.h"

using namespace lantrex_test;
using testing_support::FixturePath;
using testing_support::SJ;
using testing_support::TempDir;

namespace {

// Builds a main dictionary in memory from the text of an area list and returns its bytes. A failed
// BuildMain marks the calling test as failed but does not stop it, so the string is returned
// either way. The report is copied after BuildMain, so it holds what both the reading and the
// building step left in it.
std::string Build(const std::string& area, mkdict::Report* report = nullptr)
{
    mkdict::DictBuilder b;
    // The date goes into the dictionary's bytes, so it is fixed to keep two builds comparable.
    b.SetDate(20261201);
    b.AddAreaList(area);
    std::string main;
    EXPECT_TRUE(b.BuildMain(main));
    if (report) *report = b.report();
    return main;
}

TEST(MkDict, ShiftJisAndUtf8ListsGiveTheSameDictionary)
{
    std::string sjis = Build(ReadFile(FixturePath("lantrex/area-sjis.csv")));
    std::string utf8 = Build(ReadFile(FixturePath("lantrex/area-utf8.csv")));
    EXPECT_EQ(sjis, utf8);
    // Four bytes of version, "5.00", then the eight digits given to SetDate.
    EXPECT_EQ(sjis.substr(0, 12), "5.0020261201");
}

TEST(MkDict, BadRowsAreReportedWithTheirLineAndSkipped)
{
    std::string list = ReadFile(FixturePath("lantrex/area-utf8.csv"));
    list = "01101,\"060  \",\"060004\",\"x\"\n" + list +
           "99101,\"060  \",\"0600099\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼ\",\"ｱ\",\"北海道\",\"札幌市\",\"ア\",0,0,0,0,0,0\n" +
           "0110x,\"060  \",\"0600099\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼ\",\"ｱ\",\"北海道\",\"札幌市\",\"ア\",0,0,0,0,0,0\n";
    mkdict::Report r;
    Build(list, &r);
    std::vector<std::string> lines;
    // Only the part before the colon is kept, so the wording of a message can change without
    // failing the test.
    for (auto& m : r.messages)
        if (m.rfind("line ", 0) == 0) lines.push_back(m.substr(0, m.find(':')));
    EXPECT_EQ(lines, (std::vector<std::string>{"line 1", "line 27", "line 28"}));
    EXPECT_EQ(r.towns, 25u);
}

// A stray quote once made a row run on into the next line, and the joined row was taken.
TEST(MkDict, StrayQuoteIsReportedAndDoesNotSwallowTheNextRow)
{
    // The first row has one quote too many after its seventh field; the second is well formed and
    // must still be counted.
    std::string list =
        "13101,\"ｼﾕｳｷﾞｲﾝ\",\"衆議院\",\"東京都\",\"千代田区\",\"永田町\",\"１丁目７－１\"\",\"1008960\",\"100  \",\"銀座\",0,0,0\n"
        "13101,\"ｼﾞﾖｳﾁﾀﾞｲｶﾞｸ\",\"上智大学\",\"東京都\",\"千代田区\",\"紀尾井町\",\"７－１\",\"1028554\",\"102  \",\"麹町\",0,0,0\n";
    mkdict::DictBuilder b;
    b.AddCorporateList(list);
    EXPECT_EQ(b.report().messages, (std::vector<std::string>{"line 1: a quote is not closed on its line"}));
    EXPECT_EQ(b.report().corporateRows, 1u);
}

TEST(MkDict, CharactersWithoutAShiftJisFormAreReportedAndTheRowKept)
{
    std::string row = "13101,\"100  \",\"1000099\",\"ﾄｳｷｮｳﾄ\",\"ﾁﾖﾀﾞｸ\",\"ﾖｼﾀﾞ\",\"東京都\",\"千代田区\",\"𠮷田\","
                      "0,0,0,0,0,0\n";
    TempDir d;
    mkdict::DictBuilder b;
    b.AddAreaList(row);
    EXPECT_EQ(b.report().messages,
              (std::vector<std::string>{"line 1: a character without a Shift-JIS form is written as \"？\""}));
    // No corporate list was added, but Lookup is given a path for each dictionary, so both are
    // written.
    ASSERT_TRUE(WriteBuilt(b, d.path()));
    Lookup l(d.path());
    ASSERT_EQ(l.Find("1000099"), 0);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("東京都千代田区？田")});
}

TEST(MkDict, LongTownNamesAreCutAtALetter)
{
    // 60 letters of notes-free town name, far over what a record keeps.
    std::string town;
    // Each letter takes two bytes in Shift-JIS, 120 in all. The 66 bytes expected below are 33
    // whole letters.
    for (int i = 0; i < 60; ++i) town += "あ";
    std::string row = "13101,\"100  \",\"1000099\",\"ﾄｳｷｮｳﾄ\",\"ﾁﾖﾀﾞｸ\",\"ｱ\",\"東京都\",\"千代田区\",\"" + town +
                      "\",0,0,0,0,0,0\n";
    TempDir d;
    mkdict::DictBuilder b;
    b.AddAreaList(row);
    ASSERT_TRUE(WriteBuilt(b, d.path()));
    Lookup l(d.path());
    ASSERT_EQ(l.Find("1000099"), 0);
    auto lines = l.Kanji();
    ASSERT_EQ(lines.size(), 1u);
    // Prefecture and ward (14 bytes), then whole letters of the town up to 80 bytes.
    EXPECT_EQ(lines[0], SJ("東京都千代田区") + SJ(town).substr(0, 66));
}

TEST(MkDict, CommandWritesBothFilesAndTheSmallestCorporateDictionaryOpens)
{
    TempDir d;
    std::string log;
    EXPECT_EQ(mkdict::Run(FixturePath("lantrex/area-utf8.csv"), "", d.path(), log), 0) << log;
    Lookup l(d.path());
    ASSERT_EQ(V(l.rec.openResult), 0);
    // Starts at 9 so that the 0 expected below must have been written by the call.
    UInt32 out = 9;
    EXPECT_EQ(Lantrex_IsHojinZip(&l.rec, "1008960", &out), 0);
    EXPECT_EQ(out, 0u);
    // Find drops the hyphen and searches seven digits. A code without a match still returns 0; the
    // miss shows only in the result field.
    ASSERT_EQ(l.Find("100-8960", 1), 0);
    EXPECT_EQ(l.Result(), kLantrexResultNoHit);

    // A separate log, so the file name looked for can only come from this second run.
    std::string log2;
    EXPECT_NE(mkdict::Run(d / "missing.csv", "", d.path(), log2), 0);
    EXPECT_NE(log2.find("missing.csv"), std::string::npos);
}

TEST(MkDict, TelephoneAndRomajiListsReportTheirBadLines)
{
    mkdict::DictBuilder b;
    b.AddAreaList(ReadFile(FixturePath("lantrex/area-names.csv")));
    b.AddTelephoneList("# comment\n03,13101\n03-x,13101\n0123456,13101\n0555,99999\n");
    b.AddRomajiList("\"1000014\",\"x\"\n");
    std::string main;
    // Bad telephone and romaji lines do not make the build fail.
    EXPECT_TRUE(b.BuildMain(main));
    std::string all;
    // Joined into one text so that the checks do not depend on the order of the messages.
    for (auto& m : b.report().messages) all += m + "\n";
    EXPECT_NE(all.find("telephone line 3"), std::string::npos) << all;
    EXPECT_NE(all.find("telephone line 4"), std::string::npos) << all;
    EXPECT_NE(all.find("no municipality 99999"), std::string::npos) << all;
    EXPECT_NE(all.find("romaji line 1"), std::string::npos) << all;
    EXPECT_EQ(all.find("telephone line 2"), std::string::npos) << all;
}

}  // namespace
