// Banded page rendering and the printer-resolution operations.

#include <gtest/gtest.h>

#include <memory>

#include "PowerPlantLibX/Utilities/CPrintPage.h"
#include "PowerPlantLibX/Utilities/CPrintSession.h"
#include "platform/framework/LException.h"
#include "platform/core/MacMemory.h"
#include "platform/framework/LView.h"
#include "platform/framework/UPrinting.h"
#include "platform/print/Printing.h"
#include "tests/platform/qd/QDTestSupport.h"

using namespace qdtest;

namespace {

struct BandCase {
    SInt16 width, height;
    SInt16 bandWidth, bandHeight, columns, rows;
};

TEST(PrintPageLayout, BandsFollowRowLengthAndPixelLimit)
{
    const BandCase cases[] = {
        {4000, 100, 4000, 100, 1, 1},   // 16000 bytes a row still fits one image
        {4100, 100, 2048, 100, 3, 1},   // 16400 bytes: columns of 2048
        {1000, 3000, 1000, 524, 1, 6},  // 0x80000 / 1000 = 524 rows a band
        {1000, 400, 1000, 400, 1, 1},   // below the limit: one band
        {6000, 8400, 2048, 256, 3, 33},
    };
    LView view;
    for (const BandCase& c : cases) {
        CPrintPage page(view, Rect{0, 0, c.height, c.width}, true, 32, false);
        EXPECT_EQ(page.GetBandWidth(), c.bandWidth) << c.width << "x" << c.height;
        EXPECT_EQ(page.GetBandHeight(), c.bandHeight) << c.width << "x" << c.height;
        EXPECT_EQ(page.GetColumnCount(), c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(page.GetRowCount(), c.rows) << c.width << "x" << c.height;
        // The band image never grows with the page: the pixel limit plus its margins.
        Rect b;
        page.GetBandImage()->GetBounds(b);
        EXPECT_LE(SInt32(b.right - b.left - 4) * (b.bottom - b.top - 4), SInt32(CPrintPage::kMaxBandPixels));
    }
}

TEST(PrintPageLayout, RowBytesOfEveryDepth)
{
    EXPECT_EQ(CPrintPage::CalcRowBytes(10, 32), 40);
    EXPECT_EQ(CPrintPage::CalcRowBytes(10, 16), 20);
    EXPECT_EQ(CPrintPage::CalcRowBytes(10, 8), 10);
    EXPECT_EQ(CPrintPage::CalcRowBytes(10, 4), 5);
    EXPECT_EQ(CPrintPage::CalcRowBytes(11, 4), 6);
    EXPECT_EQ(CPrintPage::CalcRowBytes(9, 1), 2);
    EXPECT_EQ(CPrintPage::CalcRowBytes(8, 2), 2);
}

TEST(PrintPageLayout, EmptyPageDrawsNothing)
{
    LView view;
    CPrintPage page(view, Rect{0, 0, 0, 0}, true, 32, false);
    EXPECT_FALSE(page.IsBanded());
    EXPECT_EQ(page.GetBandImage(), nullptr);
    CRegion region;
    EXPECT_FALSE(page.OpenBand(region));
    EXPECT_FALSE(page.NextBand());
}

// A page of 1000 x 3000 pixels rendered into a page-sized image standing for the printer.
class BandedRendering : public ::testing::Test {
protected:
    static constexpr SInt16 kW = 1000, kH = 3000;
    void SetUp() override { printer = std::make_unique<LGWorld>(Rect{0, 0, kH, kW}, 32); }

    // Paints the rectangle black in every band it meets, and one in each band when alsoEach.
    void Render(const Rect& black, bool asPicture, SInt32& sent, SInt32& skipped)
    {
        printer->BeginDrawing();
        {
            CPrintPage page(view, Rect{0, 0, kH, kW}, true, 32, asPicture);
            do {
                CRegion region;
                if (page.OpenBand(region)) {
                    EXPECT_FALSE(page.OpenBand(region)) << "a band is already open";
                    page.BeginDrawing();
                    const RGBColor ink = C(0x000000);
                    RGBForeColor(&ink);
                    PaintRect(&black);
                    page.EndDrawing();
                    page.CloseBand();
                }
            } while (page.NextBand());
            sent = page.GetSentBands();
            skipped = page.GetSkippedBands();
        }
        printer->EndDrawing();
    }
    UInt32 Pixel(SInt32 x, SInt32 y) { return qd::GetPixelRGB(GetPortBitMapForCopyBits(printer->GetMacGWorld()), x, y); }

    LView view;
    std::unique_ptr<LGWorld> printer;
};

TEST_F(BandedRendering, WhiteBandsAreSkippedAndDrawingLandsInPlace)
{
    for (bool asPicture : {false, true}) {
        SetUp();
        SInt32 sent = 0, skipped = 0;
        // Across the boundary of the second and third bands (rows 524 and 1048).
        Render(Rect{1040, 100, 1060, 300}, asPicture, sent, skipped);
        // The margins make neighbouring bands overlap by two pixels: band 1 sees the rows up to 1050.
        EXPECT_EQ(sent, 2) << asPicture;
        EXPECT_EQ(skipped, 4) << asPicture;
        EXPECT_EQ(Pixel(150, 1045), 0x000000u) << asPicture;
        EXPECT_EQ(Pixel(150, 1055), 0x000000u) << asPicture;
        EXPECT_EQ(Pixel(150, 1035), 0xFFFFFFu) << asPicture;
        EXPECT_EQ(Pixel(350, 1045), 0xFFFFFFu) << asPicture;
        EXPECT_EQ(Pixel(150, 2000), 0xFFFFFFu) << asPicture;
    }
}

TEST_F(BandedRendering, ABandThatFailsInTheDestructorFailsThePrintedPage)
{
    UPrinting::TakePageFailure();
    // The band left open is sent as the page goes; one of the allocations on the way (the
    // picture it becomes) fails.
    OSStatus noted = noErr;
    for (SInt32 n = 1; n <= 64 && noted == noErr; ++n) {
        printer->BeginDrawing();
        {
            CPrintPage page(view, Rect{0, 0, 100, 100}, true, 32, true);
            CRegion region;
            ASSERT_TRUE(page.OpenBand(region));
            page.BeginDrawing();
            const Rect black{10, 10, 20, 20};
            PaintRect(&black);
            page.EndDrawing();
            memtest::FailAllocationAfter(n);
        }
        memtest::FailAllocationAfter(0);
        printer->EndDrawing();
        noted = UPrinting::TakePageFailure();
    }
    // Which allocation fails first depends on what earlier drawing left cached: the picture
    // cannot be made (out of memory) or cannot be drawn (its data).
    EXPECT_TRUE(noted == memFullErr || noted == pictureDataErr) << noted;
    EXPECT_EQ(UPrinting::TakePageFailure(), noErr);

    // A band copied to no port at all is not silently lost either.
    {
        CPrintPage page(view, Rect{0, 0, 100, 100}, true, 32, false);
        CRegion region;
        ASSERT_TRUE(page.OpenBand(region));
        page.BeginDrawing();
        const Rect black{10, 10, 20, 20};
        PaintRect(&black);
        page.EndDrawing();
        SetPort(nullptr);
        try {
            page.CloseBand();
            ADD_FAILURE() << "the band was dropped without a word";
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
        }
    }

    // Unwinding from a failure already thrown, the open band is dropped and nothing is noted.
    SetUp();
    printer->BeginDrawing();
    try {
        CPrintPage page(view, Rect{0, 0, 100, 100}, true, 32, true);
        CRegion region;
        ASSERT_TRUE(page.OpenBand(region));
        page.BeginDrawing();
        const Rect black{10, 10, 20, 20};
        PaintRect(&black);
        Throw_(err_AssertFailed);
    } catch (const LException&) {
    }
    printer->EndDrawing();
    EXPECT_EQ(UPrinting::TakePageFailure(), noErr);
    EXPECT_EQ(Pixel(15, 15), 0xFFFFFFu);
}

TEST(PrintPageWhite, AlphaIsNotLookedAtButOnePixelCounts)
{
    LGWorld image(Rect{0, 0, 20, 30}, 32);
    EXPECT_TRUE(CPrintPage::IsWhiteImage(image));
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(image.GetPixMap()));
    const SInt32 rowBytes = GetPixRowBytes(image.GetPixMap());
    base[5 * rowBytes + 7 * 4] = 0x00;  // alpha only
    EXPECT_TRUE(CPrintPage::IsWhiteImage(image));
    base[19 * rowBytes + 29 * 4 + 3] = 0xFE;  // blue of the last pixel
    EXPECT_FALSE(CPrintPage::IsWhiteImage(image));
    LGWorld grey(Rect{0, 0, 4, 4}, 8);
    EXPECT_FALSE(CPrintPage::IsWhiteImage(grey));
}

// Printers of our own making, each with one way of telling its resolutions.
class Resolutions : public ::testing::Test {
protected:
    void SetUp() override
    {
        pm::SetUseCups(false);
        pm::RemoveAddedPrinters();
    }
    void TearDown() override
    {
        pm::RemoveAddedPrinters();
        pm::SetUseCups(true);
    }
    // The answer of GetMaxSquareResolution on the printer, within an outer session.
    SInt16 MaxSquare(const pm::PrinterDescription& p, SInt16 limit)
    {
        pm::AddPrinter(p);
        LPrintSpec spec;
        StPrintSession outer(spec);
        EXPECT_EQ(PMSessionSetCurrentPrinter(spec.GetPrintSession(), p.id), noErr);
        return CPrinting::GetMaxSquareResolution(spec, limit);
    }
};

TEST_F(Resolutions, BestSquareFromEachKindOfReport)
{
    pm::PrinterDescription square;
    square.id = "sq";
    square.resolutions = {{300, 300}, {1200, 1200}};
    square.hasMaxSquare = true;
    square.maxSquare = {1200, 1200};
    EXPECT_EQ(MaxSquare(square, 1440), 1200);
    // Above the limit: the list decides.
    EXPECT_EQ(MaxSquare(square, 600), 300);

    pm::PrinterDescription range;
    range.id = "range";
    // Without a list the range is all it tells.
    range.hasRange = true;
    range.minRange = {300, 300};
    range.maxRange = {2880, 1440};
    EXPECT_EQ(MaxSquare(range, 1440), 1440);
    range.id = "range2";
    range.maxRange = {720, 1200};
    EXPECT_EQ(MaxSquare(range, 1440), 720);

    pm::PrinterDescription listed;
    listed.id = "list";
    listed.resolutions = {{300, 300}, {600, 1200}, {600, 600}, {2400, 2400}};
    EXPECT_EQ(MaxSquare(listed, 1440), 600);
    listed.id = "list2";
    listed.resolutions = {{300, 600}};
    EXPECT_EQ(MaxSquare(listed, 1440), 0);
}

TEST_F(Resolutions, PdfFileRisesTo600AndTheSaverPutsItBack)
{
    LPrintSpec spec;
    PMResolution before{};
    CPrinting::GetResolution(spec, before);
    {
        CPrintResolutionSaver saver(spec);
        EXPECT_EQ(CPrinting::SetMaxSquareResolution(spec, 1440), 600);
        PMResolution now{};
        CPrinting::GetResolution(spec, now);
        EXPECT_EQ(now.hRes, 600);
    }
    PMResolution after{};
    CPrinting::GetResolution(spec, after);
    EXPECT_EQ(after.hRes, before.hRes);
    EXPECT_EQ(after.vRes, before.vRes);
}

TEST_F(Resolutions, ResolutionThatStaysNonSquareIsAnAssertion)
{
    pm::PrinterDescription odd;
    odd.id = "odd";
    odd.resolutions = {{300, 600}};
    pm::AddPrinter(odd);
    LPrintSpec spec;
    StPrintSession outer(spec);
    ASSERT_EQ(PMSessionSetCurrentPrinter(spec.GetPrintSession(), "odd"), noErr);
    EXPECT_TRUE(CPrinting::SetResolution(spec, PMResolution{300, 600}));
    try {
        CPrinting::SetMaxSquareResolution(spec, 1440);
        ADD_FAILURE() << "no exception";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), SInt32('asrt'));
    }
}

}  // namespace
