// Print jobs on a screen: the printing status window and its cancel, the printing hooks, and
// failures of a job reaching the caller.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/framework/LApplication.h"
#include "platform/framework/LException.h"
#include "platform/framework/LPlaceHolder.h"
#include "platform/framework/LPrintout.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StPrintStatus.h"
#include "platform/framework/UPrinting.h"
#include "platform/framework/UReanimator.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"
#include "tests/platform/print/PrintTestSupport.h"

namespace {

using testing_support::TempDir;

// A view of n panels of 100 x 100; it says which panels it printed, and draws only through
// the printing hooks.
class PanelsView : public LView {
public:
    PanelsView(PaneIDT id, SInt32 panels, SInt32 left = 0, SInt32 top = 0)
        : LView(SPaneInfo{id, 100, 100, true, true, {}, left, top, 0, nullptr},
                SViewInfo{{100, 100 * panels}, {}, {1, 1}, false})
    {
    }
    std::vector<UInt32> panels;  // the vertical panel of each page printed
    std::function<void(UInt32 page)> onPage;
    int drawn = 0;

    void PrintPanelSelf(const PanelSpec& inPanel) override
    {
        panels.push_back(inPanel.vertIndex);
        if (onPage) onPage(inPanel.pageNumber);
    }

protected:
    void DrawSelf() override { ++drawn; }
};

// A pane that paints its whole frame black when printed.
class InkPane : public LPane {
public:
    InkPane(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, Boolean visible = true)
        : LPane(SPaneInfo{id, w, h, visible, true, {}, left, top, 0, nullptr})
    {
    }
    int printed = 0;
    void PrintPanelSelf(const PanelSpec&) override
    {
        ++printed;
        Rect frame;
        CalcLocalFrameRect(frame);
        // Wider than the pane: only the pane's own part may reach the page.
        InsetRect(&frame, -40, -40);
        ForeColor(33);
        PaintRect(&frame);
    }
};

std::vector<UInt8> ViewData(SInt32 id, SInt16 w, SInt16 h, SInt32 left, SInt32 top)
{
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(left).S32(top).S32(0).S32(-1);
    f.S32(w).S32(h).S32(0).S32(0).S32(1).S32(1).U8(0);
    return f.b;
}

// A printout of 300 x 420 points with a placeholder (pane 910) at (20, 30).
LPrintout* MakePrintout()
{
    ViewResourceBuilder r;
    FieldBytes printout;
    printout.S16(300).S16(420).S32(0);
    std::vector<UInt8> holder = ViewData(910, 150, 150, 20, 30);
    holder.push_back(0);
    holder.push_back(0);
    r.Object(LPrintout::class_ID, printout.b).Begin().Object(LPlaceHolder::class_ID, holder).End().Stop();
    SReanimated made = UReanimator::ObjectsFromBytes(r.bytes.data(), static_cast<UInt32>(r.bytes.size()));
    auto* p = dynamic_cast<LPrintout*>(made.view);
    if (p == nullptr) made.Destroy();
    return p;
}

struct App : LApplication {};

class PrintJob : public WindowHarness {
protected:
    void SetUp() override
    {
        WindowHarness::SetUp();
        const std::string resPath = std::string(QM_BINARY_DIR) + "/tests/platform/framework/print-status.rsrc";
        FSRef ref;
        ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(resPath.c_str()), &ref, nullptr), noErr);
        ASSERT_EQ(FSOpenResourceFile(&ref, 0, nullptr, fsRdPerm, &mStatusRes), noErr);
        pm::SetUseCups(false);
        setenv("TMPDIR", tmp.path().c_str(), 1);
        {
            StPrintSession session(spec);
            const PMRect card{0, 0, 420, 300};
            ASSERT_EQ(PMSetUnadjustedPaperRect(spec.GetPageFormat(), &card), noErr);
            ASSERT_EQ(PMSessionSetDestination(spec.GetPrintSession(), spec.GetPrintSettings(), kPMDestinationFile, pdf),
                      noErr);
        }
        std::ofstream(pdf) << "old";
        printout = MakePrintout();
        ASSERT_NE(printout, nullptr);
        holder = dynamic_cast<LPlaceHolder*>(printout->FindPaneByID(910));
        ASSERT_NE(holder, nullptr);
    }
    void TearDown() override
    {
        if (holder) holder->RemoveOccupant();
        delete printout;
        pm::SetUseCups(true);
        unsetenv("TMPDIR");
        WindowHarness::TearDown();
    }

    std::string OldFile() const
    {
        std::ifstream f(pdf);
        std::string content;
        f >> content;
        return content;
    }
    // Everything in the output folder and the temporary folder (spool files).
    std::vector<std::string> FilesLeft() const
    {
        std::vector<std::string> names;
        for (const auto& dir : {out.path(), tmp.path()})
            for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }
    static LWindow* StatusWindow()
    {
        const std::string title = cp932::FromUTF8("印刷中");
        for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w)) {
            Str255 t;
            GetWTitle(w, t);
            if (IsWindowVisible(w) && title == std::string(reinterpret_cast<const char*>(t + 1), t[0]))
                return LWindow::FetchWindowObject(w);
        }
        return nullptr;
    }
    static std::string Caption(LWindow* window, PaneIDT id)
    {
        Str255 text;
        window->FindPaneByID(id)->GetDescriptor(text);
        return cp932::ToUTF8(text);
    }

    App app;
    TempDir tmp;
    TempDir out;
    const std::string pdf = out / "printout.pdf";
    LPrintSpec spec;
    LPrintout* printout = nullptr;
    LPlaceHolder* holder = nullptr;
    ResFileRefNum mStatusRes = kResFileNotOpened;
};

