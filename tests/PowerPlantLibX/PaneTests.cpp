// The class library's panes on a window: picture buttons, command buttons, toggle and radio
// buttons, the coloured panel and the print view.

#include <gtest/gtest.h>

#include "PowerPlantLibX/AppearanceClasses/CButton.h"
#include "PowerPlantLibX/AppearanceClasses/CCmdButton.h"
#include "PowerPlantLibX/AppearanceClasses/CRadioButton.h"
#include "PowerPlantLibX/AppearanceClasses/CToggleButton.h"
#include "PowerPlantLibX/Panes/CColorApplyViewEX.h"
#include "PowerPlantLibX/Panes/CPrintView.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LRadioGroupView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UReanimator.h"
#include "platform/framework/URegistrar.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"
#include "tests/support/PictureFixtures.h"

namespace {

// Colours are 0xRRGGBB. SetUp fills pictures 501, 502 and 503 with red, green and blue, so one
// screen pixel tells which picture a button drew.
constexpr UInt32 kRed = 0xE02020, kGreen = 0x20C020, kBlue = 0x2040E0, kDark = 0x301008;

// Writes the record that the other pane builders in this file start from and append to. The bytes
// are read back as a stream, so the order and width of the fields must stay as they are.
FieldBytes PaneData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top)
{
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(left).S32(top).S32(0).S32(-1);
    return f;
}

// An image size of 0 means "same as the frame", so this builder cannot describe an image that is
// really 0 wide or high.
FieldBytes ViewData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, SInt32 imageW = 0, SInt32 imageH = 0)
{
    FieldBytes f = PaneData(id, w, h, left, top);
    f.S32(imageW ? imageW : w).S32(imageH ? imageH : h).S32(0).S32(0).S32(1).S32(1).U8(0);
    return f;
}

// A Rect holds top, left, bottom, right. The tests' {100, 100, 300, 400} is therefore 300 wide and
// 200 high with its corner at (100, 100), the offset that At() adds; moving the window breaks
// those probes.
FieldBytes WindowData(Rect bounds)
{
    FieldBytes f;
    f.S32(0).PStr("Panes").S16(bounds.top).S16(bounds.left).S16(bounds.bottom).S16(bounds.right).S16(0).S32(0x0FC3);
    f.S16(50).S16(50).S16(2000).S16(2000).S32(0);
    return f;
}

// Control data: pane, value message, value, minimum, maximum.
FieldBytes ControlData(PaneIDT id, SInt32 left, SInt32 top, MessageT message, SInt32 value = 0, SInt32 max = 0)
{
    FieldBytes f = PaneData(id, 40, 30, left, top);
    // The minimum is fixed at 0 here, between the value and the maximum.
    f.S32(static_cast<SInt32>(message)).S32(value).S32(0).S32(max);
    return f;
}

FieldBytes ButtonData(PaneIDT id, SInt32 left, SInt32 top, ResIDT disabled, MessageT message = 0)
{
    FieldBytes f = ControlData(id, left, top, message, 0, 1);
    // 501 shows while the button is enabled and at rest. Passing CButton::kNoGraphic as the
    // disabled picture makes the button keep its normal one.
    f.S32('PICT').S16(501).S16(502).S16(disabled).U8(0);
    return f;
}

FieldBytes ToggleData(PaneIDT id, SInt32 left, SInt32 top, MessageT message)
{
    FieldBytes f = ControlData(id, left, top, message, 0, 1);
    // 501 is the off picture and 503 the on picture. 502 fills other slots, so a green pixel in a
    // test would mean that the wrong state was drawn.
    f.S32('PICT').S16(501).S16(502).S16(503).S16(502).S16(502).S16(32767).U8(0);
    return f;
}

// Keeps messages in order of arrival, so that tests can check their sequence as well as their
// number.
struct Recorder : LListener {
    std::vector<MessageT> messages;
    void ListenToMessage(MessageT inMessage, void*) override { messages.push_back(inMessage); }
};

struct App : LApplication {};

