// Fonts, metrics and text drawing, with reference images of Japanese text.


#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include <fstream>
#include <iterator>

#include "tests/platform/qd/QDTestSupport.h"
#include "platform/qd/Fonts.h"
#include "tests/platform/qd/ReferenceImage.h"
#include "platform/text/Script.h"
#include "tests/support/TestSupport.h"

using namespace qdtest;
using testing_support::SJ;
using testing_support::SJP;

namespace {

SInt16 FontNamed(const std::string& utf8)
{
    // Starting at -1 means an ID that was never filled in fails the callers' checks for a value
    // above 1.
    SInt16 id = -1;
    GetFNum(SJP(utf8), &id);
    return id;
}

// The count passed on is in Shift-JIS bytes, not characters, so a kanji adds two. Drawing and
// measuring use the current port's font, size and face, so a World must be set up first.
void Draw(const std::string& sjis) { DrawText(sjis.data(), 0, static_cast<SInt16>(sjis.size())); }
SInt16 Width(const std::string& sjis) { return TextWidth(sjis.data(), 0, static_cast<SInt16>(sjis.size())); }

// The sample shows each vertical form beside its horizontal character.
std::string VerticalForms(const std::string& utf8)
{
    std::string sj = SJ(utf8), out;
    // The loop reads two bytes per character, so the text must be double-byte throughout; a
    // single-byte letter would shift every pair after it.
    for (size_t i = 0; i + 1 < sj.size(); i += 2) {
        UInt16 code = static_cast<UInt16>((static_cast<UInt8>(sj[i]) << 8) | static_cast<UInt8>(sj[i + 1]));
        // 0x8141, for instance, becomes 0x8540 and is appended as the bytes 85 and 40. A character
        // without a vertical form yields code 0, so callers pass only characters that have one.
        code = qd::VerticalFormCode(code);
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

}  // namespace

TEST(FontManager, MacJapaneseNamesMapOntoIPAexFamiliesAndNamesRoundTrip)
{
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"細明朝体", "ipaexm"},       {"ヒラギノ明朝 Pro W3", "ipaexm"}, {"平成明朝", "ipaexm"},
        {"IPAex明朝", "ipaexm"},     {"Osaka", "ipaexg"},               {"中ゴシック体", "ipaexg"},
        {"ヒラギノ角ゴ Pro W3", "ipaexg"}, {"IPAexゴシック", "ipaexg"},
    };
    // Each name must lead to a font file of the expected family and yet come back from GetFontName
    // unchanged. Several names share one file, so the name cannot be recovered from the file.
    for (const Case& c : cases) {
        SInt16 id = FontNamed(c.name);
        EXPECT_GT(id, 1) << c.name;
        EXPECT_NE(qd::FontFilePath(id).find(c.file), std::string::npos) << c.name << " " << qd::FontFilePath(id);
        EXPECT_TRUE(RealFont(id, 12)) << c.name;
        Str255 back;
        GetFontName(id, back);
        // Byte 0 of a Str255 is its length and the text starts at byte 1, without a terminator.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), SJ(c.name));
        EXPECT_EQ(FontNamed(c.name), id);  // stable
    }
    // An unknown name still gets an ID of its own. RealFont is what tells it apart from an
    // installed font, since its file path falls back to the gothic.
    SInt16 unknown = FontNamed("まぼろし書体");
    EXPECT_GT(unknown, 1);
    EXPECT_FALSE(RealFont(unknown, 12));
    EXPECT_NE(qd::FontFilePath(unknown).find("ipaexg"), std::string::npos);
    Str255 name;
    GetFontName(systemFont, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), SJ("IPAexゴシック"));
    EXPECT_EQ(GetFontFamilyResource(systemFont), nullptr);
    // The installed IPAex fonts draw Japanese (start-up warns when they are missing).
    EXPECT_TRUE(qd::HaveJapaneseGlyphs());
    // The starting 7 shows that the 0 checked below was really written by the call.
    SInt16 none = 7;
    GetFNum(SJP(""), &none);
    EXPECT_EQ(none, 0);
}

