// The card design view's scans and net-print order from the start menu, and the printer
// driver's binding: scans from SANE's test device land on the card as pictures, a failing scan
// leaves the card as it was with the scanner's message, and an order placed through the address
// book laid over the card reaches a stand-in upload program with its whole package.

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "PowerPlantLibX/TWAIN/CTwainManager.h"
#include "PowerPlantLibX/TWAIN/XTwain.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "card/CSharedPicture.h"
#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "app/CAddrListView.h"
#include "app/CApplication.h"
#include "card/CDOPicture.h"
#include "design/CNewYearsCardView.h"
#include "design/CORIJPrDrvLib.h"
#include "design/NetPrint.h"
#include "card/PrintUtils.h"
#include "platform/core/PascalString.h"
#include "platform/files/Folders.h"
#include "platform/framework/LTableView.h"
#include "platform/qd/GWorld.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

// SANE's test device does not free the read buffers of its scans; that is not ours to report.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    // LeakSanitizer takes one suppression per line and matches the text after "leak:" against the
    // modules, functions and files in a leak's stack, so leaks that don't pass through this
    // library are still reported.
    return "leak:libsane-test.so\n";
}

namespace fs = std::filesystem;

namespace {

// Start calls MakeMenus to build the menu bar by itself, because the tests never enter the
// application's own run loop: Play turns the events one by one.
struct TestApplication : CApplication {
    void MakeMenus() { MakeMenuBar(); }
};

// Runs the command through the shell and returns its standard output. Error output is included
// only when the command redirects it with 2>&1. A non-zero end status puts "FAILED: " in front, so
// a comparison with the expected text fails and still shows what was printed.
[[maybe_unused]] std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        size_t n = 0;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        if (pclose(p) != 0) out = "FAILED: " + out;
    }
    return out;
}

