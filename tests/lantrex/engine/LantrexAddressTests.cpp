// Address-name searches, the address analysis and the municipality length of an address, over
// dictionaries built from the fixture lists.

#include <gtest/gtest.h>
#include <iconv.h>

#include "tests/lantrex/engine/LantrexSupport.h"

using lantrex_test::Lookup;
using lantrex_test::V;
using testing_support::SJ;

namespace {

// Shift-JIS -> UTF-8, for readable comparisons.
std::string UTF8(const std::string& sj)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out(sj.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(sj.data());
    size_t inLeft = sj.size(), outLeft = out.size();
    char* o = out.data();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

class AddressSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new testing_support::TempDir;
        lantrex_test::BuildFixtureDictionaries(dir->path(), "lantrex/area-names.csv", true, "lantrex/telephone.txt",
                                               "lantrex/romaji-names.csv");
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    // A list search by address texts (UTF-8, converted), in the given class mode.
    std::vector<std::string> Find(Lookup& l, const std::string& kanji, const std::string& kana = "",
                                  UInt8 classMode = 0, const std::string& tel = "", const std::string& zip = "")
    {
        KestraSearch& b = l.rec.search;
        b.zipKind = zip.size() == 7 ? 2 : 1;
        b.zipLength = static_cast<UInt8>(zip.size());
        std::memset(b.zip, 0, sizeof b.zip);
        std::memcpy(b.zip, zip.data(), zip.size());
        b.telLength = static_cast<UInt8>(tel.size());
        std::memset(b.tel, 0, sizeof b.tel);
        std::memcpy(b.tel, tel.data(), tel.size());
        auto put = [](UInt8& len, char* field, const std::string& t) {
            std::memset(field, 0, 100);
            len = static_cast<UInt8>(std::min<size_t>(t.size(), 100));
            std::memcpy(field, t.data(), len);
        };
        put(b.kanjiLength, b.kanji, SJ(kanji.c_str()));
        put(b.kanaLength, b.kana, SJ(kana.c_str()));
        b.options[5] = 2;
        b.options[6] = classMode;
        b.blockSize = 844;
        Lantrex_Search(&l.rec);
        std::vector<std::string> out;
        for (auto& k : l.Kanji()) out.push_back(UTF8(k));
        return out;
    }

    static testing_support::TempDir* dir;
};
testing_support::TempDir* AddressSearch::dir = nullptr;

using Lines = std::vector<std::string>;

TEST_F(AddressSearch, KanjiAddressWithAndWithoutPrefecture)
{
    Lookup l(dir->path());
    ASSERT_EQ(V(l.rec.openResult), 0);
    struct Case {
        const char* typed;
        Lines lines;
    } cases[] = {
        {"東京都千代田区丸の内", {"東京都千代田区丸の内"}},
        {"千代田区丸の内", {"東京都千代田区丸の内"}},
        {"丸の内", {"東京都千代田区丸の内"}},
        {"東京都千代田区", {"東京都千代田区", "東京都千代田区大手町", "東京都千代田区丸の内",
                           "東京都千代田区丸の内グラントウキョウサウスタワー１階", "東京都千代田区永田町"}},
        {"北海道札幌市中央区大通東", {"北海道札幌市中央区大通東"}},
        {"山梨県南都留郡富士河口湖町船津", {"山梨県南都留郡富士河口湖町船津"}},
        {"富士河口湖町船津", {"山梨県南都留郡富士河口湖町船津"}},
        {"南都留郡富士河口湖町船津", {"山梨県南都留郡富士河口湖町船津"}},
        {"東京都港区丸の内", {}},
    };
    for (const Case& c : cases) {
        Lines got = Find(l, c.typed);
        EXPECT_EQ(got, c.lines) << c.typed;
        EXPECT_EQ(V(l.Result()), c.lines.empty() ? kLantrexResultNoHit : kLantrexResultOK) << c.typed;
    }
}

TEST_F(AddressSearch, VariantKanjiNumeralsAndWildcards)
{
    Lookup l(dir->path());
    struct Case {
        const char* typed;
        Lines lines;
    } cases[] = {
        {"長野県北佐久郡軽井澤町軽井澤", {"長野県北佐久郡軽井沢町軽井沢"}},
        {"北海道札幌市中央区北3条西", {"北海道札幌市中央区北三条西"}},
        {"北海道札幌市中央区北３条西", {"北海道札幌市中央区北三条西"}},
        {"北海道札幌市中央区旭ヶ丘", {"北海道札幌市中央区旭ケ丘"}},
        {"東京都*町", {"東京都千代田区大手町", "東京都千代田区永田町", "東京都大島町岡田"}},
        {"*船津", {"山梨県南都留郡富士河口湖町船津"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(l, c.typed), c.lines) << c.typed;
}

TEST_F(AddressSearch, KanaAddressInHalfAndFullWidth)
{
    Lookup l(dir->path());
    for (const char* kana : {"ﾄｳｷｮｳﾄﾁﾖﾀﾞｸﾏﾙﾉｳﾁ", "トウキョウトチヨダクマルノウチ", "とうきょうとちよだくまるのうち",
                             "チヨダクマルノウチ"})
        EXPECT_EQ(Find(l, "", kana), Lines{"東京都千代田区丸の内"}) << kana;
    EXPECT_EQ(Find(l, "", "ﾐﾅﾐﾂﾙｸﾞﾝﾌｼﾞｶﾜｸﾞﾁｺﾏﾁﾌﾅﾂ"), Lines{"山梨県南都留郡富士河口湖町船津"});
    // Kanji and kana together: both must agree.
    EXPECT_EQ(Find(l, "東京都千代田区", "ﾄｳｷｮｳﾄﾁﾖﾀﾞｸﾅｶﾞﾀﾁｮｳ"), Lines{"東京都千代田区永田町"});
}

TEST_F(AddressSearch, ClassModeKeepsWhatTheAddressNames)
{
    Lookup l(dir->path());
    // The application's class mode: a lot number after the town still finds the town, and a
    // municipality followed by text that names none of its towns gives the municipality.
    EXPECT_EQ(Find(l, "東京都千代田区丸の内１－２", "", 4), Lines{"東京都千代田区丸の内"});
    Lines chiyoda = Find(l, "東京都千代田区", "", 4);
    EXPECT_EQ(chiyoda.size(), 5u);
    EXPECT_EQ(Find(l, "東京都千代田区霞が関", "", 4).size(), 5u);
    // The longer of two towns whose names begin alike wins (the floor is part of the town).
    EXPECT_EQ(Find(l, "東京都千代田区丸の内グラントウキョウサウスタワー１階", "", 4),
              Lines{"東京都千代田区丸の内グラントウキョウサウスタワー１階"});
}

TEST_F(AddressSearch, TreeOfAnAddress)
{
    Lookup l(dir->path());
    l.rec.search.mode = 1;
    Find(l, "東京都千代田区");
    EXPECT_EQ(V(l.Result()), kLantrexResultOK);
    EXPECT_EQ(V(l.rec.search.level[0].count), 1);
    EXPECT_EQ(V(l.rec.search.level[1].count), 1);  // the other municipalities of the prefecture do not match
    EXPECT_EQ(V(l.rec.search.level[2].count), 5);
    Find(l, "永田町");
    EXPECT_EQ(V(l.rec.search.level[2].count), 1);
}

TEST_F(AddressSearch, TreeCorporateArrays)
{
    Lookup l(dir->path());
    KestraSearch& b = l.rec.search;
    // The company names of one corporate array (0 the open town, 1 the open municipality).
    auto array = [&](int k) {
        Lines out;
        UInt32 ref = k == 0 ? V(b.corpArray0) : V(b.corpArray1);
        UInt16 count = k == 0 ? V(b.corpArray0Count) : V(b.corpArray1Count);
        auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, ref));
        for (UInt16 i = 0; list && i < count; ++i) {
            auto* h = static_cast<const PubHozin*>(Lantrex_Resolve(&l.rec, list[i]));
            if (!h) return Lines{"<null>"};
            auto* name = static_cast<const char*>(Lantrex_Resolve(&l.rec, h->text[0].text));
            out.push_back(name ? UTF8(std::string(name, h->text[0].length)) : "<null>");
        }
        return out;
    };
    b.mode = 1;
    auto tree = [&](const char* address, const char* company, const std::string& zip = "") {
        std::memset(b.corpName1, 0, sizeof b.corpName1);
        std::string name = SJ(company);
        b.corpName1Length = static_cast<UInt8>(name.size());
        std::memcpy(b.corpName1, name.data(), name.size());
        std::string kanji = SJ(address);
        std::memset(b.kanji, 0, sizeof b.kanji);
        b.kanjiLength = static_cast<UInt8>(kanji.size());
        std::memcpy(b.kanji, kanji.data(), kanji.size());
        b.kanaLength = b.telLength = 0;
        std::memset(b.zip, 0, sizeof b.zip);
        b.zipLength = static_cast<UInt8>(zip.size());
        b.zipKind = 2;
        std::memcpy(b.zip, zip.data(), zip.size());
        b.options[5] = 1;
        b.options[6] = 0;
        b.blockSize = 844;
        Lantrex_Search(&l.rec);
    };
    struct Case {
        const char* address;
        const char* company;
        Lines town, municipality;
        const char* zip = "";
    } cases[] = {
        {"東京都千代田区永田町", "", {"衆議院"}, {"上智大学"}},
        {"東京都千代田区大手町", "", {"株式会社　日本経済新聞社"}, {"上智大学"}},
        {"東京都千代田区", "上智大学", {}, {"上智大学"}},
        {"東京都千代田区", "衆議院", {}, {}},  // the open town is the municipality's own entry
        {"東京都千代田区永田町", "衆議院", {"衆議院"}, {}},
        // A company's name or its own postal code alone opens the company's town.
        {"", "衆議院", {"衆議院"}, {}},
        {"", "", {"衆議院"}, {}, "1008960"},
        {"", "", {}, {"上智大学"}, "1028554"},  // a company of no town of its own
    };
    for (const Case& c : cases) {
        tree(c.address, c.company, c.zip);
        EXPECT_EQ(V(l.Result()), kLantrexResultOK) << c.address << c.company;
        EXPECT_EQ(array(0), c.town) << c.address << c.company;
        EXPECT_EQ(array(1), c.municipality) << c.address << c.company;
    }
    // Without the corporate search the arrays are empty; compaction releases them.
    tree("東京都千代田区永田町", "");
    UInt32 held = V(b.corpArray0);
    Lantrex_Compaction(&l.rec);
    EXPECT_EQ(Lantrex_Resolve(&l.rec, held), nullptr);
    b.options[5] = 2;
    std::memset(b.corpName1, 0, sizeof b.corpName1);
    b.corpName1Length = 0;
    Lantrex_Search(&l.rec);
    EXPECT_EQ(V(b.corpArray0Count), 0);
    EXPECT_EQ(V(b.corpArray1), 0u);
}

TEST_F(AddressSearch, ListCorporateLines)
{
    Lookup l(dir->path());
    KestraSearch& b = l.rec.search;
    // "address line | company" of every corporate line.
    auto corporate = [&](const char* address) {
        Find(l, address);
        b.options[5] = 1;
        Lantrex_Search(&l.rec);
        Lines out;
        for (const lantrex_test::Line& line : l.Lines(true)) {
            std::string name = "<none>";
            if (line.corporate)
                if (auto* t = static_cast<const char*>(Lantrex_Resolve(&l.rec, line.corporate->text[0].text)))
                    name = UTF8(std::string(t, line.corporate->text[0].length));
            out.push_back(UTF8(line.kanji) + "|" + name);
        }
        return out;
    };
    // The companies of the walked towns under their town's line, the municipality's own ones
    // under the municipality's line, first.
    EXPECT_EQ(corporate("東京都千代田区永田町"), (Lines{"東京都千代田区|上智大学", "東京都千代田区永田町|衆議院"}));
    Lines all = corporate("東京都千代田区");
    EXPECT_EQ(all.front(), "東京都千代田区|上智大学");
    EXPECT_NE(std::find(all.begin(), all.end(), "東京都千代田区大手町|株式会社　日本経済新聞社"), all.end());
    // Address lines are the same with and without the corporate search.
    Lines addresses;
    for (auto& k : l.Kanji()) addresses.push_back(UTF8(k));
    EXPECT_EQ(Find(l, "東京都千代田区"), addresses);
    EXPECT_EQ(V(b.corpLineCount), 0);
    // A municipality that only a company's code puts under the postal-code key gives its company,
    // not an address line of its own (level selector 2 takes the walk, not the code lookup).
    Find(l, "", "", 0, "", "1028554");
    b.options[5] = 1;
    b.levelSelector = 2;
    Lantrex_Search(&l.rec);
    b.levelSelector = 1;
    EXPECT_EQ(V(l.Result()), kLantrexResultOK);
    EXPECT_EQ(l.Kanji(), std::vector<std::string>{});
    ASSERT_EQ(l.Lines(true).size(), 1u);
    EXPECT_EQ(UTF8(l.Lines(true)[0].kanji), "東京都千代田区");
    // The same for a town: its company's line, as the code lookup gives it, and no address line.
    for (UInt8 selector : {1, 2}) {
        Find(l, "", "", 0, "", "1008960");
        b.options[5] = 1;
        b.levelSelector = selector;
        b.mode = 62;  // always the walk
        Lantrex_Search(&l.rec);
        b.levelSelector = 1;
        b.mode = 2;
        EXPECT_EQ(V(l.Result()), kLantrexResultOK);
        EXPECT_EQ(l.Kanji(), std::vector<std::string>{});
        ASSERT_EQ(l.Lines(true).size(), 1u);
        EXPECT_EQ(UTF8(l.Lines(true)[0].kanji), "東京都千代田区永田町");
    }
}

TEST_F(AddressSearch, RomajiAddress)
{
    Lookup l(dir->path());
    auto find = [&](const char* romaji) {
        KestraSearch& b = l.rec.search;
        std::memset(b.romaji, 0, sizeof b.romaji);
        b.romajiLength = static_cast<UInt8>(std::strlen(romaji));
        std::memcpy(b.romaji, romaji, b.romajiLength);
        Lines out = Find(l, "");
        b.romajiLength = 0;
        return out;
    };
    for (const char* r : {"tokyotochiyodakumarunouchi", "Tokyo-to Chiyoda-ku Marunouchi", "CHIYODAKU MARUNOUCHI",
                          "marunouchi", "tokyo*marunouchi"})
        EXPECT_EQ(find(r), Lines{"東京都千代田区丸の内"}) << r;
    EXPECT_EQ(find("minamitsurugunfujikawaguchikomachifunatsu"), Lines{"山梨県南都留郡富士河口湖町船津"});
    EXPECT_EQ(find("hokkaidosapporoshichuokuodorihigashi"), Lines{"北海道札幌市中央区大通東"});
    EXPECT_EQ(find("nagata"), Lines{});
    // The line carries the romaji with each level's suffix set off.
    find("nagatacho");
    auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, l.rec.search.lines));
    ASSERT_NE(list, nullptr);
    auto* e = static_cast<const KestraListElement*>(Lantrex_Resolve(&l.rec, list[0]));
    auto* text = static_cast<const char*>(Lantrex_Resolve(&l.rec, e->romaji));
    EXPECT_EQ(std::string(text, e->romajiLength), "Tokyo-to,Chiyoda-ku,Nagatacho");
    // A county member's line names the municipality once, without a gap for its county.
    find("minamitsurugunfujikawaguchikomachifunatsu");
    list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, l.rec.search.lines));
    ASSERT_NE(list, nullptr);
    e = static_cast<const KestraListElement*>(Lantrex_Resolve(&l.rec, list[0]));
    text = static_cast<const char*>(Lantrex_Resolve(&l.rec, e->romaji));
    EXPECT_EQ(std::string(text, e->romajiLength), "Yamanashi-ken,Minamitsurugunfujikawaguchikomachi,Funatsu");
}

