// Printing from あて名面 inside the program: the count question, what its answers lead to, the
// menu's print item, a print that fails, and the print offset kept in the preferences.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "address/CAddressFile.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "app/CAddrBookView.h"
#include "app/CAddrLayoutView.h"
#include "app/CAddrListView.h"
#include "app/CAddressTable.h"
#include "app/CApplication.h"
#include "addressee/CAddressSite.h"
#include "card/PrintUtils.h"
#include "platform/core/PascalString.h"
#include "platform/framework/UPrinting.h"
#include "platform/print/Printing.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJ;
using testing_support::SJP;

namespace {

// Drives printing through the application object itself, with scripted keys answering the count
// question and a replacement print dialog that sends the job to a file. SetUp saves a book of five
// records, selects three in the list and switches to the layout view; the tests then send print or
// reset commands. The dialog function and the tests share one global record, which supplies the
// output path and keeps what the dialog was asked. The environment, dialog and preference name are
// process-wide, so TearDown has to put them back.
struct DialogCalls {
    int count = 0;
    UInt32 maxPage = 0;
    std::string path;
};
// The dialog is a free function with no object of its own, so the tests reach it through this
// global.
DialogCalls gDialog;

// Accepts at once by returning true. The path is read when the dialog is called, so a test may
// change it after SetUp, up to the print command.
bool PrintToFile(pm::PrintChoice& ioChoice, UInt32, UInt32 inMaxPage)
{
    ++gDialog.count;
    gDialog.maxPage = inMaxPage;
    ioChoice.printerID = "file";
    ioChoice.toFile = true;
    ioChoice.filePath = gDialog.path;
    return true;
}

class AddresseePrintViewTest : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        std::filesystem::create_directories(dir / "data/Quellmarin");
        // Both folders point into the temporary directory before any preference or application
        // object is made, so the user's own files stay out of the test.
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "data").c_str(), 1);
        Str255 prefs;
        pstr::Assign(prefs, "Quellmarin Prefs");
        CPreference::SetFileName(prefs);
        CAddressDoc doc;
        for (int i = 0; i < 5; ++i) {
            SAddressData r;
            r.SetField(kAddrName, SJP("名前" + std::to_string(i)));
            r.SetField(kAddrZip, PStr("1234567"));
            doc.AddData(r);
        }
        ASSERT_EQ(CAddressFile::MakeSpec(spec, SJP("Quellmarin 住所録")), noErr);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
        pm::SetUseCups(false);
        // A count left from an earlier test would spoil the checks for exactly one call or none.
        gDialog = DialogCalls{};
        gDialog.path = dir / "cards.pdf";
        pm::SetPrintDialog(&PrintToFile);
        app = std::make_unique<CApplication>();
        window = app->GetMainWindow();
        window->SwitchView(kAddressBookViewID);
        book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
        ASSERT_NE(book, nullptr);
        book->SwitchMode(CAddrBookView::kListMode);
        auto* list = dynamic_cast<CAddrListView*>(book->GetCurrentView());
        ASSERT_NE(list, nullptr);
        // The first three records; row 1 holds the column titles.
        for (TableIndexT row = 2; row <= 4; ++row) list->GetTable()->SelectCell(STableCell(row, 1));
        LCommander::GetTarget()->ProcessCommand(cmd_LayoutMode, nullptr);
        // The current view is fetched again because the layout command has just replaced the list
        // view.
        view = dynamic_cast<CAddrLayoutView*>(book->GetCurrentView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        EventRecord idle{};
        LPeriodical::DevoteTimeToIdlers(idle);
        // The application goes first, while the dialog and preference name it was built with are
        // still in place.
        app.reset();
        pm::SetPrintDialog(nullptr);
        pm::SetUseCups(true);
        CPreference::SetFileName(nullptr);
        ClearPaperRect();
        ClearPageRect();
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        StartupHarness::TearDown();
    }
    // The print command with the count question answered by the key.
    void PrintAnswering(const char* inKey)
    {
        // The key is queued before the command, because the question is asked and answered inside
        // ObeyCommand.
        Script(std::string("wait 5\nkey ") + inKey + "\n");
        view->ObeyCommand(cmd_Print, nullptr);
    }
    // Question(3) starts with the plain digit 3; ASCII digits have the same bytes in Shift-JIS, so
    // only the text after them is converted.
    static std::string Question(int inCards)
    {
        return std::to_string(inCards) + SJ("枚のはがきにあて名面を印刷します。よろしいですか？");
    }

    testing_support::TempDir dir;
    FSSpec spec{};
    std::unique_ptr<CApplication> app;
    // These three pointers are borrowed from the application and dangle once app is reset.
    CMainWindow* window = nullptr;
    CAddrBookView* book = nullptr;
    CAddrLayoutView* view = nullptr;
};