// Drives the application through scripted input on a simulated screen. A test prepares its files,
// calls Start and then StartCard, and from there sends input with Play. Those two helpers return
// void because gtest's ASSERT macros leave the function with a plain return.
class CardTest : public StartupHarness {
protected:
    void SetUp() override
    {
        // The two folders are set before the base SetUp, so whatever reads these variables from
        // there on finds the test's own temporary folders instead of the user's.
        setenv("XDG_DATA_HOME", mData.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", mConfig.path().c_str(), 1);
        StartupHarness::SetUp();
        // An empty file laid out like a bundle is enough to give the application a location. The
        // folder that holds Q.app then counts as the application's folder, and
        // InstallUploadProgram puts its program there.
        fs::create_directories(mInstall.path() + "/Q.app/Contents/MacOS");
        testing_support::WriteAll(mInstall.path() + "/Q.app/Contents/MacOS/Q", "");
        files::SetApplicationPath(mInstall.path() + "/Q.app/Contents/MacOS/Q");
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
    }
    void TearDown() override
    {
        // The application goes first, while the preferences name and the application path it ran
        // with are still in force. The base TearDown comes last, mirroring the order in SetUp.
        Quit();
        CPreference::SetFileName(nullptr);
        files::SetApplicationPath("");
        ClearPaperRect();
        ClearPageRect();
        StartupHarness::TearDown();
    }
    void Start()
    {
        CTwainManager::GetManager().Initialize(133);
        app = std::make_unique<TestApplication>();
        app->MakeMenus();
        app->SetState(programState_ProcessingEvents);
        window = app->GetMainWindow();
        ASSERT_NE(window, nullptr);
        // The tests begin at the start menu, so the view is switched here directly. The short wait
        // gives the event loop some turns before a test measures pane positions.
        window->SwitchView(kStartMenuViewID);
        Play("wait 5\n");
    }
    void Quit()
    {
        // The modified mark is cleared first so that the application is taken down with no unsaved
        // card. A second call does nothing: with window null, Card returns null and the reset
        // finds an empty pointer. This matters because a test may call Quit itself before TearDown
        // does.
        if (CNewYearsCardView* card = Card())
            if (CPostcardSite* site = card->GetSite()) site->setModified(false);
        app.reset();
        window = nullptr;
    }
    void Play(const std::string& text)
    {
        Script(text);
        // Each turn handles one event until the script is used up. The limit of 5000 turns ends a
        // script that gets stuck instead of hanging the test run, and the three further turns let
        // the effects of the last input be processed before the test looks at the result.
        for (int turns = 0; !screen.Exhausted() && turns < 5000; ++turns) app->ProcessNextEvent();
        for (int turns = 0; turns < 3; ++turns) app->ProcessNextEvent();
    }
    CNewYearsCardView* Card()
    {
        // The view is looked up afresh on each call because the switcher changes it. The result is
        // null before Start, after Quit and while another view, such as the start menu, is
        // showing.
        return window ? dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView()) : nullptr;
    }
    static Point Centre(LPane& pane)
    {
        Rect f;
        pane.CalcLocalFrameRect(f);
        // Point holds its vertical coordinate first, so the vertical middle leads here. The point
        // then goes from local to port to global coordinates, which is what the script's clicks
        // use.
        Point p{static_cast<SInt16>((f.top + f.bottom) / 2), static_cast<SInt16>((f.left + f.right) / 2)};
        pane.LocalToPortPoint(p);
        pane.PortToGlobalPoint(p);
        return p;
    }
    // The script wants the horizontal coordinate first, the reverse of the order in which Point
    // stores them.
    static std::string At(Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }
    std::string ClickOn(LView& where, PaneIDT id)
    {
        // This only builds a line of script; nothing is clicked until Play runs it. The position
        // is measured now, so the pane must already be in its place. A missing pane is recorded as
        // a failure and adds no line, and the rest of the script still runs.
        LPane* pane = where.FindPaneByID(id);
        EXPECT_NE(pane, nullptr) << id;
        return pane ? "click " + At(Centre(*pane)) + "\n" : "";
    }
    // From the start menu to a blank card of the orientation chosen in 年賀状をつくる.
    void StartCard(bool portrait)
    {
        LPane* design = window->FindPaneByID(11);
        ASSERT_NE(design, nullptr);
        Play("click " + At(Centre(*design)) + "\nwait 20\n");
        ASSERT_EQ(window->GetSwitcher()->GetCurrentViewID(), kDesignStartViewID);
        // Both positions are measured before the first click is played, so the 'Page' button has
        // to stay where it is when the orientation is chosen.
        Play(ClickOn(*window, portrait ? 'Port' : 'Land') + "wait 10\n" + ClickOn(*window, 'Page') + "wait 20\n");
        ASSERT_NE(Card(), nullptr);
    }
    std::vector<CDOPicture*> Pictures()
    {
        // Looks only at the direct subpanes of the card's site and keeps their order. The pointers
        // still belong to the card, so they must not be deleted or kept beyond it.
        std::vector<CDOPicture*> out;
        for (LPane* p : Card()->GetSite()->GetSubPanes())
            if (auto* o = dynamic_cast<CDOPicture*>(p)) out.push_back(o);
        return out;
    }

    // The folders are declared before app, so they are destroyed after it and their files outlive
    // the application even if Quit has not run.
    testing_support::TempDir mData, mConfig, mInstall;
    std::unique_ptr<TestApplication> app;
    // Belongs to the application; Quit sets it to null together with app, and Card relies on that.
    CMainWindow* window = nullptr;
    MessageRecorder messages;
};

// ---- the scanner's messages

