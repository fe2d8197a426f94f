// Message boxes built from the application's view resource 200.

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Panes/TPane.h"
#include "platform/framework/LButton.h"
#include "platform/framework/LCaption.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LControlPane.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UFrameworkClasses.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;
using testing_support::SJP;

namespace {

// Checks message boxes in two ways. Some tests construct CMessageBox directly and read its panes,
// titles and geometry without running it. Others call MessageBox, which returns only when the box
// is dismissed, so a OnceRepeater set up beforehand inspects the front window and clicks a button
// from inside that call. The fixture registers the framework and appearance classes before each
// test, because the boxes are built from view resources.
class MessageBoxTest : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        RegisterFrameworkClasses();
        RegisterAppearanceClasses();
    }
    std::string Title(LWindow* inWindow, PaneIDT inID)
    {
        Str255 s;
        inWindow->GetDescriptorForPaneID(inID, s);
        return pstr::ToStd(s);
    }
    // Passed as the commander of the boxes built here. As a fixture member it outlives them, since
    // they are locals of the test body.
    LCommander top;
};

TEST_F(MessageBoxTest, KindsChooseTheButtonsAndTheirTitles)
{
    // The low four bits of flags select the buttons, so 0x31 expects the button set of kind 1
    // whatever its icon bits are. Titles and messages are also expected of buttons that stay
    // hidden.
    struct Case {
        UInt16 flags;
        bool cancelShown, thirdShown;
        std::string ok, cancel, third;
        MessageT cancelMessage, thirdMessage;
    } const cases[] = {
        {0x00, false, false, "OK", SJ("キャンセル"), SJ("キャンセル"), 901, 901},
        {0x31, true, false, "OK", SJ("キャンセル"), SJ("キャンセル"), 901, 901},
        {0x02, false, false, SJ("はい"), SJ("いいえ"), SJ("キャンセル"), 901, 901},
        {0x03, true, false, SJ("はい"), SJ("いいえ"), SJ("キャンセル"), 901, 901},
        {0x34, true, true, SJ("はい"), SJ("いいえ"), SJ("キャンセル"), 'MBNo', 901},
        {0x05, true, true, SJ("保存"), SJ("キャンセル"), SJ("保存しない"), 901, 'MBNo'},
    };
    for (const Case& c : cases) {
        CMessageBox box(SJP("テスト"), nullptr, c.flags, kMessageBoxViewID, &top);
        LWindow* w = box.GetDialogWindow();
        TPane<LControl> ok(w, 'OK  ', true), cancel(w, 'Cncl', true), third(w, 'YNCn', true);
        EXPECT_EQ(cancel->GetVisibleState() != triState_Off, c.cancelShown) << c.flags;
        EXPECT_EQ(third->GetVisibleState() != triState_Off, c.thirdShown) << c.flags;
        EXPECT_EQ(Title(w, 'OK  '), c.ok) << c.flags;
        EXPECT_EQ(Title(w, 'Cncl'), c.cancel) << c.flags;
        EXPECT_EQ(Title(w, 'YNCn'), c.third) << c.flags;
        EXPECT_EQ(cancel->GetValueMessage(), c.cancelMessage) << c.flags;
        EXPECT_EQ(third->GetValueMessage(), c.thirdMessage) << c.flags;
        auto* dialog = dynamic_cast<LDialogBox*>(w);
        // Stops the test here on a failed cast, because the next line dereferences the pointer.
        ASSERT_NE(dialog, nullptr);
        // Compares two booleans, so it also fails if 'Cncl' is the cancel button for a kind other
        // than 1 or 3. With 0x34 and 0x05 the 'Cncl' pane is visible and still must not be the
        // cancel button.
        EXPECT_EQ(dialog->GetCancelButtonID() == 'Cncl', (c.flags & 0x0F) == 1 || (c.flags & 0x0F) == 3) << c.flags;
    }
}

TEST_F(MessageBoxTest, IconsFollowBits4To7)
{
    EXPECT_EQ(CMessageBox::IconFor(0x10), 0);
    EXPECT_EQ(CMessageBox::IconFor(0x20), 1);
    EXPECT_EQ(CMessageBox::IconFor(0x30), 2);
    // No icon bits gives the same answer as 0x30. The next case shows that the button bits do not
    // matter: 0x34 also answers 2.
    EXPECT_EQ(CMessageBox::IconFor(0x00), 2);
    EXPECT_EQ(CMessageBox::IconFor(0x34), 2);
}

