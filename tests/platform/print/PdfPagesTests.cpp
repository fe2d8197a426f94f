// Pages of every kind written to a PDF file and read back: the file is sound (qpdf), each page
// has the sheet's size, and rendered at the page's resolution it shows exactly the drawn pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/print/PrintBackend.h"
#include "platform/print/Printing.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "tests/platform/print/PrintTestSupport.h"

using testing_support::TempDir;

namespace {

bool HaveQpdf() { return !print_test::RunCommand("command -v qpdf").empty(); }

// One page rendered in colour at dpi: bytes R, G, B.
struct ColourImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    UInt32 at(int x, int y) const
    {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return (UInt32{p[0]} << 16) | (UInt32{p[1]} << 8) | p[2];
    }
};

ColourImage RenderColour(const std::string& pdf, int page, int dpi, const std::string& workDir)
{
    const std::string base = workDir + "/colour";
    print_test::RunCommand("pdftoppm -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " -r " +
                           std::to_string(dpi) + " '" + pdf + "' '" + base + "' 2>/dev/null");
    ColourImage img;
    std::ifstream in(base + ".ppm", std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    in.get();
    if (magic != "P6" || img.width <= 0 || img.height <= 0) return ColourImage{};
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    std::remove((base + ".ppm").c_str());
    return img;
}

void Paint(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom, UInt32 rgb)
{
    const RGBColor c{static_cast<UInt16>((rgb >> 16 & 0xFF) * 0x101), static_cast<UInt16>((rgb >> 8 & 0xFF) * 0x101),
                     static_cast<UInt16>((rgb & 0xFF) * 0x101)};
    RGBForeColor(&c);
    const Rect r{top, left, bottom, right};
    PaintRect(&r);
}

struct PageKind {
    const char* name;
    double paperWidth, paperHeight;  // points, upright
    PMOrientation orientation;
    double dpi;
    const char* colourSpace;  // what pdfimages lists for the page's image; "" for none
    // Draws into the current port of width x height pixels.
    std::function<void(SInt16 width, SInt16 height)> draw;
};

const double kCardW = 100 * pm::kPointsPerMM, kCardH = 148 * pm::kPointsPerMM;

const PageKind kPageKinds[] = {
    {"blank", kCardW, kCardH, kPMPortrait, 72, "", [](SInt16, SInt16) {}},
    {"grey text and rulings", kCardW, kCardH, kPMPortrait, 72, "gray",
     [](SInt16 w, SInt16 h) {
         Paint(20, 30, 120, 32, 0x000000);        // a ruling
         Paint(40, 50, 47, 90, 0x808080);         // a grey stroke
         Paint(60, 200, 61, 201, 0xFEFEFE);       // nearly white is not white
         Paint(0, 0, 1, 1, 0x202020);             // the page's corners
         Paint(w - 1, h - 1, w, h, 0x101010);
     }},
    {"colour", kCardW, kCardH, kPMPortrait, 72, "rgb",
     [](SInt16, SInt16) {
         Paint(10, 10, 50, 40, 0xFF0000);
         Paint(100, 150, 180, 160, 0x00C040);
         Paint(30, 300, 31, 380, 0x0000FF);
         Paint(200, 390, 260, 400, 0x777777);
         Paint(150, 60, 151, 61, 0xFFFFFE);  // off-white by one in blue
     }},
    {"grey at 150 dpi", kCardW, kCardH, kPMPortrait, 150, "gray",
     [](SInt16 w, SInt16 h) {
         Paint(1, 3, w - 2, 5, 0x000000);
         Paint(300, 400, 333, 777, 0x404040);
         Paint(w - 3, h - 7, w, h, 0xC0C0C0);
     }},
    // Big enough for the image to be compressed in several strips.
    {"grey bands at 300 dpi", kCardW, kCardH, kPMPortrait, 300, "gray",
     [](SInt16 w, SInt16 h) {
         for (SInt16 y = 0; y < h; y += 16) Paint(0, y, w, static_cast<SInt16>(y + 5), (y / 16 % 200) * 0x010101u);
         Paint(w - 1, h - 1, w, h, 0x000000);
     }},
    {"colour bands at 300 dpi", kCardW, kCardH, kPMPortrait, 300, "rgb",
     [](SInt16 w, SInt16 h) {
         for (SInt16 y = 0; y < h; y += 8)
             Paint(static_cast<SInt16>(y % 97), y, w, static_cast<SInt16>(y + 5), 0x1F3F7Fu * static_cast<UInt32>(y));
     }},
    {"very wide", 14400, 40, kPMPortrait, 72, "gray",
     [](SInt16 w, SInt16 h) {
         Paint(0, 5, 10, 10, 0x000000);
         Paint(7000, 0, 7003, h, 0x606060);
         Paint(w - 10, h - 6, w, h, 0x000000);
     }},
    {"landscape", kCardW, kCardH, kPMLandscape, 72, "rgb",
     [](SInt16 w, SInt16 h) {
         Paint(5, 5, w / 2, 20, 0x3366CC);
         Paint(w - 40, h - 30, w - 1, h - 1, 0x000000);
     }},
};

void PrintTo(const PageKind& kind, std::ostream* os) { *os << kind.name; }

class PrintSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        pm::SetUseCups(false);
        ASSERT_EQ(PMCreateSession(&session), noErr);
        ASSERT_EQ(PMCreatePageFormat(&format), noErr);
        ASSERT_EQ(PMCreatePrintSettings(&settings), noErr);
    }
    void TearDown() override
    {
        PMRelease(settings);
        PMRelease(format);
        PMRelease(session);
        pm::SetUseCups(true);
    }

    TempDir dir;
    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
    PMPrintSettings settings = nullptr;
};

