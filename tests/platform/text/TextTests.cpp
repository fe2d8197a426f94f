#include <gtest/gtest.h>

#include "platform/text/CP932.h"
#include "platform/text/Script.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

TEST(CP932, RoundTripsCharactersThatPlainShiftJISDrops)
{
    struct Case {
        const char* utf8;
        const char* sjis;
    } cases[] = {
        {"①", "\x87\x40"},
        {"髙", "\xFB\xFC"},
        {"﨑", "\xFA\xB1"},
        {"～", "\x81\x60"},
        {"ｱｲｳｶﾞ", "\xB1\xB2\xB3\xB6\xDE"},
        {"山田 太郎", "\x8E\x52\x93\x63\x20\x91\xBE\x98\x59"},
    };
    for (const auto& c : cases) {
        std::string sjis = cp932::FromUTF8(c.utf8);
        EXPECT_EQ(sjis, c.sjis) << c.utf8;
        EXPECT_EQ(cp932::ToUTF8(sjis), c.utf8) << c.utf8;
    }
}

TEST(CP932, BadInputIsReplacedNotDropped)
{
    EXPECT_EQ(cp932::ToUTF8("a\x81"), "a\xEF\xBF\xBD");  // lone lead byte at the end
    EXPECT_EQ(cp932::FromUTF8("a\xF0\x9F\x98\x80" "b"), "a\x81\x48" "b");  // emoji has no code
    EXPECT_EQ(cp932::FromUTF8("\xF0\x9F\x98\x80", true), "?");
    EXPECT_FALSE(cp932::Representable("\xF0\x9F\x98\x80"));
    EXPECT_EQ(cp932::DecodeChar(SJ("髙"), 0), U'髙');
}

TEST(CP932, FitLengthNeverCutsADoubleByteCharacter)
{
    const std::string yamada = SJ("山田a");  // 2 + 2 + 1 bytes
    struct Case {
        std::string text;
        std::size_t limit, fit;
    } cases[] = {
        {yamada, 0, 0}, {yamada, 1, 0}, {yamada, 3, 2}, {yamada, 4, 4}, {yamada, 5, 5}, {yamada, 99, 5},
        {"ab", 3, 3},  // a lone lead byte at the end is one byte
        {"", 10, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(cp932::FitLength(c.text, c.limit), c.fit) << c.limit;
}

TEST(Script, CharacterByteTypeScansFromTheStart)
{
    // Trail bytes that look like ASCII: "ソ" 0x83 0x5C ('\\'), "表" 0x95 0x5C, "院" 0x89 0x40 ('@');
    // one that looks like a lead byte: "亜" 0x88 0x9F. "ｱ" is a single-byte half-width kana.
    std::string s = "A" + SJ("ソ") + SJ("ｱ") + SJ("表") + SJ("院") + "b" + SJ("亜") + "c";
    ASSERT_EQ(s.size(), 12u);
    SInt16 expected[] = {smSingleByte, smFirstByte, smLastByte, smSingleByte, smFirstByte, smLastByte,
                         smFirstByte,  smLastByte,  smSingleByte, smFirstByte, smLastByte, smSingleByte};
    for (SInt16 i = 0; i < static_cast<SInt16>(s.size()); ++i) {
        EXPECT_EQ(CharacterByteType(s.data(), i, smJapanese), expected[i]) << "offset " << i;
    }
    EXPECT_EQ(static_cast<UInt8>(s[10]), 0x9F);  // a lead-byte value in trail position
    EXPECT_EQ(CharByte(s.data(), 2), smLastByte);
}

TEST(Script, StyledLineBreakNeverSplitsAndAlwaysProgresses)
{
    // Default measure: 6 pixels a half-width byte, 12 a double-byte character.
    std::string text = SJ("あいうえお");
    Fixed width = IntToFixed(30);
    SInt32 offset = 1;
    EXPECT_EQ(StyledLineBreak(text.data(), 10, 0, 10, 0, &width, &offset), smBreakWord);
    EXPECT_EQ(offset, 4);  // two characters fit in 30 pixels

    width = IntToFixed(5);  // nothing fits: the first character goes anyway
    offset = 1;
    StyledLineBreak(text.data(), 10, 0, 10, 0, &width, &offset);
    EXPECT_EQ(offset, 2);

    std::string words = "ab cd efgh";
    width = IntToFixed(40);
    offset = 1;
    EXPECT_EQ(StyledLineBreak(words.data(), 10, 0, 10, 0, &width, &offset), smBreakWord);
    EXPECT_EQ(offset, 6);  // after "ab cd "

    width = IntToFixed(200);
    offset = 1;
    EXPECT_EQ(StyledLineBreak(words.data(), 10, 0, 10, 0, &width, &offset), smBreakOverflow);
    EXPECT_EQ(offset, 10);
    EXPECT_EQ(width, IntToFixed(140));

    script::SetTextMeasure([](const char*, SInt32 n) { return n * 10; });
    EXPECT_EQ(script::MeasureText("abc", 3), 30);
    script::SetTextMeasure(nullptr);
}

TEST(Script, AnswersForJapanese)
{
    EXPECT_EQ(FontScript(), smJapanese);
    EXPECT_EQ(GetScriptManagerVariable(smSysScript), smJapanese);
    EXPECT_EQ(GetScriptVariable(smJapanese, smScriptLang), langJapanese);
}

TEST(Script, EqualStringComparesWithOrWithoutCase)
{
    using testing_support::SJP;
    struct Case {
        const char *a, *b;
        Boolean caseSens;
        Boolean equal;
    };
    const Case cases[] = {
        {"Osaka", "Osaka", true, true},     {"Osaka", "osaka", true, false},  {"Osaka", "OSAKA", false, true},
        {"ＩＰＡ明朝", "ｉｐａ明朝", false, true}, {"ＩＰＡ明朝", "ｉｐａ明朝", true, false},
        {"明朝", "明朝体", false, false},      {"", "", true, true},             {"ゴシック", "ごしっく", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualString(SJP(c.a), SJP(c.b), c.caseSens, true), c.equal) << c.a << " / " << c.b;
}