TEST_F(MessageBoxTest, TheOnlyButtonIsCentredAndTheTitleDefaultsToTheApplication)
{
    // The null title is what makes the box fall back to the string compared at the end.
    CMessageBox box(SJP("短い"), nullptr, 0, kMessageBoxViewID, &top);
    LWindow* w = box.GetDialogWindow();
    TPane<LControl> ok(w, 'OK  ', true);
    SDimension16 window, button;
    w->GetFrameSize(window);
    ok->GetFrameSize(button);
    Rect frame;
    ok->CalcPortFrameRect(frame);
    // Integer division matters for an odd difference: a window 301 wide with a button 80 wide
    // expects left 110.
    EXPECT_EQ(frame.left, (window.width - button.width) / 2);
    Str255 title;
    w->GetDescriptor(title);
    EXPECT_EQ(pstr::ToStd(title), Item(200, 1));
}

TEST_F(MessageBoxTest, AShortTextKeepsTheWindowAndALongOneGrowsItEvenly)
{
    Rect plain, grown;
    Rect okPlain, okGrown;
    {
        // Each box lives in its own block, so the first is destroyed before the second is built.
        CMessageBox box(SJP("短い"), SJP("題"), 1, kMessageBoxViewID, &top);
        box.GetDialogWindow()->GetGlobalBounds(plain);
        TPane<LControl>(box.GetDialogWindow(), 'OK  ', true)->CalcPortFrameRect(okPlain);
    }
    std::string many;
    for (int i = 0; i < 8; ++i) many += "あいうえおかきくけこさしすせそたちつてと\r";
    {
        CMessageBox box(testing_support::PStr(SJ(many)), SJP("題"), 1, kMessageBoxViewID, &top);
        box.GetDialogWindow()->GetGlobalBounds(grown);
        TPane<LControl>(box.GetDialogWindow(), 'OK  ', true)->CalcPortFrameRect(okGrown);
    }
    const int dw = (grown.right - grown.left) - (plain.right - plain.left);
    const int dh = (grown.bottom - grown.top) - (plain.bottom - plain.top);
    EXPECT_GT(dh, 0) << "taller for more lines";
    // An odd difference could not be split equally between top and bottom.
    EXPECT_EQ(dh % 2, 0);
    EXPECT_EQ(plain.top - grown.top, dh / 2) << "split between top and bottom";
    // Button frames are in the window's port coordinates, measured from its own top. If dh is 40,
    // the window's top rises 20 on the screen, yet the button sits 40 lower inside the window.
    EXPECT_EQ(okGrown.top - okPlain.top, dh) << "the buttons move down by the whole difference";
    EXPECT_EQ(dw % 2, 0);
    EXPECT_EQ(okGrown.left - okPlain.left, dw / 2);
}

// The rows of the screen inside a global rectangle that hold dark ink.
std::vector<SInt16> InkRows(const headless::HeadlessBackend& inScreen, const Rect& r)
{
    const toolbox::ScreenPixels px = inScreen.Screen();
    std::vector<SInt16> rows;
    for (SInt16 v = r.top; v < r.bottom; ++v) {
        bool ink = false;
        for (SInt16 h = r.left; h < r.right && !ink; ++h) {
            // Four bytes per pixel; the first is skipped and the other three must all be dark.
            // Nothing is clipped, so the rectangle has to lie within the screen.
            const UInt8* p = px.base + v * px.rowBytes + h * 4;
            ink = p[1] < 0x60 && p[2] < 0x60 && p[3] < 0x60;
        }
        // Rows are stored relative to the top of the rectangle, which lets the caller divide them
        // by a line height.
        if (ink) rows.push_back(static_cast<SInt16>(v - r.top));
    }
    return rows;
}