TEST_F(AddressSearch, TelephonePrefixes)
{
    Lookup l(dir->path());
    struct Case {
        const char* tel;
        const char* kanji;
        const char* zip;
        Lines lines;
    } cases[] = {
        {"04992", "", "", {"東京都大島町岡田"}},
        {"0-4992", "", "", {"東京都大島町岡田"}},
        {"4992", "", "", {"東京都大島町岡田"}},
        {"0267", "", "", {"長野県北佐久郡軽井沢町軽井沢", "長野県北佐久郡軽井沢町長倉"}},
        {"0267", "長倉", "", {"長野県北佐久郡軽井沢町長倉"}},
        {"03", "", "1000014", {"東京都千代田区永田町"}},
        {"03", "", "1050011", {"東京都港区芝公園"}},
        {"0555", "", "1000014", {}},
        {"026", "", "", {}},         // the prefix must be typed whole
        {"0499*", "", "", {"東京都大島町岡田"}},
        {"0312345678", "", "", {}},  // more digits than any prefix holds
    };
    for (const Case& c : cases) EXPECT_EQ(Find(l, c.kanji, "", 0, c.tel, c.zip), c.lines) << c.tel << " " << c.kanji;
    Find(l, "", "", 0, "03");
    EXPECT_EQ(V(l.Result()), kLantrexResultOK);
    EXPECT_EQ(l.Kanji().size(), 6u);  // all towns of the two wards of exchange 03
}

