// The application object where a user meets its edges: windows on the smallest screen, launch
// documents that cannot be opened, the About box and Escape, the 表示 menu's marks, the start
// menu's buttons in the background and an end asked for by the system while a dialog is open.

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "app/CApplication.h"
#include "app/CFailureReport.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LMenuBar.h"
#include "platform/print/Printing.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Menus.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;
using testing_support::SJP;

namespace {

constexpr ResIDT kViewMenu = 131;

// Commands go where the menus send them: to the target, and up its chain.
LCommander& Target()
{
    LCommander* target = LCommander::GetTarget();
    return target ? *target : *LCommander::GetTopCommander();
}

// Turns of the loop until the main window shows the start menu.
void ReachStartMenu(CApplication& app)
{
    for (int i = 0; i < 20 && app.GetMainWindow()->GetSwitcher()->GetCurrentViewID() != kStartMenuViewID; ++i)
        app.ProcessNextEvent();
    ASSERT_EQ(app.GetMainWindow()->GetSwitcher()->GetCurrentViewID(), kStartMenuViewID);
}

// Notes, whenever the screen is shown, every visible window that does not lie on it.
class FitRecorder : public headless::HeadlessBackend {
public:
    explicit FitRecorder(Point inSize) : HeadlessBackend(inSize), mSize(inSize) {}
    void Present(const toolbox::ScreenPixels& pixels, const Rect& changed) override
    {
        HeadlessBackend::Present(pixels, changed);
        for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w)) {
            if (!IsWindowVisible(w)) continue;
            Rect structure, content;
            GetWindowBounds(w, kWindowStructureRgn, &structure);
            GetWindowBounds(w, kWindowContentRgn, &content);
            Str255 title;
            GetWTitle(w, title);
            seen.insert(cp932::ToUTF8(title));
            // All of the content and the title bar are on the screen; only side edges of a window
            // exactly as wide as the screen may lie just outside.
            const bool fits = content.left >= 0 && content.right <= mSize.h && structure.top >= 0 &&
                              structure.bottom <= mSize.v &&
                              (structure.left >= 0 || content.left == 0) &&
                              (structure.right <= mSize.h || content.right == mSize.h);
            if (!fits) {
                char b[160];
                std::snprintf(b, sizeof b, "%s at %d,%d-%d,%d", cp932::ToUTF8(title).c_str(), structure.left,
                              structure.top, structure.right, structure.bottom);
                outside.insert(b);
            }
        }
    }
    std::set<std::string> seen;  // titles, UTF-8
    std::set<std::string> outside;

private:
    Point mSize;
};

class SmallestScreenTest : public StartupHarness {
protected:
    SmallestScreenTest() : StartupHarness(Point{480, 640}) {}
    void SetUp() override
    {
        StartupHarness::SetUp();
        toolbox::SetBackend(&recorder);
        pm::SetUseCups(false);
    }
    void TearDown() override
    {
        pm::SetUseCups(true);
        toolbox::SetBackend(&screen);
        StartupHarness::TearDown();
    }
    void Play(const std::string& text)
    {
        headless::ScriptError e;
        ASSERT_TRUE(recorder.RunScriptText(text, &e)) << e.message;
    }
    FitRecorder recorder{Point{480, 640}};
};

TEST_F(SmallestScreenTest, TheMainWindowAndEveryDialogLieOnTheScreen)
{
    CApplication app;
    ReachStartMenu(app);
    app.SetState(programState_ProcessingEvents);
    // Each dialog is closed by the key its script gives once it is up.
    for (CommandT command : {CommandT(cmd_About), CommandT(cmd_PageSetup), CommandT(cmd_Quit)}) {
        Play("wait 3\nkey escape\n");
        Target().ProcessCommand(command, nullptr);
    }
    EXPECT_EQ(app.GetState(), programState_ProcessingEvents);
    // The longest message a box holds grows it to its largest.
    Play("wait 3\nkey return\n");
    MessageBox(SJP(std::string(120, 'x') + std::string(40, ' ') + std::string(40, 'y') + "。長い説明の文です。"),
               SJP("長い知らせ"));
    for (const char* title : {"Quellmarin", "Quellmarin について", "ページ設定", "長い知らせ"})
        EXPECT_TRUE(recorder.seen.count(title)) << title;
    EXPECT_TRUE(recorder.outside.empty()) << *recorder.outside.begin();
}

