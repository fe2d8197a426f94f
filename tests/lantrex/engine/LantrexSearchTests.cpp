// The postal-code road through the exported functions, with dictionaries built by the builder
// from the fixture lists and the record filled as the application fills it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/lantrex/engine/LantrexSupport.h"

using namespace lantrex_test;
using testing_support::SJ;
using testing_support::TempDir;

namespace {

class LantrexSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        BuildFixtureDictionaries(dir->path());
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static TempDir* dir;
};
TempDir* LantrexSearch::dir = nullptr;

TEST_F(LantrexSearch, OpensTheSetAndReportsItsVersions)
{
    Lookup l(dir->path());
    EXPECT_EQ(l.openReturn, 0);
    EXPECT_EQ(V(l.rec.openResult), 0);
    EXPECT_EQ(V(l.rec.versionMajor), 5);
    EXPECT_EQ(V(l.rec.versionMinor), 0);
    EXPECT_EQ(V(l.rec.libraryMajor), 3);
    EXPECT_EQ(V(l.rec.libraryMinor), 44);
    EXPECT_EQ(V(l.rec.corpVersionMajor), 5);
    EXPECT_NE(V(l.rec.engine), 0u);
    EXPECT_NE(V(l.rec.search.session), 0u);
    // Kanji and kana names, 7-digit and old codes, a corporate dictionary; no difference file.
    EXPECT_EQ(V(l.rec.setFlags), 0x0001 | 0x0002 | 0x0008 | 0x0010 | 0x0400);
}

TEST_F(LantrexSearch, ReferencesOfAClosedRecordNameNothingAfterItIsOpenedAgain)
{
    Lookup l(dir->path());
    ASSERT_EQ(l.openReturn, 0);
    std::string path = dir->path() + "/Lantrex.dic";
    UInt32 caller = Lantrex_Reference(&l.rec, path.c_str());
    ASSERT_EQ(l.Find("0600042"), 0);
    UInt32 lines = l.rec.search.lines, engine = l.rec.engine, session = l.rec.search.session;
    ASSERT_NE(Lantrex_Resolve(&l.rec, lines), nullptr);
    Lantrex_Close(&l.rec);
    ASSERT_EQ(Lantrex_Open(&l.rec), 0);
    ASSERT_EQ(l.Find("0600042"), 0);
    std::string other = path + " ";
    UInt32 fresh = Lantrex_Reference(&l.rec, other.c_str());
    for (UInt32 old : {caller, lines, engine, session}) {
        EXPECT_EQ(Lantrex_Resolve(&l.rec, old), nullptr) << old;
        EXPECT_NE(old, fresh);
    }
    EXPECT_NE(+l.rec.search.lines, lines);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("北海道札幌市中央区大通西")});
}

TEST_F(LantrexSearch, SevenDigitCodesGiveTheirTownsInDictionaryOrder)
{
    struct Case {
        const char* code;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"060-0042", {"北海道札幌市中央区大通西"}},
        {"0028071", {"北海道札幌市北区あいの里一条", "北海道札幌市北区あいの里二条", "北海道札幌市北区篠路町拓北"}},
        {"401-0301", {"山梨県南都留郡富士河口湖町船津"}},           // a county split off a long name
        {"060-0000", {"北海道札幌市中央区"}},                        // "以下に掲載がない場合"
        {"100-0301", {"東京都利島村"}},                              // the whole village
        {"100-0005", {"東京都千代田区丸の内"}},                      // a note in parentheses
        {"100-6601", {"東京都千代田区丸の内グラントウキョウサウスタワー１階"}},  // a floor is kept
        {"100-6690", {"東京都千代田区丸の内グラントウキョウサウスタワー"}},     // "地階・階層不明" is not
        {"001-0011", {"北海道札幌市北区北十一条西"}},                // a town over three rows
    };
    Lookup l(dir->path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(l.Find(c.code), 0);
        ASSERT_EQ(l.Result(), kLantrexResultOK);
        std::vector<std::string> want;
        for (auto* w : c.lines) want.push_back(SJ(w));
        EXPECT_EQ(l.Kanji(), want);
        EXPECT_EQ(V(l.rec.search.linesFound), want.size());
        EXPECT_EQ(V(l.rec.search.elementHeadSize), 150);
        EXPECT_EQ(V(l.rec.search.listHeadSize), 70);
        EXPECT_EQ(V(l.rec.search.blockSize), 844);
    }
}