TEST_F(AddressSearch, CompanyNames)
{
    Lookup l(dir->path());
    // Corporate names: kanji name, kana name, post-office box; with or without an address.
    auto find = [&](const char* name, const char* kana, const char* box, const char* address = "") {
        KestraSearch& b = l.rec.search;
        auto put = [](UInt8& len, char* field, const std::string& t) {
            std::memset(field, 0, 100);
            len = static_cast<UInt8>(std::min<size_t>(t.size(), 100));
            std::memcpy(field, t.data(), len);
        };
        put(b.corpName1Length, b.corpName1, SJ(name));
        put(b.corpName2Length, b.corpName2, SJ(kana));
        put(b.corpName3Length, b.corpName3, SJ(box));
        put(b.kanjiLength, b.kanji, SJ(address));
        b.zipLength = 0;
        b.telLength = 0;
        b.kanaLength = 0;
        b.options[5] = 1;
        b.options[6] = 0;
        Lantrex_Search(&l.rec);
        std::vector<std::string> out;
        for (auto& line : l.Lines(true)) {
            std::string company = line.corporate ? std::string(line.corporate->slots[0]) : "<none>";
            out.push_back(UTF8(company) + "|" + UTF8(line.kanji));
        }
        return out;
    };
    struct Case {
        const char* name;
        const char* kana;
        const char* box;
        const char* address;
        Lines lines;
    } cases[] = {
        {"衆議院", "", "", "", {"衆議院|東京都千代田区永田町"}},
        {"衆議*", "", "", "", {"衆議院|東京都千代田区永田町"}},
        {"", "ｼﾕｳｷﾞｲﾝ", "", "", {"衆議院|東京都千代田区永田町"}},
        {"", "シユウギイン", "", "", {"衆議院|東京都千代田区永田町"}},
        {"衆議院", "ｼﾕｳｷﾞｲﾝ", "", "", {"衆議院|東京都千代田区永田町"}},
        {"衆議院", "ｼﾞﾖｳﾁﾀﾞｲｶﾞｸ", "", "", {}},
        {"", "", "東京国際郵便局　私書箱", "", {"東京国際郵便局　私書箱|東京都千代田区丸の内"}},
        {"東京国際郵便局　私書箱", "", "", "", {}},  // a post-office box is not a company name
        {"北海道庁", "", "", "", {"北海道庁|北海道札幌市中央区北三条西"}},
        {"上智大学", "", "", "東京都千代田区", {"上智大学|東京都千代田区"}},
        {"上智大学", "", "", "北海道", {}},
        {"存在しない会社", "", "", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find(c.name, c.kana, c.box, c.address), c.lines) << c.name << c.kana << c.box;
        EXPECT_EQ(V(l.Result()), c.lines.empty() ? kLantrexResultNoHit : kLantrexResultOK) << c.name << c.kana;
    }
}