TEST_F(AddresseePrintViewTest, TheMenusPrintItemIsOnAndTheQuestionsCancelPrintsNothing)
{
    Boolean enabled = true, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    LCommander::GetTarget()->ProcessCommandStatus(cmd_Print, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled) << "the menu's Print prints as the view's button does";

    // The menu's command goes to the target, as ⌘P does.
    MessageRecorder recorder;
    Script("wait 5\nkey escape\n");
    LCommander::GetTarget()->ProcessCommand(cmd_Print, nullptr);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], Question(3));
    // A count of zero shows that the question comes before the print dialog and that Escape stops
    // the command there.
    EXPECT_EQ(gDialog.count, 0);
    EXPECT_FALSE(std::filesystem::exists(gDialog.path));
}

TEST_F(AddresseePrintViewTest, OKPrintsOneCardPerSelectedRecordAndLeavesTheScreenAsItWas)
{
    CAddressSite* site = view->GetSite();
    SDimension16 before;
    site->GetFrameSize(before);
    // The pane count is taken before printing, so a pane left behind in the site by the job would
    // show up afterwards.
    const size_t objects = site->GetSubPanes().size();
    PrintAnswering("return");
    EXPECT_EQ(gDialog.count, 1);
    EXPECT_EQ(gDialog.maxPage, 3u);
    EXPECT_EQ(print_test::PdfPageSizes(gDialog.path).size(), 3u);
    // The job is named after the address book.
    std::string job;
    ASSERT_EQ(PMGetJobName(UPrinting::GetAppPrintSpec().GetPrintSettings(), &job), noErr);
    EXPECT_EQ(job, "Quellmarin 住所録");
    SDimension16 after;
    site->GetFrameSize(after);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(site->GetSubPanes().size(), objects);
    EXPECT_FALSE(site->isPrintingSite());
    EXPECT_EQ(view->GetCurrentPosition(), 0) << "the record on screen stays";
}

// No record selected any more: the question says 0, and OK asks no printer for nothing.
TEST_F(AddresseePrintViewTest, WithoutSelectedRecordsTheQuestionSaysNoneAndNothingIsPrinted)
{
    // These are record indexes from 0, not table rows: record 0 is row 2. The selection is cleared
    // in the document itself, which the question's count follows.
    for (SInt32 i = 0; i < 5; ++i) book->GetDocument()->SetSelect(i, false);
    MessageRecorder recorder;
    PrintAnswering("return");
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], Question(0));
    EXPECT_EQ(gDialog.count, 0);
    EXPECT_FALSE(std::filesystem::exists(gDialog.path));
}

// A file that cannot be written: the failure reaches the caller (the event loop says it), no
// file is left, the printer's resolution is back and the print copy is gone.
TEST_F(AddresseePrintViewTest, AFailedPrintIsThrownAndLeavesNothingBehind)
{
    // The parent folder is never created, so the file cannot be opened for writing.
    gDialog.path = dir / "missing-folder/cards.pdf";
    LPrintSpec& spec = UPrinting::GetAppPrintSpec();
    PMResolution before;
    PMGetResolution(spec.GetPageFormat(), &before);
    Script("wait 5\nkey return\n");
    EXPECT_ANY_THROW(view->ObeyCommand(cmd_Print, nullptr));
    // One call means the dialog had accepted the job, so the failure came after it.
    EXPECT_EQ(gDialog.count, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
    PMResolution after;
    PMGetResolution(spec.GetPageFormat(), &after);
    EXPECT_EQ(after.hRes, before.hRes);
    EXPECT_FALSE(view->GetSite()->isPrintingSite());
}

// レイアウトを元に戻す with the print offset: the offset is cleared and kept as one zero byte.
TEST_F(AddresseePrintViewTest, ResettingTheLayoutKeepsAZeroPrintOffsetInThePreferences)
{
    // Any value but zero will do: the zero read back at the end must then come from the reset.
    const UInt8 stale = 7;
    {
        // The scope ends this preferences object before the reset command runs.
        CPreference prefs;
        CPreference::WriteData(&stale, 1, kAddressSiteViewType, kAddressSiteViewID);
    }
    view->ObeyCommand('Rset', nullptr);
    CPreference prefs;
    // Starts at a value that is neither the stale 7 nor the expected 0, so a read that stores
    // nothing cannot pass.
    UInt8 offset = 0xFF;
    EXPECT_EQ(CPreference::ReadData(&offset, 1, kAddressSiteViewType, kAddressSiteViewID), 1);
    EXPECT_EQ(offset, 0);
}

}  // namespace