TEST(FontManager, InstalledFamiliesListJapaneseOnesFirstByTheirJapaneseNames)
{
    std::vector<std::string> names;
    GetInstalledFontFamilies(names);
    // The helper gives the position of a name, or names.size() when it is absent. That is why
    // being listed is tested as less than the size, and the English name's absence as equal to it.
    const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    const auto mincho = at(SJ("IPAex明朝")), gothic = at(SJ("IPAexゴシック"));
    ASSERT_LT(mincho, static_cast<long>(names.size()));
    ASSERT_LT(gothic, static_cast<long>(names.size()));
    EXPECT_EQ(at("IPAexMincho"), static_cast<long>(names.size()));
    // Every name once, and each draws in its own family.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    const auto dejavu = at("DejaVu Sans");
    // This font is optional on the machine, so the order is compared only when it is listed.
    if (dejavu < static_cast<long>(names.size())) {
        EXPECT_LT(mincho, dejavu);
        EXPECT_LT(gothic, dejavu);
    }
}

TEST(TextMetrics, WidthsAreWholePixelsAddUpAndStayStable)
{
    World w(32, 10, 10);
    TextFont(FontNamed("IPAex明朝"));
    for (SInt16 size : {12, 48}) {
        TextSize(size);
        // A kanji is exactly as wide as the type size, so four of them measure 48 at size 12 and
        // 192 at size 48.
        EXPECT_EQ(Width(SJ("謹")), size);
        EXPECT_EQ(Width(SJ("謹賀新年")), 4 * size);
        // The widths measured one by one must equal the width of the joined string, so no rounding
        // may build up along a line.
        SInt16 a = Width("A"), sum = static_cast<SInt16>(Width("A") + Width(SJ("山")) + Width("1"));
        EXPECT_GT(a, 0);
        EXPECT_LT(a, size);
        EXPECT_EQ(Width("A" + SJ("山") + "1"), sum);
        EXPECT_EQ(CharWidth('A'), a);
        EXPECT_EQ(StringWidth(SJP("謹賀")), 2 * size);
        FontInfo fi;
        GetFontInfo(&fi);
        EXPECT_GT(fi.ascent, 0);
        EXPECT_GT(fi.descent, 0);
        EXPECT_GE(fi.leading, 0);
        // The tolerance grows with the size: 3 pixels at size 12 and 9 at size 48.
        EXPECT_NEAR(fi.ascent + fi.descent, size, size / 6 + 1);
        EXPECT_EQ(fi.widMax, size);
        FontInfo again;
        GetFontInfo(&again);
        EXPECT_EQ(fi.ascent, again.ascent);
        EXPECT_EQ(fi.descent, again.descent);
        // Vertical forms keep the width of their character.
        EXPECT_EQ(Width(VerticalForms("、ー")), 2 * size);
    }
    TextSize(12);
    TextFace(bold);
    // Bold adds one pixel to each character's advance, 13 instead of 12, and condense below takes
    // one away.
    EXPECT_EQ(Width(SJ("謹賀")), 2 * 13);
    TextFace(condense);
    EXPECT_EQ(Width(SJ("謹賀")), 2 * 11);
    TextFace(0);
    // The Script Manager measures with the port's font.
    EXPECT_EQ(script::MeasureText(SJ("謹賀新年").data(), 8), 48);
}