// Pages drawn as one image: what the port's pixels hold is what the page shows.
class PdfPages : public PrintSession, public ::testing::WithParamInterface<PageKind> {
protected:
    void SetUp() override
    {
        PrintSession::SetUp();
        pm::SetVectorPages(false);
    }
    void TearDown() override
    {
        pm::SetVectorPages(true);
        PrintSession::TearDown();
    }
};

TEST_P(PdfPages, RenderedAtItsResolutionThePageShowsTheDrawnPixels)
{
    const PageKind& kind = GetParam();
    PMRect paper{0, 0, kind.paperHeight, kind.paperWidth};
    ASSERT_EQ(PMSetUnadjustedPaperRect(format, &paper), noErr);
    ASSERT_EQ(PMSetOrientation(format, kind.orientation, false), noErr);
    const PMResolution res{kind.dpi, kind.dpi};
    ASSERT_EQ(PMSetResolution(format, &res), noErr);
    ASSERT_EQ(PMSessionValidatePageFormat(session, format, nullptr), noErr);
    const std::string pdf = dir / "page.pdf";
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, pdf), noErr);

    // Two pages, the second drawn over the memory of the first: it must start white again.
    std::vector<std::vector<UInt32>> drawn;
    SInt16 w = 0, h = 0;
    ASSERT_EQ(PMSessionBeginDocument(session, settings, format), noErr);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
        CGrafPtr port = nullptr;
        ASSERT_EQ(PMSessionGetGraphicsContext(session, &port), noErr);
        SetPort(port);
        Rect bounds;
        GetPortBounds(port, &bounds);
        w = bounds.right;
        h = bounds.bottom;
        if (page == 0) Paint(0, 0, w, h, 0x123456);  // not seen: the first page is only the canvas
        else kind.draw(w, h);
        const BitMap* bits = GetPortBitMapForCopyBits(port);
        std::vector<UInt32>& pixels = drawn.emplace_back(static_cast<size_t>(w) * h);
        for (SInt16 y = 0; y < h; ++y)
            for (SInt16 x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = qd::GetPixelRGB(bits, x, y);
        ASSERT_EQ(PMSessionEndPage(session), noErr);
    }
    ASSERT_EQ(PMSessionEndDocument(session), noErr);

    if (HaveQpdf()) {
        const std::string check = print_test::RunCommand("qpdf --check '" + pdf + "' 2>&1; echo status=$?");
        EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
        EXPECT_NE(check.find("status=0"), std::string::npos) << check;
    }
    const bool landscape = kind.orientation == kPMLandscape;
    const auto sizes = print_test::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[1].width, landscape ? kind.paperHeight : kind.paperWidth, 0.01);
    EXPECT_NEAR(sizes[1].height, landscape ? kind.paperWidth : kind.paperHeight, 0.01);

    // pdfimages lists: page num type width height color comp bpc enc ...
    const std::string images = print_test::RunCommand("pdfimages -f 2 -l 2 -list '" + pdf + "' 2>/dev/null");
    if (*kind.colourSpace) EXPECT_NE(images.find(std::string(" ") + kind.colourSpace + " "), std::string::npos) << images;
    else EXPECT_EQ(images.find(" image "), std::string::npos) << images;

    // The renderer blends where a sample's edge falls between device pixels, so each pixel
    // lies, channel by channel, between the drawn pixels around it (the sheet beyond is white).
    const ColourImage img = RenderColour(pdf, 2, static_cast<int>(kind.dpi), dir.path());
    ASSERT_GE(img.width, w);
    ASSERT_GE(img.height, h);
    const auto drawnAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h ? drawn[1][static_cast<size_t>(y) * w + x] : 0xFFFFFFu;
    };
    // Everything drawn on the sheet is shown, up to its very edge.
    const double sheetW = landscape ? kind.paperHeight : kind.paperWidth;
    const double sheetH = landscape ? kind.paperWidth : kind.paperHeight;
    const int shownW = static_cast<int>(sheetW * kind.dpi / 72) - 1;
    const int shownH = static_cast<int>(sheetH * kind.dpi / 72) - 1;
    int wrong = 0;
    for (int y = 0; y < std::min(img.height, shownH); ++y)
        for (int x = 0; x < std::min(img.width, shownW); ++x) {
            const UInt32 got = img.at(x, y);
            bool fits = true;
            for (int shift = 0; shift <= 16; shift += 8) {
                UInt32 lo = 255, hi = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const UInt32 c = drawnAt(x + dx, y + dy) >> shift & 0xFF;
                        lo = std::min(lo, c);
                        hi = std::max(hi, c);
                    }
                const UInt32 g = got >> shift & 0xFF;
                fits = fits && g >= lo && g <= hi;
            }
            if (!fits && ++wrong <= 5)
                ADD_FAILURE() << kind.name << ": at " << x << "," << y << " " << std::hex << got << " beside "
                              << drawnAt(x, y);
        }
    EXPECT_EQ(wrong, 0) << kind.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PdfPages, ::testing::ValuesIn(kPageKinds),
                         [](const ::testing::TestParamInfo<PageKind>& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
                             return n;
                         });

