/*
 * Puts controls and views into an offscreen port and checks what they tell their listeners, how
 * they move each other and which pixels they draw. Input is simulated by clicks on hot spots or by
 * key events, and the results are read from values, recorded messages or single pixels. Panes are
 * attached to the view named in their pane info, and coordinates add up from there. The tab group
 * works on commanders alone, and the printing test moves a view into a printout and back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/framework/FakeEvent.h"
#include "tests/platform/framework/PaneFixture.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LControlPane.h"
#include "platform/framework/LRadioButton.h"
#include "platform/framework/LOffscreenView.h"
#include "platform/framework/LPlaceHolder.h"
#include "platform/framework/LPopupButton.h"
#include "platform/framework/LRadioGroupView.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LScrollerView.h"
#include "platform/framework/LTabGroup.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"
#include "platform/core/PascalString.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::PStr;

// Records messages in the order they arrive, and the number that comes with them where its type is
// known.
struct Heard : LListener {
    std::vector<MessageT> messages;
    std::vector<SInt32> values;
    void ListenToMessage(MessageT inMessage, void* ioParam) override
    {
        messages.push_back(inMessage);
        // The message decides what ioParam points to, so the scroll action must be sorted out
        // before the general case. Messages above 1000 are the tests' own value messages, such as
        // 'Valu', and carry a pointer to an SInt32.
        if (inMessage == msg_ScrollAction) values.push_back(static_cast<SScrollBarAction*>(ioParam)->part);
        else if (inMessage > 1000 && ioParam) values.push_back(*static_cast<SInt32*>(ioParam));
    }
};

TEST(Controls, ValueIsPinnedAndBroadcastOnlyWhenItChanges)
{
    OffscreenRoot port;
    auto* control = new LControl(PaneAt(1, 0, 0, 10, 10, port.root.get()), 'Valu', 5, 0, 10);
    Heard heard;
    control->AddListener(&heard);
    // 50 is pinned to 10 and told; 10 is then no change and stays silent; -3 is pinned to 0 and
    // told.
    control->SetValue(50);
    control->SetValue(10);
    control->SetValue(-3);
    EXPECT_EQ(heard.values, (std::vector<SInt32>{10, 0}));
    control->SetMaxValue(-5);  // below the minimum: pinned to it
    EXPECT_EQ(control->GetMaxValue(), 0);
}

TEST(Controls, ScrollerScrollsItsViewFromItsBars)
{
    OffscreenRoot port;
    SPaneInfo info = PaneAt(1, 0, 0, 120, 100, port.root.get());
    auto* scroller = new LScrollerView(info, SViewInfo{{120, 100}}, 0, 0, 0, 0, 16, nullptr, true);
    // The 16 pixel bars leave 104 by 84 of the 120 by 100 scroller. The image is 400 by 300 and
    // one scroll step is 10 across and 20 down, so the furthest vertical position is 300 - 84 =
    // 216.
    auto* content = new LView(PaneAt(2, 0, 0, 104, 84, scroller), SViewInfo{{400, 300}, {}, {10, 20}, true});
    scroller->InstallView(content);
    LScrollBar* bar = scroller->GetVerticalBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMaxValue(), 300 - 84);

    bar->SimulateHotSpotClick(kControlDownButtonPart);
    SPoint32 pos;
    content->GetScrollPosition(pos);
    EXPECT_EQ(pos.v, 20);  // one scroll unit
    EXPECT_EQ(bar->GetValue(), 20);
    bar->SimulateHotSpotClick(kControlPageDownPart);
    content->GetScrollPosition(pos);
    // A page is the visible height less one step, 84 - 20 = 64, so a strip of the old page stays
    // in view.
    EXPECT_EQ(pos.v, 20 + 84 - 20);
    // From 84 the positions are 148, 212 and then 276, which is pinned to 216; the remaining
    // clicks must not move it.
    for (int i = 0; i < 10; ++i) bar->SimulateHotSpotClick(kControlPageDownPart);
    content->GetScrollPosition(pos);
    EXPECT_EQ(pos.v, 216);  // pinned at the end

    content->ResizeImageTo(400, 150, false);  // the bar follows the image
    EXPECT_EQ(bar->GetMaxValue(), 150 - 84);

    Heard heard;
    bar->AddListener(&heard);
    bar->SimulateHotSpotClick(kControlUpButtonPart);
    EXPECT_EQ(heard.messages, (std::vector<MessageT>{msg_ScrollAction, msg_ControlClicked}));
    // The scroll action carries the part that was clicked, not the new position, and no value is
    // recorded for the click message.
    EXPECT_EQ(heard.values, (std::vector<SInt32>{kControlUpButtonPart}));
}

TEST(Controls, RadioGroupKeepsOneOn)
{
    OffscreenRoot port;
    auto* group = new LRadioGroupView(PaneAt(1, 0, 0, 100, 100, port.root.get()), SViewInfo{{100, 100}});
    auto* a = new LRadioButton(PaneAt(2, 0, 0, 80, 16, group), 0, 1, PStr("a"));
    auto* b = new LRadioButton(PaneAt(3, 0, 20, 80, 16, group), 0, 0, PStr("b"));
    auto* c = new LRadioButton(PaneAt(4, 0, 40, 80, 16, group), 0, 0, PStr("c"));
    group->FinishCreate();
    for (LPane* p : {static_cast<LPane*>(a), static_cast<LPane*>(b), static_cast<LPane*>(c)})
        group->AddRadio(static_cast<LControl*>(static_cast<LControlPane*>(p)));
    // The current radio is known by its pane ID. Button a was created with value 1, so adding it
    // makes it the current one.
    EXPECT_EQ(group->GetCurrentRadioID(), 2);
    b->SimulateHotSpotClick(1);
    EXPECT_EQ(a->GetValue(), 0);
    EXPECT_EQ(b->GetValue(), 1);
    // Setting the value from code must turn the others off just as a click does.
    c->SetValue(1);
    EXPECT_EQ(b->GetValue(), 0);
    EXPECT_EQ(group->GetCurrentRadioID(), 4);
    delete c;
    // The group must forget a deleted button and does not choose another in its place.
    EXPECT_EQ(group->GetCurrentRadio(), nullptr);
}

TEST(Controls, PopupValueFollowsItsItems)
{
    OffscreenRoot port;
    auto* popup = new LPopupButton(PaneAt(1, 0, 0, 120, 20, port.root.get()), 'Pick', 0);
    Heard heard;
    popup->AddListener(&heard);
    popup->AppendMenuItem(PStr("one"));
    // "(-" is the Menu Manager's notation for a separator line. It takes an item number, so the
    // maximum is 3.
    popup->AppendMenuItem(PStr("(-"));
    popup->AppendMenuItem(PStr("three"));
    EXPECT_EQ(popup->GetMaxValue(), 3);
    popup->ChooseItem(2);  // a separator cannot be chosen
    popup->ChooseItem(3);
    popup->ChooseItem(3);  // the same item again still tells
    // Unlike a plain SetValue, choosing an item that is already current is broadcast; the try at
    // item 2 leaves no trace.
    EXPECT_EQ(heard.values, (std::vector<SInt32>{3, 3}));
    popup->DeleteMenuItem(3);
    // The chosen item was the last one, so the value drops to the new maximum.
    EXPECT_EQ(popup->GetValue(), 2);
    Str255 text;
    popup->GetMenuItemText(1, text);
    EXPECT_EQ(pstr::ToStd(text), "one");
}

TEST(Commanders, TabGroupMovesTheTargetAndTellsTheNewOne)
{
    struct Field : LCommander {
        int tabSelects = 0;
        using LCommander::LCommander;
        Boolean ObeyCommand(CommandT c, void* p) override
        {
            // Returning true accepts the selection; the count shows that the new target was told
            // once.
            if (c == msg_TabSelect) {
                ++tabSelects;
                return true;
            }
            return LCommander::ObeyCommand(c, p);
        }
    };
    LCommander top(nullptr);
    auto* group = new LTabGroup();
    // The group sits between the fields and top, so a Tab that a field does not use climbs to the
    // group, which moves the target among its subs.
    group->SetSuperCommander(&top);
    auto* f1 = new Field(group);
    auto* f2 = new Field(group);
    auto* f3 = new Field(group);
    LCommander::SwitchTarget(f1);
    EventRecord tab;
    tab.what = keyDown;
    tab.message = kTabCharCode;
    f1->ProcessKeyPress(tab);
    EXPECT_EQ(LCommander::GetTarget(), f2);
    EXPECT_EQ(f2->tabSelects, 1);
    // Shift stays set for both presses below: f2 goes back to f1, then f1 wraps round to f3.
    tab.modifiers = shiftKey;
    f2->ProcessKeyPress(tab);
    f1->ProcessKeyPress(tab);  // wraps round backwards
    EXPECT_EQ(LCommander::GetTarget(), f3);
    // The target is static, and the commanders here die with top at the end of the test.
    LCommander::SwitchTarget(nullptr);
}

// Fills its whole frame with one colour, so a single pixel tells whether the pane was drawn there.
struct Painter : LPane {
    RGBColor color;
    Painter(const SPaneInfo& info, RGBColor c) : LPane(info), color(c) {}
    void DrawSelf() override
    {
        Rect frame;
        CalcLocalFrameRect(frame);
        RGBForeColor(&color);
        PaintRect(&frame);
    }
};

TEST(Views, OffscreenViewDrawsTheSamePixels)
{
    OffscreenRoot port;
    auto* offscreen = new LOffscreenView(PaneAt(1, 20, 30, 80, 60, port.root.get()), SViewInfo{{200, 200}});
    offscreen->ScrollImageBy(10, 5, false);
    new Painter(PaneAt(2, 15, 10, 30, 20, offscreen), RGBColor{0, 0xFFFF, 0});
    port.root->Refresh();
    port.root->UpdatePort();
    // Image (15, 10) at port 20 + 15 - 10 = 25, 30 + 10 - 5 = 35.
    EXPECT_EQ(port.Pixel(25, 35), 0x00FF00u);
    // The pane is 30 by 20, so it ends before 25 + 30 = 55 and 35 + 20 = 55. (54, 54) is its last
    // pixel and (55, 55) the first outside; (24, 35) checks the left edge.
    EXPECT_EQ(port.Pixel(54, 54), 0x00FF00u);
    EXPECT_EQ(port.Pixel(24, 35), 0xFFFFFFu);
    EXPECT_EQ(port.Pixel(55, 55), 0xFFFFFFu);
    // The flag must be back to false when the update is over, or later drawing would be taken for
    // offscreen drawing.
    EXPECT_FALSE(LOffscreenView::IsDrawingOffscreen());
}

}  // namespace

#include "platform/framework/LPrintout.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LDataStream.h"
#include "platform/qd/GWorld.h"
#include "tests/platform/framework/ViewResourceBuilder.h"

namespace {

TEST(Printing, PlaceHolderLendsAViewToAPrintoutThatPrintsItsPanels)
{
    OffscreenRoot port;
    // The frame is 50 high and the image 150, which makes three panels; the red band at 60 to 70
    // lies in the second, from 50 to 100.
    auto* page = new LView(PaneAt(9, 10, 10, 100, 50, port.root.get()), SViewInfo{{100, 150}});
    new Painter(PaneAt(10, 0, 60, 100, 10, page), RGBColor{0xFFFF, 0, 0});  // on the second panel

    LPrintout printout(120, 80);
    FieldBytes data;  // a place holder's record: view data and the alignment
    // The fields must come in the order the stream constructor reads them. They describe a place
    // holder of 100 by 50 at 10, 10 in the printout.
    data.S32(910).S16(100).S16(50).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(10).S32(10).S32(0).S32(-1);
    data.S32(100).S32(50).S32(0).S32(0).S32(1).S32(1).U8(0).S16(LPlaceHolder::align_None);
    // A pane read from a stream is put into the default view, so it is set just for this one
    // construction and cleared again to keep later panes out of the printout.
    LPane::SetDefaultView(&printout);
    LDataStream stream(data.b.data(), static_cast<SInt32>(data.b.size()));
    auto* holder = new LPlaceHolder(&stream);
    LPane::SetDefaultView(nullptr);

    holder->InstallOccupant(page);
    EXPECT_EQ(page->GetSuperView(), holder);
    UInt32 h = 0, v = 0;
    page->CountPanels(h, v);
    EXPECT_EQ(v, 3u);

    // A Rect is top, left, bottom, right, so this is 120 wide and 80 high, the size of the
    // printout.
    const Rect bounds{0, 0, 80, 120};
    GWorldPtr world = nullptr;
    NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    EXPECT_EQ(printout.CountPages(), 3u);  // the panels of what the place holder holds
    // Pages count from 1, so with three panels page 4 is past the end and is refused.
    EXPECT_FALSE(printout.DrawPage(reinterpret_cast<GrafPtr>(world), 4));
    EXPECT_TRUE(printout.DrawPage(reinterpret_cast<GrafPtr>(world), 2));
    PixMapHandle pm = GetGWorldPixMap(world);
    EXPECT_EQ(qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*pm), 20, 25), 0xFF0000u);  // 10 + 10 + (60 - 50)
    DisposeGWorld(world);

    EXPECT_EQ(holder->RemoveOccupant(), page);
    // The place holder gives the view back to the superview it had before it was installed, with
    // its old frame: 100 by 50 at 10, 10.
    EXPECT_EQ(page->GetSuperView(), port.root.get());
    Rect frame;
    page->CalcPortFrameRect(frame);
    EXPECT_EQ(frame, (Rect{10, 10, 60, 110}));
}

}  // namespace