// The menu bar is the application's once it runs; the tests drive the loop themselves.
class EdgeTest : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        menuBar = std::make_unique<LMenuBar>(128);
    }
    void TearDown() override
    {
        menuBar.reset();
        StartupHarness::TearDown();
    }
    std::unique_ptr<LMenuBar> menuBar;
};

// Notes the text of every message box that shows, also of boxes that follow one another within
// one turn of the loop.
class BoxTexts : public LPeriodical {
public:
    BoxTexts() { StartRepeating(); }
    void SpendTime(const EventRecord&) override
    {
        LWindow* front = LWindow::FetchWindowObject(FrontWindow());
        if (front == nullptr || front->FindPaneByID('Msg ') == nullptr) {
            mLast.clear();
            return;
        }
        Str255 text;
        front->GetDescriptorForPaneID('Msg ', text);
        const std::string t(reinterpret_cast<const char*>(text + 1), text[0]);
        if (t != mLast) texts.push_back(t);
        mLast = t;
    }
    std::vector<std::string> texts;

private:
    std::string mLast;
};

TEST_F(EdgeTest, DocumentsThatCannotBeOpenedAreNamedWithTheReasonOneByOne)
{
    testing_support::TempDir dir;
    ::mkdir((dir / "フォルダ").c_str(), 0700);
    testing_support::WriteAll(dir / "メモ.txt", "not a card");
    // Without a companion and an extension only the content could tell, and it does not.
    testing_support::WriteAll(dir / "メモ", std::string("\x18QuellmarinNewYearCard01\x1A\x00\x03", 27));
    CApplication app;
    ReachStartMenu(app);
    BoxTexts recorder;
    ae::PostLaunchEvents({dir / "ない.qmcd", dir / "フォルダ", dir / "メモ.txt", dir / "メモ"});
    Script("wait 3\nkey return\nwait 3\nkey return\nwait 3\nkey return\nwait 3\nkey return\n");
    for (int turn = 0; turn < 40 && recorder.texts.size() < 4; ++turn) app.ProcessNextEvent();
    const std::vector<std::string> expected = {
        SJ("「ない.qmcd」が見つかりません。名前と場所を確かめてください。"),
        SJ("「フォルダ」はフォルダのため開けません。年賀状のデザインファイルを指定してください。"),
        SJ("「メモ.txt」は年賀状のデザインファイルではないため開けません。"),
        SJ("「メモ」は年賀状のデザインファイルではないため開けません。"),
    };
    EXPECT_EQ(recorder.texts, expected);
    EXPECT_EQ(app.GetMainWindow()->GetSwitcher()->GetCurrentViewID(), kStartMenuViewID) << "nothing was opened";
}

TEST_F(EdgeTest, EscapeClosesTheAboutBox)
{
    CApplication app;
    ReachStartMenu(app);
    // Return, much later, would close it too: the time taken tells which key did.
    Script("wait 2\nkey escape\nwait 120\nkey return\n");
    const UInt32 start = TickCount();
    Target().ProcessCommand(cmd_About, nullptr);
    EXPECT_LT(TickCount() - start, 60u);
}

TEST_F(EdgeTest, TheViewMenuMarksTheScreenShownAndNamesTheScreensItOpens)
{
    CApplication app;
    ReachStartMenu(app);
    MenuHandle menu = GetMenuHandle(kViewMenu);
    ASSERT_NE(menu, nullptr);
    const char* names[] = {"スタートメニュー", "住所録", "年賀状をつくる"};
    for (SInt16 item = 1; item <= 3; ++item) {
        Str255 text;
        GetMenuItemText(menu, item, text);
        EXPECT_EQ(pstr::ToStd(text), SJ(names[item - 1]));
    }
    const auto marks = [&] {
        std::string m;
        for (SInt16 item = 1; item <= 3; ++item) {
            CharParameter mark = 0;
            GetItemMark(menu, item, &mark);
            m += mark == checkMark ? 'v' : '-';
        }
        return m;
    };
    app.UpdateMenus();
    EXPECT_EQ(marks(), "v--");
    // Only the item of the screen shown is marked, whichever view answers first: the design
    // counts as its start view's screen, and every mode of the address book as the book's.
    const std::pair<CommandT, const char*> steps[] = {
        {'NYCD', "--v"}, {'Page', "--v"}, {'Menu', "v--"}, {'Addr', "-v-"}, {'Card', "-v-"},
        {'Sndr', "-v-"}, {'List', "-v-"}, {'Menu', "v--"}, {'Addr', "-v-"}, {'NYCD', "--v"},
    };
    for (const auto& [command, shown] : steps) {
        Target().ProcessCommand(command, nullptr);
        app.UpdateMenus();
        EXPECT_EQ(marks(), shown) << std::string(reinterpret_cast<const char*>(&command), 4) << " "
                                  << app.GetMainWindow()->GetSwitcher()->GetCurrentViewID();
    }
}

