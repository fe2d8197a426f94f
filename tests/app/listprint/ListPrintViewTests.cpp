// The address list's print mode inside the program: the check boxes choose the columns at once,
// the preview takes the paper's shape after page setup, printing needs a column, and the print
// copy prints the selected records only.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "address/CAddressFile.h"
#include "app/CAddrBookView.h"
#include "app/CAddrListPrintView.h"
#include "app/CApplication.h"
#include "addressee/CAddressListPrintSite.h"
#include "card/PrintUtils.h"
#include "platform/framework/LControl.h"
#include "platform/framework/UPrinting.h"
#include "platform/print/Printing.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::SJP;

namespace {

std::string gPrintPath;
int gPrintDialogs = 0;
// Answers the print dialog at once, as if Print had been pressed with the file printer chosen. The
// path is read when the dialog is asked for, so a test may change gPrintPath after SetUp. The
// count shows whether printing got as far as the dialog.
bool PrintToFile(pm::PrintChoice& ioChoice, UInt32, UInt32)
{
    ++gPrintDialogs;
    ioChoice.printerID = "file";
    ioChoice.toFile = true;
    ioChoice.filePath = gPrintPath;
    return true;
}

// SetUp does not reset this one, so a test that chooses landscape puts portrait back before it
// ends.
PMOrientation gOrientation = kPMPortrait;
// The paper is A4 on each call, so between two page setups only the orientation can change the
// preview's shape.
bool ChooseOrientation(pm::PageSetupChoice& ioChoice)
{
    ioChoice.paperPWG = "iso_a4_210x297mm";
    ioChoice.orientation = gOrientation;
    return true;
}

class ListPrintViewTest : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        pm::SetUseCups(false);
        std::filesystem::create_directories(dir / "data/Quellmarin");
        // Both variables are set before the book's spec is made and the program is built, so that
        // data and settings go to the temporary folder and not to the user's own.
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "data").c_str(), 1);
        CAddressDoc doc;
        for (int i = 0; i < 20; ++i) {
            SAddressData r;
            r.SetField(kAddrName, SJP("名前" + std::to_string(i + 1)));
            doc.AddData(r);
        }
        // The book's name matters later: the print job is expected to carry it.
        ASSERT_EQ(CAddressFile::MakeSpec(spec, SJP("Quellmarin 住所録")), noErr);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
        app = std::make_unique<CApplication>();
        window = app->GetMainWindow();
        window->SwitchView(kAddressBookViewID);
        book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
        ASSERT_NE(book, nullptr);
        // Records 1, 5 and 9 selected, as the list leaves them.
        book->SwitchMode(CAddrBookView::kListMode);
        for (SInt32 i : {0, 4, 8}) book->GetDocument()->SetSelect(i, true);
        // The selection is made in the document before the switch, so the print mode opens on a
        // book with three of its twenty records chosen.
        book->SwitchMode(CAddrBookView::kListPrintMode);
        view = dynamic_cast<CAddrListPrintView*>(book->GetCurrentView());
        ASSERT_NE(view, nullptr);
        gPrintPath = dir / "list.pdf";
        gPrintDialogs = 0;
        pm::SetPrintDialog(&PrintToFile);
        pm::SetPageSetupDialog(&ChooseOrientation);
    }
    void TearDown() override
    {
        pm::SetPrintDialog(nullptr);
        pm::SetPageSetupDialog(nullptr);
        EventRecord idle{};
        LPeriodical::DevoteTimeToIdlers(idle);
        app.reset();
        // The paper and page rectangles are kept outside the program object, so a landscape page
        // from one test would otherwise reach the next.
        ClearPaperRect();
        ClearPageRect();
        pm::SetUseCups(true);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        StartupHarness::TearDown();
    }
    // The id must belong to a control in the view, because the result is dereferenced.
    LControl& Box(PaneIDT inID)
    {
        auto* box = dynamic_cast<LControl*>(view->FindPaneByID(inID));
        EXPECT_NE(box, nullptr);
        return *box;
    }
    // Asks the site anew on each call, since page setup changes its size.
    SDimension16 SiteSize() const
    {
        SDimension16 size;
        view->GetSite()->GetFrameSize(size);
        return size;
    }

    testing_support::TempDir dir;
    FSSpec spec{};
    // The program owns the window, the book view and the print view. The three pointers below are
    // only borrowed and end with app.reset().
    std::unique_ptr<CApplication> app;
    CMainWindow* window = nullptr;
    CAddrBookView* book = nullptr;
    CAddrListPrintView* view = nullptr;
};

