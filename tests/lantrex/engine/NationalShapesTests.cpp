// Shapes of the national area list that the small fixtures lack: county members written with
// their county, towns whose names begin other towns' names, floors of high-rise buildings and
// names that begin in one prefecture and match in others. The rows are in the published layout.

#include <gtest/gtest.h>

#include "tests/lantrex/engine/LantrexSupport.h"

using namespace lantrex_test;
using testing_support::SJ;
using testing_support::TempDir;

namespace {

class NationalShapes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        mkdict::DictBuilder b;
        b.AddAreaList(ReadFile(testing_support::FixturePath("lantrex/area-national-shapes.csv")));
        b.AddCorporateList(ReadFile(testing_support::FixturePath("lantrex/corporate-national-shapes.csv")));
        if (!WriteBuilt(b, dir->path())) throw std::runtime_error("the dictionaries do not build");
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    // Searches a typed address in kanji (or kana) as the application's block does, in the mode
    // and class mode given.
    static void Address(Lookup& l, const std::string& text, bool kana = false, UInt8 mode = 2, UInt8 classMode = 4)
    {
        KestraSearch& b = l.rec.search;
        b.mode = mode;
        b.requestKind = 1;
        b.options[6] = classMode;
        b.zipKind = 0;
        b.zipLength = 0;
        std::memset(b.kanji, 0, sizeof b.kanji);
        std::memset(b.kana, 0, sizeof b.kana);
        b.kanjiLength = b.kanaLength = 0;
        std::string sj = SJ(text);
        if (kana) {
            b.kanaLength = static_cast<UInt8>(sj.size());
            std::memcpy(b.kana, sj.data(), sj.size());
        } else {
            b.kanjiLength = static_cast<UInt8>(sj.size());
            std::memcpy(b.kanji, sj.data(), sj.size());
        }
        Lantrex_Search(&l.rec);
    }

    static std::vector<std::string> Level(const Lookup& l, int level)
    {
        std::vector<std::string> out;
        const KestraTreeLevel& t = l.rec.search.level[level];
        auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, t.list));
        for (UInt16 i = 0; list && i < t.count; ++i) {
            auto* e = static_cast<const KestraElement*>(Lantrex_Resolve(&l.rec, list[i]));
            out.push_back(e ? std::string(e->kanjiBuffer, e->kanjiLength) : "<null>");
        }
        return out;
    }

    static std::vector<std::string> SJs(std::initializer_list<const char*> utf8)
    {
        std::vector<std::string> out;
        for (const char* s : utf8) out.push_back(SJ(s));
        return out;
    }

    static TempDir* dir;
};
TempDir* NationalShapes::dir = nullptr;

TEST_F(NationalShapes, ACountyMemberIsFoundWithAndWithoutItsCountyAndItsPrefecture)
{
    Lookup l(dir->path());
    ASSERT_EQ(l.openReturn, 0);
    struct Case {
        const char* typed;
        bool kana;
    };
    const Case cases[] = {
        {"上北郡おいらせ町向山南", false},
        {"おいらせ町向山南", false},
        {"青森県おいらせ町向山南", false},
        {"青森県上北郡おいらせ町向山南", false},
        {"ｶﾐｷﾀｸﾞﾝｵｲﾗｾﾁｮｳﾑｶｲﾔﾏﾐﾅﾐ", true},
        {"ｵｲﾗｾﾁｮｳﾑｶｲﾔﾏﾐﾅﾐ", true},
        {"ｱｵﾓﾘｹﾝｵｲﾗｾﾁｮｳﾑｶｲﾔﾏﾐﾅﾐ", true},
        {"ｱｵﾓﾘｹﾝｶﾐｷﾀｸﾞﾝｵｲﾗｾﾁｮｳﾑｶｲﾔﾏﾐﾅﾐ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Address(l, c.typed, c.kana);
        EXPECT_EQ(l.Result(), kLantrexResultOK);
        // The line keeps the list's form, with the county.
        EXPECT_EQ(l.Kanji(), SJs({"青森県上北郡おいらせ町向山南"}));
    }
}

// Of the towns 向山, 向山東 and 向山南 (in this order in the list), a typed 向山南 is not also
// answered with 向山, which only begins it.
TEST_F(NationalShapes, ATownThatOnlyBeginsTheTypedTownIsNotListedBesideIt)
{
    Lookup l(dir->path());
    struct Case {
        const char* typed;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"おいらせ町向山南", SJs({"青森県上北郡おいらせ町向山南"})},
        {"おいらせ町向山東", SJs({"青森県上北郡おいらせ町向山東"})},
        {"おいらせ町向山", SJs({"青森県上北郡おいらせ町向山"})},
        // A lot number after the town leaves the town its line.
        {"おいらせ町向山南１２", SJs({"青森県上北郡おいらせ町向山南"})},
    };
    for (const Case& c : cases) {
        Address(l, c.typed);
        EXPECT_EQ(l.Kanji(), c.lines) << c.typed;
    }
}

