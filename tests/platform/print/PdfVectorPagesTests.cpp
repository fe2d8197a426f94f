// Vector pages written by the PDF writer: shapes in their colours where they were drawn, text
// as glyphs of fonts embedded once a document as subsets that can be searched and copied, and
// fonts whose licence forbids embedding refused.

#include <gtest/gtest.h>

#include <hb.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print/PdfGlyphOutlines.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "platform/print/PrintBackend.h"
#include "tests/platform/print/PrintTestSupport.h"

using pm::backend::PdfGlyph;
using pm::backend::PdfGlyphOutlines;
using pm::backend::PdfPage;
using pm::backend::PdfWriter;
using testing_support::TempDir;

namespace {

// The fonts are looked for where the system installs them, and each test that uses one skips
// itself where the file is absent.
const char* const kGothic = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
const char* const kMincho = "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf";

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The glyphs of text in the font, laid out from (x, y) by their advances at size points.
std::vector<PdfGlyph> GlyphRun(const char* fontPath, const std::u32string& text, double x, double y, double size)
{
    // HarfBuzz reads the font here apart from the writer, so the glyph numbers and positions
    // handed to a page do not come from the code under test.
    hb_blob_t* blob = hb_blob_create_from_file(fontPath);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    // With no scale set, HarfBuzz gives advances in font units, and this factor turns them into
    // points. In a font of 1000 units to the em, an advance of 500 at size 24 moves x by 12.
    const double k = size / hb_face_get_upem(face);
    std::vector<PdfGlyph> run;
    for (char32_t c : text) {
        // A character the font lacks leaves gid at 0, the missing glyph, which still takes its
        // place in the run.
        hb_codepoint_t gid = 0;
        hb_font_get_nominal_glyph(font, c, &gid);
        // The glyph is placed before x moves on, so the first one stands exactly at the x passed
        // in. Its character goes with it, as a glyph number alone does not say what text it shows.
        run.push_back(PdfGlyph{gid, x, y, std::u32string(1, c)});
        x += hb_font_get_glyph_h_advance(font, gid) * k;
    }
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return run;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, not as an error, so callers must know
    // beforehand that it exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A writer together with all it has written, gathered in memory. The writer's callback holds this
// object's address, so a Document must stay where it was made. bytes is declared before writer so
// that it exists before the first write can come and outlives the writer.
struct Document {
    std::string bytes;
    PdfWriter writer{[this](const unsigned char* d, size_t n) {
        bytes.append(reinterpret_cast<const char*>(d), n);
        return true;
    }};
};

TEST(PdfVectorPages, ShapesAndTextOfTwoFontsEachEmbeddedOnceAsSearchableSubsets)
{
    if (!Exists(kGothic) || !Exists(kMincho) || print_test::RunCommand("command -v pdffonts").empty())
        GTEST_SKIP() << "needs the IPAex fonts and poppler's tools";
    TempDir dir;
    // In points: 100 mm / 25.4 * 72 = 283.46 and 148 mm / 25.4 * 72 = 419.53.
    const double w = 283.46, h = 419.53;  // a postcard
    Document doc;
    const SInt32 gothic = doc.writer.UseFont(kGothic, 0);
    const SInt32 mincho = doc.writer.UseFont(kMincho, 0);
    ASSERT_GE(gothic, 0);
    ASSERT_GE(mincho, 0);
    // Asking again for the same file and face must give the first number back, or the font would
    // be embedded twice.
    EXPECT_EQ(doc.writer.UseFont(kGothic, 0), gothic);
    // Three pages share both fonts, and the middle one has other Mincho text, so a subset has to
    // gather glyphs from all the pages before it is complete.
    for (int p = 0; p < 3; ++p) {
        PdfPage page;
        page.FillColour(1, 0, 0);
        page.Rect(10, 10, 40, 30);
        page.Fill();
        page.StrokeColour(0, 0, 1);
        page.MoveTo(10, 100);
        page.LineTo(200, 100);
        page.Stroke(2);
        // The clip holds only between Save and Restore. It ends at y = 300, which leaves the runs
        // at 200 and 250 visible and cuts off the one at 350.
        page.Save();
        page.Rect(0, 0, w, 300);
        page.Clip();
        page.FillColour(0, 0, 0);
        page.Glyphs(gothic, 24, GlyphRun(kGothic, U"山田太郎様", 20, 200, 24));
        page.Glyphs(mincho, 12, GlyphRun(kMincho, p == 1 ? U"東京都千代田区1-2" : U"年賀状", 20, 250, 12));
        // Clipped away: not drawn, though its glyphs are in the font.
        page.Glyphs(gothic, 24, GlyphRun(kGothic, U"消", 20, 350, 24));
        page.Restore();
        ASSERT_EQ(doc.writer.AddPage(w, h, page), noErr);
    }
    ASSERT_EQ(doc.writer.Finish(), noErr);
    const std::string pdf = dir / "v.pdf";
    ASSERT_TRUE(WriteFile(pdf, doc.bytes));

    // The syntax check is an extra: without qpdf the test goes on with the other tools.
    if (!print_test::RunCommand("command -v qpdf").empty()) {
        EXPECT_NE(print_test::RunCommand("qpdf --check '" + pdf + "' 2>&1").find("No syntax or stream encoding errors"),
                  std::string::npos);
    }
    // Each font once, embedded, a subset, with a ToUnicode map.
    const std::string fonts = print_test::RunCommand("pdffonts '" + pdf + "'");
    // Only the rows of embedded CID TrueType fonts are kept, which drops the table's headings. Two
    // rows for three pages show that the fonts are shared and not repeated for each page.
    std::istringstream lines(fonts);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        if (line.find("CID TrueType") != std::string::npos) rows.push_back(line);
    ASSERT_EQ(rows.size(), 2u) << fonts;
    for (const std::string& row : rows) {
        EXPECT_EQ(row[6], '+') << row;  // a subset's tag: six letters and a plus
        // The three answers are the columns for embedded, subset and ToUnicode, so one "no" fails
        // the match.
        EXPECT_NE(row.find("Identity-H       yes yes yes"), std::string::npos) << row;
    }
    const std::string text = print_test::RunCommand("pdftotext -enc UTF-8 '" + pdf + "' -");
    EXPECT_NE(text.find("山田太郎様"), std::string::npos) << text;
    EXPECT_NE(text.find("東京都千代田区1-2"), std::string::npos) << text;
    EXPECT_NE(text.find("年賀状"), std::string::npos) << text;
    // The subsets are small: a few glyphs of fonts of megabytes.
    EXPECT_LT(doc.bytes.size(), 60u * 1024) << doc.bytes.size();

    // At 72 dpi a pixel is a point, so the coordinates below are those used for drawing, with y
    // counted down from the top. The rectangle covers x 10 to 50 and y 10 to 40: (30, 25) is
    // inside it and (30, 60) is 20 below.
    const print_test::GreyImage page = print_test::RenderPage(pdf, 1, 72, dir.path());
    ASSERT_GT(page.width, 250);
    EXPECT_LT(page.at(30, 25), 128);   // the red rectangle (dark in grey)
    EXPECT_GT(page.at(30, 60), 250);   // white below it
    EXPECT_LT(page.at(100, 100), 200); // the blue line
    // Glyphs stand on their baseline, so the ink is looked for above it. Five glyphs of 24 points
    // from x = 20 with the baseline at 200 fill about x 20 to 140 and y 178 to 202. The clipped
    // glyph would be in a box of the same height at its own baseline, 350.
    int textInk = 0, clippedInk = 0;
    for (int y = 178; y < 202; ++y)
        for (int x = 20; x < 140; ++x) textInk += page.at(x, y) < 128;
    for (int y = 328; y < 352; ++y)
        for (int x = 20; x < 44; ++x) clippedInk += page.at(x, y) < 128;
    EXPECT_GT(textInk, 200);
    EXPECT_EQ(clippedInk, 0);
}

// The font's OS/2 embedding permissions set to restricted licence embedding.
std::string Restricted(const std::string& font)
{
    std::string bytes = ReadFile(font);
    // Font files are big-endian. The casts to unsigned char keep a byte above 0x7F from turning
    // negative and spoiling the sum.
    auto u16 = [&](size_t at) { return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]); };
    auto u32 = [&](size_t at) { return (static_cast<size_t>(u16(at)) << 16) | u16(at + 2); };
    const int tables = u16(4);
    for (int i = 0; i < tables; ++i) {
        // The table directory follows a 12-byte header and has 16 bytes for each table: the tag
        // first, and the table's offset in the file 8 bytes in. The third table's entry is
        // therefore at 12 + 2 * 16 = 44.
        const size_t entry = 12 + static_cast<size_t>(i) * 16;
        if (bytes.compare(entry, 4, "OS/2") == 0) {
            const size_t os2 = u32(entry + 8);
            // The permissions are the 16-bit fsType field, 8 bytes into the table, and 0x0002 is
            // restricted licence embedding. Nothing else changes, so glyph numbers, advances and
            // outlines remain those of the source font.
            bytes[os2 + 8] = 0;
            bytes[os2 + 9] = 2;
        }
    }
    return bytes;
}

