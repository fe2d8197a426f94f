/*
 * Drives the printing calls from session to finished PDF and checks both the values they return
 * and the file they leave. The fixture makes a session, a page format and print settings; Postcard
 * fills in the format, then PrintPages sets the destination and runs the document, page and
 * drawing calls in the order they need. Most drawing tests read the result back through pdfinfo or
 * pdftoppm, so geometry is checked on the sheet rather than in the calls alone. Printers, dialog
 * hooks and TMPDIR are process-wide state, which is why tests undo what they set.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/MacMemory.h"
#include "platform/print/Printing.h"
#include "platform/qd/QuickDraw.h"
#include "tests/platform/print/PrintTestSupport.h"

using testing_support::TempDir;

namespace {

// Sizes in points, 72 to the inch: 100 mm is about 283.46 and 148 mm about 419.53.
constexpr double kPostcardW = 100 * pm::kPointsPerMM;
constexpr double kPostcardH = 148 * pm::kPointsPerMM;

// A session on the file printer alone, with temporary files kept in a folder of the test.
class PrintingManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        pm::SetUseCups(false);
        pm::RemoveAddedPrinters();
        // Sends temporary files into a folder that LeftoverTempFiles can count, away from those of
        // other processes.
        setenv("TMPDIR", tmp.path().c_str(), 1);
        ASSERT_EQ(PMCreateSession(&session), noErr);
        ASSERT_EQ(PMCreatePageFormat(&format), noErr);
        ASSERT_EQ(PMCreatePrintSettings(&settings), noErr);
    }
    void TearDown() override
    {
        // The session goes last, after the settings and the format that were used with it.
        PMRelease(settings);
        PMRelease(format);
        PMRelease(session);
        // Printers and the CUPS switch outlive the fixture, so both are put back for whichever
        // test runs next in this process.
        pm::RemoveAddedPrinters();
        pm::SetUseCups(true);
        unsetenv("TMPDIR");
    }

    // Sets the format to a postcard without margins of its own; any margins come from the
    // session's current printer, so a test that wants another printer selects it before calling
    // this. A failed ASSERT here ends this helper but not the calling test.
    void Postcard(double dpi, PMOrientation orientation = kPMPortrait)
    {
        // The order is top, left, bottom, right, so the height comes before the width. The paper
        // is given upright and in points even for landscape; the orientation turns it.
        PMRect paper{0, 0, kPostcardH, kPostcardW};
        ASSERT_EQ(PMSetUnadjustedPaperRect(format, &paper), noErr);
        ASSERT_EQ(PMSetOrientation(format, orientation, false), noErr);
        // The resolution also sets the unit of the adjusted rectangles and of drawing: at 144 dpi
        // one unit is half a point.
        PMResolution r{dpi, dpi};
        ASSERT_EQ(PMSetResolution(format, &r), noErr);
        // Validation comes after all the setters, as it fits the whole format to the session's
        // current printer.
        ASSERT_EQ(PMSessionValidatePageFormat(session, format, nullptr), noErr);
    }

    // Paints the rectangle (in millimetres from the page's top-left) black on every page.
    void PrintPages(const std::string& path, int pages, double dpi, double leftMM, double topMM, double rightMM,
                    double bottomMM)
    {
        ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, path), noErr);
        ASSERT_EQ(PMSessionBeginDocument(session, settings, format), noErr);
        for (int i = 0; i < pages; ++i) {
            ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
            // The port is asked for anew on each page, between BeginPage and EndPage, and made
            // current before any drawing.
            CGrafPtr port = nullptr;
            ASSERT_EQ(PMSessionGetGraphicsContext(session, &port), noErr);
            SetPort(port);
            // Millimetres become whole drawing units at the format's resolution, so dpi must be
            // the value given to Postcard: 10 mm at 300 dpi is 118.11, drawn at 118.
            const auto px = [&](double mm) { return static_cast<SInt16>(std::lround(mm * dpi / 25.4)); };
            // A QuickDraw Rect also lists top, left, bottom, right, unlike this helper's
            // parameters, which start with left.
            const Rect r{px(topMM), px(leftMM), px(bottomMM), px(rightMM)};
            ForeColor(33 /* black */);
            PaintRect(&r);
            ASSERT_EQ(PMSessionEndPage(session), noErr);
        }
        ASSERT_EQ(PMSessionEndDocument(session), noErr);
    }

    // Spool files of printer jobs and new files of saves.
    size_t LeftoverTempFiles() const
    {
        // Both folders are searched because spool files follow TMPDIR, while the new file of a
        // save may stand beside its destination.
        size_t n = 0;
        for (const std::string& folder : {tmp.path(), out.path()})
            for (const auto& e : std::filesystem::directory_iterator(folder)) {
                const std::string name = e.path().filename().string();
                if (name.rfind(".qmprint-", 0) == 0 || name.rfind(".qm-save-", 0) == 0) ++n;
            }
        return n;
    }

    TempDir tmp;
    TempDir out;
    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
    PMPrintSettings settings = nullptr;
};