class PaneTest : public WindowHarness {
protected:
    void SetUp() override
    {
        WindowHarness::SetUp();
        // The classes must be registered before Build, because the window is made from a stream
        // that names its panes by class ID.
        RegisterClass_(CButton);
        RegisterClass_(CCmdButton);
        RegisterClass_(CToggleButton);
        RegisterClass_(CRadioButton);
        RegisterClass_(CColorApplyViewEX);
        RegisterClass_(CPrintView);
        AddResourceBytes('PICT', 501, testing_support::SolidPicture(40, 30, kRed));
        AddResourceBytes('PICT', 502, testing_support::SolidPicture(40, 30, kGreen));
        AddResourceBytes('PICT', 503, testing_support::SolidPicture(40, 30, kBlue));
    }
    // Closes the stream, stores it as the window's resource and creates the window under the app
    // as commander. The turns afterwards let the first drawing happen before a test reads pixels.
    // The ID 128 is fixed, so this suits one window per test.
    LWindow* Build(ViewResourceBuilder& r)
    {
        AddResourceBytes('PPob', 128, r.Stop().bytes);
        LWindow* window = LWindow::CreateWindow(128, &app);
        Turns(5);
        return window;
    }
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    // Screen pixel at a point of the window's content (which starts at 100, 100).
    UInt32 At(SInt16 h, SInt16 v) const { return ScreenPixel(static_cast<SInt16>(100 + h), static_cast<SInt16>(100 + v)); }

    App app;
};

TEST_F(PaneTest, DisabledPictureButtonsDrawTheirDisabledPictureAndRedrawAtOnce)
{
    ViewResourceBuilder r;
    // The buttons are 40 by 30 and cover h 10 to 50 and h 60 to 100, both at v 10 to 40. The
    // probes (30, 25) and (80, 25) are their centres.
    r.Object('wind', WindowData(Rect{100, 100, 300, 400}))
        .Begin()
        .Object('Butn', ButtonData(1, 10, 10, 503))
        .Object('Butn', ButtonData(2, 60, 10, CButton::kNoGraphic))
        .End();
    LWindow* window = Build(r);
    auto* withPicture = dynamic_cast<CButton*>(window->FindPaneByID(1));
    auto* without = dynamic_cast<CButton*>(window->FindPaneByID(2));
    ASSERT_NE(withPicture, nullptr);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(At(30, 25), kRed);
    withPicture->Disable();
    without->Disable();
    // No turn of the loop: disabling draws at once.
    EXPECT_EQ(At(30, 25), kBlue);
    EXPECT_EQ(At(80, 25), kRed) << "no disabled picture: the normal one";
    withPicture->Enable();
    EXPECT_EQ(At(30, 25), kRed);
}

TEST_F(PaneTest, AToggleButtonSetToItsValueSendsNothingAndATurnDrawsAtOnce)
{
    ViewResourceBuilder r;
    r.Object('wind', WindowData(Rect{100, 100, 300, 400})).Begin().Object('TBut', ToggleData(1, 10, 10, 'Tggl')).End();
    LWindow* window = Build(r);
    auto* toggle = dynamic_cast<CToggleButton*>(window->FindPaneByID(1));
    ASSERT_NE(toggle, nullptr);
    Recorder recorder;
    toggle->AddListener(&recorder);
    // The toggle was built with value 0, so this is no change and must not broadcast.
    toggle->SetValue(0);
    EXPECT_TRUE(recorder.messages.empty());
    toggle->SetValue(1);
    EXPECT_EQ(recorder.messages, std::vector<MessageT>{'Tggl'});
    EXPECT_EQ(At(30, 25), kBlue) << "the on picture, without waiting for an update";
}