TEST_F(AddressSearch, MunicipalityLengthOfAnAddress)
{
    Lookup l(dir->path());
    struct Case {
        const char* typed;
        UInt32 length;
    } cases[] = {
        {"北海道札幌市中央区大通東１", 18},
        {"東京都大島町岡田", 12},
        {"東京都千代田区", 14},
        {"南都留郡富士河口湖町船津", 20},
        {"千代田区丸の内", 8},
        {"東京都霞が関", 0},
        {"丸の内", 0},
    };
    for (const Case& c : cases) {
        UInt32 out = 999;
        EXPECT_EQ(Lantrex_GetL2NextPos(&l.rec, SJ(c.typed).c_str(), 0, 0, &out), 0) << c.typed;
        EXPECT_EQ(out, c.length) << c.typed;
    }
    // The previous search's results stay readable.
    Find(l, "東京都千代田区永田町");
    UInt32 out = 0;
    Lantrex_GetL2NextPos(&l.rec, SJ("東京都千代田区").c_str(), 0, 0, &out);
    EXPECT_EQ(l.Kanji().size(), 1u);
    // Through the search block, mode 12 puts the length into the line count word.
    l.rec.search.mode = 12;
    Find(l, "北海道札幌市中央区大通東");
    EXPECT_EQ(V(l.rec.search.linesFound), 18);
    EXPECT_EQ(Lantrex_GetL2NextPos(nullptr, "x", 0, 0, &out), -1);
}