// These stand in the order of their ids, which is not the table's order: Ck05, Ck14 and Ck15
// together give joint name, its honorific and then the postal code.
constexpr PaneIDT kAllBoxes[] = {'Ck01', 'Ck02', 'Ck03', 'Ck04', 'Ck05', 'Ck06', 'Ck07', 'Ck08',
                                 'Ck09', 'Ck10', 'Ck11', 'Ck12', 'Ck13', 'Ck14', 'Ck15'};

}  // namespace

TEST_F(ListPrintViewTest, EachCheckBoxChoosesItsColumnAtOnceInTableOrder)
{
    // The chosen columns are read through static functions of the site class, so every box is
    // cleared first to start from a known, empty choice.
    for (PaneIDT id : kAllBoxes) Box(id).SetValue(0);
    EXPECT_EQ(CAddressListPrintSite::getColumnCount(), 0);
    // Joint name and its honorific sit in the table before the postal code, whatever their boxes.
    Box('Ck05').SetValue(1);
    Box('Ck14').SetValue(1);
    Box('Ck15').SetValue(1);
    ASSERT_EQ(CAddressListPrintSite::getColumnCount(), 3);
    EXPECT_EQ(CAddressListPrintSite::getColumnField(0), kAddrJointName);
    EXPECT_EQ(CAddressListPrintSite::getColumnField(1), kAddrJointHonorific);
    EXPECT_EQ(CAddressListPrintSite::getColumnField(2), kAddrZip);
    // Ticked last, yet the number becomes column 0: the place comes from the table and not from
    // the order of ticking.
    Box('Ck01').SetValue(1);
    EXPECT_EQ(CAddressListPrintSite::getColumnField(0), CAddressListPrintSite::kNumberField);
    // Every box's label is the header its column prints.
    for (SInt16 entry = 0; entry < CAddressListPrintSite::kColumnCount; ++entry) {
        // Finds the box for this table entry by trial: each box is ticked alone, and the one whose
        // single column has the entry's field is kept. No pairing of ids and fields is written
        // down here.
        for (PaneIDT id : kAllBoxes) Box(id).SetValue(0);
        PaneIDT on = 0;
        for (PaneIDT id : kAllBoxes) {
            Box(id).SetValue(1);
            if (CAddressListPrintSite::getColumnCount() == 1 && CAddressListPrintSite::getColumnField(0) == CAddressListPrintSite::tableField(entry))
                on = id;
            // Unticked again before the next box, or the count would no longer be 1 and no later
            // box could match.
            Box(id).SetValue(0);
        }
        ASSERT_NE(on, 0u) << "entry " << entry;
        Str255 title;
        Box(on).GetDescriptor(title);
        // The title is a Pascal string, with its length in byte 0 and its text from byte 1. The
        // bytes are compared as they are, without conversion.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), CAddressListPrintSite::tableHeader(entry));
    }
}

TEST_F(ListPrintViewTest, WithoutAColumnPrintingSaysSoAndPrintsNothing)
{
    for (PaneIDT id : kAllBoxes) Box(id).SetValue(0);
    MessageRecorder recorder;
    // The key is queued before the command, because the message waits for an answer inside
    // ProcessCommand.
    Script("key return\n");
    view->ProcessCommand(cmd_Print, nullptr);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], Item(CAddrListPrintView::kStrings, CAddrListPrintView::kNothingChecked));
    // A count of 0 shows that the columns are checked before the print dialog is asked for.
    EXPECT_EQ(gPrintDialogs, 0);
    EXPECT_FALSE(std::filesystem::exists(gPrintPath));
}