TEST_F(PaneTest, ARadioButtonTurnsOnByClickAndItsGroupTurnsTheOtherOff)
{
    ViewResourceBuilder r;
    // The inner Begin and End put both buttons inside the group view. That view sits at the
    // window's origin, so their positions are also window coordinates.
    r.Object('wind', WindowData(Rect{100, 100, 300, 400}))
        .Begin()
        .Object('rgpv', FieldBytes(ViewData(5, 200, 60, 0, 0)).S32(1))
        .Begin()
        .Object('RBut', ToggleData(1, 10, 10, 'Rad1'))
        .Object('RBut', ToggleData(2, 60, 10, 'Rad2'))
        .End()
        .End();
    LWindow* window = Build(r);
    auto* first = dynamic_cast<CRadioButton*>(window->FindPaneByID(1));
    auto* second = dynamic_cast<CRadioButton*>(window->FindPaneByID(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first button has to be on before the click, or there would be nothing for the group to
    // turn off.
    first->SetValue(1);
    Recorder recorder;
    second->AddListener(&recorder);
    // Scripted clicks use screen coordinates: (180, 125) less the window's (100, 100) is (80, 25),
    // the centre of the second button.
    Script("click 180 125\nwait 2\n");
    Turns(10);
    EXPECT_EQ(second->GetValue(), 1);
    EXPECT_EQ(first->GetValue(), 0) << "the group turned the other one off";
    // The order counts: the value message comes from the change to 1, and the click message
    // follows it.
    EXPECT_EQ(recorder.messages, (std::vector<MessageT>{'Rad2', msg_ControlClicked}));
    Script("click 180 125\nwait 2\n");
    Turns(10);
    EXPECT_EQ(second->GetValue(), 1);
    EXPECT_EQ(recorder.messages.size(), 2u) << "a click on the button that is on changes nothing";
}

// A command target whose answers the test controls. It handles 'Test' alone, with the status taken
// from enabled and mark, and hands other commands to LCommander, which can pass them on to the
// super commander.
class StatusTarget : public LCommander {
public:
    explicit StatusTarget(LCommander* inSuper) : LCommander(inSuper) {}
    Boolean enabled = false;
    UInt16 mark = 0;
    std::vector<CommandT> obeyed;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override
    {
        if (inCommand != 'Test') return LCommander::ObeyCommand(inCommand, ioParam);
        obeyed.push_back(inCommand);
        return true;
    }
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override
    {
        if (inCommand != 'Test') return LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        outEnabled = enabled;
        outUsesMark = true;
        outMark = mark;
    }
};

TEST_F(PaneTest, ACommandButtonFollowsItsTargetsStatusAndSendsItsCommand)
{
    ViewResourceBuilder r;
    // The command follows the button's own fields. It differs from the value message 'Valu', so
    // the test can tell what reached the target from what reached the listeners.
    r.Object('wind', WindowData(Rect{100, 100, 300, 400}))
        .Begin()
        .Object('CBtn', FieldBytes(ButtonData(1, 10, 10, 503, 'Valu')).S32('Test'))
        .End();
    LWindow* window = Build(r);
    auto* button = dynamic_cast<CCmdButton*>(window->FindPaneByID(1));
    ASSERT_NE(button, nullptr);
    StatusTarget target(&app);
    LCommander::SwitchTarget(&target);
    EventRecord idle{};
    LCommander::SetUpdateCommandStatus(true);
    // SpendTime is called directly, without the event loop, so the update flag still has the value
    // set just before. The target reports disabled, and the button follows.
    button->SpendTime(idle);
    EXPECT_FALSE(button->IsEnabled());
    target.enabled = true;
    target.mark = 0x12;
    // The target's answer has changed by now, but with the flag off the button must not ask for it
    // and stays disabled.
    LCommander::SetUpdateCommandStatus(false);
    button->SpendTime(idle);
    EXPECT_FALSE(button->IsEnabled()) << "only after an event that asked for a status update";
    LCommander::SetUpdateCommandStatus(true);
    button->SpendTime(idle);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_EQ(button->GetValue(), 1) << "a marked command sets the value";

    Recorder recorder;
    // The recorder joins after the status updates, so messages from the value going to 1 are not
    // counted below.
    button->AddListener(&recorder);
    button->SimulateHotSpotClick(1);
    EXPECT_EQ(target.obeyed, std::vector<CommandT>{'Test'});
    // Clearing the target also ensures that no pointer to the local object remains as target when
    // the test ends.
    LCommander::SwitchTarget(nullptr);
    button->SimulateHotSpotClick(1);
    EXPECT_EQ(target.obeyed.size(), 1u) << "without a target only the value message goes out";
    EXPECT_EQ(recorder.messages, (std::vector<MessageT>{'Valu', 'Valu'}));
}

FieldBytes ColorViewData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, UInt32 fore, UInt32 back)
{
    FieldBytes f = ViewData(id, w, h, left, top);
    // Foreground first, then background, each as three 16-bit components. Multiplying by 0x101
    // repeats the byte: kDark's red 0x30 becomes 0x3030 and 0xFF becomes 0xFFFF. The cast to
    // SInt16 keeps the bit pattern.
    for (UInt32 c : {fore, back})
        f.S16(static_cast<SInt16>(((c >> 16) & 0xFF) * 0x101))
            .S16(static_cast<SInt16>(((c >> 8) & 0xFF) * 0x101))
            .S16(static_cast<SInt16>((c & 0xFF) * 0x101));
    return f;
}

TEST_F(PaneTest, AColouredPanelShowsItsBackgroundBehindItsSubPanesAndFollowsAChange)
{
    ViewResourceBuilder r;
    // The panel covers h 20 to 220 and v 20 to 120. The picture lies 10 further in, from (30, 30)
    // to (70, 60), so (45, 45) hits it while (150, 90) and (21, 21) hit bare panel.
    r.Object('wind', WindowData(Rect{100, 100, 300, 400}))
        .Begin()
        .Object('CApV', ColorViewData(1, 200, 100, 20, 20, 0xFFFFFF, kDark))
        .Begin()
        .Object('pict', FieldBytes(ViewData(2, 40, 30, 10, 10)).S16(501))
        .End()
        .End();
    LWindow* window = Build(r);
    auto* panel = dynamic_cast<CColorApplyViewEX*>(window->FindPaneByID(1));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(At(150, 90), kDark);
    EXPECT_EQ(At(21, 21), kDark) << "the whole frame, up to its top-left corner";
    EXPECT_EQ(At(45, 45), kRed) << "the sub-pane drew over the panel";
    RGBColor fore, back;
    window->FindPaneByID(2)->GetForeAndBackColors(&fore, &back);
    EXPECT_EQ(back.red, 0x3030) << "sub-panes take the panel's colours";
    // These components are kBlue with each byte repeated. Unlike the buttons above, the panel is
    // given a Refresh and some turns, so the new colour arrives through an update.
    panel->SetBackColor(RGBColor{0x2020, 0x4040, 0xE0E0});
    panel->Refresh();
    Turns(5);
    EXPECT_EQ(At(150, 90), kBlue);
}

TEST_F(PaneTest, APrintViewPrintsInFrameSizedPanels)
{
    struct Case {
        SInt32 image;
        SInt16 frame;
        UInt32 panels;
    } const cases[] = {{1000, 300, 4}, {300, 300, 1}, {301, 300, 2}, {0, 300, 1}};
    // The count is the image size divided by the frame size, rounded up: 1000 / 300 gives 4 and
    // 301 / 300 gives 2. In the case with 0, ViewData puts in the frame size, so the view really
    // has a 300 image and one panel.
    for (const Case& c : cases) {
        ViewResourceBuilder r;
        r.Object('PrtV', ViewData(1, c.frame, c.frame, 0, 0, c.image, c.image)).Stop();
        // Adding the image size gives each case its own resource ID, from 700 to 1700, so no case
        // loads the view of another.
        AddResourceBytes('PPob', static_cast<ResIDT>(700 + c.image), r.bytes);
        // Without a default view the new pane is not placed inside some earlier view, and the
        // unique_ptr below is its sole owner.
        LPane::SetDefaultView(nullptr);
        std::unique_ptr<LView> view(UReanimator::CreateView(static_cast<ResIDT>(700 + c.image), nullptr, nullptr));
        auto* print = dynamic_cast<CPrintView*>(view.get());
        ASSERT_NE(print, nullptr);
        UInt32 h = 0, v = 0;
        print->CountPanels(h, v);
        EXPECT_EQ(h, c.panels) << c.image << " in " << c.frame;
        EXPECT_EQ(v, c.panels);
    }
}

}  // namespace