TEST_F(LantrexSearch, LineCarriesCodeKanaAndJiscode)
{
    Lookup l(dir->path());
    ASSERT_EQ(l.Find("0600042"), 0);
    auto lines = l.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].zip, "060-0042");
    EXPECT_EQ(lines[0].oldZip, "");
    EXPECT_EQ(lines[0].jiscode, 1101);
    EXPECT_EQ(lines[0].kana, SJ("ﾎｯｶｲﾄﾞｳｻｯﾎﾟﾛｼﾁｭｳｵｳｸｵｵﾄﾞｵﾘﾆｼ"));
    EXPECT_EQ(lines[0].corporate, nullptr);
}

TEST_F(LantrexSearch, EmptyOrAsteriskKeysDoNotJoinThePostalCode)
{
    // Kana and telephone fields of only an asterisk are no keys: the search keeps one key.
    Lookup l(dir->path());
    l.rec.search.kanaLength = 1;
    l.rec.search.kana[0] = '*';
    l.rec.search.telLength = 2;
    std::memcpy(l.rec.search.tel, "**", 2);
    ASSERT_EQ(l.Find("0600042"), 0);
    EXPECT_EQ(l.Result(), kLantrexResultOK);
    EXPECT_EQ(l.Lines().size(), 1u);
    // A real second key makes it a search for both; the telephone key finds nothing here.
    std::memcpy(l.rec.search.tel, "01", 2);
    ASSERT_EQ(l.Find("0600042"), 0);
    EXPECT_EQ(l.Result(), kLantrexResultNoHit);
}

TEST_F(LantrexSearch, ShortCodesListTheirMunicipalities)
{
    Lookup l(dir->path());
    ASSERT_EQ(l.Find("100"), 0);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("東京都千代田区")});
    ASSERT_EQ(l.Find("100-01"), 0);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("東京都大島町")});
    ASSERT_EQ(l.Find("401-03"), 0);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("山梨県南都留郡富士河口湖町")});
    ASSERT_EQ(l.Find("001"), 0);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("北海道札幌市北区")});
}