TEST_F(PrintJob, TheStatusWindowSaysWhichPageOfHowManyAndGoesWhenTheJobEnds)
{
    PanelsView view(77, 5);
    holder->InstallOccupant(&view, 0);
    std::vector<std::string> lines;
    view.onPage = [&](UInt32) {
        LWindow* status = StatusWindow();
        ASSERT_NE(status, nullptr);
        lines.push_back(Caption(status, StPrintStatus::kProgressCaption));
    };
    spec.SetPrintJobParams(2, 4, 1);
    EXPECT_TRUE(UPrinting::DoPrintJob(*printout, spec));
    EXPECT_EQ(lines, (std::vector<std::string>{"3 枚中 1 枚目を印刷しています…", "3 枚中 2 枚目を印刷しています…",
                                               "3 枚中 3 枚目を印刷しています…"}));
    EXPECT_EQ(StatusWindow(), nullptr);
    EXPECT_EQ(print_test::PdfPageSizes(pdf).size(), 3u);
    EXPECT_EQ(view.drawn, 0) << "printing goes through the hooks, not Draw";
}

// How the user stops a job, and how many of its pages had been printed by then.
struct CancelCase {
    const char* how;
    std::string script;  // played from the start of the job
    UInt32 clickAfter;   // or: a click on the Cancel button once this page has been printed
    size_t pagesPrinted;
};

TEST_F(PrintJob, ACancelStopsAfterTheCurrentPageAndLeavesNoFile)
{
    const CancelCase cases[] = {
        {"Escape once the window shows", "waitfor window \"印刷中\"\nkey escape\n", 0, 0},
        {"Escape after page 2", "waitfor printed 2\nkey escape\n", 0, 2},
        {"Command-period after page 1", "waitfor printed 1\nkey . cmd\n", 0, 1},
        {"the Cancel button after page 3", "", 3, 3},
        {"Escape after the last page", "waitfor printed 5\nkey escape\n", 0, 5},
    };
    for (const CancelCase& c : cases) {
        PanelsView view(77, 5);
        holder->InstallOccupant(&view, 0);
        if (!c.script.empty()) Script(c.script);
        // The click comes while page clickAfter prints, so it is taken once that page is done.
        view.onPage = [&](UInt32 page) {
            if (c.clickAfter == 0 || page != c.clickAfter) return;
            LWindow* status = StatusWindow();
            ASSERT_NE(status, nullptr);
            Rect button;
            status->FindPaneByID(StPrintStatus::kCancelButton)->CalcPortFrameRect(button);
            Point at{static_cast<SInt16>((button.top + button.bottom) / 2),
                     static_cast<SInt16>((button.left + button.right) / 2)};
            status->PortToGlobalPoint(at);
            EXPECT_EQ(at, (Point{214, 446})) << "where docs/printing.md says the button is";
            Script("click " + std::to_string(at.h) + " " + std::to_string(at.v) + "\n");
        };
        spec.SetPrintJobParams(1, kPMPrintAllPages, 1);
        EXPECT_FALSE(UPrinting::DoPrintJob(*printout, spec)) << c.how;
        EXPECT_EQ(view.panels.size(), c.pagesPrinted) << c.how;
        EXPECT_EQ(OldFile(), "old") << c.how;
        EXPECT_EQ(FilesLeft(), std::vector<std::string>{"printout.pdf"}) << c.how;
        EXPECT_EQ(StatusWindow(), nullptr) << c.how;
        EXPECT_FALSE(spec.IsInSession()) << c.how;
        holder->RemoveOccupant();
        screen.SetScript({});
    }
}

