/*
 * Prints a view through a printout into a PDF and checks the page count, the page size and
 * rendered pixels. The fixture fixes the paper and the destination in the shared print
 * specification. Each printing test then builds a printout from resource bytes, installs a view in
 * its placeholder and runs the job. The printout is deleted before the result is read, because
 * that is what hands the view back. The last tests print nothing: they cover page rectangles,
 * print records and the dialogs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"
#include "platform/framework/UReanimator.h"
#include "platform/framework/LPlaceHolder.h"
#include "platform/framework/LPrintout.h"
#include "platform/framework/URegistrar.h"
#include "platform/framework/UPrinting.h"
#include "platform/qd/QuickDraw.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/print/PrintTestSupport.h"

using testing_support::TempDir;

namespace {

// A view two panels high; each panel shows one black square at its own place.
class TwoPanelView : public LView {
public:
    TwoPanelView()
        : LView(SPaneInfo{77, 100, 100, true, true, {}, 0, 0, 0, nullptr}, SViewInfo{{100, 200}, {}, {1, 1}, false})
    {
    }
    // Makes the next drawing throw before anything is painted.
    bool fail = false;
    int drawn = 0;

protected:
    void DrawSelf() override
    {
        ++drawn;
        if (fail) Throw_(err_AssertFailed);
        ForeColor(33);
        const Rect first{10, 10, 30, 30};      // panel 1, near its top-left
        const Rect second{150, 50, 170, 70};   // panel 2, in its middle
        // Both squares are painted for every panel, and the panel being printed decides which one
        // shows. The second starts at 150, so in panel 2 of a view 100 high it lies 50 below the
        // top.
        PaintRect(&first);
        PaintRect(&second);
    }
};

// Packs the pane's values first and the view's after them, in the order the reader takes them. The
// image size equals the frame, so the view is a single panel.
std::vector<UInt8> ViewData(SInt32 id, SInt16 w, SInt16 h, SInt32 left, SInt32 top)
{
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(left).S32(top).S32(0).S32(-1);
    f.S32(w).S32(h).S32(0).S32(0).S32(1).S32(1).U8(0);
    return f.b;
}

constexpr UInt32 kFitToPage = 0x0001;

// A printout of a page's size with a placeholder (pane 910) at (20, 30).
LPrintout* MakePrintout(UInt32 attributes)
{
    ViewResourceBuilder r;
    FieldBytes printout;
    printout.S16(300).S16(400).S32(static_cast<SInt32>(attributes));
    std::vector<UInt8> holder = ViewData(910, 150, 150, 20, 30);
    holder.push_back(0);
    holder.push_back(0);  // alignment: none
    r.Object(LPrintout::class_ID, printout.b).Begin().Object(LPlaceHolder::class_ID, holder).End().Stop();
    SReanimated made = UReanimator::ObjectsFromBytes(r.bytes.data(), static_cast<UInt32>(r.bytes.size()));
    auto* p = dynamic_cast<LPrintout*>(made.view);
    // An object of another type is destroyed here and the caller gets null; otherwise the caller
    // owns the printout and must delete it.
    if (p == nullptr) made.Destroy();
    return p;
}

class Printout : public ::testing::Test {
protected:
    void SetUp() override
    {
        pm::SetUseCups(false);
        setenv("TMPDIR", tmp.path().c_str(), 1);
        RegisterClass_(LPrintout);
        RegisterClass_(LPlaceHolder);
        // The page format and the print session are reached through an open session. Both settings
        // have to outlast it, since the job runs after this one has closed.
        StPrintSession session(spec);
        const PMRect card{0, 0, 420, 300};  // whole points keep the pixel arithmetic plain
        ASSERT_EQ(PMSetUnadjustedPaperRect(spec.GetPageFormat(), &card), noErr);
        ASSERT_EQ(PMSessionSetDestination(spec.GetPrintSession(), spec.GetPrintSettings(), kPMDestinationFile, pdf),
                  noErr);
    }
    // The CUPS switch and TMPDIR belong to the whole process, so they are put back for the tests
    // that follow.
    void TearDown() override
    {
        pm::SetUseCups(true);
        unsetenv("TMPDIR");
    }

    TempDir tmp;
    TempDir out;
    // Must stay declared after the output folder, whose path it is built from.
    const std::string pdf = out / "printout.pdf";
    LPrintSpec spec;
};

TEST_F(Printout, PrintsOnePagePerPanelAndGivesTheViewBack)
{
    // Has to outlive the printout, as the view returns here when the printout is deleted.
    LView home(SPaneInfo{1, 500, 500, true, true, {}, 0, 0, 0, nullptr}, SViewInfo{{500, 500}, {}, {1, 1}, false});
    auto* view = new TwoPanelView;
    view->PutInside(&home);
    view->PlaceInSuperImageAt(40, 60, false);

    LPrintout* printout = MakePrintout(kFitToPage);
    ASSERT_NE(printout, nullptr);
        auto* holder = dynamic_cast<LPlaceHolder*>(printout->FindPaneByID(910));
    ASSERT_NE(holder, nullptr);
    holder->InstallOccupant(view, 0);
    EXPECT_EQ(view->GetSuperView(), holder);
    spec.SetPrintJobParams(1, kPMPrintAllPages, 1);
    UPrinting::DoPrintJob(*printout, spec);
    delete printout;

    // Home again.
    EXPECT_EQ(view->GetSuperView(), &home);

    const auto sizes = print_test::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].width, 300, 0.01);
    // The height is the paper's 420, not the printout's 400.
    EXPECT_NEAR(sizes[0].height, 420, 0.01);
    // The placeholder sits at (20, 30): panel 1's square at (30..50, 40..60), panel 2's at (70..90, 80..100).
    const auto one = print_test::RenderPage(pdf, 1, 72, tmp.path());
    const auto two = print_test::RenderPage(pdf, 2, 72, tmp.path());
    ASSERT_GT(one.width, 100);
    ASSERT_GT(two.width, 100);
    EXPECT_LT(one.at(40, 50), 128);
    EXPECT_GT(one.at(80, 90), 128);
    EXPECT_GT(two.at(40, 50), 128);
    EXPECT_LT(two.at(80, 90), 128);
}

TEST_F(Printout, PrintsOnlyTheChosenPages)
{
    TwoPanelView view;
    LPrintout* printout = MakePrintout(0);
    ASSERT_NE(printout, nullptr);
        dynamic_cast<LPlaceHolder*>(printout->FindPaneByID(910))->InstallOccupant(&view, 0);
    spec.SetPrintJobParams(2, 2, 1);
    UPrinting::DoPrintJob(*printout, spec);
    delete printout;
    EXPECT_EQ(view.GetSuperView(), nullptr);
    // One drawing for one chosen page: page 1 is skipped without being drawn.
    EXPECT_EQ(view.drawn, 1);
    EXPECT_EQ(print_test::PdfPageSizes(pdf).size(), 1u);
}

TEST_F(Printout, FailureWhileDrawingReachesTheCallerAndWritesNothing)
{
    {
        std::ofstream f(pdf);
        f << "old";
    }
    TwoPanelView view;
    view.fail = true;
    LPrintout* printout = MakePrintout(kFitToPage);
    ASSERT_NE(printout, nullptr);
        dynamic_cast<LPlaceHolder*>(printout->FindPaneByID(910))->InstallOccupant(&view, 0);
    try {
        UPrinting::DoPrintJob(*printout, spec);
        ADD_FAILURE() << "no failure";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_AssertFailed);
    }
    // Reached whether or not the job threw, and needed before the view on the stack goes away.
    delete printout;
    std::ifstream f(pdf);
    std::string content;
    f >> content;
    EXPECT_EQ(content, "old");
    EXPECT_FALSE(spec.IsInSession());
}

TEST_F(Printout, PageRectanglesFollowTheResolution)
{
    StPrintSession session(spec);
    StPrintSession nested(spec);  // sessions nest
    PMResolution r{600, 600};
    ASSERT_EQ(PMSetResolution(spec.GetPageFormat(), &r), noErr);
    Rect paper, page;
    spec.GetPaperRect(paper);
    spec.GetPageRect(page);
    // 300 points at 600 dpi are 300 * 600 / 72 = 2500 pixels, and 420 points are 3500.
    EXPECT_EQ(paper.right, 2500);
    EXPECT_EQ(paper.bottom, 3500);
    EXPECT_EQ(page.right, 2500);
    EXPECT_TRUE(spec.IsInSession());

    // The print record carries the page format to another specification.
    Handle record = spec.GetPrintRecord();
    LPrintSpec other;
    other.SetPrintRecord(record);
    other.GetPaperRect(paper);
    EXPECT_EQ(paper.bottom, 3500);
    // A record that is not one changes nothing.
    **record = 'x';
    LPrintSpec third;
    third.SetPrintRecord(record);
    third.GetPaperRect(paper);
    // The damaged record is ignored, so this specification keeps its default paper instead of the
    // 2500 pixels of the record.
    EXPECT_EQ(paper.right, 595);  // A4
    DisposeHandle(record);
}

// Answering false stands for the user cancelling.
bool Cancel(pm::PrintChoice&, UInt32, UInt32) { return false; }

TEST_F(Printout, CancelledPrintDialogAnswersFalse)
{
    pm::SetPrintDialog(&Cancel);
    EXPECT_FALSE(UPrinting::AskPrintJob(spec));
    EXPECT_FALSE(spec.IsInSession());
    // Removing the dialog both sets up the next check and keeps it from reaching later tests.
    pm::SetPrintDialog(nullptr);
    // Without any dialog the platform says so.
    try {
        UPrinting::AskPageSetup(spec);
        ADD_FAILURE();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), kPMNotImplemented);
    }
}

}  // namespace