TEST(PdfVectorPages, FontsThatCannotBeEmbeddedAndUnknownFontsAreRefused)
{
    if (!Exists(kGothic)) GTEST_SKIP() << "needs the IPAex fonts";
    TempDir dir;
    const std::string notFont = dir / "note.ttf", restricted = dir / "restricted.ttf";
    ASSERT_TRUE(WriteFile(notFont, "not a font at all"));
    ASSERT_TRUE(WriteFile(restricted, Restricted(kGothic)));
    Document doc;
    // Four ways to be refused, each giving -1: a file that is no font, no file at all, a face
    // number the file does not have, and a licence that forbids embedding.
    EXPECT_EQ(doc.writer.UseFont(notFont, 0), -1);
    EXPECT_EQ(doc.writer.UseFont(dir / "missing.ttf", 0), -1);
    EXPECT_EQ(doc.writer.UseFont(kGothic, 7), -1);
    EXPECT_EQ(doc.writer.UseFont(restricted, 0), -1);
    const SInt32 used = doc.writer.UseFont(kGothic, 0);
    ASSERT_GE(used, 0);
    PdfPage page;
    // Only one font has been accepted, so the number after it belongs to none. The page itself
    // takes the glyphs without complaint, and it is AddPage that refuses them.
    page.Glyphs(used + 1, 12, GlyphRun(kGothic, U"字", 0, 20, 12));
    EXPECT_EQ(doc.writer.AddPage(100, 100, page), kPMInvalidParameter);
    PdfPage empty;
    // A refused page must not spoil the document: the next page is accepted and the file can still
    // be finished.
    EXPECT_EQ(doc.writer.AddPage(100, 100, empty), noErr);
    EXPECT_EQ(doc.writer.Finish(), noErr);  // a font named by no page is not written
    const std::string pdf = dir / "e.pdf";
    ASSERT_TRUE(WriteFile(pdf, doc.bytes));
    if (!print_test::RunCommand("command -v qpdf").empty()) {
        EXPECT_NE(print_test::RunCommand("qpdf --check '" + pdf + "' 2>&1").find("No syntax or stream encoding errors"),
                  std::string::npos);
    }
}

