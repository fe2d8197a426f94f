// The application object: start-up order, failure reporting of the event loop, the quit
// question, Open Documents and the menu bar on small screens.

#include <new>
#include <stdexcept>

#include "PowerPlantLibX/AppearanceClasses/CCmdButton.h"
#include "PowerPlantLibX/Headers/Exception.h"
#include "PowerPlantLibX/Utilities/CPrintSession.h"
#include "app/CApplication.h"
#include "app/CFailureReport.h"
#include "crop/CDOClipRectGhostDesigner.h"
#include "crop/CDODesignerList.h"
#include "platform/framework/LException.h"
#include "platform/framework/URegistrar.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;
using testing_support::SJP;

namespace {

// Puts a real CApplication on a headless screen, feeds it scripted keys or raw events and turns
// its loop by hand, so that state can be checked between turns. A script is queued before the call
// that opens a dialog, because that call comes back only when the dialog has closed.
// MessageRecorder keeps the texts of the boxes shown. The two Open Documents tests need no
// application: they take an event from the process-wide Apple event queue and give it to a handler
// of their own. The screen size passed to a fixture's constructor decides whether the menu bar can
// hide.
class ApplicationTest : public StartupHarness {};

TEST_F(ApplicationTest, SplashStaysASecondThenTheMainWindowShowsTheStartMenu)
{
    // Read before the application is made, because its constructor shows the splash and waits it
    // out.
    const UInt32 start = TickCount();
    CApplication app;
    EXPECT_GE(TickCount() - start, kSplashTicks);
    CMainWindow* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(LWindow::FetchWindowObject(FrontWindow()), window) << "the splash is gone";
    Str255 title;
    window->GetDescriptor(title);
    EXPECT_EQ(pstr::ToStd(title), Item(kTitleStrings, 1));
    // The first activation switches to the start menu.
    for (int i = 0; i < 5 && window->GetSwitcher()->GetCurrentViewID() != kStartMenuViewID; ++i)
        app.ProcessNextEvent();
    EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kStartMenuViewID);
    // The list is static and shared by the whole process, so designers left in it beside the new
    // ones would also break this count.
    EXPECT_EQ(CDODesignerList::sList.Count(), 2u);
    EXPECT_NE(dynamic_cast<CDOClipRectGhostDesigner*>(CDODesignerList::sList.At(0)), nullptr)
        << "the crop rectangle's designer is asked first";
}

TEST_F(ApplicationTest, FailuresInTheLoopShowTheirMessageAndTheLoopGoesOn)
{
    CApplication app;
    MessageRecorder recorder;
    const std::string general = Item(kAppStrings, kStrGeneralError);
    const std::string memory = Item(kAppStrings, kStrOutOfMemory);
    struct Case {
        std::function<void()> fail;
        std::string shown;
    };
    // The rows cover codes thrown through Throw_, bare SInt32 values and C++ exceptions. Three
    // codes and bad_alloc give the memory text; other codes are appended to the general text, so
    // fnfErr ends in "(-43)". 1000 is no four-character code and stays decimal. A runtime_error
    // carries no code, so nothing is appended and its own "other" is not shown.
    const Case cases[] = {
        {[] { Throw_(-151); }, memory},
        {[] { Throw_(memFullErr); }, memory},
        {[] { Throw_(-152); }, memory},
        {[] { Throw_(fnfErr); }, general + "(-43)"},
        // A four-character code is shown as its characters.
        {[] { Throw_(err_NilPointer); }, general + "(nilP)"},
        {[] { Throw_(err_AssertFailed); }, general + "(asrt)"},
        {[] { throw SInt32(1000); }, general + "(1000)"},
        {[] { throw Exception(SJP("住所録を開けませんでした")); }, SJ("住所録を開けませんでした")},
        {[] { throw SInt32(-39); }, general + "(-39)"},
        {[] { throw std::bad_alloc(); }, memory},
        {[] { throw std::runtime_error("other"); }, general},
        // A print session that could not be opened has its own message, before the base's.
        {[] { throw XPrintSession(); }, Item(kAppStrings, kStrPrintFailure)},
    };
    for (const Case& c : cases) {
        // Queued before the turn, since the message box opens and must be closed inside
        // ProcessNextEvent.
        Script("key return\n");
        OnceRepeater fail(c.fail);
        app.ProcessNextEvent();
        // The first three cases show the same text in a row; forgetting the last one lets each be
        // noted again. The texts already collected stay.
        recorder.Forget();
    }
    // Must hold before the loop below, which reads texts by case number.
    ASSERT_EQ(recorder.texts.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(recorder.texts[i], cases[i].shown) << "case " << i;
    // The state is never set in this test, so it still has its starting value; a failure that
    // ended the program would have changed it.
    EXPECT_EQ(app.GetState(), programState_StartingUp) << "still running";
}

TEST_F(ApplicationTest, QuitAsksAndDecliningKeepsTheProgramRunning)
{
    CApplication app;
    // Set by hand because the tests never enter the application's own run loop.
    app.SetState(programState_ProcessingEvents);
    MessageRecorder recorder;
    // Escape declines the question and Return, further down, accepts it.
    Script("key escape\n");
    app.ProcessCommand(cmd_Quit, nullptr);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], Item(kAppStrings, kStrQuitQuestion));
    EXPECT_EQ(app.GetState(), programState_ProcessingEvents);
    EXPECT_NE(app.GetMainWindow(), nullptr);

    Script("key return\n");
    app.ProcessCommand(cmd_Quit, nullptr);
    EXPECT_EQ(app.GetState(), programState_Quitting);
}