// Pixels of strong colour in a rectangle of the screen.
int Colourful(const headless::HeadlessBackend& inScreen, const Rect& r)
{
    const toolbox::ScreenPixels px = inScreen.Screen();
    int n = 0;
    for (SInt16 v = r.top; v < r.bottom; ++v)
        for (SInt16 h = r.left; h < r.right; ++h) {
            const UInt8* p = px.base + v * px.rowBytes + h * 4;
            const int hi = std::max({p[1], p[2], p[3]}), lo = std::min({p[1], p[2], p[3]});
            n += hi - lo > 80;
        }
    return n;
}

TEST_F(EdgeTest, TheStartMenusButtonsAreDimmedTogetherInTheBackground)
{
    CApplication app;
    ReachStartMenu(app);
    for (int i = 0; i < 5; ++i) app.ProcessNextEvent();
    Rect content;
    GetWindowBounds(app.GetMainWindow()->GetMacWindow(), kWindowContentRgn, &content);
    std::vector<Rect> buttons;
    for (SInt16 left : {35, 185, 335, 485})
        buttons.push_back(Rect{static_cast<SInt16>(content.top + 154), static_cast<SInt16>(content.left + left + 4),
                               static_cast<SInt16>(content.top + 242), static_cast<SInt16>(content.left + left + 116)});
    for (const Rect& r : buttons) EXPECT_GT(Colourful(screen, r), 50) << "in front, in colour: " << r.left;
    toolbox::RawEvent suspend;
    suspend.kind = toolbox::RawEvent::Suspend;
    events::TakeRaw(suspend);
    for (int i = 0; i < 5; ++i) app.ProcessNextEvent();
    windows::PresentScreen(true);
    for (const Rect& r : buttons) EXPECT_EQ(Colourful(screen, r), 0) << "in the background, grey: " << r.left;
    toolbox::RawEvent resume;
    resume.kind = toolbox::RawEvent::Resume;
    events::TakeRaw(resume);
    for (int i = 0; i < 5; ++i) app.ProcessNextEvent();
    windows::PresentScreen(true);
    for (const Rect& r : buttons) EXPECT_GT(Colourful(screen, r), 50) << "in front again: " << r.left;
}

TEST_F(EdgeTest, AnEndAskedForByTheSystemClosesTheQuestionAndEndsWithoutAnother)
{
    CApplication app;
    ReachStartMenu(app);
    app.SetState(programState_ProcessingEvents);
    MessageRecorder recorder;
    // Once the question is up, the system asks the program to end.
    class Requester : public LPeriodical {
    public:
        explicit Requester(MessageRecorder& inRecorder) : mRecorder(inRecorder) { StartRepeating(); }
        void SpendTime(const EventRecord&) override
        {
            if (!mRecorder.texts.empty()) events::RequestTermination();
        }

    private:
        MessageRecorder& mRecorder;
    } requester(recorder);
    Script("key q cmd\n");
    for (int turn = 0; turn < 20 && app.GetState() != programState_Quitting; ++turn) app.ProcessNextEvent();
    EXPECT_EQ(app.GetState(), programState_Quitting);
    EXPECT_EQ(recorder.texts.size(), 1u) << "no second question";
    EXPECT_EQ(LWindow::FetchWindowObject(FrontWindow()), app.GetMainWindow()) << "the question is gone";
}

}  // namespace