// The parameter is the drawing resolution in dpi; the sheet and the ink must come out the same
// size whatever it is.
class PostcardPdf : public PrintingManager, public ::testing::WithParamInterface<int> {};

TEST_P(PostcardPdf, PageIsExactlyThePostcardAndThePixelsLandWhereDrawn)
{
    const int dpi = GetParam();
    Postcard(dpi);
    Rect page{};
    PMRect pageRect;
    PMGetAdjustedPageRect(format, &pageRect);
    // The page rectangle is in drawing units, not points: at 300 dpi its right edge is about
    // 1181.1. It is not rounded to whole pixels.
    EXPECT_NEAR(pageRect.right, 100.0 / 25.4 * dpi, 1e-6);
    EXPECT_NEAR(pageRect.bottom, 148.0 / 25.4 * dpi, 1e-6);
    (void)page;

    const std::string pdf = out / "card.pdf";
    PrintPages(pdf, 1, dpi, 10, 20, 30, 60);

    const auto sizes = print_test::PdfPageSizes(pdf);
    // An ASSERT, since the lines below index the first entry.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, kPostcardW, 0.01);
    EXPECT_NEAR(sizes[0].height, kPostcardH, 0.01);

    // Rendered at 254 dpi one millimetre is ten pixels.
    const auto img = print_test::RenderPage(pdf, 1, 254, tmp.path());
    // pdftoppm rounds the sheet's edge up.
    ASSERT_NEAR(img.width, 1000, 1);
    // The size check must stop the test, because the probes below read pixels without a range
    // check.
    ASSERT_NEAR(img.height, 1480, 1);
    struct Probe {
        int x, y;
        bool black;
    };
    // The rectangle of 10 to 30 mm by 20 to 60 mm covers x 100 to 300 and y 200 to 600 in this
    // rendering. Probes stay two or more pixels off its edges, since rounding to the drawing grid
    // can move an edge by up to half a drawing unit, about 0.4 pixels at 300 dpi.
    const Probe probes[] = {
        {200, 400, true},  {102, 202, true},  {297, 597, true},  // inside, near both corners
        {97, 400, false},  {303, 400, false},                     // left and right of it
        {200, 197, false}, {200, 603, false},                     // above and below
        {5, 5, false},     {995, 1475, false},                    // the sheet's corners stay white
    };
    for (const Probe& p : probes)
        EXPECT_EQ(img.at(p.x, p.y) < 128, p.black) << "at " << p.x << "," << p.y << " (" << dpi << " dpi)";
    EXPECT_EQ(LeftoverTempFiles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PostcardPdf, ::testing::Values(300, 600));

TEST_F(PrintingManager, LandscapeTurnsThePageAndTheRectangles)
{
    // At 72 dpi a drawing unit is a point, so the rectangles compare directly with the paper size.
    Postcard(72, kPMLandscape);
    PMRect paper, page;
    PMGetAdjustedPaperRect(format, &paper);
    PMGetAdjustedPageRect(format, &page);
    EXPECT_NEAR(paper.right - paper.left, kPostcardH, 1e-9);
    EXPECT_NEAR(paper.bottom - paper.top, kPostcardW, 1e-9);
    EXPECT_NEAR(page.right, kPostcardH, 1e-9);

    const std::string pdf = out / "landscape.pdf";
    // Two pages are printed so that the size of the second, checked below, shows the turn holding
    // beyond the first.
    PrintPages(pdf, 2, 72, 0, 0, 20, 10);
    const auto sizes = print_test::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[1].width, kPostcardH, 0.01);
    EXPECT_NEAR(sizes[1].height, kPostcardW, 0.01);
}