TEST_F(LantrexSearch, CodesThatNameNothingAreNoHit)
{
    Lookup l(dir->path());
    for (const char* code : {"999-9999", "060-9999", "123", "12", "abc", "12345678", "99999"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(l.Find(code), 0);
        EXPECT_EQ(l.Result(), kLantrexResultNoHit);
        EXPECT_EQ(V(l.rec.search.lineCount), 0);
        EXPECT_EQ(V(l.rec.search.lines), 0u);
    }
}

TEST_F(LantrexSearch, CodeLongerThanItsFieldIsNoHit)
{
    Lookup l(dir->path());
    KestraSearch& b = l.rec.search;
    b.zipKind = 2;
    b.zipLength = 20;
    std::memcpy(b.zip, "0600042060004206", 16);
    EXPECT_EQ(Lantrex_Search(&l.rec), 0);
    EXPECT_EQ(l.Result(), kLantrexResultNoHit);
    EXPECT_EQ(V(b.lineCount), 0);
}

TEST_F(LantrexSearch, WildcardCodesMatchEveryFittingCode)
{
    Lookup l(dir->path());
    ASSERT_EQ(l.Find("060004*"), 0);
    EXPECT_EQ(l.Kanji(), (std::vector<std::string>{SJ("北海道札幌市中央区大通東"), SJ("北海道札幌市中央区大通西")}));
}

TEST_F(LantrexSearch, CorporateCodesNeedTheCorporateSearch)
{
    Lookup l(dir->path());
    // The application's settings leave the corporate dictionary out.
    ASSERT_EQ(l.Find("100-8960"), 0);
    EXPECT_EQ(l.Result(), kLantrexResultNoHit);

    ASSERT_EQ(l.Find("100-8960", 1), 0);
    ASSERT_EQ(l.Result(), kLantrexResultOK);
    EXPECT_EQ(V(l.rec.search.lineCount), 0);
    auto lines = l.Lines(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kanji, SJ("東京都千代田区永田町"));
    ASSERT_NE(lines[0].corporate, nullptr);
    const PubHozin& h = *lines[0].corporate;
    EXPECT_EQ(std::string(h.zip, h.zipLength), "100-8960");
    auto text = [&](int pair) {
        auto* p = static_cast<const char*>(Lantrex_Resolve(&l.rec, h.text[pair].text));
        return p ? std::string(p, h.text[pair].length) : std::string();
    };
    EXPECT_EQ(text(0), SJ("衆議院"));         // +19, slot 0: the name
    EXPECT_EQ(text(5), SJ("１丁目７－１"));   // +44, slot 4: the street

    // A company in a town the area list does not have stands at its municipality.
    ASSERT_EQ(l.Find("102-8554", 1), 0);
    lines = l.Lines(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kanji, SJ("東京都千代田区"));
    ASSERT_NE(lines[0].corporate, nullptr);
    EXPECT_STREQ(lines[0].corporate->slots[0], SJ("上智大学").c_str());

    UInt32 out = 7;
    EXPECT_EQ(Lantrex_IsHojinZip(&l.rec, "1008960", &out), 0);
    EXPECT_EQ(out, 1u);
    EXPECT_EQ(Lantrex_IsHojinZip(&l.rec, "100-0014", &out), 0);
    EXPECT_EQ(out, 0u);
}

TEST_F(LantrexSearch, ListLimitWithholdsTheLines)
{
    Lookup l(dir->path());
    l.rec.search.listLimit = 2;
    ASSERT_EQ(l.Find("0028071"), 0);
    EXPECT_EQ(l.Result(), kLantrexResultTooMany);
    EXPECT_EQ(V(l.rec.search.lines), 0u);
    EXPECT_EQ(V(l.rec.search.lineCount), 0);
    EXPECT_EQ(V(l.rec.search.linesFound), 2);
}

TEST_F(LantrexSearch, LevelSelectorOutOfRangeStillDelivers)
{
    Lookup l(dir->path());
    l.rec.search.levelSelector = 0;
    ASSERT_EQ(l.Find("0600042"), 0);
    EXPECT_EQ(l.Result(), kLantrexResultBadLevel);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("北海道札幌市中央区大通西")});
    // Selector 2 walks the marks instead of looking the code up; the line is the same.
    l.rec.search.levelSelector = 2;
    ASSERT_EQ(l.Find("0600042"), 0);
    EXPECT_EQ(l.Result(), kLantrexResultOK);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("北海道札幌市中央区大通西")});
}