// Every ink pixel of a within one pixel of ink of b.
int InkAwayFrom(const print_test::GreyImage& a, const print_test::GreyImage& b)
{
    // Points off the image count as no ink, so the search around a pixel on the edge needs no
    // checks of its own.
    auto ink = [](const print_test::GreyImage& img, int x, int y) {
        return x >= 0 && y >= 0 && x < img.width && y < img.height && img.at(x, y) < 128;
    };
    int away = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!ink(a, x, y)) continue;
            bool near = false;
            // Both loops end at the first ink found among the nine pixels. The count goes one way
            // only: ink that b has and a lacks is not seen, so the caller compares in both
            // directions.
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(b, x + dx, y + dy);
            away += !near;
        }
    return away;
}

TEST(PdfVectorPages, AFontThatForbidsEmbeddingIsDrawnAsItsOutlinesWhereItsGlyphsWouldBe)
{
    if (!Exists(kGothic) || print_test::RunCommand("command -v pdffonts").empty())
        GTEST_SKIP() << "needs the IPAex fonts and poppler's tools";
    TempDir dir;
    const std::string restricted = dir / "restricted.ttf";
    ASSERT_TRUE(WriteFile(restricted, Restricted(kGothic)));
    const std::u32string text = U"山田様〒東京都1-2";
    const std::string glyphsPdf = dir / "glyphs.pdf", outlinesPdf = dir / "outlines.pdf";
    {
        Document doc;
        PdfPage page;
        page.Glyphs(doc.writer.UseFont(kGothic, 0), 20, GlyphRun(kGothic, text, 10, 40, 20));
        ASSERT_EQ(doc.writer.AddPage(200, 60, page), noErr);
        ASSERT_EQ(doc.writer.Finish(), noErr);
        ASSERT_TRUE(WriteFile(glyphsPdf, doc.bytes));
    }
    {
        Document doc;
        // The refusal is the reason for drawing outlines, so it is confirmed before they are used.
        ASSERT_EQ(doc.writer.UseFont(restricted, 0), -1);
        PdfGlyphOutlines outlines(restricted, 0);
        ASSERT_TRUE(outlines.Ready());
        PdfPage page;
        page.FillColour(0, 0, 0);
        // The run is laid out with the unrestricted font, which is sound because the two files
        // differ only in their permissions. Both pages thus get the same glyphs at the same
        // points.
        ASSERT_TRUE(outlines.Draw(page, 20, GlyphRun(kGothic, text, 10, 40, 20)));
        ASSERT_EQ(doc.writer.AddPage(200, 60, page), noErr);
        ASSERT_EQ(doc.writer.Finish(), noErr);
        ASSERT_TRUE(WriteFile(outlinesPdf, doc.bytes));
    }
    EXPECT_EQ(print_test::RunCommand("pdffonts '" + outlinesPdf + "'").find("TrueType"), std::string::npos);
    // At 600 dpi a pixel is 72 / 600 = 0.12 points, so the one pixel allowed between the two
    // pictures is a very small shift for text of 20 points.
    const print_test::GreyImage a = print_test::RenderPage(glyphsPdf, 1, 600, dir.path());
    const print_test::GreyImage b = print_test::RenderPage(outlinesPdf, 1, 600, dir.path());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int inkA = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) inkA += a.at(x, y) < 128;
    // Two blank pages would also agree with each other, so there has to be real ink before the
    // comparison means anything.
    EXPECT_GT(inkA, 20000);
    EXPECT_EQ(InkAwayFrom(a, b), 0);
    EXPECT_EQ(InkAwayFrom(b, a), 0);

    // A font that cannot be read is reported by Ready and again by Draw, which must leave the
    // page's content untouched.
    PdfGlyphOutlines missing(dir / "missing.ttf", 0);
    PdfPage page;
    EXPECT_FALSE(missing.Ready());
    EXPECT_FALSE(missing.Draw(page, 20, GlyphRun(kGothic, text, 10, 40, 20)));
    EXPECT_TRUE(page.Content().empty());
}