TEST_F(PrintingManager, MarginsPutThePaperRectangleAroundThePage)
{
    pm::PrinterDescription p;
    p.id = "margins";
    p.utf8Name = "Margins";
    // Marked as a file printer so that PrintPages can write a PDF through it.
    p.isFile = true;
    p.resolutions = {{300, 300}};
    // Four different margins, in points, so that a mix-up of two sides changes a result.
    p.marginTop = 10, p.marginLeft = 5, p.marginBottom = 20, p.marginRight = 15;
    pm::AddPrinter(p);
    // The printer must be current before Postcard validates the format, as its margins shape the
    // rectangles.
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "margins"), noErr);
    Postcard(144);
    PMRect paper, page;
    PMGetAdjustedPaperRect(format, &paper);
    PMGetAdjustedPageRect(format, &page);
    // The origin is the page's corner, so the paper starts at minus the margin: 10 pt at 144 dpi
    // is 20 units above it.
    EXPECT_DOUBLE_EQ(paper.top, -20);
    EXPECT_DOUBLE_EQ(paper.left, -10);
    // Measured from the page's left edge, the paper's right side loses the left margin: (283.46 -
    // 5) * 2 is about 556.9. The page loses both side margins, 5 + 15, and in height 10 + 20.
    EXPECT_NEAR(paper.right, (kPostcardW - 5) * 2, 1e-9);
    EXPECT_NEAR(page.right, (kPostcardW - 20) * 2, 1e-9);
    EXPECT_NEAR(page.bottom, (kPostcardH - 30) * 2, 1e-9);

    // Drawn at the page's (0, 0), the ink lies the margins in from the sheet's corner.
    const std::string pdf = out / "margins.pdf";
    PrintPages(pdf, 1, 144, 0, 0, 10, 10);
    // At 72 dpi one pixel is one point, so the square should run from (5, 10) to about (33.5,
    // 38.5); its side is 57 drawing units.
    const auto img = print_test::RenderPage(pdf, 1, 72, tmp.path());
    ASSERT_GT(img.width, 20);
    EXPECT_GT(img.at(2, 20), 128);   // in the left margin (5 pt)
    EXPECT_GT(img.at(20, 7), 128);   // in the top margin (10 pt)
    EXPECT_LT(img.at(8, 14), 128);   // inside the square, which starts there
    EXPECT_LT(img.at(31, 36), 128);
    EXPECT_GT(img.at(36, 20), 128);  // 10 mm is 28 pt wide
}

TEST_F(PrintingManager, PrinterResolutionsAsReported)
{
    pm::PrinterDescription p;
    p.id = "odd";
    p.utf8Name = "Odd";
    // Mixes square and unequal pairs, with a range starting below the smallest pair, so that each
    // query below has a distinct source to draw on. No default is given.
    p.resolutions = {{360, 360}, {720, 360}, {720, 720}, {1440, 720}};
    p.hasRange = true;
    p.minRange = {90, 90};
    p.maxRange = {1440, 720};
    pm::AddPrinter(p);
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "odd"), noErr);
    PMPrinter printer = nullptr;
    ASSERT_EQ(PMSessionGetCurrentPrinter(session, &printer), noErr);

    UInt32 count = 0;
    PMPrinterGetPrinterResolutionCount(printer, &count);
    ASSERT_EQ(count, 4u);
    PMResolution r;
    // The index counts from 1, so 4 is the last entry, and 0 and 5 are both out of range.
    EXPECT_EQ(PMPrinterGetIndexedPrinterResolution(printer, 4, &r), noErr);
    EXPECT_EQ(r.hRes, 1440);
    EXPECT_EQ(r.vRes, 720);
    EXPECT_EQ(PMPrinterGetIndexedPrinterResolution(printer, 0, &r), kPMValueOutOfRange);
    EXPECT_EQ(PMPrinterGetIndexedPrinterResolution(printer, 5, &r), kPMValueOutOfRange);

    // 1440 x 720 is passed over because its sides differ, which leaves 720 x 720.
    EXPECT_EQ(PMPrinterGetPrinterResolution(printer, kPMMaxSquareResolution, &r), noErr);
    EXPECT_EQ(r.hRes, 720);
    // The answer comes from the listed pairs: 360, not the 90 at which the range begins.
    EXPECT_EQ(PMPrinterGetPrinterResolution(printer, kPMMinSquareResolution, &r), noErr);
    EXPECT_EQ(r.hRes, 360);
    EXPECT_EQ(PMPrinterGetPrinterResolution(printer, kPMMaxRange, &r), noErr);
    EXPECT_EQ(r.vRes, 720);
    // A printer without a default resolution reports a missing entry rather than picking one from
    // the list.
    EXPECT_EQ(PMPrinterGetPrinterResolution(printer, kPMDefaultResolution, &r), kPMNoSuchEntry);

    // The file printer offers square resolutions up to 600 dpi.
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "file"), noErr);
    PMSessionGetCurrentPrinter(session, &printer);
    EXPECT_TRUE(PMPrinterIsFile(printer));
    EXPECT_EQ(PMPrinterGetPrinterResolution(printer, kPMMaxSquareResolution, &r), noErr);
    EXPECT_EQ(r.hRes, 600);
    EXPECT_EQ(PMSessionSetCurrentPrinter(session, "no such printer"), kPMInvalidParameter);
}

