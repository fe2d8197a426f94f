/*
 * Checks Shift_JIS string conversion between wide and narrow forms, kanji numerals, searching, and
 * the reading of a font family record. Small helpers wrap byte strings as length-prefixed ones,
 * call the conversion and return plain strings to compare. Much of it concerns two-byte
 * characters, which must not be cut in half or matched by their second byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/MacMemory.h"

#include "PowerPlantLibX/Utilities/JString.h"
#include "platform/text/Script.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {
// Takes the size from the length byte, so a zero byte inside the text does not end it.
std::string P(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// Takes at most 255 bytes: the length is one byte and the buffer has room for that many after it.
struct PBuf {
    Str255 s{};
    explicit PBuf(const std::string& bytes)
    {
        s[0] = static_cast<unsigned char>(bytes.size());
        std::memcpy(s + 1, bytes.data(), bytes.size());
    }
};

std::string ZenToHanOf(const std::string& bytes, bool hiragana)
{
    PBuf src(bytes);
    Str255 dst;
    ZenToHan(src.s, dst, hiragana);
    return P(dst);
}

std::string HanToZenOf(const std::string& bytes)
{
    PBuf src(bytes);
    Str255 dst;
    HanToZen(src.s, dst);
    return P(dst);
}
}  // namespace

TEST(JString, ZenToHanNarrowsKanaSymbolsAndLetters)
{
    struct Case {
        std::string in;
        bool hiragana;
        std::string out;
    } cases[] = {
        {"\x83\x4B", false, "\xB6\xDE"},        // ga
        {"\x83\x70", false, "\xCA\xDF"},        // pa
        {"\x83\x94", false, "\xB3\xDE"},        // vu
        {"\x81\x40", false, " "},
        {"\x81\x41", false, "\xA4"},
        {"\x82\xAA", false, "\x82\xAA"},        // hiragana ga stays
        {"\x82\xAA", true, "\xB6\xDE"},
        {"\x82\xDE", true, "\xD1"},             // hiragana mu
        {"\x8E\x52", false, "\x8E\x52"},        // a kanji stays
        {"ab\x8E", false, "ab"},                // a trailing lone lead byte disappears
        {"\x82\x7F" "x", false, "\x7F" "x"},   // invalid trail: the lead byte alone is dropped
        {SJ("ＡＢＣ１２３＠￥"), false, "ABC123@\\"},
        {SJ("ヲッャー"), false, "\xA6\xAF\xAC\xB0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ZenToHanOf(c.in, c.hiragana), c.out) << SJ("") << c.in;
}

TEST(JString, HanToZenWidensAndJoinsVoicingMarks)
{
    EXPECT_EQ(HanToZenOf(""), "");
    EXPECT_EQ(HanToZenOf("A1 ~"), SJ("Ａ１　￣"));
    EXPECT_EQ(HanToZenOf("\xB6\xDE\xCA\xDF\xB3\xDE\xDD\xDE"), SJ("ガパヴン゛"));
    EXPECT_EQ(HanToZenOf("\x8E\x52" "\xA4"), SJ("山、"));
    // Every ASCII character and every katakana survives narrowing and widening.
    std::string ascii;
    // 95 characters widen to 190 bytes, which still fits a 255-byte string, so nothing is cut on
    // the way.
    for (int c = 0x20; c <= 0x7E; ++c) ascii.push_back(static_cast<char>(c));
    EXPECT_EQ(ZenToHanOf(HanToZenOf(ascii), false), ascii);
    std::string kana = SJ("アイウエオカガキギパピプペポヴャュョッワヲンー");
    // Voiced kana narrow to a letter and a separate mark, two bytes, which widening must join
    // again.
    EXPECT_EQ(HanToZenOf(ZenToHanOf(kana, false)), kana);
}

TEST(JString, HanToZenCutsAtWholeCharacters)
{
    std::string src;
    // Split because a is a hex digit and would otherwise be read as part of the escape.
    for (int i = 0; i < 100; ++i) src += "\xB1" "a";
    const std::string out = HanToZenOf(src.substr(0, 200));
    EXPECT_LE(out.size(), 255u);
    EXPECT_EQ(out.size() % 2, 0u);
    // The 200 characters would need 400 bytes. 127 of them fill 254, and the one byte left cannot
    // hold half a character.
    EXPECT_EQ(out.size(), 254u);

    char dst[8];
    // One of the eight bytes goes to the terminating NUL; the seven left hold three wide
    // characters.
    strHanToZen("abcdef", dst, sizeof dst);
    EXPECT_STREQ(dst, SJ("ａｂｃ").c_str());
}

TEST(JString, KanjiNumerals)
{
    PBuf src("1-23");
    Str255 dst;
    // The return value is the length in bytes: three digits of two bytes each plus the hyphen,
    // which stays one byte.
    EXPECT_EQ(ConvertToKanSuji(src.s, dst), 7);
    EXPECT_EQ(P(dst), SJ("一-二三"));
    PBuf wide(SJ("０９番地"));
    ConvertToKanSuji(wide.s, dst);
    EXPECT_EQ(P(dst), SJ("〇九番地"));
    PBuf many(std::string(200, '5'));
    EXPECT_EQ(ConvertToKanSuji(many.s, dst), 254);
    // A character that is not a digit comes back unchanged.
    EXPECT_EQ(ToKanSuji(0x8140), 0x8140);
}

TEST(JString, FindAndCountStayOnCharacterBoundaries)
{
    PBuf ab("AB");
    PBuf b("B");
    // Positions in length-prefixed strings start at 1, so 0 is free to mean not found.
    EXPECT_EQ(JStrFind(ab.s, b.s, 1, smJapanese), 2);
    EXPECT_EQ(JStrFind(ab.s, b.s, 3, smJapanese), 0);
    // 0x83 0x5C: the second byte looks like a backslash.
    PBuf so("\x83\x5C" "\\");
    PBuf bs("\\");
    EXPECT_EQ(JStrFind(so.s, bs.s, 1, smJapanese), 3);
    // Read as Roman, each byte is a character, so the second byte of the pair matches. The
    // Japanese search above skips it and finds the real backslash at 3.
    EXPECT_EQ(JStrFind(so.s, bs.s, 1, smRoman), 2);
    PBuf empty("");
    EXPECT_EQ(JStrFind(ab.s, empty.s, 1, smJapanese), 0);
    // The buffer form counts from 0, so z, the third byte, is at 2.
    EXPECT_EQ(JStrFind("xyz", 3, "z", 1, -4, smJapanese), 2);

    EXPECT_EQ(jstrlen(nullptr), 0);
    EXPECT_EQ(jstrlen(SJ("山田a").c_str()), 3);
    EXPECT_EQ(jstrlen("a\x8E"), 2);  // a lone lead byte before the end counts once
}

TEST(JString, TateShiftFromFontFamilyRecords)
{
    // The caller must dispose of the handle; GetTateShift only reads it.
    auto make = [](std::vector<UInt8> bytes) {
        Handle h = NewHandle(static_cast<Size>(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    };
    std::vector<UInt8> fond(100, 0);
    // Numbers in the record are big-endian, so setting the low byte of a zeroed field is enough
    // for small values.
    fond[49] = 52;            // extension table at 52
    fond[52 + 5] = 1;         // one entry
    fond[64 + 0] = 't';
    fond[64 + 1] = 'a';
    fond[64 + 2] = 't';
    fond[64 + 3] = 'e';
    fond[64 + 11] = 40;       // value at table + 40 = 92
    fond[92 + 2] = 0x6A;
    fond[92 + 3] = 0x01;
    Handle h = make(fond);
    EXPECT_EQ(GetTateShift(h), 0x6A01);
    DisposeHandle(h);
    // 52 + 60 is 112, past the 100-byte record, so the lookup must give -1 instead of reading
    // there.
    fond[64 + 11] = 60;       // value beyond the record
    h = make(fond);
    EXPECT_EQ(GetTateShift(h), -1);
    DisposeHandle(h);
    fond[52 + 5] = 200;       // entries beyond the record
    // Spoils the tag so that the first entry no longer matches. The search then goes on through
    // the claimed 200 entries and must stop at the end of the record.
    fond[64] = 'x';
    h = make(fond);
    EXPECT_EQ(GetTateShift(h), -1);
    DisposeHandle(h);
    EXPECT_EQ(GetTateShift(nullptr), -1);
}