// A band's pixels: a colour and a grey block on white, 120 x 60 from (200, 100).
class Band {
public:
    explicit Band(bool colour)
    {
        // A Rect is top, left, bottom, right. The block below is inset by 10 from the top and
        // left, 50 wide and 40 high.
        const Rect bounds{100, 200, 160, 320};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        SetPort(mWorld);
        const RGBColor ink = colour ? RGBColor{0xCCCC, 0x3333, 0x0000} : RGBColor{0x4040, 0x4040, 0x4040};
        RGBForeColor(&ink);
        const Rect block{110, 210, 150, 260};
        PaintRect(&block);
        // The port is let go here so that it does not go on naming a world the destructor disposes
        // of.
        SetPort(nullptr);
    }
    ~Band() { DisposeGWorld(mWorld); }
    // Each Band disposes of its own world, so a copy would dispose of it a second time.
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;
    // The handle belongs to the world and is good only while the Band lives.
    PixMapHandle pixels() const { return GetGWorldPixMap(mWorld); }

private:
    GWorldPtr mWorld = nullptr;
};

TEST(PdfVectorPages, BandPicturesAreImagesOfTheirPixelsWhereTheyArePlaced)
{
    if (print_test::RunCommand("command -v pdfimages").empty()) GTEST_SKIP() << "needs poppler's tools";
    TempDir dir;
    Band colour(true), grey(false);
    Document doc;
    // Parts are given in the band's own coordinates, which start at (200, 100) and not at zero.
    // The second is exactly the painted block.
    const Rect whole{100, 200, 160, 320}, part{110, 210, 150, 260};
    const SInt32 first = doc.writer.AddImage(colour.pixels(), whole);
    const SInt32 second = doc.writer.AddImage(grey.pixels(), part);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 1);
    // One row above the band, one row below it, and a part with no height: each is refused instead
    // of being trimmed to fit.
    for (const Rect& outside : {Rect{99, 200, 160, 320}, Rect{100, 200, 161, 320}, Rect{120, 250, 120, 260}})
        EXPECT_EQ(doc.writer.AddImage(colour.pixels(), outside), -1);
    EXPECT_EQ(doc.writer.AddImage(PixMapHandle{nullptr}, whole), -1);
    PdfPage page;
    page.Image(first, 10, 20, 120, 60);  // at 72 dpi a point a pixel
    page.Image(second, 10, 100, 50, 40);
    ASSERT_EQ(doc.writer.AddPage(200, 200, page), noErr);
    PdfPage unknown;
    // Two images were accepted, as 0 and 1. That 2 is unknown also shows that the refused ones
    // took no number.
    unknown.Image(2, 0, 0, 10, 10);
    EXPECT_EQ(doc.writer.AddPage(200, 200, unknown), kPMInvalidParameter);
    ASSERT_EQ(doc.writer.Finish(), noErr);
    const std::string pdf = dir / "bands.pdf";
    ASSERT_TRUE(WriteFile(pdf, doc.bytes));

    const std::string images = print_test::RunCommand("pdfimages -list '" + pdf + "' 2>/dev/null");
    // Both bands are 32 bits deep, yet the second image is listed as gray: its kind follows from
    // the colours of its pixels and not from the depth of the world.
    EXPECT_NE(images.find("  120    60  rgb "), std::string::npos) << images;
    EXPECT_NE(images.find("   50    40  gray "), std::string::npos) << images;
    const print_test::GreyImage shown = print_test::RenderPage(pdf, 1, 72, dir.path());
    ASSERT_EQ(shown.width, 200);
    // The colour band: white around the block, the block where it was drawn.
    EXPECT_GT(shown.at(12, 22), 250);
    // The block starts 10 pixels into an image placed at (10, 20), so it covers x 20 to 69 and y
    // 30 to 69. The samples are (22, 32) near its first corner, (69, 69) its very last pixel, and
    // (71, 71) just outside.
    EXPECT_LT(shown.at(12 + 10, 22 + 10), 200);
    EXPECT_LT(shown.at(10 + 59, 20 + 49), 200);
    EXPECT_GT(shown.at(10 + 61, 20 + 51), 250);
    // The grey part: all block.
    for (const auto& [x, y] : {std::pair{10, 100}, std::pair{59, 139}, std::pair{35, 120}})
        EXPECT_EQ(shown.at(x, y), 0x40) << x << "," << y;
    EXPECT_GT(shown.at(61, 141), 250);
}

}  // namespace