TEST_F(PrintingManager, ValidationBringsAResolutionAboveThePrintersDown)
{
    // 2400 is accepted by the setter, which knows no printer; the limit is applied when the format
    // is validated against the session.
    PMResolution r{2400, 2400};
    ASSERT_EQ(PMSetResolution(format, &r), noErr);
    Boolean changed = false;
    ASSERT_EQ(PMSessionValidatePageFormat(session, format, &changed), noErr);
    EXPECT_TRUE(changed);
    PMGetResolution(format, &r);
    EXPECT_EQ(r.hRes, 600);
    // Validating again must find nothing to do, which shows that the first pass left a format fit
    // for the printer.
    ASSERT_EQ(PMSessionValidatePageFormat(session, format, &changed), noErr);
    EXPECT_FALSE(changed);

    // One zero side is enough for a refusal, and the format keeps its earlier 600.
    PMResolution bad{0, 300};
    EXPECT_EQ(PMSetResolution(format, &bad), kPMValueOutOfRange);
    PMGetResolution(format, &r);
    EXPECT_EQ(r.hRes, 600);
}

TEST_F(PrintingManager, PageRangeKeepsTheChosenPagesInside)
{
    UInt32 first = 0, last = 0, copies = 0, lo = 0, hi = 0;
    PMGetFirstPage(settings, &first);
    PMGetLastPage(settings, &last);
    PMGetCopies(settings, &copies);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, kPMPrintAllPages);
    EXPECT_EQ(copies, 1u);

    // The first page is set outside the coming range on purpose: with pages 1 to 3 allowed, 5 is
    // pulled back to 3.
    ASSERT_EQ(PMSetFirstPage(settings, 5, false), noErr);
    ASSERT_EQ(PMSetPageRange(settings, 1, 3), noErr);
    PMGetFirstPage(settings, &first);
    PMGetLastPage(settings, &last);
    PMGetPageRange(settings, &lo, &hi);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, kPMPrintAllPages);  // "all pages" stays all
    EXPECT_EQ(hi, 3u);
    // A range that ends before it starts is refused, as are zero copies.
    EXPECT_EQ(PMSetPageRange(settings, 4, 2), kPMValueOutOfRange);
    EXPECT_EQ(PMSetCopies(settings, 0, false), kPMValueOutOfRange);
}

TEST_F(PrintingManager, FlattenedPageFormatComesBackAndDamagedOnesAreRefused)
{
    Postcard(600, kPMLandscape);
    Handle flat = nullptr;
    ASSERT_EQ(PMFlattenPageFormat(format, &flat), noErr);
    PMPageFormat back = nullptr;
    ASSERT_EQ(PMUnflattenPageFormat(flat, &back), noErr);
    PMRect a, b;
    PMGetAdjustedPaperRect(format, &a);
    PMGetAdjustedPaperRect(back, &b);
    EXPECT_DOUBLE_EQ(a.right, b.right);
    EXPECT_DOUBLE_EQ(a.bottom, b.bottom);
    PMOrientation o = 0;
    PMGetOrientation(back, &o);
    EXPECT_EQ(o, kPMLandscape);
    // Only the copy is released here; TearDown releases the original format.
    PMRelease(back);

    const Size size = GetHandleSize(flat);
    // One way to spoil the flat form: cut it to length and, unless offset is -1, overwrite the
    // byte at offset with value.
    struct Damage {
        const char* what;
        Size length;
        int offset;
        UInt8 value;
    };
    // The offsets follow the flat layout, in which byte 5 belongs to the version, byte 7 to the
    // orientation, and the paper width starts at 8. Ten bytes therefore end inside the width. A
    // change to that layout must be carried over here.
    const Damage cases[] = {
        {"truncated", size - 1, -1, 0},  // the name runs past the end
        {"too short", 10, -1, 0},
        {"not ours", size, 0, 'X'},
        {"newer version", size, 5, 9},
        {"orientation 7", size, 7, 7},
        {"paper width NaN", size, 8, 0xFF},
    };
    for (const Damage& d : cases) {
        Handle copy = flat;
        // HandToHand replaces the handle in copy with a new one holding the same bytes, so flat
        // stays whole for the next case.
        ASSERT_EQ(HandToHand(&copy), noErr);
        if (d.offset >= 0) {
            (*copy)[d.offset] = static_cast<char>(d.value);
            // A NaN needs its second byte set as well: 0xFF 0xF8 at the head of a big-endian
            // double fills the exponent and leaves a nonzero fraction.
            if (d.offset == 8) (*copy)[9] = static_cast<char>(0xF8);
        }
        SetHandleSize(copy, d.length);
        PMPageFormat f = nullptr;
        EXPECT_EQ(PMUnflattenPageFormat(copy, &f), kPMInvalidPageFormat) << d.what;
        // A refusal must also leave the result null, so the caller has nothing to release.
        EXPECT_EQ(f, nullptr) << d.what;
        DisposeHandle(copy);
    }
    DisposeHandle(flat);
}