TEST_F(PrintJob, ACancelledJobForAQueueIsNeverSubmitted)
{
    // A queue nobody serves: a job submitted to it would fail the print.
    pm::PrinterDescription queue;
    queue.id = "quellmarin-test-no-such-queue";
    queue.utf8Name = "Nobody";
    queue.resolutions = {{72, 72}};
    pm::AddPrinter(queue);
    // The printer chosen holds for the session, as from the print dialog to the job.
    StPrintSession session(spec);
    ASSERT_EQ(PMSessionSetCurrentPrinter(spec.GetPrintSession(), queue.id), noErr);
    ASSERT_EQ(PMSessionSetDestination(spec.GetPrintSession(), spec.GetPrintSettings(), kPMDestinationPrinter, ""),
              noErr);
    PanelsView view(77, 3);
    holder->InstallOccupant(&view, 0);
    spec.SetPrintJobParams(1, kPMPrintAllPages, 1);
    Script("waitfor printed 2\nkey escape\n");
    EXPECT_FALSE(UPrinting::DoPrintJob(*printout, spec));
    EXPECT_EQ(view.panels.size(), 2u);
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{"printout.pdf"}) << "the spool file is gone";
    // Not cancelled, the same job reaches the queue and fails there.
    EXPECT_THROW(UPrinting::DoPrintJob(*printout, spec), LException);
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{"printout.pdf"});
    pm::RemoveAddedPrinters();
}

TEST_F(PrintJob, OtherInputWaitsForTheEndOfTheJobAndEscapeStillCancels)
{
    PanelsView view(77, 8);
    holder->InstallOccupant(&view, 0);
    Script("waitfor printed 1\nkey a\nkey q cmd\nkey escape\n");
    spec.SetPrintJobParams(1, kPMPrintAllPages, 1);
    EXPECT_FALSE(UPrinting::DoPrintJob(*printout, spec));
    EXPECT_LT(view.panels.size(), 8u);
    EXPECT_EQ(OldFile(), "old");
    // The keys typed while the job ran are there for the event loop, in their order.
    EventRecord e;
    ASSERT_TRUE(GetNextEvent(keyDownMask, &e));
    EXPECT_EQ(e.message & charCodeMask, UInt32{'a'});
    ASSERT_TRUE(GetNextEvent(keyDownMask, &e));
    EXPECT_EQ(e.message & charCodeMask, UInt32{'q'});
    EXPECT_TRUE(e.modifiers & cmdKey);
    EXPECT_FALSE(GetNextEvent(keyDownMask, &e));
}

TEST_F(PrintJob, WithoutTheWindowResourceTheJobPrintsAsBefore)
{
    CloseResFile(mStatusRes);
    PanelsView view(77, 2);
    holder->InstallOccupant(&view, 0);
    Script("key escape\n");
    spec.SetPrintJobParams(1, kPMPrintAllPages, 1);
    EXPECT_TRUE(UPrinting::DoPrintJob(*printout, spec));
    EXPECT_EQ(view.panels.size(), 2u);
    EXPECT_EQ(print_test::PdfPageSizes(pdf).size(), 2u);
}