TEST_F(CardTest, ScannerFailuresNameTheirMessage)
{
    // Codes 2, 5 and 12 lead to the item of the same number. Codes from 0x8000 count on from item
    // 15, so 0x8003 gives 15 + 3 = 18. The codes 0, 13 and 0x9000 have no item of their own and
    // fall back to item 1.
    const struct {
        UInt16 code;
        SInt16 item;
    } cases[] = {{0, 1}, {13, 1}, {5, 5}, {2, 2}, {12, 12}, {0x8000, 15}, {0x8001, 16}, {0x8003, 18}, {0x9000, 1}};
    for (const auto& c : cases) {
        XTwain e(c.code);
        EXPECT_EQ(XTwain::MessageIndex(c.code), c.item) << c.code;
        // The message is a Pascal string: byte 0 is the length and the text starts at byte 1.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.GetMessage() + 1), e.GetMessage()[0]),
                  Item(kTwainStrings, c.item))
            << c.code;
        // Without this check, a missing string resource could go unnoticed, since two empty texts
        // compare as equal.
        EXPECT_FALSE(Item(kTwainStrings, c.item).empty());
    }
    // Grey scans without a palette of their own: black at 0 up to white.
    CTabHandle grey = GetCTable(0x5457);
    ASSERT_NE(grey, nullptr);
    // ctSize is the index of the last entry, not the count, so 255 means 256 colours.
    EXPECT_EQ((*grey)->ctSize, 255);
    EXPECT_EQ((*grey)->ctTable[0].rgb.red, 0);
    EXPECT_EQ((*grey)->ctTable[255].rgb.green, 0xFFFF);
    DisposeCTable(grey);
    CTabHandle palette = GetCTable(72);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ((*palette)->ctSize, 255);
    DisposeCTable(palette);
}

// ---- scanning onto the card; SANE reads its configuration once a process, so each scanner
// setting runs in a process of its own.

class ScanTest : public CardTest {
protected:
    void UseScanner(const char* folder)
    {
        // Has to come before Start, which initializes the scanner manager, so that the
        // configuration folder is known by the time SANE is first used.
        setenv("SANE_CONFIG_DIR", testing_support::FixturePath(std::string("print/") + folder).c_str(), 1);
    }
    // The scan of 50 x 40 mm at 300 dpi from the device's menu shortcut; the picture on the card.
    void ScanOnce(bool inColour)
    {
        UseScanner(inColour ? "sane-color300" : "sane-gray300");
        Start();
        StartCard(true);
        ASSERT_TRUE(Pictures().empty());
        Play("key k cmd\nwait 10\n");
        // The streamed text is evaluated only when the expectation fails, so front is not called
        // on an empty list.
        EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
        ASSERT_EQ(Pictures().size(), 1u);
        CDOPicture* picture = Pictures()[0];
        EXPECT_TRUE(picture->isSelected());
        EXPECT_TRUE(Card()->GetSite()->isModified());
        // The image keeps every scanned pixel: 50 mm and 40 mm at 300 dpi.
        LGWorld* image = PictToGWorld(picture->GetPicture()->GetPict());
        ASSERT_NE(image, nullptr);
        Rect bounds;
        image->GetBounds(bounds);
        // 50 mm gives 50 / 25.4 * 300 = 590.6 pixels and 40 mm gives 472.4. The tolerance of 2
        // allows for rounding to whole pixels and scan lines.
        EXPECT_NEAR(bounds.right - bounds.left, 50 / 25.4 * 300, 2);
        EXPECT_NEAR(bounds.bottom - bounds.top, 40 / 25.4 * 300, 2);
        // PictToGWorld hands over a new image, which the caller has to delete.
        delete image;
    }
};