// A small page with a mark, for writing straight through the writer.
class MarkedPage {
public:
    MarkedPage()
    {
        const Rect bounds{0, 0, 100, 80};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        SetPort(mWorld);
        Paint(10, 10, 70, 90, 0x336699);
        SetPort(nullptr);
    }
    ~MarkedPage() { DisposeGWorld(mWorld); }
    MarkedPage(const MarkedPage&) = delete;
    MarkedPage& operator=(const MarkedPage&) = delete;
    PixMapHandle pixels() const { return GetGWorldPixMap(mWorld); }

private:
    GWorldPtr mWorld = nullptr;
};

TEST(PdfWriter, SinkFailingAnywhereFailsThatPageOrTheEndAndEverythingAfter)
{
    MarkedPage page;
    // A sound document of three pages first, to know where its bytes lie.
    std::vector<size_t> pageEnds;
    size_t total = 0;
    {
        pm::backend::PdfWriter writer([&](const unsigned char*, size_t n) {
            total += n;
            return true;
        });
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(writer.AddPage(80, 100, 0, 0, 80, 100, page.pixels()), noErr);
            pageEnds.push_back(total);
        }
        ASSERT_EQ(writer.Finish(), noErr);
    }
    struct Case {
        size_t failAt;
        int firstFailingPage;  // 0..2, or 3 for the end
    };
    const Case cases[] = {{0, 0}, {pageEnds[0] + 1, 1}, {pageEnds[1] + 200, 2}, {pageEnds[2], 3}, {total - 1, 3}};
    for (const Case& c : cases) {
        size_t at = 0;
        pm::backend::PdfWriter writer([&](const unsigned char*, size_t n) {
            if (at + n > c.failAt) return false;
            at += n;
            return true;
        });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(writer.AddPage(80, 100, 0, 0, 80, 100, page.pixels()), i < c.firstFailingPage ? noErr : ioErr)
                << "failing at byte " << c.failAt << ", page " << i;
        EXPECT_EQ(writer.Finish(), ioErr) << "failing at byte " << c.failAt;
        EXPECT_EQ(writer.Finish(), kPMGeneralError);
    }
}