TEST(TextDrawing, DrawsAtThePenInTheForeColourAndAdvancesThePen)
{
    World w(32, 60, 20);
    TextFont(FontNamed("IPAexゴシック"));
    TextSize(12);
    RGBColor red = C(0xFF0000);
    RGBForeColor(&red);
    MoveTo(2, 14);
    Draw(SJ("山田"));
    Point pen;
    GetPen(&pen);
    // Two characters of 12 pixels move the pen from 2 to 26, while the baseline stays at 14.
    EXPECT_EQ(pen.h, 2 + 24);
    EXPECT_EQ(pen.v, 14);
    SInt32 inked = 0, outside = 0;
    for (SInt16 y = 0; y < 20; ++y)
        for (SInt16 x = 0; x < 60; ++x) {
            UInt32 v = w.rgb(x, y);
            // Stems in the fore colour, give or take the last shade of their edge.
            if ((v >> 16) >= 0xE0 && ((v >> 8) & 0xFF) <= 0x30 && (v & 0xFF) <= 0x30) ++inked;
            // Any pixel that is not white counts here, even a faint edge. The text advances over
            // columns 2 to 25, so column 26 is the one column of overhang allowed on the right.
            if (v != 0xFFFFFF && (x < 2 || x >= 27 || y > 17)) ++outside;
        }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);

    // XOR text drawn twice restores the port; the hidden pen draws nothing but still moves.
    auto before = w.bytes();
    TextMode(srcXor);
    MoveTo(30, 14);
    Draw(SJ("謹賀"));
    EXPECT_NE(w.bytes(), before);
    // The first drawing advanced the pen, so it has to return to the same spot for the second to
    // cancel it bit by bit.
    MoveTo(30, 14);
    Draw(SJ("謹賀"));
    EXPECT_EQ(w.bytes(), before);
    HidePen();
    Draw(SJ("謹賀"));
    ShowPen();
    EXPECT_EQ(w.bytes(), before);
}

// Mincho's hairline horizontals are a fraction of a pixel at screen sizes: each of the three
// strokes of 田 still shows as a dark row across the glyph.
TEST(TextDrawing, HairlineStrokesOfMinchoSurviveAtScreenSizes)
{
    for (SInt16 size = 9; size <= 16; ++size) {
        World w(32, 40, 40);
        TextFont(FontNamed("IPAex明朝"));
        TextSize(size);
        MoveTo(4, 30);
        Draw(SJ("田"));
        // The limits start inverted, so the first inked pixel sets both. right is exclusive, which
        // makes right - left the width of the ink.
        SInt32 left = 40, right = 0;
        for (SInt16 y = 0; y < 40; ++y)
            for (SInt16 x = 0; x < 40; ++x)
                if (w.rgb(x, y) != 0xFFFFFF) left = std::min<SInt32>(left, x), right = std::max<SInt32>(right, x + 1);
        SInt32 strokes = 0;
        bool inStroke = false;
        for (SInt16 y = 0; y < 40; ++y) {
            SInt32 dark = 0;
            for (SInt32 x = left; x < right; ++x) dark += (w.rgb(static_cast<SInt16>(x), y) & 0xFF) < 0xA0;
            // A row counts as a stroke when at least 60 percent of the ink's width is dark: 6
            // pixels of a glyph 10 wide. The vertical strokes alone cover too little of a row to
            // pass.
            const bool row = dark * 10 >= (right - left) * 6;
            // Only the change from a light row to a dark one is counted, so a stroke two rows
            // thick is still one stroke.
            strokes += row && !inStroke;
            inStroke = row;
        }
        EXPECT_EQ(strokes, 3) << size << " px";
    }
}

TEST(TextDrawing, JapaneseTextInMinchoMatchesTheReferenceImages)
{
    for (SInt16 size : {12, 48}) {
        World w(32, static_cast<SInt16>(size * 9), static_cast<SInt16>(size * 3));
        TextFont(FontNamed("IPAex明朝"));
        TextSize(size);
        FontInfo fi;
        GetFontInfo(&fi);
        MoveTo(2, fi.ascent + 1);
        Draw(SJ("謹賀新年、「山」ー。"));
        // The second line's baseline lies one and a half type sizes below the ascent, at ascent +
        // 18 for size 12, which keeps the vertical forms clear of the first line.
        MoveTo(2, static_cast<SInt16>(fi.ascent + size + size / 2));
        Draw(VerticalForms("、「」ーっ。"));
        ExpectMatchesReference(w.pm(), "qd/mincho-" + std::to_string(size) + ".png");
    }
}