TEST_F(ListPrintViewTest, TheSelectedRecordsPrintOnOnePageAndTheCopyGoes)
{
    view->ProcessCommand(cmd_Print, nullptr);
    EXPECT_EQ(gPrintDialogs, 1);
    const auto sizes = print_test::PdfPageSizes(gPrintPath);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 595.276, 0.5);
    // The job is named after the address book.
    std::string job;
    // The name is read back from the application's shared print settings, where the finished print
    // left it.
    ASSERT_EQ(PMGetJobName(UPrinting::GetAppPrintSpec().GetPrintSettings(), &job), noErr);
    EXPECT_EQ(job, "Quellmarin 住所録");
    // The preview's site is left as it was: never the printing one.
    EXPECT_FALSE(view->GetSite()->isPrintingSite());
    EXPECT_EQ(view->GetSite()->GetSuperView(), view);
    // The menu's Page Setup and Print do what the view's buttons do.
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    view->ProcessCommandStatus(cmd_Print, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    // Set back to false so that the answer for Print cannot pass for the one for Page Setup.
    enabled = false;
    view->ProcessCommandStatus(cmd_PageSetup, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
}

TEST_F(ListPrintViewTest, APrintThatFailsIsThrownAndLeavesThePreviewAsItWas)
{
    // A folder that cannot be written: the document fails at its end.
    gPrintPath = dir / "missing-folder/list.pdf";
    // DoPrint is called directly so that the exception arrives here. The count of 1 below shows
    // that the dialog had already accepted the path when the print failed.
    EXPECT_ANY_THROW(view->DoPrint());
    EXPECT_EQ(gPrintDialogs, 1);
    EXPECT_FALSE(std::filesystem::exists(gPrintPath));
    EXPECT_FALSE(view->GetSite()->isPrintingSite());
    EXPECT_EQ(view->GetSite()->GetSuperView(), view);
    // The next print is a whole one.
    gPrintPath = dir / "list.pdf";
    // The same view prints again, which shows that the failed print left nothing behind that stops
    // the next one.
    view->DoPrint();
    EXPECT_EQ(print_test::PdfPageSizes(gPrintPath).size(), 1u);
}

TEST_F(ListPrintViewTest, PageSetupTurnsThePreviewLandscapeAndBack)
{
    const Rect area = view->GetPreviewArea();
    const SInt16 areaW = area.right - area.left, areaH = area.bottom - area.top;
    // A4 upright: the preview area's height.
    SDimension16 size = SiteSize();
    EXPECT_EQ(size.height, areaH);
    // The height fills the area and the width follows from A4's 210 to 297. An area 420 high gives
    // a page about 297 wide; the tolerance takes up the rounding to whole pixels.
    EXPECT_NEAR(size.width, areaH * 210.0 / 297.0, 1.5);
    gOrientation = kPMLandscape;
    view->ProcessCommand(cmd_PageSetup, nullptr);
    size = SiteSize();
    // Lying down, the page is bound by the area's width instead: 400 wide gives a height of about
    // 283.
    EXPECT_EQ(size.width, areaW);
    EXPECT_NEAR(size.height, areaW * 210.0 / 297.0, 1.5);
    Rect frame;
    view->GetSite()->CalcPortFrameRect(frame);
    Rect viewFrame;
    view->CalcPortFrameRect(viewFrame);
    // Both frames are in port coordinates, so the view's corner is subtracted to compare with the
    // area, which is in the view's own. As the page fills the width, this comes to area.left; the
    // line for the top tests real centring.
    EXPECT_EQ(frame.left - viewFrame.left, (area.left + area.right - size.width) / 2) << "centred";
    EXPECT_EQ(frame.top - viewFrame.top, (area.top + area.bottom - size.height) / 2);
    gOrientation = kPMPortrait;
    view->ProcessCommand(cmd_PageSetup, nullptr);
    EXPECT_EQ(SiteSize().height, areaH);
}