TEST(AddressKeys, NamesTheDictionaryDoesNotHoldAreNotServed)
{
    testing_support::TempDir d;
    lantrex_test::BuildFixtureDictionaries(d.path());  // no romaji names
    Lookup l(d.path());
    KestraSearch& b = l.rec.search;
    b.zipLength = 0;
    b.romajiLength = 10;
    std::memcpy(b.romaji, "marunouchi", 10);
    EXPECT_EQ(Lantrex_Search(&l.rec), -1);
    EXPECT_EQ(V(l.Result()), kLantrexResultNotServed);
    EXPECT_EQ(V(b.lineCount), 0);
}

}  // namespace

TEST_F(AddressSearch, FreeTextIsSearchedAsPostalCodeOrTelephone)
{
    Lookup l(dir->path());
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"1000005", {"東京都千代田区丸の内"}},                       // a 7-digit code
        {"04992", {"東京都大島町岡田"}},                              // an incomplete code: a telephone prefix
        {"0-4992", {"東京都大島町岡田"}},
        {"0267", {"長野県北佐久郡軽井沢町軽井沢", "長野県北佐久郡軽井沢町長倉"}},
        {"0-4992-", {}},                                              // too many groups: an address
        {"丸の内", {}},                                               // an address, not searched here
    };
    for (const Case& c : cases) {
        l.rec.search.mode = 6;
        Lines got = Find(l, c.text);
        EXPECT_EQ(got, c.lines) << c.text;
        EXPECT_EQ(V(l.Result()), c.lines.empty() ? kLantrexResultNoHit : kLantrexResultOK) << c.text;
    }
    l.rec.search.mode = 6;
    EXPECT_EQ(Find(l, "03").size(), 6u);  // all towns of the two wards of exchange 03
}