TEST_F(LantrexSearch, ResultsAreReleasedByTheNextSearchAndByClose)
{
    Lookup l(dir->path());
    ASSERT_EQ(l.Find("0600042"), 0);
    UInt32 listRef = l.rec.search.lines;
    auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, listRef));
    ASSERT_NE(list, nullptr);
    UInt32 elemRef = list[0];
    auto* e = static_cast<const KestraListElement*>(Lantrex_Resolve(&l.rec, elemRef));
    ASSERT_NE(e, nullptr);
    UInt32 textRef = e->kanjiText;
    EXPECT_EQ(Lantrex_Resolve(&l.rec, textRef), e->kanjiBuffer);

    ASSERT_EQ(l.Find("0028071"), 0);
    EXPECT_EQ(Lantrex_Resolve(&l.rec, listRef), nullptr);
    EXPECT_EQ(Lantrex_Resolve(&l.rec, elemRef), nullptr);
    EXPECT_EQ(Lantrex_Resolve(&l.rec, textRef), nullptr);
    UInt32 second = l.rec.search.lines;
    ASSERT_NE(Lantrex_Resolve(&l.rec, second), nullptr);

    EXPECT_EQ(Lantrex_Compaction(&l.rec), 0);
    EXPECT_EQ(Lantrex_Resolve(&l.rec, second), nullptr);
    EXPECT_EQ(V(l.rec.search.lines), 0u);
    ASSERT_EQ(l.Find("0028071"), 0);
    EXPECT_EQ(l.Lines().size(), 3u);

    UInt32 third = l.rec.search.lines;
    EXPECT_EQ(Lantrex_Close(&l.rec), 0);
    EXPECT_EQ(Lantrex_Resolve(&l.rec, third), nullptr);
    EXPECT_EQ(V(l.rec.engine), 0u);
    EXPECT_EQ(V(l.rec.search.session), 0u);
}

TEST_F(LantrexSearch, PathGivenByReference)
{
    Lookup l(dir->path(), false);
    std::string path = dir->path() + "/Lantrex.dic";
    UInt32 ref = Lantrex_Reference(&l.rec, path.c_str());
    ASSERT_NE(ref, 0u);
    l.rec.mainPathLength = 255;
    std::memcpy(l.rec.mainPath, &ref, 4);
    EXPECT_EQ(Lantrex_Open(&l.rec), 0);
    ASSERT_EQ(l.Find("0600042"), 0);
    EXPECT_EQ(l.Lines().size(), 1u);
}

TEST_F(LantrexSearch, MainPathMayNameTheFolder)
{
    // A folder is searched for the default names, which are lower case.
    TempDir d;
    std::filesystem::copy_file(dir->path() + "/Lantrex.dic", d / "lantrex.dic");
    Lookup l(d.path(), false);
    Lookup::SetPath(l.rec.mainPathLength, l.rec.mainPath, d.path());
    l.rec.corpPathLength = 0;
    EXPECT_EQ(Lantrex_Open(&l.rec), 0);
    ASSERT_EQ(l.Find("0600042"), 0);
    EXPECT_EQ(l.Lines().size(), 1u);
}

TEST_F(LantrexSearch, RelativePathsLeaveTheWorkingDirectoryAlone)
{
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(dir->path().c_str()), 0);
    {
        Lookup l(".", false);
        Lookup::SetPath(l.rec.mainPathLength, l.rec.mainPath, "Lantrex.dic");
        Lookup::SetPath(l.rec.corpPathLength, l.rec.corpPath, "Zedrowin.dic");
        EXPECT_EQ(Lantrex_Open(&l.rec), 0);
        char during[4096];
        ASSERT_NE(getcwd(during, sizeof during), nullptr);
        EXPECT_EQ(std::string(during), std::filesystem::canonical(dir->path()).string());
        ASSERT_EQ(chdir(before), 0);
        // The session reads its own files wherever the caller stands now.
        ASSERT_EQ(l.Find("0600042"), 0);
        EXPECT_EQ(l.Lines().size(), 1u);
    }
    ASSERT_EQ(chdir(before), 0);
}