TEST_F(PrintSession, NoMemoryForAPageFailsItAndTheNextPageStillPrints)
{
    PMRect paper{0, 0, kCardH, kCardW};
    ASSERT_EQ(PMSetUnadjustedPaperRect(format, &paper), noErr);
    const PMResolution res{72, 72};
    ASSERT_EQ(PMSetResolution(format, &res), noErr);
    const std::string pdf = dir / "card.pdf";
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, pdf), noErr);
    ASSERT_EQ(PMSessionBeginDocument(session, settings, format), noErr);
    memtest::FailAllocationAfter(1);
    EXPECT_EQ(PMSessionBeginPage(session, format, nullptr), memFullErr);
    memtest::FailAllocationAfter(0);
    ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
    CGrafPtr port = nullptr;
    ASSERT_EQ(PMSessionGetGraphicsContext(session, &port), noErr);
    SetPort(port);
    Paint(10, 10, 20, 20, 0x000000);
    ASSERT_EQ(PMSessionEndPage(session), noErr);
    ASSERT_EQ(PMSessionEndDocument(session), noErr);
    EXPECT_EQ(print_test::PdfPageSizes(pdf).size(), 1u);
}

// A ruled table on an A4 page at 600 dpi, as the address list prints it: its first and closing
// rulings are the first and last rows of what is drawn, its outer lines the first and last
// columns. Rendered at 600 dpi by poppler's default renderer, every ruling is a dark line: none
// is lost on the edge of the page's image.
TEST_F(PrintSession, TheRulingsAtTheEdgesOfWhatIsDrawnAreShown)
{
    PMRect paper{0, 0, 297 * pm::kPointsPerMM, 210 * pm::kPointsPerMM};
    ASSERT_EQ(PMSetUnadjustedPaperRect(format, &paper), noErr);
    const PMResolution res{600, 600};
    ASSERT_EQ(PMSetResolution(format, &res), noErr);
    const std::string pdf = dir / "list.pdf";
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, pdf), noErr);
    ASSERT_EQ(PMSessionBeginDocument(session, settings, format), noErr);
    ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
    CGrafPtr port = nullptr;
    ASSERT_EQ(PMSessionGetGraphicsContext(session, &port), noErr);
    SetPort(port);
    constexpr SInt16 kLeft = 53, kTop = 53, kRight = 4906, kPitch = 212, kRows = 32;
    constexpr SInt16 kBottom = kTop + kPitch * kRows;
    for (SInt16 k = 0; k <= kRows; ++k) Paint(kLeft, kTop + kPitch * k, kRight, kTop + kPitch * k + 1, 0x000000);
    for (SInt16 x : {kLeft, SInt16(2000), SInt16(kRight - 1)}) Paint(x, kTop, x + 1, kBottom + 1, 0x000000);
    ASSERT_EQ(PMSessionEndPage(session), noErr);
    ASSERT_EQ(PMSessionEndDocument(session), noErr);

    const print_test::GreyImage img = print_test::RenderPage(pdf, 1, 600, dir.path());
    ASSERT_GT(img.height, kBottom + 2);
    // A line is there when a row (or column) next to where it was drawn is dark along it.
    const auto darkRow = [&](int y) {
        int n = 0;
        for (int x = kLeft + 4; x < kRight - 4; ++x) n += img.at(x, y) < 128;
        return n > (kRight - kLeft - 8) * 9 / 10;
    };
    const auto darkColumn = [&](int x) {
        int n = 0;
        for (int y = kTop + 4; y < kBottom - 4; ++y) n += img.at(x, y) < 128;
        return n > (kBottom - kTop - 8) * 9 / 10;
    };
    for (int k = 0; k <= kRows; ++k) {
        const int y = kTop + kPitch * k;
        EXPECT_TRUE(darkRow(y - 1) || darkRow(y) || darkRow(y + 1)) << "ruling " << k << " at row " << y;
    }
    for (int x : {int(kLeft), 2000, kRight - 1})
        EXPECT_TRUE(darkColumn(x - 1) || darkColumn(x) || darkColumn(x + 1)) << "line at column " << x;
}

}  // namespace