TEST_F(AddressSearch, LinesAndElementsNameWhatTheAddressLeftOver)
{
    Lookup l(dir->path());
    auto rest = [&](UInt32 ref, UInt8 length) {
        auto* p = static_cast<const char*>(Lantrex_Resolve(&l.rec, ref));
        return p ? UTF8(std::string(p, length)) : std::string("<null>");
    };
    auto firstLine = [&]() -> const KestraListElement* {
        auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, l.rec.search.lines));
        return list ? static_cast<const KestraListElement*>(Lantrex_Resolve(&l.rec, list[0])) : nullptr;
    };
    // A lot number after the town is what the town's line leaves over.
    ASSERT_EQ(Find(l, "東京都千代田区丸の内１－２", "", 4), Lines{"東京都千代田区丸の内"});
    const KestraListElement* e = firstLine();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(V(e->restValid), 1);
    EXPECT_EQ(V(e->restOffset), SJ("東京都千代田区丸の内").size());
    EXPECT_EQ(rest(e->rest, e->restLength), "１－２");
    // The towns of a municipality the address ends with leave nothing over.
    ASSERT_EQ(Find(l, "東京都千代田区", "", 4).size(), 5u);
    auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, l.rec.search.lines));
    for (int i = 0; i < 5; ++i) {
        e = static_cast<const KestraListElement*>(Lantrex_Resolve(&l.rec, list[i]));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(V(e->restOffset), SJ("東京都千代田区").size());
        EXPECT_EQ(V(e->restLength), 0);
    }

    // Callers below API level 31 know nothing of these fields.
    {
        Lookup old(dir->path(), false);
        old.rec.apiLevel = 30;
        ASSERT_EQ(Lantrex_Open(&old.rec), 0);
        ASSERT_EQ(Find(old, "東京都千代田区丸の内１－２", "", 4), Lines{"東京都千代田区丸の内"});
        auto* oldList = static_cast<const UInt32*>(Lantrex_Resolve(&old.rec, old.rec.search.lines));
        auto* o = static_cast<const KestraListElement*>(Lantrex_Resolve(&old.rec, oldList[0]));
        EXPECT_EQ(V(o->restValid) + V(o->restOffset) + V(o->restLength) + V(o->rest), 0u);
    }

    // Each element of a tree names how far it took the address.
    l.rec.search.mode = 1;
    Find(l, "東京都千代田区丸の内１－２", "", 4);
    ASSERT_EQ(V(l.Result()), kLantrexResultOK);
    struct Want {
        UInt8 consumed;
        const char* taken;
        const char* left;
    } want[] = {{1, "東京都", "千代田区丸の内１－２"}, {1, "東京都千代田区", "丸の内１－２"},
                {1, "東京都千代田区丸の内", "１－２"}};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        auto* elems = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, l.rec.search.level[level].list));
        ASSERT_NE(elems, nullptr);
        auto* k = static_cast<const KestraElement*>(Lantrex_Resolve(&l.rec, elems[l.rec.search.level[level].position]));
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(V(k->consumed), want[level].consumed);
        EXPECT_EQ(V(k->restOffset), SJ(want[level].taken).size());
        EXPECT_EQ(rest(k->rest, k->restLength), want[level].left);
    }
}