TEST_F(LantrexSearch, ModesDispatch)
{
    Lookup l(dir->path());
    struct Case {
        UInt8 mode;
        SInt32 ret;
        UInt16 result;
    };
    const Case cases[] = {
        {24, 0, kLantrexResultOK},        // main dictionary alone
        {62, 0, kLantrexResultOK},        // always by walking the marks
        {52, 0, kLantrexResultOK},        // always the merged lookup
        {33, -1, kLantrexResultNotServed}, // needs a difference dictionary
        {32, -1, kLantrexResultNotServed},
        // No search object: refused like an unknown mode, the block keeps the last outputs.
        {21, -1, kLantrexResultNotServed},
        {70, -1, kLantrexResultNotServed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        l.rec.search.result = 0;
        l.rec.search.mode = c.mode;
        SInt32 ret = l.Find("0600042");
        // A refused mode returns the failures counted (negative), an unknown one -1.
        if (c.ret < 0) EXPECT_LT(ret, 0);
        else EXPECT_EQ(ret, c.ret);
        EXPECT_EQ(l.Result(), c.result);
    }
    // Tree modes deliver the levels of the code's town.
    l.rec.search.mode = 1;
    ASSERT_EQ(l.Find("0600042"), 0);
    ASSERT_EQ(l.Result(), kLantrexResultOK);
    const KestraSearch& b = l.rec.search;
    ASSERT_EQ(V(b.level[0].count), 1);
    ASSERT_EQ(V(b.level[1].count), 1);
    ASSERT_EQ(V(b.level[2].count), 1);
    auto* towns = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, b.level[2].list));
    ASSERT_NE(towns, nullptr);
    auto* town = static_cast<const KestraElement*>(Lantrex_Resolve(&l.rec, towns[0]));
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(std::string(town->kanjiBuffer, town->kanjiLength), SJ("大通西"));
    EXPECT_EQ(town->kind, 30);
    EXPECT_EQ(std::string(town->zip, town->zipLength), "060-0042");
    // Mode 6 takes its code from the kanji field; a kanji text is no key there.
    l.rec.search.mode = 6;
    std::memcpy(l.rec.search.kanji, "0600042", 7);
    l.rec.search.kanjiLength = 7;
    ASSERT_EQ(l.Find(""), 0);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ("北海道札幌市中央区大通西")});
    // Mode 11 tests the code against the corporate codes.
    l.rec.search.mode = 11;
    EXPECT_EQ(l.Find("1008960"), 0);
    EXPECT_EQ(l.Result(), 0);
}

TEST_F(LantrexSearch, TreeReopensAtTheGivenPositions)
{
    Lookup l(dir->path());
    KestraSearch& b = l.rec.search;
    b.mode = 1;
    auto names = [&](int level) {
        std::vector<std::string> out;
        auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, b.level[level].list));
        for (UInt16 i = 0; list && i < V(b.level[level].count); ++i) {
            auto* e = static_cast<const KestraElement*>(Lantrex_Resolve(&l.rec, list[i]));
            out.push_back(e ? std::string(e->kanjiBuffer, e->kanjiLength) : "<null>");
        }
        return out;
    };
    // Every 7-digit code with a 0: the pattern starts with a wildcard, so the whole section is
    // scanned. (Asterisks alone would be no key at all.)
    b.zipKind = 2;
    b.zipLength = 3;
    std::memset(b.zip, 0, sizeof b.zip);
    std::memcpy(b.zip, "*0*", 3);
    ASSERT_EQ(Lantrex_Search(&l.rec), 0);
    ASSERT_EQ(l.Result(), kLantrexResultOK);
    EXPECT_EQ(names(0), (std::vector<std::string>{SJ("北海道"), SJ("東京都"), SJ("山梨県")}));
    EXPECT_EQ(names(1), (std::vector<std::string>{SJ("札幌市中央区"), SJ("札幌市北区")}));
    // Open the second prefecture: its municipalities, and the towns of the first of them.
    b.requestKind = 2;
    b.level[0].position = 1;
    b.level[1].position = 0;
    b.level[2].position = 0;
    ASSERT_EQ(Lantrex_Search(&l.rec), 0);
    EXPECT_EQ(names(1), (std::vector<std::string>{SJ("千代田区"), SJ("大島町"), SJ("利島村")}));
    EXPECT_EQ(names(2).size(), 7u);
    EXPECT_EQ(V(b.level[0].position), 1);
    // Another town under the same path is opened where asked.
    b.level[2].position = 2;
    ASSERT_EQ(Lantrex_Search(&l.rec), 0);
    ASSERT_EQ(l.Result(), kLantrexResultOK);
    EXPECT_EQ(V(b.level[2].position), 2);
    // Once a level opens another element, the levels below it start again at their first one.
    const struct {
        UInt16 pos[3];
        UInt16 want[3];
    } moves[] = {
        {{0, 1, 5}, {0, 0, 0}},  // back to the first prefecture
        {{0, 1, 1}, {0, 1, 0}},  // its second municipality
        {{0, 1, 1}, {0, 1, 1}},  // nothing above changed
    };
    for (const auto& m : moves) {
        for (int i = 0; i < 3; ++i) b.level[i].position = m.pos[i];
        ASSERT_EQ(Lantrex_Search(&l.rec), 0);
        ASSERT_EQ(l.Result(), kLantrexResultOK);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(V(b.level[i].position), m.want[i]) << i;
    }
    // A position past the level's elements is a bad level request.
    b.level[0].position = 5;
    ASSERT_EQ(Lantrex_Search(&l.rec), 0);
    EXPECT_EQ(l.Result(), kLantrexResultBadLevel);
}