// A tree keeps only the prefectures whose municipalities the towns bear out: a prefecture that
// the typed text marked through a name's first letters but that holds no matching town is not
// offered, and each one offered opens onto what matched.
TEST_F(NationalShapes, TreePrefecturesAreThoseWithAMatchingMunicipality)
{
    Lookup l(dir->path());
    struct Case {
        const char* typed;
        UInt8 classMode;
        std::vector<std::string> prefectures;
    };
    const Case cases[] = {
        {"東京都", 0, SJs({"東京都"})},
        {"霞が関", 0, SJs({"東京都"})},
        {"東京都", 4, SJs({"東京都"})},
        // With the class mode a town name followed by more text reads the rest as a lot number.
        {"霞が関", 4, SJs({"東京都", "三重県"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " class " + std::to_string(c.classMode));
        Address(l, c.typed, false, 1, c.classMode);
        ASSERT_EQ(l.Result(), kLantrexResultOK);
        std::vector<std::string> prefectures = Level(l, 0);
        EXPECT_EQ(prefectures, c.prefectures);
        for (UInt16 p = 0; p < prefectures.size(); ++p) {
            l.rec.search.requestKind = 2;
            l.rec.search.level[0].position = p;
            Lantrex_Search(&l.rec);
            EXPECT_FALSE(Level(l, 1).empty()) << p;
            EXPECT_FALSE(Level(l, 2).empty()) << p;
        }
    }
    // Marks that no prefecture bears out are no hit.
    Address(l, "東京都霞", false, 1, 0);
    EXPECT_EQ(l.Result(), kLantrexResultNoHit);
    EXPECT_TRUE(Level(l, 0).empty());
    Address(l, "霞が関", false, 1, 4);
    l.rec.search.requestKind = 2;
    l.rec.search.level[0].position = 1;
    Lantrex_Search(&l.rec);
    EXPECT_EQ(Level(l, 1), SJs({"四日市市"}));
    EXPECT_EQ(Level(l, 2), SJs({"霞"}));
}

// The floor of a building code is part of its address; notes that are no part of an address are
// dropped.
TEST_F(NationalShapes, FloorsAndPartsOfBuildingsAreKeptOtherNotesDropped)
{
    Lookup l(dir->path());
    struct Case {
        const char* code;
        const char* line;
    };
    const Case cases[] = {
        {"1506101", "東京都渋谷区渋谷渋谷スクランブルスクエア１階"},
        {"1506102", "東京都渋谷区渋谷渋谷スクランブルスクエア２階"},
        {"1506147", "東京都渋谷区渋谷渋谷スクランブルスクエア４７階"},
        {"1506190", "東京都渋谷区渋谷渋谷スクランブルスクエア"},  // 地階・階層不明
        {"1500002", "東京都渋谷区渋谷"},                          // 次のビルを除く
        {"1500031", "東京都渋谷区桜丘町"},                        // その他
        {"4506215", "愛知県名古屋市中村区名駅ミッドランドスクエア（高層棟）１５階"},
        {"4506290", "愛知県名古屋市中村区名駅ミッドランドスクエア（高層棟）"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(l.Find(c.code), 0) << c.code;
        EXPECT_EQ(l.Kanji(), SJs({c.line})) << c.code;
    }
    ASSERT_EQ(l.Find("1506101"), 0);
    ASSERT_EQ(l.Lines().size(), 1u);
    EXPECT_EQ(l.Lines()[0].kana, SJ("ﾄｳｷｮｳﾄｼﾌﾞﾔｸｼﾌﾞﾔｼﾌﾞﾔｽｸﾗﾝﾌﾞﾙｽｸｴｱ1ｶｲ"));
    // A typed floor finds that floor.
    Address(l, "渋谷区渋谷渋谷スクランブルスクエア２階");
    EXPECT_EQ(l.Kanji(), SJs({"東京都渋谷区渋谷渋谷スクランブルスクエア２階"}));
}

// A company name whose first letter has variant forms finds the companies written with any of
// them, as a name without variants does.
TEST_F(NationalShapes, CompanyNamesFindTheirVariantForms)
{
    Lookup l(dir->path());
    KestraSearch& b = l.rec.search;
    auto find = [&](const char* name) {
        std::string sj = SJ(name);
        std::memset(b.corpName1, 0, sizeof b.corpName1);
        b.corpName1Length = static_cast<UInt8>(sj.size());
        std::memcpy(b.corpName1, sj.data(), sj.size());
        b.kanjiLength = b.kanaLength = b.zipLength = 0;
        b.options[5] = 1;
        Lantrex_Search(&l.rec);
        std::vector<std::string> out;
        for (const Line& line : l.Lines(true))
            out.push_back(line.corporate ? std::string(line.corporate->slots[0]) : "<none>");
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> both = SJs({"關税務署", "関税務署"});
    std::vector<std::string> sorted = both;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(find("関税務署"), sorted);
    EXPECT_EQ(find("關税務署"), sorted);
    EXPECT_EQ(find("株式会社　九州電気"), SJs({"株式会社　九州電気"}));
    EXPECT_EQ(find("株式会社　三商"), SJs({"株式会社　三商"}));
}

}  // namespace
