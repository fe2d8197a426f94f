// Drawing that only pixels can show, printed: the page holding it becomes one image, drawn
// again as pixels, that shows it exactly as a job printed as images does, while a plain page of
// the same job stays drawing; a page left unredrawn is refused and nothing is written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/framework/LPrintout.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UPrinting.h"
#include "platform/print/Printing.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::TempDir;

namespace {

constexpr SInt16 kPageW = 300, kPageH = 420;  // points, and pixels at 72 dpi
// Page 2's black band, and the rectangle the case draws over it and the white beside it.
constexpr Rect kBand{kPageH + 100, 40, kPageH + 160, 150};
constexpr Rect kOver{kPageH + 120, 100, kPageH + 200, 200};

struct PixelCase {
    const char* name;
    std::function<void()> draw;  // over kOver
    bool text = false;
};

const PixelCase kCases[] = {
    {"xor paint",
     [] {
         PenMode(patXor);
         PaintRect(&kOver);
         PenNormal();
     }},
    {"grey pattern",
     [] {
         Pattern grey;
         GetQDGlobalsGray(&grey);
         FillRect(&kOver, &grey);
     }},
    {"invert", [] { InvertRect(&kOver); }},
    {"xor text",
     [] {
         TextMode(srcXor);
         TextSize(40);
         MoveTo(kOver.left, static_cast<SInt16>(kOver.top + 40));
         const std::string s = testing_support::SJ("賀正");
         DrawText(s.data(), 0, static_cast<SInt16>(s.size()));
         TextMode(srcOr);
     },
     true},
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

// A view of two pages: the first plain (a black band and a line of text), the second the same
// with the case drawn over its band. (Drawing clipped away entirely is the session test's.)
class TwoPages : public LView {
public:
    explicit TwoPages(const PixelCase& inCase)
        : LView(SPaneInfo{78, kPageW, kPageH, true, true, {}, 0, 0, 0, nullptr},
                SViewInfo{{kPageW, 2 * kPageH}, {}, {1, 1}, false}),
          mCase(inCase)
    {
    }

protected:
    void DrawSelf() override
    {
        TextFont(kFontIDJapaneseGothic);
        TextSize(24);
        ForeColor(blackColor);
        for (SInt16 page = 0; page < 2; ++page) {
            const Rect band{static_cast<SInt16>(kBand.top - kPageH * (1 - page)), kBand.left,
                            static_cast<SInt16>(kBand.bottom - kPageH * (1 - page)), kBand.right};
            PaintRect(&band);
            MoveTo(40, static_cast<SInt16>(60 + kPageH * page));
            const std::string s = testing_support::SJ("謹賀新年");
            DrawText(s.data(), 0, static_cast<SInt16>(s.size()));
        }
        StRegion clip;
        GetClip(clip);
        if (RectInRgn(&kOver, clip)) mCase.draw();
    }

private:
    const PixelCase& mCase;
};

class PrintFallback : public ::testing::TestWithParam<PixelCase> {
protected:
    void SetUp() override
    {
        pm::SetUseCups(false);
        setenv("TMPDIR", tmp.path().c_str(), 1);
        StPrintSession session(spec);
        const PMRect sheet{0, 0, kPageH, kPageW};
        ASSERT_EQ(PMSetUnadjustedPaperRect(spec.GetPageFormat(), &sheet), noErr);
    }
    void TearDown() override
    {
        pm::SetVectorPages(true);
        pm::SetUseCups(true);
        unsetenv("TMPDIR");
    }
    // Both pages through the print job, into the file.
    std::string Print(const std::string& inName, bool inVector)
    {
        const std::string pdf = out / inName;
        {
            StPrintSession session(spec);
            EXPECT_EQ(PMSessionSetDestination(spec.GetPrintSession(), spec.GetPrintSettings(), kPMDestinationFile, pdf),
                      noErr);
        }
        pm::SetVectorPages(inVector);
        LPrintout printout(kPageW, kPageH);
        TwoPages view(GetParam());
        view.PutInside(&printout);
        spec.SetPrintJobParams(1, kPMPrintAllPages, 1);
        EXPECT_TRUE(UPrinting::DoPrintJob(printout, spec));
        view.PutInside(nullptr);
        pm::SetVectorPages(true);
        return pdf;
    }
    static size_t Images(const std::string& inPdf, int inPage)
    {
        const std::string p = std::to_string(inPage);
        std::istringstream list(
            print_test::RunCommand("pdfimages -f " + p + " -l " + p + " -list '" + inPdf + "' 2>/dev/null"));
        size_t n = 0;
        for (std::string line, page, num, type; std::getline(list, line);) {
            std::istringstream fields(line);
            if (fields >> page >> num >> type && type == "image") ++n;
        }
        return n;
    }

    TempDir tmp;
    TempDir out;
    LPrintSpec spec;
};

TEST_P(PrintFallback, OnlyThePageThatNeedsPixelsBecomesTheImageThatPrintingAsImagesMakes)
{
    QM_NEED_TOOL(!print_test::RunCommand("command -v pdftoppm pdfimages pdftotext").empty(),
                 "poppler-utils is not installed");
    const std::string drawn = Print("vector.pdf", true);
    const std::string pixels = Print("image.pdf", false);
    ASSERT_EQ(print_test::PdfPageSizes(drawn).size(), 2u);
    ASSERT_EQ(print_test::PdfPageSizes(pixels).size(), 2u);
    // The plain page is drawing: no image, its text text.
    EXPECT_EQ(Images(drawn, 1), 0u);
    EXPECT_NE(print_test::RunCommand("pdftotext -f 1 -l 1 '" + drawn + "' - 2>/dev/null").find("謹賀新年"),
              std::string::npos);
    // The other is one image, and shows what the job printed as images shows, to the pixel.
    EXPECT_EQ(Images(drawn, 2), 1u);
    EXPECT_EQ(Images(pixels, 2), 1u);
    const print_test::GreyImage a = print_test::RenderPage(drawn, 2, 72, tmp.path());
    const print_test::GreyImage b = print_test::RenderPage(pixels, 2, 72, tmp.path());
    ASSERT_EQ(a.width, kPageW);
    ASSERT_EQ(a.height, kPageH);
    EXPECT_TRUE(a.pixels == b.pixels);
    // And that is the case's drawing: something changed over the band and beside it.
    const auto dark = [&](int x, int y) { return a.at(x, y) < 128; };
    int changedOnBand = 0, inkBeside = 0;
    for (int y = kOver.top - kPageH; y < kOver.bottom - kPageH; ++y)
        for (int x = kOver.left; x < kOver.right; ++x) {
            const bool band = x < kBand.right && y < kBand.bottom - kPageH;
            if (band && !dark(x, y)) ++changedOnBand;
            if (!band && dark(x, y)) ++inkBeside;
        }
    EXPECT_GT(changedOnBand, 50);
    EXPECT_GT(inkBeside, 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintFallback, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PixelCase>& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
                             return n;
                         });

// A session of the PDF file printer on a page of the printout's size at 72 dpi, writing to a
// file that holds "old".
class PixelSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        pm::SetUseCups(false);
        open = std::make_unique<StPrintSession>(spec);
        session = spec.GetPrintSession();
        format = spec.GetPageFormat();
        const PMRect sheet{0, 0, kPageH, kPageW};
        ASSERT_EQ(PMSetUnadjustedPaperRect(format, &sheet), noErr);
        std::ofstream(pdf) << "old";
        ASSERT_EQ(PMSessionSetDestination(session, spec.GetPrintSettings(), kPMDestinationFile, pdf), noErr);
        ASSERT_EQ(PMSessionBeginDocument(session, spec.GetPrintSettings(), format), noErr);
    }
    void TearDown() override
    {
        open.reset();
        pm::SetUseCups(true);
    }
    // A page with a black square and then the drawing; whether it asks for pixels.
    bool DrawPage(const std::function<void()>& inDrawing)
    {
        EXPECT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
        CGrafPtr port = nullptr;
        EXPECT_EQ(PMSessionGetGraphicsContext(session, &port), noErr);
        if (port == nullptr) return false;
        SetPort(port);
        const Rect square{10, 10, 60, 60};
        PaintRect(&square);
        inDrawing();
        SetPort(nullptr);
        return pm::PageNeedsPixels(session);
    }