TEST_F(PrintingManager, CancelledOrFailedDocumentLeavesTheOldFileAlone)
{
    const std::string pdf = out / "kept.pdf";
    {
        // The inner block closes the stream, so the old text is on disk before printing starts.
        std::ofstream f(pdf);
        f << "old";
    }
    Postcard(72);
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, pdf), noErr);
    // Both endings run in one session, so the second pass also shows that a cancelled document
    // does not block the next.
    for (OSStatus reason : {OSStatus{kPMCancel}, OSStatus{kPMGeneralError}}) {
        ASSERT_EQ(PMSessionBeginDocument(session, settings, format), noErr);
        ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
        PMSessionSetError(session, reason);
        PMSessionEndPage(session);
        // Cancelling counts as a normal end and gives noErr, while another error set on the
        // session comes back from EndDocument.
        EXPECT_EQ(PMSessionEndDocument(session), reason == kPMCancel ? OSStatus{noErr} : reason);
        std::ifstream f(pdf);
        std::string content;
        f >> content;
        EXPECT_EQ(content, "old");
    }
    EXPECT_EQ(LeftoverTempFiles(), 0u);
}

TEST_F(PrintingManager, PrintingOverAFileKeepsItsPermissionsAndALinkToIt)
{
    const std::string pdf = out / "card.pdf";
    {
        std::ofstream f(pdf);
        f << "old";
    }
    ::chmod(pdf.c_str(), 0600);
    // The link's target is relative, so it is resolved in the link's own folder.
    ASSERT_EQ(::symlink("card.pdf", (out / "link.pdf").c_str()), 0);
    Postcard(72);
    PrintPages(out / "link.pdf", 1, 72, 10, 10, 20, 20);
    // Printing went through the link, so the PDF must be found under the target's name.
    EXPECT_EQ(print_test::PdfPageSizes(pdf).size(), 1u);
    struct stat st{};
    // lstat looks at the link itself; a save that renamed its new file over the link would leave a
    // regular file here. The later stat looks at the target.
    ASSERT_EQ(::lstat((out / "link.pdf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(LeftoverTempFiles(), 0u);
}

TEST_F(PrintingManager, FileThatCannotBeWrittenFailsTheDocument)
{
    Postcard(72);
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, out / "missing/folder/x.pdf"), noErr);
    // The destination is tried when the document begins, so a bad path is known before any page is
    // drawn; with no document open, a page is then out of scope.
    EXPECT_NE(PMSessionBeginDocument(session, settings, format), noErr);
    EXPECT_EQ(PMSessionBeginPage(session, format, nullptr), kPMOutOfScope);
}

TEST_F(PrintingManager, JobForAQueueNobodyServesFailsCleanly)
{
    pm::PrinterDescription p;
    // Not a file printer, so the job has to be handed to a queue, and none has this name.
    p.id = "quellmarin-test-no-such-queue";
    p.utf8Name = "Nobody";
    p.resolutions = {{300, 300}};
    pm::AddPrinter(p);
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, p.id), noErr);
    Postcard(72);
    ASSERT_EQ(PMSessionBeginDocument(session, settings, format), noErr);
    ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
    ASSERT_EQ(PMSessionEndPage(session), noErr);
    // The pages succeed because they are merely collected; the failure appears when the finished
    // job is handed over. It stays readable on the session, and the spool file must be gone even
    // so.
    EXPECT_EQ(PMSessionEndDocument(session), kPMGeneralError);
    EXPECT_EQ(PMSessionError(session), kPMGeneralError);
    EXPECT_EQ(LeftoverTempFiles(), 0u);
}

