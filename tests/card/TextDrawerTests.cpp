// The text engine: vertical forms, layout arithmetic in a real font, and vertical writing
// checked by pixels against reference pictures.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <iconv.h>

#include <memory>
#include <string>
#include <vector>

#include "card/CharHandler.h"
#include "card/Console.h"
#include "card/ConvertVertCode.h"
#include "card/MString.h"
#include "card/TextDrawer.h"
#include "card/TextDrawerEx.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "tests/platform/qd/ReferenceImage.h"
#include "platform/qd/QuickDraw.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;
using testing_support::SJP;
using qdtest::ExpectMatchesReference;

namespace {

class World {
public:
    World(SInt16 width, SInt16 height)
    {
        Rect r{0, 0, height, width};
        EXPECT_EQ(NewGWorld(&mWorld, 32, &r, nullptr, nullptr, 0), noErr);
        GetGWorld(&mSavePort, &mSaveDevice);
        SetGWorld(mWorld, nullptr);
        SInt16 font = 0;
        GetFNum(SJP("IPAex明朝"), &font);
        TextFont(font);
    }
    ~World()
    {
        SetGWorld(mSavePort, mSaveDevice);
        DisposeGWorld(mWorld);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    PixMapHandle pm() const { return GetGWorldPixMap(mWorld); }
    bool inked(SInt32 h, SInt32 v) const { return qd::GetPixelRGB(GetPortBitMapForCopyBits(mWorld), h, v) != 0xFFFFFF; }
    // Ink inside r: its bounding box and centre (both in r's coordinates); false when empty.
    bool ink(const Rect& r, Rect& box, double& ch, double& cv) const
    {
        box = Rect{32767, 32767, -32768, -32768};
        double sh = 0, sv = 0;
        int n = 0;
        for (SInt32 v = r.top; v < r.bottom; ++v)
            for (SInt32 h = r.left; h < r.right; ++h)
                if (inked(h, v)) {
                    box.left = std::min<SInt16>(box.left, static_cast<SInt16>(h - r.left));
                    box.right = std::max<SInt16>(box.right, static_cast<SInt16>(h - r.left + 1));
                    box.top = std::min<SInt16>(box.top, static_cast<SInt16>(v - r.top));
                    box.bottom = std::max<SInt16>(box.bottom, static_cast<SInt16>(v - r.top + 1));
                    sh += h - r.left;
                    sv += v - r.top;
                    ++n;
                }
        if (n == 0) return false;
        ch = sh / n;
        cv = sv / n;
        return true;
    }
    std::vector<UInt32> pixels(const Rect& r) const
    {
        std::vector<UInt32> out;
        for (SInt32 v = r.top; v < r.bottom; ++v)
            for (SInt32 h = r.left; h < r.right; ++h) out.push_back(qd::GetPixelRGB(GetPortBitMapForCopyBits(mWorld), h, v));
        return out;
    }

private:
    GWorldPtr mWorld = nullptr;
    CGrafPtr mSavePort = nullptr;
    GDHandle mSaveDevice = nullptr;
};

MStringList Lines(const std::string& sjis)
{
    MStringList l;
    l.setText(MString(sjis.c_str()));
    return l;
}

void Draw(const std::string& sjis, const Rect& box, STextSpec spec)
{
    MStringList lines = Lines(sjis);
    TextDrawer(lines, CRatio(1, 1), spec).drawTextBlock(box);
}

STextSpec Vertical()
{
    STextSpec s;
    s.vertical = true;
    return s;
}

// The character iconv's CP932 gives for a double-byte code, or 0 when it has none.
char32_t IconvCharacter(UInt16 code)
{
    static iconv_t cd = iconv_open("UTF-32BE", "CP932");
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    unsigned char out[8] = {0};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t inLeft = 2, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || outLeft != 4) return 0;
    return static_cast<char32_t>(out[0] << 24 | out[1] << 16 | out[2] << 8 | out[3]);
}

// A glyph's ink as coverage, trimmed to its inked box: width, height, values.
struct Ink {
    SInt32 width = 0, height = 0;
    std::vector<UInt8> cover;
    bool operator==(const Ink&) const = default;
};

Ink Trim(SInt32 w, SInt32 h, const std::vector<UInt8>& cover)
{
    SInt32 x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (SInt32 y = 0; y < h; ++y)
        for (SInt32 x = 0; x < w; ++x)
            if (cover[static_cast<size_t>(y * w + x)]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            }
    Ink ink;
    if (x0 >= x1) return ink;
    ink.width = x1 - x0;
    ink.height = y1 - y0;
    for (SInt32 y = y0; y < y1; ++y)
        for (SInt32 x = x0; x < x1; ++x) ink.cover.push_back(cover[static_cast<size_t>(y * w + x)]);
    return ink;
}

Ink InkOf(const World& w, const Rect& r)
{
    std::vector<UInt8> cover;
    for (UInt32 px : w.pixels(r)) cover.push_back(static_cast<UInt8>(255 - (px & 0xFF)));
    return Trim(r.right - r.left, r.bottom - r.top, cover);
}

// The font's own glyph for a character, rendered as the text drawing renders it.
class Reference {
public:
    Reference(const std::string& path, SInt32 px)
    {
        EXPECT_EQ(FT_Init_FreeType(&mLib), 0);
        EXPECT_EQ(FT_New_Face(mLib, path.c_str(), 0, &mFace), 0) << path;
        FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(px));
    }
    ~Reference()
    {
        if (mFace) FT_Done_Face(mFace);
        if (mLib) FT_Done_FreeType(mLib);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    Ink glyph(char32_t c) const
    {
        if (FT_Load_Glyph(mFace, FT_Get_Char_Index(mFace, c), FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT) != 0 ||
            FT_Render_Glyph(mFace->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return {};
        const FT_Bitmap& bm = mFace->glyph->bitmap;
        std::vector<UInt8> cover;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) cover.push_back(bm.buffer[static_cast<int>(y) * bm.pitch + static_cast<int>(x)]);
        return Trim(static_cast<SInt32>(bm.width), static_cast<SInt32>(bm.rows), cover);
    }

private:
    FT_Library mLib = nullptr;
    FT_Face mFace = nullptr;
};

}  // namespace

TEST(VerticalForms, EveryCodeOfTheExtensionRowsDrawsItsOwnCharacterInBothDirections)
{
    World w(80, 80);
    TextSize(24);
    GrafPtr port = nullptr;
    GetPort(&port);
    const Reference ref(qd::FontFilePath(GetPortTextFont(port)), 24);
    const Rect all{0, 0, 80, 80};
    int checked = 0;
    for (UInt16 lead : {0xED, 0xEE, 0xFA, 0xFB, 0xFC})
        for (UInt16 trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const UInt16 code = static_cast<UInt16>(lead << 8 | trail);
            const char32_t c = IconvCharacter(code);
            if (c == 0) continue;
            const Ink expect = ref.glyph(c);
            const std::string text{static_cast<char>(lead), static_cast<char>(trail)};
            EraseRect(&all);
            MoveTo(20, 40);
            DrawText(text.data(), 0, 2);
            EXPECT_TRUE(InkOf(w, all) == expect) << "horizontal " << std::hex << code;
            EraseRect(&all);
            Draw(text, Rect{10, 20, 70, 60}, Vertical());
            EXPECT_TRUE(InkOf(w, all) == expect) << "vertical " << std::hex << code;
            ++checked;
        }
    EXPECT_GT(checked, 700);
}

TEST(VerticalForms, CodesOfTheTableTakeTheShiftAndTheMinusBecomesABar)
{
    struct Case {
        UInt16 code, shift;
        Boolean longVowel;
        UInt16 expect;
    };
    const Case cases[] = {
        {0x8141, 0x6A00, false, 0xEB41},  // 、
        {0x8142, 0x6A00, false, 0xEB42},  // 。
        {0x82E1, 0x6A00, false, 0xECE1},  // ゃ
        {0x8396, 0x6A00, false, 0xED96},  // ヶ, the last of the table
        {0x817C, 0x6A00, false, 0xEB5C},  // full-width minus -> horizontal bar, turned
        {0x817C, 0x6A00, true, 0xEB5B},   // ... or the long-vowel mark
        {0x8141, 0, false, 0x8141},       // a font without vertical forms
        {0x817C, 0, false, 0x817C},
        {0x889F, 0x6A00, false, 0x889F},  // a kanji: above the table
        {0x8148, 0x6A00, false, 0x8148},  // ？ is not in the table
    };
    for (const Case& c : cases) {
        UInt16 code = c.code;
        ConvertVertCodeQuell(code, c.shift, false, false, c.longVowel);
        EXPECT_EQ(code, c.expect) << std::hex << c.code;
    }
}

TEST(VerticalForms, HalfWidthCharactersStandUpInFullWidthAndThePenStepsOverTheSource)
{
    World w(10, 10);
    TextSize(20);
    FontInfo fi;
    GetFontInfo(&fi);
    const std::string text = "A-1" + SJ("、");
    CharHandler ch(text.c_str(), true, fi, kVerticalFormShift);
    const UInt16 expect[] = {0x8260 /* Ａ */, qd::VerticalFormCode(0x815C) /* ― turned */, 0x8250 /* １ */,
                             qd::VerticalFormCode(0x8141) /* 、 turned */};
    const SInt16 source[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        char bytes[2];
        ASSERT_EQ(ch.getChar(bytes), 2);
        EXPECT_EQ((static_cast<UInt8>(bytes[0]) << 8) | static_cast<UInt8>(bytes[1]), expect[i]) << i;
        EXPECT_EQ(ch.sourceBytes(), source[i]);
        EXPECT_EQ(ch.getWidth(), fi.ascent + fi.descent);
        EXPECT_EQ(ch.getHeight(), fi.widMax);
        ch.next();
    }
    EXPECT_TRUE(ch.atEnd());
    // Horizontal writing leaves the bytes as they are.
    CharHandler flat(text.c_str(), false, fi, kVerticalFormShift);
    char bytes[2];
    ASSERT_EQ(flat.getChar(bytes), 1);
    EXPECT_EQ(bytes[0], 'A');
}

TEST(TextLayout, ShadowOffsetFollowsTheSizeAndTheOutline)
{
    World w(10, 10);
    struct Case {
        SInt16 size;
        Boolean shadow, outline;
        SInt16 expect;
    };
    const Case cases[] = {{12, false, false, 0}, {12, true, false, 1}, {12, true, true, 2}, {16, true, false, 1},
                          {17, true, false, 2}, {32, true, false, 2}, {33, true, false, 3}, {40, true, true, 4}};
    for (const Case& c : cases) {
        TextSize(c.size);
        STextSpec s;
        s.shadow = c.shadow;
        s.outline = c.outline;
        Console console(Rect{0, 0, 100, 100}, s);
        EXPECT_EQ(console.shadowOffset, c.expect) << c.size;
    }
}

TEST(TextLayout, FitSizeIgnoresEmptyOuterLinesAndIsKeptPerSize)
{
    World w(10, 10);
    TextSize(20);
    FontInfo fi;
    GetFontInfo(&fi);
    MStringList plain = Lines(SJ("謹賀") + "\r" + SJ("新年です"));
    TextDrawer d(plain, CRatio(1, 1), STextSpec());
    const Point fit = d.getFitSize();
    EXPECT_EQ(fit.h, 80);
    EXPECT_EQ(fit.v, 2 * (fi.ascent + fi.descent));
    MStringList padded = Lines("\r" + SJ("謹賀") + "\r" + SJ("新年です") + "\r");
    TextDrawer p(padded, CRatio(1, 1), STextSpec());
    EXPECT_EQ(p.getFitSize().h, fit.h);
    EXPECT_EQ(p.getFitSize().v, fit.v);

    MStringList vertical = Lines(SJ("謹賀") + "\r" + SJ("新年です"));
    TextDrawer v(vertical, CRatio(1, 1), Vertical());
    // Vertical columns keep a pixel off each side of the block.
    EXPECT_EQ(v.getFitSize().h, 2 * fi.widMax + 2);
    EXPECT_EQ(v.getFitSize().v, 4 * (fi.ascent + fi.descent));
    TextSize(10);
    EXPECT_EQ(v.getFitSize().h, 22);  // measured again for the new size
}

// Full-width glyphs whose strokes reach the edges of their cell, in a box just as wide as the
// block needs: no ink is lost to the box's sides, at screen sizes as at large ones.
TEST(VerticalText, GlyphsInABoxAsWideAsTheirBlockKeepTheirInkInside)
{
    World w(120, 400);
    for (SInt16 size : {9, 10, 12, 14, 16, 20, 24, 40}) {
        EraseRect(&(**w.pm()).bounds);
        TextSize(size);
        MStringList lines = Lines(SJ("田国圃画"));
        TextDrawer d(lines, CRatio(1, 1), Vertical());
        const Point fit = d.getFitSize();
        const Rect box{10, 20, static_cast<SInt16>(10 + fit.v), static_cast<SInt16>(20 + fit.h)};
        d.drawTextBlock(box);
        // Drawn without a clip, where would the ink be?
        World free(120, 400);
        TextSize(size);
        TextDrawer(lines, CRatio(1, 1), Vertical()).drawTextBlock(Rect{10, 20, static_cast<SInt16>(10 + fit.v), 100});
        Rect inBox, unclipped;
        double ch = 0, cv = 0;
        ASSERT_TRUE(w.ink(Rect{0, 0, 400, 120}, inBox, ch, cv)) << size;
        ASSERT_TRUE(free.ink(Rect{0, 0, 400, 120}, unclipped, ch, cv)) << size;
        EXPECT_GT(inBox.left, box.left) << size;
        EXPECT_LT(inBox.right, box.right) << size;
        EXPECT_EQ(unclipped.right - unclipped.left, inBox.right - inBox.left) << size << ": ink cut off";
    }
}

TEST(TextLayout, LinesArePlacedAsTheAlignmentsSay)
{
    const Rect box{0, 0, 100, 200};
    struct Case {
        const char* text;
        Boolean vertical;
        SInt32 charAlign, blockAlign;
        Rect expect;  // where the ink must lie (a cell of 20 pixels)
    };
    const Case cases[] = {
        {"山田", false, 0, 0, {0, 0, 25, 40}},         // start: top left
        {"山田", false, 1, 0, {0, 160, 25, 200}},      // end of the line
        {"山", false, 0, 0, {0, 90, 25, 110}},         // one character stands in the middle
        {"山田", false, 0, 2, {37, 0, 63, 40}},        // block centred across the box
        {"山田", false, 0, 3, {37, 0, 63, 40}},        // a single line spread is centred
        {"山田", true, 0, 0, {0, 180, 45, 200}},       // vertical: first column at the right
        {"山田", true, 0, 1, {0, 0, 45, 20}},          // ... end: at the left edge
        {"山田", true, 1, 0, {55, 180, 100, 200}},     // ... characters at the bottom
    };
    for (const Case& c : cases) {
        World w(200, 100);
        TextSize(20);
        STextSpec s;
        s.vertical = c.vertical;
        s.charAlign = c.charAlign;
        s.blockAlign = c.blockAlign;
        Draw(SJ(c.text), box, s);
        Rect inkBox;
        double ch = 0, cv = 0;
        ASSERT_TRUE(w.ink(box, inkBox, ch, cv)) << c.text;
        EXPECT_GE(inkBox.left, c.expect.left) << c.text << " " << c.charAlign << c.blockAlign;
        EXPECT_LE(inkBox.right, c.expect.right) << c.text << " " << c.charAlign << c.blockAlign;
        EXPECT_GE(inkBox.top, c.expect.top) << c.text << " " << c.charAlign << c.blockAlign;
        EXPECT_LE(inkBox.bottom, c.expect.bottom) << c.text << " " << c.charAlign << c.blockAlign;
    }
}

TEST(TextLayout, SpreadLinesFillTheLineAndTheBoxAndNothingLeavesTheBox)
{
    World w(200, 200);
    TextSize(20);
    STextSpec s;
    s.charAlign = STextSpec::align_Spread;
    s.blockAlign = STextSpec::align_Spread;
    const Rect box{10, 10, 190, 190};
    Draw(SJ("山田太") + "\r" + SJ("花子") + "\r" + SJ("一郎"), box, s);
    Rect inkBox;
    double ch = 0, cv = 0;
    ASSERT_TRUE(w.ink(Rect{0, 0, 200, 200}, inkBox, ch, cv));
    EXPECT_GE(inkBox.left, 10);
    EXPECT_GE(inkBox.top, 10);
    EXPECT_LE(inkBox.right, 190);
    EXPECT_LE(inkBox.bottom, 190);
    // The first line's last character ends at the line's end, the last line at the box's foot.
    EXPECT_GT(inkBox.right, 185);
    EXPECT_GT(inkBox.bottom, 180);
}

TEST(TextLayout, FirstSpaceIsFoundWhereItIsDrawn)
{
    World w(10, 10);
    TextSize(10);
    FontInfo fi;
    GetFontInfo(&fi);
    MStringList half = Lines(SJ("山田") + " " + SJ("太郎"));
    TextDrawerEx h(half, CRatio(1, 1), STextSpec());
    Point where{-1, -1};
    ASSERT_TRUE(h.calcSpacePos(Rect{0, 0, 50, 200}, where));
    EXPECT_EQ(where.h, 20);
    EXPECT_EQ(where.v, fi.ascent);
    MStringList wide = Lines(SJ("山田　太郎"));
    TextDrawerEx v(wide, CRatio(1, 1), Vertical());
    ASSERT_TRUE(v.calcSpacePos(Rect{0, 0, 200, 100}, where));
    EXPECT_EQ(where.h, 100 - fi.widMax);
    EXPECT_EQ(where.v, fi.ascent + 2 * (fi.ascent + fi.descent));
    MStringList none = Lines(SJ("山田太郎"));
    TextDrawerEx n(none, CRatio(1, 1), STextSpec());
    where = Point{7, 7};
    EXPECT_FALSE(n.calcSpacePos(Rect{0, 0, 50, 200}, where));
    EXPECT_EQ(where.h, 7);
}

// Each character drawn vertically in its own 40-pixel cell of one column, and horizontally
// beside it for comparison.
TEST(VerticalText, PunctuationBarsSmallKanaAndDigitsTakeTheirVerticalForms)
{
    const SInt16 size = 40;
    World w(2 * size, 5 * size);
    TextSize(size);
    FontInfo fi;
    GetFontInfo(&fi);
    const SInt16 cell = static_cast<SInt16>(fi.ascent + fi.descent);
    const std::string chars[] = {SJ("、"), SJ("。"), SJ("ー"), SJ("ゃ"), "1"};
    // Vertical: one column in the right half, one character per line of the column.
    std::string text;
    for (const std::string& c : chars) text += c;
    Draw(text, Rect{0, size, static_cast<SInt16>(5 * cell), static_cast<SInt16>(2 * size)}, Vertical());
    // Horizontal: the same characters in the left half, one per line.
    std::string lines;
    for (const std::string& c : chars) lines += (lines.empty() ? "" : "\r") + c;
    Draw(lines, Rect{0, 0, static_cast<SInt16>(5 * cell), size}, STextSpec());
    ExpectMatchesReference(w.pm(), "card/vertical-forms-40.png");

    auto cellOf = [&](int i, bool vertical) {
        const SInt16 left = vertical ? size : 0;
        return Rect{static_cast<SInt16>(i * cell), left, static_cast<SInt16>((i + 1) * cell), static_cast<SInt16>(left + size)};
    };
    Rect vb, hb;
    double vh = 0, vv = 0, hh = 0, hv = 0;
    // 、 and 。 move from the bottom left of their cell to the top right.
    for (int i : {0, 1}) {
        ASSERT_TRUE(w.ink(cellOf(i, true), vb, vh, vv));
        ASSERT_TRUE(w.ink(cellOf(i, false), hb, hh, hv));
        EXPECT_GT(vh, size / 2.0) << i;
        EXPECT_LT(vv, cell / 2.0) << i;
        EXPECT_LT(hh, size / 2.0) << i;
        EXPECT_GT(hv, cell / 2.0) << i;
    }
    // ー is turned: taller than wide, where the horizontal one is wider than tall.
    ASSERT_TRUE(w.ink(cellOf(2, true), vb, vh, vv));
    ASSERT_TRUE(w.ink(cellOf(2, false), hb, hh, hv));
    EXPECT_GT(vb.bottom - vb.top, 2 * (vb.right - vb.left));
    EXPECT_GT(hb.right - hb.left, 2 * (hb.bottom - hb.top));
    // ゃ moves up and to the right within its cell.
    ASSERT_TRUE(w.ink(cellOf(3, true), vb, vh, vv));
    ASSERT_TRUE(w.ink(cellOf(3, false), hb, hh, hv));
    EXPECT_GT(vh, hh + 2);
    EXPECT_LT(vv, hv - 2);
    // The digit 1 is drawn as the full-width １: the column is the same pixel for pixel.
    const Rect column{0, size, static_cast<SInt16>(5 * cell), static_cast<SInt16>(2 * size)};
    World wide(2 * size, 5 * size);
    TextSize(size);
    Draw(SJ("、。ーゃ１"), column, Vertical());
    EXPECT_EQ(w.pixels(column), wide.pixels(column));
}