TEST_F(ApplicationTest, TheWindowSystemsQuitAsksTheSameQuestion)
{
    CApplication app;
    app.SetState(programState_ProcessingEvents);
    MessageRecorder recorder;
    toolbox::RawEvent quit;
    quit.kind = toolbox::RawEvent::Quit;
    events::TakeRaw(quit);
    // The key comes once the question is up (the queue's keys go before the quit event).
    Script("wait 2\nkey escape\n");
    // The quit event may need more than one turn to be reached, so the loop stops at the first
    // recorded text or after ten turns.
    for (int turn = 0; turn < 10 && recorder.texts.empty(); ++turn) app.ProcessNextEvent();
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(app.GetState(), programState_ProcessingEvents);
    // Declined: nothing more is asked, and a later close asks again.
    for (int turn = 0; turn < 10; ++turn) app.ProcessNextEvent();
    EXPECT_EQ(recorder.texts.size(), 1u);
    // The second question has the same text as the first; without this it would not count as new.
    // The first text is kept, so the total below is two.
    recorder.Forget();
    events::TakeRaw(quit);
    // The key comes once the question is up (the queue's keys go before the quit event).
    Script("wait 2\nkey return\n");
    for (int turn = 0; turn < 10 && app.GetState() != programState_Quitting; ++turn) app.ProcessNextEvent();
    EXPECT_EQ(recorder.texts.size(), 2u);
    EXPECT_EQ(app.GetState(), programState_Quitting);
}

TEST_F(ApplicationTest, TheStartMenusButtonsAreCommandButtonsAndOpenOnlyWorksThere)
{
    CApplication app;
    for (ClassIDT id : {ClassIDT('MaiW'), ClassIDT('Butn'), ClassIDT('CBtn'), ClassIDT('DSVw'), ClassIDT('brda')})
        EXPECT_TRUE(URegistrar::ClassIsRegistered(id)) << DescribeErrorCode(id);
    CMainWindow* window = app.GetMainWindow();
    // Switched directly, so no turn of the loop is needed to activate the window first.
    window->SwitchView(kStartMenuViewID);
    auto* addressBook = dynamic_cast<CCmdButton*>(window->FindPaneByID(10));
    ASSERT_NE(addressBook, nullptr);
    EXPECT_EQ(addressBook->GetCommand(), CommandT('Addr'));

    // Both flags start false, so a command that nothing answers counts as disabled.
    const auto enabled = [&](CommandT inCommand) {
        Boolean on = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name{};
        window->ProcessCommandStatus(inCommand, on, usesMark, mark, name);
        return bool(on);
    };
    EXPECT_TRUE(enabled(cmd_Open));
    EXPECT_TRUE(window->ObeyCommand('Addr', nullptr));
    EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kAddressBookViewID);
    EXPECT_FALSE(enabled(cmd_Open)) << "only on the start menu";
    for (CommandT c : {CommandT('Addr'), CommandT('Menu'), CommandT('NYCD')}) EXPECT_TRUE(enabled(c));
    EXPECT_TRUE(window->ObeyCommand('Menu', nullptr));
    EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kStartMenuViewID);
    EXPECT_EQ(window->FindPaneByID(kAddressBookViewID), nullptr) << "the screen left is deleted";
}

TEST(OpenDocumentsTest, OnlyTheFirstDocumentIsTaken)
{
    testing_support::TempDir dir;
    for (const char* name : {"first.qmcd", "second.qmcd"}) {
        FILE* f = std::fopen((dir / name).c_str(), "w");
        std::fclose(f);
    }
    // The event queue outlives a test, so it is emptied before and after.
    ae::Reset();
    ae::PostLaunchEvents({dir / "first.qmcd", dir / "second.qmcd"});
    EventRecord event;
    ASSERT_TRUE(WaitNextEventIn(highLevelEventMask, &event, 0, {}));
    struct Capture : LAppleEventHandler {
        std::vector<std::string> names;
        void HandleAppleEvent(const AppleEvent& inEvent, AppleEvent&, AEDesc&, SInt32 inNumber) override
        {
            FSSpec spec;
            if (inNumber == ae_OpenDoc && GetFirstDocument(inEvent, spec)) names.push_back(pstr::ToStd(spec.name));
        }
    } capture;
    UAppleEventsMgr::InstallRequiredHandlers(&capture);
    UAppleEventsMgr::ProcessAppleEvent(event);
    // The handler is a local object, so it is taken out before it goes out of scope.
    UAppleEventsMgr::InstallRequiredHandlers(nullptr);
    EXPECT_EQ(capture.names, std::vector<std::string>{"first.qmcd"});
    ae::Reset();
}