// The ink of a text in a face: the coverage summed over the world.
double InkOf(const std::string& utf8, SInt16 px, Style face)
{
    // The world leaves room around four full-width characters. At 24 pixels it is 120 wide and the
    // text runs from 12 to 108, so 12 pixels remain on the right for bold and slanted overhang.
    World w(32, static_cast<SInt16>(px * 5), static_cast<SInt16>(px * 2));
    TextFont(FontNamed("IPAexゴシック"));
    TextSize(px);
    TextFace(face);
    MoveTo(static_cast<SInt16>(px / 2), static_cast<SInt16>(px * 3 / 2));
    Draw(SJ(utf8));
    double ink = 0;
    // White adds 0 and black adds 255, so partly covered edge pixels count in proportion. One
    // channel is enough because the text is drawn in black.
    for (SInt32 v = 0; v < px * 2; ++v)
        for (SInt32 h = 0; h < px * 5; ++h) ink += 255 - (w.rgb(h, v) & 0xFF);
    return ink;
}

TEST(TextDrawing, BoldThickensAlikeAtScreenExportAndPrintResolutions)
{
    // 24 points at 72, 300 and 600 dpi.
    for (const char* text : {"謹賀新年", "Happy"}) {
        std::vector<double> ratios;
        for (SInt16 px : {24, 100, 200}) {
            const double plain = InkOf(text, px, normal);
            // Dividing by the plain ink cancels out the type size, so the ratios at 24, 100 and
            // 200 pixels can be compared directly.
            ratios.push_back(InkOf(text, px, bold) / plain);
            // Slanted text must gain the same share of ink from bold as upright text does, to
            // within 0.05.
            EXPECT_NEAR(InkOf(text, px, bold | italic) / InkOf(text, px, italic), ratios.back(), 0.05) << text << " " << px;
        }
        for (double r : ratios) {
            // Bold has to add more than a fifth to the ink, and the next check keeps every size
            // within 0.06 of the 24 pixel ratio.
            EXPECT_GT(r, 1.2) << text;
            EXPECT_NEAR(r, ratios[0], 0.06) << text;
        }
    }
}

TEST(TextDrawing, AFontWithoutJapaneseFallsBackPerGlyphToAJapaneseFont)
{
    const SInt16 latin = FontNamed("DejaVu Sans");
    // FontNamed returns a usable ID even for a font that is not there, so the file path decides
    // whether to skip.
    if (qd::FontFilePath(latin).find("DejaVu") == std::string::npos) GTEST_SKIP() << "DejaVu Sans is not installed";
    // Pixels and width are taken while the lambda's own World is the current port, since Width
    // depends on the font set there. Returning them as a pair lets one comparison cover both.
    auto picture = [](SInt16 font, const std::string& utf8) {
        World w(32, 120, 40);
        TextFont(font);
        TextSize(24);
        MoveTo(4, 30);
        Draw(SJ(utf8));
        return std::make_pair(w.picture(), Width(SJ(utf8)));
    };
    // Japanese draws in the gothic, with its widths; Latin keeps the family's own glyphs.
    EXPECT_EQ(picture(latin, "謹賀あ"), picture(FontNamed("IPAexゴシック"), "謹賀あ"));
    EXPECT_NE(picture(latin, "Hag"), picture(FontNamed("IPAexゴシック"), "Hag"));
    // The vertical forms too.
    const std::string forms = VerticalForms("、");
    World w(32, 10, 10);
    TextSize(24);
    TextFont(latin);
    // This width is kept before the port changes to the gothic, because the same call afterwards
    // would measure with the other font.
    const SInt16 inLatin = Width(forms);
    TextFont(FontNamed("IPAexゴシック"));
    EXPECT_EQ(inLatin, Width(forms));
}

TEST(TextDrawing, ANegativeSizeDrawsAndMeasuresNothingAndZeroIsTheDefault)
{
    World w(32, 100, 40);
    TextFont(FontNamed("IPAex明朝"));
    // -32768 is the extreme case: its magnitude does not fit in an SInt16, so simply flipping the
    // sign would not make it positive.
    for (SInt16 size : {-1, -24, -32768}) {
        TextSize(size);
        MoveTo(10, 30);
        Draw(SJ("髙橋　﨑子"));
        GrafPtr port = nullptr;
        GetPort(&port);
        // Drawing nothing also means advancing nothing: the pen must still be where MoveTo put it.
        EXPECT_EQ(port->pnLoc.h, 10) << size;
        EXPECT_EQ(Width(SJ("髙橋")), 0) << size;
        for (const std::string& row : w.picture()) EXPECT_EQ(row.find('#'), std::string::npos) << size;
    }
    TextSize(0);
    // Two characters measuring 24 show that size 0 stands for 12.
    EXPECT_EQ(Width(SJ("髙橋")), 24);
}