TEST_F(PrintJob, EveryViewOfTheTreePrintsItsPanelThroughTheHooksClippedToWhatShows)
{
    // The occupant has three panels; a view beside the placeholder has four, so the job has
    // four pages and the occupant prints its last panel again on the fourth.
    PanelsView occupant(77, 3);
    auto* visible = new InkPane(1, 20, 20, 10, 10);
    auto* hidden = new InkPane(2, 20, 20, 50, 50, false);
    visible->PutInside(&occupant);
    hidden->PutInside(&occupant);
    holder->InstallOccupant(&occupant, 0);
    auto* beside = new PanelsView(78, 4);
    beside->PutInside(printout);
    // A pane reaching out of its view: only the view's part prints.
    auto* edge = new InkPane(3, 40, 40, 0, 0);
    edge->PutInside(beside);
    edge->PlaceInSuperImageAt(80, 80, false);
    beside->PlaceInSuperImageAt(180, 300, false);
    // A hidden view prints nothing and makes no pages.
    auto* hiddenView = new PanelsView(79, 6);
    hiddenView->PutInside(printout);
    hiddenView->Hide();

    EXPECT_EQ(printout->CountPages(), 4u);
    spec.SetPrintJobParams(1, kPMPrintAllPages, 1);
    EXPECT_TRUE(UPrinting::DoPrintJob(*printout, spec));
    EXPECT_EQ(occupant.panels, (std::vector<UInt32>{1, 2, 3, 3}));
    EXPECT_EQ(beside->panels, (std::vector<UInt32>{1, 2, 3, 4}));
    EXPECT_EQ(visible->printed, 1) << "on the first panel only: the others show the rest of the image";
    EXPECT_EQ(hidden->printed, 0);
    EXPECT_TRUE(hiddenView->panels.empty());
    EXPECT_EQ(occupant.drawn + beside->drawn, 0);

    ASSERT_EQ(print_test::PdfPageSizes(pdf).size(), 4u);
    const auto page = print_test::RenderPage(pdf, 1, 72, tmp.path());
    ASSERT_EQ(page.width, 300);
    // The visible pane at (30..50, 40..60) in the placeholder at (20, 30); its paint reaches no
    // further than the pane.
    EXPECT_LT(page.at(40, 50), 128);
    EXPECT_GT(page.at(25, 35), 128);
    EXPECT_GT(page.at(80, 90), 128);  // the hidden one
    // The edge pane in the view at (180, 300): from (260, 380) to the view's edge at (280, 400).
    EXPECT_LT(page.at(270, 390), 128);
    EXPECT_GT(page.at(285, 390), 128);
    EXPECT_GT(page.at(270, 405), 128);
    EXPECT_GT(page.at(255, 375), 128);
}

TEST_F(PrintJob, FailuresReachTheCallerAndLeaveTheOldFile)
{
    PanelsView view(77, 3);
    holder->InstallOccupant(&view, 0);
    spec.SetPrintJobParams(1, kPMPrintAllPages, 1);

    // What cannot be thrown where it happens (a destructor) fails the page all the same.
    view.onPage = [](UInt32 page) {
        if (page == 2) UPrinting::NotePageFailure(ioErr);
    };
    try {
        UPrinting::DoPrintJob(*printout, spec);
        ADD_FAILURE() << "reported as printed";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), ioErr);
    }
    EXPECT_EQ(view.panels.size(), 2u);
    EXPECT_EQ(OldFile(), "old");
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{"printout.pdf"});
    EXPECT_EQ(StatusWindow(), nullptr);
    view.onPage = nullptr;

    // A PDF that cannot be written all the way (the disk full, here a file size limit).
    {
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 600;
        setrlimit(RLIMIT_FSIZE, &small);
        OSStatus err = noErr;
        try {
            UPrinting::DoPrintJob(*printout, spec);
        } catch (const LException& e) {
            err = static_cast<OSStatus>(e.GetErrorCode());
        }
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(err, ioErr);
    }
    EXPECT_EQ(OldFile(), "old");
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{"printout.pdf"});

    // A folder that is not there.
    {
        StPrintSession session(spec);
        ASSERT_EQ(PMSessionSetDestination(spec.GetPrintSession(), spec.GetPrintSettings(), kPMDestinationFile,
                                          out / "missing/printout.pdf"),
                  noErr);
    }
    try {
        UPrinting::DoPrintJob(*printout, spec);
        ADD_FAILURE() << "reported as printed";
    } catch (const LException& e) {
        EXPECT_NE(e.GetErrorCode(), 0);
    }
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{"printout.pdf"});
}

}  // namespace