TEST_F(ScanTest, AColourScanAt300DpiLandsOnTheCard)
{
    // In this style the child process starts the test program anew and runs just this test, so it
    // gets its own SetUp and a SANE that has read no configuration yet. The parent doesn't see the
    // child's failed expectations, which is why the block turns them into the exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScanOnce(true);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A catcher that keeps the image: a grey scan comes with the grey ramp.
struct KeepingCatcher : CStandardImageCatcher {
    // Copies the depth and the two end colours while the catcher still has the image, because the
    // test reads them only after Acquire has returned. If no image came, the starting values stay.
    void FinishTransferAll() override
    {
        LGWorld* image = GetImage();
        if (image == nullptr) return;
        depth = image->GetPixelDepth();
        PixMapHandle pm = image->GetPixMap();
        CTabHandle table = (**pm).pmTable;
        if (table) {
            first = (*table)->ctTable[0].rgb;
            last = (*table)->ctTable[(*table)->ctSize].rgb;
        }
    }
    SInt16 depth = 0;
    // The starting colours are the opposite of what the test expects, red 1 for the first and 0
    // for the last, so a scan that brings no colour table fails the test.
    RGBColor first{1, 1, 1}, last{};
};

// The picture on the card doesn't show which palette the scan came with, so a second scan in the
// same process goes straight to a catcher that records it.
TEST_F(ScanTest, AGreyScanAt300DpiLandsOnTheCardWithTheGreyRamp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScanOnce(false);
            KeepingCatcher catcher;
            CTwainManager::GetManager().Acquire(&catcher, false);
            EXPECT_FALSE(CTwainManager::GetManager().IsOpened());
            EXPECT_EQ(catcher.depth, 8);
            EXPECT_EQ(catcher.first.red, 0);
            EXPECT_EQ(catcher.last.red, 0xFFFF);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The return key dismisses the scanner's message. Counting all subpanes, and not just pictures,
// also catches any other object left behind on the card.
TEST_F(ScanTest, AFailingScanLeavesTheCardAsItWasAndSaysSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseScanner("sane-failing");
            Start();
            StartCard(false);
            const size_t before = Card()->GetSite()->GetSubPanes().size();
            Play("key k cmd\nwait 10\nkey return\nwait 5\n");
            EXPECT_EQ(Card()->GetSite()->GetSubPanes().size(), before);
            EXPECT_FALSE(Card()->GetSite()->isModified());
            EXPECT_TRUE(Pictures().empty());
            EXPECT_EQ(messages.texts, std::vector<std::string>{Item(kTwainStrings, 5)});
            EXPECT_FALSE(CTwainManager::GetManager().IsOpened());
            // The card view has the target back: the design menu's commands work again.
            EXPECT_EQ(LCommander::GetTarget(), Card());
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- the net-print order

class OrderTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        // A program started by the application inherits this variable and records its run there.
        // The test itself never creates the "run" folder, so its absence shows that no upload was
        // started.
        setenv("QM_UPLOAD_RECORD", (mRecord.path() + "/run").c_str(), 1);
    }
    void TearDown() override
    {
        // The application is taken down while the variable is still set; only then is it removed.
        CardTest::TearDown();
        unsetenv("QM_UPLOAD_RECORD");
    }
    // The upload program beside the application, in its folder.
    void InstallUploadProgram()
    {
        // Tests call this before Start, so the program is already in place when the card view
        // appears. The owner's execute permission is set explicitly and doesn't depend on the
        // copied file.
        const std::string folder = mInstall.path() + "/Tellomar";
        fs::create_directories(folder);
        fs::copy_file(QM_STANDIN_UPLOAD, folder + "/Pelvoran");
        fs::permissions(folder + "/Pelvoran", fs::perms::owner_all);
    }
    static void WriteSenders()
    {
        CSenderDoc one(1);
        Str255 v;
        // The quotes and the comma here, and the line break in the address below, are the
        // characters that force quoting in a CSV file. The third sender is left unwritten on
        // purpose, to show the row of an empty one.
        pstr::Assign(v, SJ("山田 \"はな\", 家族"));
        one.SetField(CSenderDoc::kName, v);
        pstr::Assign(v, SJ("東京都千代田区\n丸の内一丁目"));
        one.SetField(CSenderDoc::kAddress1, v);
        pstr::Assign(v, "100-0005");
        one.SetField(CSenderDoc::kZip, v);
        pstr::Assign(v, "hana@example.jp");
        one.SetField(CSenderDoc::kEmail, v);
        one.Write();
        CSenderDoc two(2);
        pstr::Assign(v, SJ("鈴木一郎"));
        two.SetField(CSenderDoc::kName, v);
        two.Write();
    }
    static void WriteBook()
    {
        CAddressDoc doc;
        // Each name has a full-width space between family and given name, and the order test looks
        // for the two parts in separate XML elements. The records are added in the order in which
        // Row counts them.
        const char* names[] = {"佐藤　花子", "高橋　次郎", "田中　三郎"};
        for (const char* name : names) {
            SAddressData r;
            Str255 n;
            pstr::Assign(n, SJ(name));
            r.SetField(kAddrName, n);
            pstr::Assign(n, "150-0001");
            r.SetField(kAddrZip, n);
            doc.AddData(r);
        }
        FSSpec spec;
        ASSERT_EQ(CAddressFile::MakeSpec(spec), noErr);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }
    // The stand-in writes "done" once it has copied the package.
    bool WaitForUpload()
    {
        // The upload runs as a process of its own, so its result has to be polled for: 400 rounds
        // of 25 ms give it about ten seconds, and the wait ends as soon as the file appears.
        for (int i = 0; i < 400; ++i) {
            if (fs::exists(mRecord.path() + "/run/done")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    std::string NetPrintFolder()
    {
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        EXPECT_EQ(FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID), noErr);
        FSSpec folder;
        Str255 name;
        pstr::Assign(name, "Velkorin2006TempDir");
        // The result is ignored because FSMakeFSSpec also fills in the spec when the last item
        // doesn't exist. The path can therefore be worked out when no package was written, as the
        // cancelling test needs.
        FSMakeFSSpec(vRefNum, dirID, name, &folder);
        std::string path;
        files::PathFromFSSpec(folder, path);
        return path;
    }
    LView& Book()
    {
        // The book must be open over the card; the tests assert this before they call Book or Row.
        LView* book = dynamic_cast<LView*>(Card()->FindPaneByID(kNetPrintBookID));
        EXPECT_NE(book, nullptr);
        return *book;
    }
    // The middle of the table's body row (from 1, below the header row) on the screen.
    std::string Row(int inRow)
    {
        auto* table = dynamic_cast<LTableView*>(Book().FindPaneByID('Tabl'));
        if (table == nullptr) {
            ADD_FAILURE() << "no address table";
            return "";
        }
        Rect r{};
        // The header takes table row 1, so body row 3 is table row 4. The click lands 10 pixels
        // inside the left edge of column 3, at half the row's height.
        EXPECT_TRUE(table->GetLocalCellRect(STableCell(static_cast<TableIndexT>(inRow + 1), 3), r));
        Point p{static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>(r.left + 10)};
        table->LocalToPortPoint(p);
        table->PortToGlobalPoint(p);
        return At(p);
    }
    testing_support::TempDir mRecord;
};

TEST_F(OrderTest, WithoutTheUploadProgramTheButtonIsHiddenAndTheCommandOff)
{
    Start();
    StartCard(true);
    LPane* button = Card()->FindPaneByID('TLrt');
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsVisible());
    // The flag starts as true, so finding it false proves that the view itself switched the
    // command off. The command is then sent directly as well, since a disabled menu item alone
    // would not stop such a call.
    Boolean enabled = true, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    Card()->ProcessCommandStatus('TLrt', enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    Card()->ProcessCommand('TLrt');
    EXPECT_EQ(Card()->FindPaneByID(kNetPrintBookID), nullptr);
}

TEST_F(OrderTest, TheChosenAddresseesReachTheUploadProgramWithTheWholePackage)
{
    InstallUploadProgram();
    WriteSenders();
    WriteBook();
    Start();
    StartCard(false);
    LPane* button = Card()->FindPaneByID('TLrt');
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsVisible());
    // The book over the card, in list mode with the decision button.
    Play(ClickOn(*Card(), 'TLrt') + "wait 20\n");
    ASSERT_NE(Card()->FindPaneByID(kNetPrintBookID), nullptr);
    LPane* decision = Book().FindPaneByID('Dcsn');
    ASSERT_NE(decision, nullptr);
    EXPECT_TRUE(decision->IsVisible());
    for (PaneIDT hidden : {'Del ', 'Menu', PaneIDT{4}, 'Layo', 'LtPt', 'Card', 'Sndr'})
        EXPECT_FALSE(Book().FindPaneByID(hidden)->IsVisible()) << std::hex << hidden;
    EXPECT_TRUE(Book().FindPaneByID('BkDs')->IsVisible()) << "no way back to the design";
    // Where the order dialog shows its borderless choice.
    std::string borderless;
    {
        // A second copy of the order dialog is built only to measure where its choice sits,
        // because the script must be complete before the real dialog opens. The closing brace
        // destroys the copy, so it isn't in the way of the clicks.
        CTSMDialogHandler probe(kNetPrintDialogID, LCommander::GetTopCommander());
        LPane* choice = probe.GetDialog()->FindPaneByID('FNas');
        ASSERT_NE(choice, nullptr);
        borderless = At(Centre(*choice));
    }
    // The first and the third record, then 決定; the order borderless, for a New Year's card.
    Play("click " + Row(1) + "\nwait 5\nclick " + Row(3) + " cmd\nwait 5\n" + ClickOn(Book(), 'Dcsn') +
         "wait 20\nclick " + borderless + "\nwait 5\nkey return\nwait 20\n");
    ASSERT_TRUE(messages.texts.empty()) << messages.texts.front();
    ASSERT_TRUE(WaitForUpload()) << "the upload program was not started";
    EXPECT_EQ(Card()->FindPaneByID(kNetPrintBookID), nullptr) << "the book is taken off the card";

    const std::string run = mRecord.path() + "/run";
    EXPECT_EQ(testing_support::ReadAll(run + "/done"), "ok\n");
    const std::string package = NetPrintFolder();
    // One line for the program and one for its only argument, the package folder.
    EXPECT_EQ(testing_support::ReadAll(run + "/args.txt"), mInstall.path() + "/Tellomar/Pelvoran\n" + package + "\n");
    const std::string got = run + "/package";
    EXPECT_EQ(testing_support::ReadAll(got + "/Req.txt"), "ZipFiles\rNormal\r");

    // The design image: borderless landscape, 2081 x 1460 at 350 dpi.
    const std::string jpeg = got + "/ZipFiles/NY_Dsgn1.jpg";
    ASSERT_TRUE(fs::exists(jpeg));
    // At 350 dpi, 2081 x 1460 pixels are about 151 x 106 mm, slightly more than a postcard's 148 x
    // 100 mm, which leaves a margin to trim. The units option makes identify report the resolution
    // per inch however the file stores it.
    EXPECT_EQ(Shell("identify -units PixelsPerInch -format '%w %h %x %y' '" + jpeg + "'"), "2081 1460 350 350");

    // The addresses: well-formed, the two chosen records only.
    const std::string xml = got + "/ZipFiles/Address1.xml";
    // xmllint prints nothing for a well-formed file. Its error output is redirected so that a
    // parser message would show up in the comparison.
    EXPECT_EQ(Shell("xmllint --noout '" + xml + "' 2>&1"), "");
    // Matching on local-name finds the elements whatever namespace they are in, so the query needs
    // no prefix.
    const std::string names = Shell("xmllint --xpath \"//*[local-name()='LastName' or local-name()='FirstName']/text()\" '" + xml + "'");
    EXPECT_NE(names.find("佐藤"), std::string::npos) << names;
    EXPECT_NE(names.find("三郎"), std::string::npos) << names;
    EXPECT_EQ(names.find("高橋"), std::string::npos) << names;
    EXPECT_EQ(Shell("xmllint --xpath \"count(//*[local-name()='ContactXMLItem'])\" '" + xml + "'"), "2\n");

    // The senders, read back by an independent reader field for field.
    const std::string csv = got + "/ZipFiles/Sender.csv";
    // The empty newline setting keeps Python from changing line ends, so the line break within the
    // address arrives as the CR LF that was written. Each row has 17 fields: the sender's number,
    // the name and fifteen more.
    const std::string read = Shell("python3 -c \"import csv,sys,json; rows=list(csv.reader(open(sys.argv[1], encoding='cp932', newline=''))); print(json.dumps(rows, ensure_ascii=False))\" '" + csv + "'");
    EXPECT_EQ(read, std::string("[[\"差出人1\", \"山田 \\\"はな\\\", 家族\", \"\", \"\", \"\", \"\", \"\", \"\", \"100-0005\", "
                                "\"東京都千代田区\\r\\n丸の内一丁目\", \"\", \"\", \"\", \"\", \"\", \"\", \"hana@example.jp\"], "
                                "[\"差出人2\", \"鈴木一郎\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"], "
                                "[\"差出人3\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]]\n"));

    // A sender with only a name: the number and the name in quotes, then fifteen empty fields.
    const std::string bytes = testing_support::ReadAll(csv);
    // The CSV reader returns the same empty text for a quoted and an unquoted empty field, so the
    // bytes are checked too: fifteen commas after the name mean fifteen unquoted empty fields.
    EXPECT_NE(bytes.find("\r\n\"" + SJ("差出人") + "2\",\"" + SJ("鈴木一郎") + "\",,,,,,,,,,,,,,,\r\n"), std::string::npos);
    EXPECT_EQ(MakeRequestText(false), "ZipFiles\rMochu\r");

    // The package folder goes when the program ends.
    ASSERT_TRUE(fs::exists(package));
    // Quitting here, before TearDown, lets the test watch the folder disappear. The path was saved
    // earlier and needs no running application.
    Quit();
    EXPECT_FALSE(fs::exists(package));
}

TEST_F(OrderTest, CancellingTheOrderWritesNothingAndTheBookCanBeLeftForTheCard)
{
    InstallUploadProgram();
    WriteBook();
    Start();
    StartCard(true);
    Play(ClickOn(*Card(), 'TLrt') + "wait 20\n");
    ASSERT_NE(Card()->FindPaneByID(kNetPrintBookID), nullptr);
    // 決定 without a record says so and stays.
    Play(ClickOn(Book(), 'Dcsn') + "wait 10\nkey return\nwait 5\n");
    // The recorder keeps collecting, so this also shows that nothing else was reported since the
    // test began.
    EXPECT_EQ(messages.texts, std::vector<std::string>{Item(3000, 3)});
    ASSERT_NE(Card()->FindPaneByID(kNetPrintBookID), nullptr);
    // With a record chosen, the order dialog cancelled: no package, the book stays over the card.
    Play("click " + Row(2) + "\nwait 5\n" + ClickOn(Book(), 'Dcsn') + "wait 20\nkey escape\nwait 10\n");
    EXPECT_FALSE(fs::exists(NetPrintFolder() + "/ZipFiles"));
    EXPECT_FALSE(fs::exists(mRecord.path() + "/run"));
    ASSERT_NE(Card()->FindPaneByID(kNetPrintBookID), nullptr);
    // Back to the card by its button, and again through the menu: the book goes, the card view
    // has the target and the picker mode is over.
    Play(ClickOn(Book(), 'BkDs') + "wait 10\n");
    EXPECT_EQ(Card()->FindPaneByID(kNetPrintBookID), nullptr);
    EXPECT_EQ(LCommander::GetTarget(), Card());
    EXPECT_EQ(gTellomarMode, 0);
    // Opening the book a second time shows that leaving it by the button has put the card view
    // back into a state from which an order can start again.
    Play(ClickOn(*Card(), 'TLrt') + "wait 20\n");
    ASSERT_NE(Card()->FindPaneByID(kNetPrintBookID), nullptr);
    Play("key 5 cmd\nwait 10\n");
    EXPECT_EQ(Card()->FindPaneByID(kNetPrintBookID), nullptr);
    EXPECT_EQ(LCommander::GetTarget(), Card());
    EXPECT_EQ(gTellomarMode, 0);
}

// ---- the printer driver's library

class DriverTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The library binding is static and would carry over into the next test. Finalize can be
        // called when nothing is bound, so it also suits tests that have already finalized.
        CORIJPrDrvLib::Finalize();
        CORIJPrDrvLib::SetLibraryFolder(nullptr);
    }
    // The stand-in as the framework's executable in a folder of the test's own.
    void Install(const char* library)
    {
        const std::string framework = folder.path() + "/ORIJPrDrvLib2.framework";
        fs::create_directories(framework);
        fs::copy_file(library, framework + "/ORIJPrDrvLib2", fs::copy_options::overwrite_existing);
        // Setting exactly the owner's permissions also removes write access for group and others,
        // which the copied file may have carried; a library that others can write to is refused.
        // Overwriting in the copy lets one test install two libraries in turn.
        fs::permissions(framework + "/ORIJPrDrvLib2", fs::perms::owner_all);
        CORIJPrDrvLib::SetLibraryFolder(folder.path().c_str());
    }
    testing_support::TempDir folder;
};