TEST_F(MessageBoxTest, ALongTextIsShownWholeOnTheLinesTheBoxGrewFor)
{
    // The save failure and a scanner failure: each more than a line of 500 pixels.
    const std::pair<ResIDT, SInt16> texts[] = {{1000, 6}, {0x5457, 1}, {0x5457, 5}};
    for (auto [list, index] : texts) {
        Str255 text;
        GetIndString(text, list, index);
        // The first byte of a Pascal string is its length.
        ASSERT_GT(text[0], 60);
        std::vector<SInt16> rows;
        int lineHeight = 0;
        Rect shown{};
        // Runs while MessageBox is waiting. The results are captured by reference because the box
        // no longer exists when the checks are made.
        OnceRepeater look([&] {
            LWindow* front = LWindow::FetchWindowObject(FrontWindow());
            // Draws what is pending before the pixels are read.
            front->UpdatePort();
            LPane* message = front->FindPaneByID('Msg ');
            message->CalcPortFrameRect(shown);
            Point topLeft{shown.top, shown.left}, botRight{shown.bottom, shown.right};
            // InkRows reads screen pixels, so the port rectangle must first become a global one.
            front->PortToGlobalPoint(topLeft);
            front->PortToGlobalPoint(botRight);
            shown = Rect{topLeft.v, topLeft.h, botRight.v, botRight.h};
            rows = InkRows(screen, shown);
            message->FocusDraw();
            // Puts the text settings back on leaving the lambda, after the message's own traits
            // were set to measure its font.
            StTextState state;
            UTextTraits::SetPortTextTraits(dynamic_cast<LControlPane*>(message)->GetTextTraitsID());
            FontInfo info{};
            GetFontInfo(&info);
            lineHeight = info.ascent + info.descent + info.leading;
            // Must come last: the click ends the box, and without it MessageBox would not return.
            TPane<LControl>(front, 'OK  ', true)->SimulateHotSpotClick(1);
        });
        MessageBox(text, nullptr, 0x30, 0, &top);
        ASSERT_FALSE(rows.empty());
        ASSERT_GT(lineHeight, 0);
        // With a line height of 16, the last inked row must fall between 16 and 31.
        EXPECT_EQ(rows.back() / lineHeight, 1) << list << "/" << index << ": the second line is drawn, and nothing below it";
        EXPECT_GT(shown.right - shown.left, 300) << "the box grew for the longest line";
    }
}

TEST_F(MessageBoxTest, RunningAnswersTheMessageOfTheButtonThatEndedIt)
{
    struct Case {
        UInt16 flags;
        PaneIDT button;
        SInt32 result;
    } const cases[] = {{0x34, 'Cncl', 'MBNo'}, {0x34, 'YNCn', 901}, {0x34, 'OK  ', 900}, {0x05, 'YNCn', 'MBNo'}};
    for (const Case& c : cases) {
        OnceRepeater click([&] {
            LWindow* front = LWindow::FetchWindowObject(FrontWindow());
            TPane<LControl>(front, c.button, true)->SimulateHotSpotClick(1);
        });
        EXPECT_EQ(MessageBox(SJP("保存しますか？"), nullptr, c.flags, 0, &top), c.result);
        EXPECT_EQ(LWindow::FetchWindowObject(FrontWindow()), nullptr) << "the box is gone";
    }
}

TEST_F(MessageBoxTest, AViewWithoutTheRequiredButtonsIsRefused)
{
    // The about box has an OK button but no Cancel button.
    try {
        CMessageBox box(SJP("x"), nullptr, 0, 130, &top);
        ADD_FAILURE() << "built";
    } catch (const LException& e) {
        // The constructor must throw, so the box's destructor never runs; the window check below
        // covers what construction had already made.
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
    EXPECT_EQ(LWindow::FetchWindowObject(FrontWindow()), nullptr) << "nothing is left on screen";
}

// Text, detail and code are joined by carriage returns, and a null detail drops its part. With
// -108 all three appear, while 0x7FFF shows no code at all. Both 0x7FFF and 'nilP' use the text of
// item 1.
TEST_F(MessageBoxTest, ErrorTextsNameTheCodeAfterTheirText)
{
    Str255 text;
    MakeErrorMessageText(-43, nullptr, text);
    EXPECT_EQ(pstr::ToStd(text), Item(201, 5) + "\r-43");
    MakeErrorMessageText(0x7FFF, SJP("住所録"), text);
    EXPECT_EQ(pstr::ToStd(text), Item(201, 1) + "\r" + SJ("住所録"));
    MakeErrorMessageText(-108, SJP("詳細"), text);
    EXPECT_EQ(pstr::ToStd(text), Item(201, 10) + "\r" + SJ("詳細") + "\r-108");
    // A four-character code is named by its characters.
    MakeErrorMessageText('nilP', nullptr, text);
    EXPECT_EQ(pstr::ToStd(text), Item(201, 1) + "\rnilP");
}

}  // namespace