TEST(OpenDocumentsTest, AHandlersFailureReachesTheEventLoop)
{
    ae::Reset();
    ae::PostLaunchEvents({"/no/such/file.qmcd"});
    EventRecord event;
    ASSERT_TRUE(WaitNextEventIn(highLevelEventMask, &event, 0, {}));
    // Throws whatever the document is, so the missing path plays no part in the result.
    struct Failing : LAppleEventHandler {
        void HandleAppleEvent(const AppleEvent&, AppleEvent&, AEDesc&, SInt32) override { Throw_(fnfErr); }
    } failing;
    UAppleEventsMgr::InstallRequiredHandlers(&failing);
    try {
        UAppleEventsMgr::ProcessAppleEvent(event);
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), fnfErr);
    }
    UAppleEventsMgr::InstallRequiredHandlers(nullptr);
    ae::Reset();
}

TEST(SmallScreenTest, AtMost640WideOrAtMost480High)
{
    struct Case {
        SInt16 width, height;
        bool small;
    } const cases[] = {{640, 480, true}, {1024, 480, true}, {640, 768, true}, {641, 481, false}, {1024, 768, false}};
    // Rect takes top, left, bottom, right, hence height before width. 1024x480 is small by its
    // height alone and 640x768 by its width alone; 641x481 is one past both limits.
    for (const Case& c : cases)
        EXPECT_EQ(IsSmallScreen(Rect{0, 0, c.height, c.width}), c.small) << c.width << "x" << c.height;
}

class SmallScreenApplicationTest : public StartupHarness {
protected:
    // Point takes the vertical value first: 640 wide and 480 high, exactly on both limits.
    SmallScreenApplicationTest() : StartupHarness(Point{480, 640}) {}
};

TEST_F(SmallScreenApplicationTest, TheMenuBarIsHiddenAndShownOverTheTopEdge)
{
    CApplication app;
    ASSERT_NE(app.GetMenuBarHider(), nullptr);
    EXPECT_FALSE(IsMenuBarVisible());

    CMenuBarHider& hider = *app.GetMenuBarHider();
    EventRecord idle{};
    idle.what = nullEvent;
    idle.where = Point{2, 100};
    hider.SpendTime(idle);
    EXPECT_TRUE(IsMenuBarVisible()) << "mouse at the top edge";
    idle.where = Point{200, 100};
    hider.SpendTime(idle);
    EXPECT_FALSE(IsMenuBarVisible()) << "mouse moved away";

    EventRecord os{};
    os.what = osEvt;
    // The top byte tells the kind of system event. With resumeFlag unset it means suspend; setting
    // that bit later turns the same record into a resume.
    os.message = static_cast<URefCon>(suspendResumeMessage) << 24;
    hider.SpendTime(os);
    EXPECT_TRUE(IsMenuBarVisible()) << "in the background";
    // The mouse is still at 200, where the bar was hidden before, so only the suspension keeps it
    // shown.
    hider.SpendTime(idle);
    EXPECT_TRUE(IsMenuBarVisible()) << "stays shown while suspended";
    os.message |= resumeFlag;
    hider.SpendTime(os);
    EXPECT_FALSE(IsMenuBarVisible()) << "back in front";
}

class LargeScreenApplicationTest : public StartupHarness {
protected:
    // 641 wide and 481 high, one past each limit.
    LargeScreenApplicationTest() : StartupHarness(Point{481, 641}) {}
};

TEST_F(LargeScreenApplicationTest, TheMenuBarStays)
{
    CApplication app;
    EXPECT_EQ(app.GetMenuBarHider(), nullptr);
    EXPECT_TRUE(IsMenuBarVisible());
}

TEST_F(ApplicationTest, TheNetPrintFolderLivesInThePrivateTemporaryFolderUntilQuit)
{
    // Declared outside the block so that the path can still be checked once the application is
    // destroyed.
    std::string path;
    {
        CApplication app;
        FSSpec folder;
        ASSERT_EQ(GetNetPrintTempFolder(folder), noErr) << "created at start";
        ASSERT_EQ(files::PathFromFSSpec(folder, path), noErr);
        // A file inside makes the folder non-empty, so removing it must also clear its contents.
        FILE* f = std::fopen((path + "/Req.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "removed with its contents";
}

}  // namespace