    TempDir dir;
    const std::string pdf = dir / "page.pdf";
    LPrintSpec spec;
    std::unique_ptr<StPrintSession> open;
    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
};

// Without the job: a page drawn with xor and ended without being drawn again is refused, and
// the document writes nothing, not even its plain page.
TEST_F(PixelSession, APageThatNeedsPixelsAndIsNotDrawnAgainIsRefusedAndNothingIsWritten)
{
    EXPECT_FALSE(DrawPage([] {}));
    EXPECT_EQ(PMSessionEndPage(session), noErr);
    EXPECT_TRUE(DrawPage([] {
        const Rect over{30, 30, 90, 90};
        PenMode(patXor);
        PaintRect(&over);
    }));
    EXPECT_EQ(PMSessionEndPage(session), kPMGeneralError);
    EXPECT_NE(PMSessionEndDocument(session), noErr);
    EXPECT_EQ(testing_support::ReadAll(pdf), "old");
}

// What only pixels could show, drawn where the page's clip leaves nothing of it, keeps the page
// drawing. (kOver lies below a page of 420 points.)
TEST_F(PixelSession, ShapesThatOnlyPixelsShowClippedAwayLeaveThePageDrawing)
{
    size_t pages = 0;
    for (const PixelCase& c : kCases) {
        if (c.text) continue;
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DrawPage(c.draw));
        EXPECT_EQ(PMSessionEndPage(session), noErr);
        ++pages;
    }
    EXPECT_EQ(PMSessionEndDocument(session), noErr);
    EXPECT_EQ(print_test::PdfPageSizes(pdf).size(), pages);
}

// Xor text wholly outside the clip draws nothing: the page stays drawing.
TEST_F(PixelSession, XorTextClippedAwayLeavesThePageDrawing)
{
    for (const PixelCase& c : kCases) {
        if (!c.text) continue;
        EXPECT_FALSE(DrawPage(c.draw));
        EXPECT_EQ(PMSessionEndPage(session), noErr);
    }
    EXPECT_EQ(PMSessionEndDocument(session), noErr);
}

}  // namespace