TEST(TextDrawing, VerticalFormsDrawOtherGlyphsThanTheirCharacters)
{
    World w(32, 100, 30);
    TextFont(FontNamed("IPAex明朝"));
    TextSize(24);
    MoveTo(0, 22);
    Draw(SJ("、"));
    MoveTo(50, 22);
    Draw(VerticalForms("、"));
    std::vector<std::string> pic = w.picture();
    bool differ = false;
    for (const std::string& row : pic)
        if (row.substr(0, 24) != row.substr(50, 24)) differ = true;
    EXPECT_TRUE(differ);
    // The private codes lie in a row CP932 leaves empty and name the table's characters.
    EXPECT_EQ(qd::VerticalFormCode(0x8141), 0x8540);
    EXPECT_EQ(qd::VerticalFormBase(qd::VerticalFormCode(0x8396)), 0x8396);
    EXPECT_EQ(qd::VerticalFormCode(0x8148), 0);  // ？ has none
    // The reverse lookup answers 0 for a code that is not one of the private ones. That includes
    // 0x8141, which has a vertical form but is not one itself.
    for (UInt16 code : {0x8141, 0xEB41, 0xED40, 0xED95, 0xED96, 0x8574 + 1})
        EXPECT_EQ(qd::VerticalFormBase(static_cast<UInt16>(code)), 0) << std::hex << code;
}

TEST(TextUtilities, TruncTextShortensOnCharacterBoundariesWithAnEllipsis)
{
    World w(32, 10, 10);
    TextFont(FontNamed("IPAexゴシック"));
    TextSize(12);
    struct Case {
        const char* text;
        SInt16 width;
        TruncCode where;
        SInt16 result;
        const char* expect;
    };
    // Each character and the ellipsis are 12 wide. At 47, three characters and the ellipsis would
    // need 48, so only two stay. At 50 in the middle, three characters fit with the ellipsis, and
    // the odd one goes to the front.
    const Case cases[] = {
        {"山田太郎", 48, truncEnd, smNotTruncated, "山田太郎"},
        {"山田太郎", 47, truncEnd, smTruncated, "山田…"},
        {"山田太郎", 40, truncMiddle, smTruncated, "山…郎"},
        {"山田太郎様方", 50, truncMiddle, smTruncated, "山田…方"},
        {"山田", 5, truncEnd, smTruncated, ""},  // not even one character and the ellipsis fit
    };
    for (const Case& c : cases) {
        std::string sj = SJ(c.text);
        std::vector<char> buf(sj.begin(), sj.end());
        // len goes in as the byte length and comes back as the shortened one. The buffer has no
        // terminator, so the result is read by that length alone.
        SInt16 len = static_cast<SInt16>(buf.size());
        EXPECT_EQ(TruncText(c.width, buf.data(), &len, c.where), c.result) << c.text << " " << c.width;
        EXPECT_EQ(std::string(buf.data(), static_cast<size_t>(len)), SJ(c.expect)) << c.text << " " << c.width;
        EXPECT_LE(len, static_cast<SInt16>(sj.size()));
        // The ellipsis counts towards the width, so the shortened text as a whole must fit the
        // limit.
        EXPECT_LE(Width(std::string(buf.data(), static_cast<size_t>(len))), c.width);
    }
    auto s = SJP("住所録の一覧");
    EXPECT_EQ(TruncString(40, s, truncEnd), smTruncated);
    // The string is shortened in place. Within 40 pixels, two characters and the ellipsis fit,
    // which makes 36.
    EXPECT_EQ(StringWidth(s), 36);
}