TEST_F(LantrexSearch, MeasuresThePrefectureAndMunicipalityOfAnAddress)
{
    Lookup l(dir->path());
    UInt32 out = 99;
    EXPECT_EQ(Lantrex_GetL2NextPos(&l.rec, SJ("北海道札幌市中央区大通西").c_str(), 1, 1, &out), 0);
    EXPECT_EQ(out, 18u);
}

// The placeholder rows of villages in a county name the village without its county.
TEST(LantrexCountyVillages, PlaceholdersStandForTheVillageAndATownCalledIchienStays)
{
    TempDir d;
    BuildFixtureDictionaries(d.path(), "lantrex/area-county-villages.csv", false);
    const std::pair<const char*, const char*> cases[] = {
        {"190-0200", "東京都西多摩郡檜原村"},      // "檜原村一円"
        {"048-1300", "北海道磯谷郡蘭越町"},        // "蘭越町の次に番地がくる場合"
        {"522-0341", "滋賀県犬上郡多賀町一円"},    // the town "一円"
    };
    Lookup l(d.path());
    for (auto& [code, line] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(l.Find(code), 0);
        ASSERT_EQ(l.Result(), kLantrexResultOK);
        EXPECT_EQ(l.Kanji(), std::vector<std::string>{SJ(line)});
    }
}

TEST(LantrexRecord, NullRecordsAreRefused)
{
    UInt32 out = 0;
    EXPECT_EQ(Lantrex_Open(nullptr), -1);
    EXPECT_EQ(Lantrex_Search(nullptr), -1);
    EXPECT_EQ(Lantrex_Close(nullptr), -1);
    EXPECT_EQ(Lantrex_Compaction(nullptr), -1);
    EXPECT_EQ(Lantrex_IsHojinZip(nullptr, nullptr, &out), -1);
    EXPECT_EQ(Lantrex_GetL2NextPos(nullptr, nullptr, 0, 0, &out), -1);
    EXPECT_EQ(Lantrex_Resolve(nullptr, 1), nullptr);
}

TEST(LantrexRecord, SearchBlockFollowsTheApiLevel)
{
    PLantrex rec{};
    rec.apiLevel = 29;
    EXPECT_EQ(reinterpret_cast<UInt8*>(Lantrex_SearchBlock(&rec)) - reinterpret_cast<UInt8*>(&rec), 263);
    rec.apiLevel = 30;
    EXPECT_EQ(reinterpret_cast<UInt8*>(Lantrex_SearchBlock(&rec)) - reinterpret_cast<UInt8*>(&rec), 394);
}

}  // namespace