TEST_F(PrintingManager, StandardPapersIncludeThePostcard)
{
    const pm::PaperSize* card = pm::FindPaper("jpn_hagaki_100x148mm");
    ASSERT_NE(card, nullptr);
    // 100 mm * 72 / 25.4, kept as an exact fraction of a point rather than rounded to 283.
    EXPECT_NEAR(card->width, 283.46456692913387, 1e-9);
    EXPECT_NEAR(card->height, 419.5275590551181, 1e-9);
    EXPECT_EQ(pm::MediaNameForSize(kPostcardW, kPostcardH), "jpn_hagaki_100x148mm");
    // A size that matches no standard paper is named by its millimetres: whole values carry no
    // decimals, and 90.5 keeps its one.
    EXPECT_EQ(pm::MediaNameForSize(90 * pm::kPointsPerMM, 50 * pm::kPointsPerMM), "custom_paper_90x50mm");
    EXPECT_EQ(pm::MediaNameForSize(90.5 * pm::kPointsPerMM, 50 * pm::kPointsPerMM), "custom_paper_90.5x50mm");
}

// ---- the dialogs' seam ----

bool gDialogAnswer = false;
// The dialog hooks are plain functions without a context argument, so the test passes the answer
// in and reads the page limits back through globals.
pm::PrintChoice gDialogChoice;
UInt32 gSeenMin = 0, gSeenMax = 0;

bool FakePrintDialog(pm::PrintChoice& ioChoice, UInt32 minPage, UInt32 maxPage)
{
    gSeenMin = minPage;
    gSeenMax = maxPage;
    // A cancelled dialog leaves the caller's choice untouched.
    if (gDialogAnswer) ioChoice = gDialogChoice;
    return gDialogAnswer;
}

bool FakePageSetup(pm::PageSetupChoice& ioChoice)
{
    ioChoice.paperPWG = "jpn_hagaki_100x148mm";
    ioChoice.orientation = kPMLandscape;
    return true;
}

TEST_F(PrintingManager, PrintDialogChoiceReachesTheSettingsAndCancelChangesNothing)
{
    // Starts as true so that the check below proves the call clears it even when no dialog is
    // installed.
    Boolean accepted = true;
    pm::SetPrintDialog(nullptr);
    EXPECT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), kPMNotImplemented);
    EXPECT_FALSE(accepted);

    pm::SetPrintDialog(&FakePrintDialog);
    // The allowed range becomes the dialog's page limits, so the fake should see 6 as the highest
    // page.
    PMSetPageRange(settings, 1, 6);
    gDialogAnswer = false;
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), noErr);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(gSeenMax, 6u);
    UInt32 copies = 0;
    PMGetCopies(settings, &copies);
    EXPECT_EQ(copies, 1u);

    gDialogAnswer = true;
    // Copies, first page and last page are 3, 2 and 4, all different, so that swapped fields would
    // show.
    gDialogChoice = {"file", 3, 2, 4, true, out / "chosen.pdf"};
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), noErr);
    EXPECT_TRUE(accepted);
    UInt32 first = 0, last = 0;
    PMGetCopies(settings, &copies);
    PMGetFirstPage(settings, &first);
    PMGetLastPage(settings, &last);
    EXPECT_EQ(copies, 3u);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 4u);
    std::string path;
    PMSessionCopyDestinationLocation(session, settings, &path);
    EXPECT_EQ(path, out / "chosen.pdf");

    // A choice the settings cannot take is an error, not a silent half-change.
    gDialogChoice.lastPage = 1;
    // The first page is still 2, so a last page of 1 makes a backwards range.
    EXPECT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), kPMValueOutOfRange);
    EXPECT_FALSE(accepted);
    // The hook is process-wide and is taken out again, so that no later test meets the fake.
    pm::SetPrintDialog(nullptr);

    pm::SetPageSetupDialog(&FakePageSetup);
    ASSERT_EQ(PMSessionPageSetupDialog(session, format, &accepted), noErr);
    EXPECT_TRUE(accepted);
    PMRect paper;
    PMGetAdjustedPaperRect(format, &paper);
    // The fake picks a landscape postcard, so the long side, 148 mm or about 419.53 pt, becomes
    // the width.
    EXPECT_NEAR(paper.right, kPostcardH, 1e-9);
    pm::SetPageSetupDialog(nullptr);
}

}  // namespace