TEST_F(DriverTest, AWholeLibraryIsBoundWithEveryEntryPoint)
{
    Install(QM_STANDIN_DRIVER_WHOLE);
    CORIJPrDrvLib::Initialize();
    ASSERT_TRUE(CORIJPrDrvLib::IsPresent());
    for (int i = 0; i < CORIJPrDrvLib::kEntryCount; ++i)
        EXPECT_NE(CORIJPrDrvLib::EntryPoint(CORIJPrDrvLib::EntryName(i)), nullptr) << CORIJPrDrvLib::EntryName(i);
    // The entry points are the stand-in's own.
    auto build = reinterpret_cast<int (*)()>(CORIJPrDrvLib::EntryPoint("ORIJ_BuildDataBase"));
    // The number comes from the test library's own function, so the call proves that the pointer
    // leads into the installed file. It must not be called after Finalize.
    EXPECT_EQ(build(), 4242);
    CORIJPrDrvLib::Finalize();
    EXPECT_FALSE(CORIJPrDrvLib::IsPresent());
    EXPECT_EQ(CORIJPrDrvLib::EntryPoint("ORIJ_BuildDataBase"), nullptr);
}

TEST_F(DriverTest, OnlyThePaperListsMayBeMissing)
{
    Install(QM_STANDIN_DRIVER_NOPAPER);
    CORIJPrDrvLib::Initialize();
    EXPECT_TRUE(CORIJPrDrvLib::IsPresent());
    // A missing paper-list entry stays null while the library counts as present, so a caller has
    // to check these two pointers before using them.
    EXPECT_EQ(CORIJPrDrvLib::EntryPoint("ORIJ_CreatePaperList"), nullptr);
    EXPECT_EQ(CORIJPrDrvLib::EntryPoint("ORIJ_DeletePaperList"), nullptr);
    EXPECT_NE(CORIJPrDrvLib::EntryPoint("ORIJ_GetPrintSettings"), nullptr);
    CORIJPrDrvLib::Finalize();

    Install(QM_STANDIN_DRIVER_NOLEVEL);
    CORIJPrDrvLib::Initialize();
    EXPECT_FALSE(CORIJPrDrvLib::IsPresent());
    // Binding is all or nothing for the other entry points: when a required one is missing, even
    // those that the library does have are not handed out.
    EXPECT_EQ(CORIJPrDrvLib::EntryPoint("ORIJ_BuildDataBase"), nullptr);
}

TEST_F(DriverTest, WithoutTheLibraryNothingIsBoundAndNothingIsSaid)
{
    CORIJPrDrvLib::SetLibraryFolder(folder.path().c_str());
    CORIJPrDrvLib::Initialize();
    EXPECT_FALSE(CORIJPrDrvLib::IsPresent());
    CORIJPrDrvLib::Finalize();
    EXPECT_FALSE(CORIJPrDrvLib::IsPresent());
    // A library others may change is not loaded.
    Install(QM_STANDIN_DRIVER_WHOLE);
    // The permission is added to the existing ones, so this is the only difference from the
    // library that the first driver test binds successfully.
    fs::permissions(folder.path() + "/ORIJPrDrvLib2.framework/ORIJPrDrvLib2", fs::perms::others_write, fs::perm_options::add);
    CORIJPrDrvLib::Initialize();
    EXPECT_FALSE(CORIJPrDrvLib::IsPresent());
}

}  // namespace
