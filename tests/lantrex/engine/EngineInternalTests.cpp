// Internals of the engine that the exported functions do not show: the classification of a
// typed postal code, the record reader's limits and the area-code bags.

#include <gtest/gtest.h>

#include <string>

#include "lantrex/engine/Session.h"

using namespace lantrex;

namespace {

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

TEST(ZipMask, MatchesStoredCodes)
{
    ZipMask m;
    ZipMask_Set(m, "123*", 39, 0x22);
    EXPECT_TRUE(LZIP_WildMatch(123, m, 0x22));
    EXPECT_TRUE(LZIP_WildMatch(12345, m, 0x22));
    EXPECT_FALSE(LZIP_WildMatch(124, m, 0x22));
    ZipMask_Set(m, "12", 39, 0x22);
    EXPECT_FALSE(LZIP_WildMatch(123, m, 0x22));
    ZipMask_Set(m, "12345", 39, 0x22);
    EXPECT_FALSE(LZIP_WildMatch(123, m, 0x22));
    EXPECT_TRUE(LZIP_WildMatch(12345, m, 0x22));
    ZipMask_Set(m, "060004?", 39, 0x22);
    EXPECT_TRUE(LNZIP_WildMatch(600042, m, 0x22));
    EXPECT_FALSE(LNZIP_WildMatch(600052, m, 0x22));
}

TEST(PublicRecords, RomajiGetsItsSuffixSetOff)
{
    struct Case {
        const char* source;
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

TEST(L34Reader, OverlongNamesAreCutForThatRecordOnly)
{
    // A version 5 town record: a 100-byte kanji name (50 letters), a kana name, the code.
    std::string rec;
    for (int i = 0; i < 50; ++i) rec += "\x82\xA0";
    rec += '\0';
    rec += std::string(90, '\xB1') + '\0';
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
    EXPECT_EQ(r.kanji.substr(78), "\x82\xA0");
    EXPECT_EQ(r.kana.size(), 80u);
    EXPECT_EQ(r.zip, 600442u);
    lbase::ShareFILE_Close(sf);
}

TEST(A34CodeBag, PositionsOutsideTheirMunicipalityMarkNothing)
{
    Jisx x;
    x.rows.resize(2);
    x.rows[0].towns = 2;
    x.rows[0].firstDirect = 0;
    x.rows[1].towns = 3;
    x.rows[1].firstDirect = 2;
    x.total = 5;
    A34CodeBag bag;
    bag.Init(x);
    bag.MarkCode(x, 0xFFFF);           // 65535 under the first municipality
    bag.MarkCode(x, 2);                // the first row has positions 0 and 1 only
    bag.MarkCode(x, (5u << 16) | 0);   // no such row
    EXPECT_TRUE(bag.codes.empty());
    EXPECT_FALSE(bag.HasJindex(1));
    bag.MarkCode(x, (1u << 16) | 2);
    EXPECT_TRUE(bag.HasCode(x, (1u << 16) | 2));
    EXPECT_FALSE(bag.HasCode(x, 2));
    EXPECT_EQ(bag.SortedJindices(), std::vector<UInt16>{1});
}

}  // namespace
