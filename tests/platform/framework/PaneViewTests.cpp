/*
 * Checks the pane tree on an offscreen root: geometry, drawing, clicks, and the states that sub
 * panes take from their super views. Drawing takes two steps: a refresh marks an area and
 * UpdatePort then erases and redraws it, so pixels and draw counts are read after the update.
 * Panes are created with new and mostly left alone, since a view deletes its sub panes. Expected
 * rectangles are written top, left, bottom, right, and points vertical first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/framework/PaneFixture.h"
#include "platform/framework/LAttachment.h"
#include "platform/framework/LView.h"
#include "platform/qd/QuickDraw.h"

namespace {

// Fills its frame with one colour and counts its draws and clicks, so a test can tell both what is
// on screen and whether the pane had its turn.
struct Painter : LPane {
    RGBColor color;
    int draws = 0;
    int clicks = 0;
    Painter(const SPaneInfo& info, RGBColor c) : LPane(info), color(c) {}
    void DrawSelf() override
    {
        ++draws;
        Rect frame;
        CalcLocalFrameRect(frame);
        RGBForeColor(&color);
        PaintRect(&frame);
    }
    void ClickSelf(const SMouseDownEvent&) override { ++clicks; }
};

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};

Rect PortFrame(const LPane& p)
{
    Rect r;
    p.CalcPortFrameRect(r);
    return r;
}

TEST(Bindings, SubPanesFollowTheSidesTheyAreBoundTo)
{
    OffscreenRoot port;
    LView* view = new LView(PaneAt(1, 10, 10, 100, 80, port.root.get()), SViewInfo{{100, 80}});
    auto* fixed = new LPane(PaneAt(2, 5, 5, 20, 10, view));
    // The four bindings stand for left, top, right and bottom, in that order.
    auto* stretch = new LPane(PaneAt(3, 5, 20, 50, 10, view, {true, false, true, false}));
    auto* corner = new LPane(PaneAt(4, 70, 60, 20, 10, view, {false, false, true, true}));
    auto* tall = new LPane(PaneAt(5, 30, 30, 10, 20, view, {false, true, false, true}));

    view->ResizeFrameBy(40, 20, false);
    EXPECT_EQ(PortFrame(*fixed), (Rect{15, 15, 25, 35}));
    // Bound left and right: the left edge stays at 10 + 5 = 15 while the width grows from 50 to
    // 90, which puts the right edge at 105.
    EXPECT_EQ(PortFrame(*stretch), (Rect{30, 15, 40, 105}));
    // Bound right and bottom only, the pane keeps its size and shifts by the whole growth: left 80
    // + 40 = 120, top 70 + 20 = 90.
    EXPECT_EQ(PortFrame(*corner), (Rect{90, 120, 100, 140}));
    // Bound top and bottom: the top stays at 40 and the height grows from 20 to 40.
    EXPECT_EQ(PortFrame(*tall), (Rect{40, 40, 80, 50}));
}

TEST(Drawing, AttachmentCanVetoADrawAndSubPanesDrawInOrder)
{
    OffscreenRoot port;
    auto* back = new Painter(PaneAt(1, 0, 0, 60, 60, port.root.get()), kRed);
    auto* front = new Painter(PaneAt(2, 30, 30, 60, 60, port.root.get()), kBlue);
    port.root->Refresh();
    port.root->UpdatePort();
    EXPECT_EQ(port.Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(port.Pixel(40, 40), 0x0000FFu);  // the later pane is in front
    EXPECT_EQ(port.Pixel(150, 100), 0xFFFFFFu);

    // Its execute-host flag is false, so front's own drawing is skipped when the draw message
    // comes.
    front->AddAttachment(new LAttachment(msg_DrawOrPrint, false));
    front->color = kRed;
    port.root->Refresh();
    port.root->UpdatePort();
    EXPECT_EQ(back->draws, 2);
    EXPECT_EQ(front->draws, 1);  // vetoed the second time
    EXPECT_EQ(port.Pixel(80, 80), 0xFFFFFFu);  // erased, then nothing drawn over
}

TEST(Drawing, OnlyTheUpdateRegionIsRedrawnAndHiddenPanesDoNotDraw)
{
    OffscreenRoot port;
    auto* left = new Painter(PaneAt(1, 0, 0, 50, 50, port.root.get()), kRed);
    auto* right = new Painter(PaneAt(2, 100, 0, 50, 50, port.root.get()), kBlue);
    port.root->Refresh();
    port.root->UpdatePort();
    left->Refresh();
    port.root->UpdatePort();
    EXPECT_EQ(left->draws, 2);
    // The second update covered left's frame only, and right lies outside it, so it was not asked
    // to draw again.
    EXPECT_EQ(right->draws, 1);

    right->Hide();
    port.root->UpdatePort();
    EXPECT_EQ(right->draws, 1);
    EXPECT_EQ(port.Pixel(120, 20), 0xFFFFFFu);  // hiding refreshed its area
    right->Show();
    port.root->UpdatePort();
    EXPECT_EQ(right->draws, 2);
}

TEST(Coordinates, ScrollingMovesSubPanesAndLocalCoordinatesAreTheImage)
{
    OffscreenRoot port;
    // The frame shows 100 by 100 of a 400 by 300 image, so a pinned scroll can go no further than
    // 300 across and 200 down.
    auto* view = new LView(PaneAt(1, 20, 10, 100, 100, port.root.get()), SViewInfo{{400, 300}, {}, {10, 10}, true});
    auto* pane = new LPane(PaneAt(2, 50, 60, 10, 10, view));
    view->ScrollImageBy(30, 40, false);
    // The port position is the view's origin plus the place in the image minus the scroll: left 20
    // + 50 - 30 = 40, top 10 + 60 - 40 = 30.
    EXPECT_EQ(PortFrame(*pane), (Rect{30, 40, 40, 50}));
    Rect local;
    pane->CalcLocalFrameRect(local);
    EXPECT_EQ(local, (Rect{60, 50, 70, 60}));  // unchanged in the image
    Point p{15, 25};  // port
    view->PortToLocalPoint(p);
    // The same sum run backwards: vertical 15 - 10 + 40 = 45, horizontal 25 - 20 + 30 = 35.
    EXPECT_EQ(p, (Point{45, 35}));

    // Pinned scrolling stops at the image's end; reconciling pulls back after a shrink.
    EXPECT_TRUE(view->ScrollPinnedImageBy(1000, 1000, false));
    SPoint32 pos;
    view->GetScrollPosition(pos);
    EXPECT_EQ(pos, (SPoint32{300, 200}));
    // The image is already at its end in both directions, so nothing moves and the result is
    // false.
    EXPECT_FALSE(view->ScrollPinnedImageBy(5, 5, false));
    view->ResizeImageTo(150, 120, false);
    view->GetScrollPosition(pos);
    // The smaller image leaves 150 - 100 = 50 across and 120 - 100 = 20 down, and the position is
    // pulled back to that.
    EXPECT_EQ(pos, (SPoint32{50, 20}));
}

TEST(Clicks, FrontMostEnabledVisiblePaneGetsTheClickWithCounts)
{
    OffscreenRoot port;
    auto* back = new Painter(PaneAt(1, 0, 0, 60, 60, port.root.get()), kRed);
    auto* front = new Painter(PaneAt(2, 30, 30, 60, 60, port.root.get()), kBlue);
    SMouseDownEvent down;
    down.wherePort = Point{40, 40};
    down.macEvent.when = 100;
    port.root->Click(down);
    EXPECT_EQ(front->clicks, 1);
    EXPECT_EQ(down.whereLocal, (Point{40, 40}));
    // Ten ticks after the first click and at the same place, so the two count as a double click.
    down.macEvent.when = 110;
    port.root->Click(down);
    EXPECT_EQ(LPane::GetClickCount(), 2);

    front->Disable();
    down.macEvent.when = 500;
    port.root->Click(down);  // a disabled pane swallows it
    EXPECT_EQ(front->clicks, 2);
    front->Hide();
    port.root->Click(down);
    // The click on the disabled front pane did not fall through to back, or this would be 2.
    EXPECT_EQ(back->clicks, 1);
    // The swallowed click had the same time and place as this one, yet it does not count towards a
    // double click.
    EXPECT_EQ(LPane::GetClickCount(), 1);
}

TEST(Tree, FindByIDIsDeepAndStatesFollowTheSuperView)
{
    OffscreenRoot port;
    auto* outer = new LView(PaneAt(1, 0, 0, 100, 100, port.root.get()), SViewInfo{{100, 100}});
    auto* inner = new LView(PaneAt(2, 0, 0, 50, 50, outer), SViewInfo{{50, 50}});
    auto* leaf = new LPane(PaneAt(3, 0, 0, 10, 10, inner));
    EXPECT_EQ(port.root->FindPaneByID(3), leaf);
    EXPECT_EQ(port.root->FindPaneByID(99), nullptr);

    outer->Hide();
    EXPECT_FALSE(leaf->IsVisible());
    // Latent means the pane is on by its own setting but held off by a hidden super view.
    EXPECT_EQ(leaf->GetVisibleState(), triState_Latent);
    // This turns the latent state into a hidden one, so showing outer again brings back inner but
    // not the leaf.
    leaf->Hide();  // hidden on its own account too
    outer->Show();
    EXPECT_FALSE(leaf->IsVisible());
    EXPECT_TRUE(inner->IsVisible());

    outer->Disable();
    EXPECT_FALSE(inner->IsEnabled());
    outer->Enable();
    EXPECT_TRUE(inner->IsEnabled());

    delete inner;  // takes the leaf along and leaves the outer view
    EXPECT_EQ(outer->CountSubPanes(), 0);
    EXPECT_EQ(port.root->FindPaneByID(3), nullptr);
}

}  // namespace

namespace {

TEST(Drawing, APartialUpdateDrawsOnlyInsideTheUpdateRegion)
{
    // A pane that inverts what is under it: drawing it twice over the same pixels undoes it.
    struct Inverter : LPane {
        using LPane::LPane;
        void DrawSelf() override
        {
            Rect frame;
            CalcLocalFrameRect(frame);
            InvertRect(&frame);
        }
    };
    OffscreenRoot port;
    auto* view = new LView(PaneAt(1, 10, 10, 100, 60, port.root.get()), SViewInfo{{100, 60}});
    auto* pane = new Inverter(PaneAt(2, 0, 0, 80, 40, view));
    port.root->Refresh();
    port.root->UpdatePort();
    // The update erases to white first, so a single inversion gives black.
    EXPECT_EQ(port.Pixel(15, 15), 0x000000u);
    pane->RefreshRect(Rect{0, 0, 40, 20});  // the left quarter, in the view's image
    port.root->UpdatePort();
    EXPECT_EQ(port.Pixel(15, 15), 0x000000u);  // erased and inverted again
    // This pixel lies outside the refreshed strip, which ends 30 pixels across in the port. If the
    // second draw were not clipped to the update region, it would be inverted back to white.
    EXPECT_EQ(port.Pixel(70, 40), 0x000000u);  // never touched a second time
}

}  // namespace

namespace {

// Paints a square 4 pixels larger on every side than its frame, as a shadow or outline does.
struct Overhanging : LPane {
    // How far the exposed rectangle reaches past the frame. DrawSelf paints a margin of 4 whatever
    // this says, so 0 tests that the margin is clipped off and 4 that it shows.
    SInt16 overhang;
    Overhanging(const SPaneInfo& info, SInt16 o) : LPane(info), overhang(o) {}
    Boolean CalcPortExposedRect(Rect& outRect) const override
    {
        CalcPortFrameRect(outRect);
        // A negative inset grows the rectangle.
        InsetRect(&outRect, static_cast<SInt16>(-overhang), static_cast<SInt16>(-overhang));
        return true;
    }
    void DrawSelf() override
    {
        Rect frame;
        CalcLocalFrameRect(frame);
        InsetRect(&frame, -4, -4);
        RGBForeColor(&kRed);
        PaintRect(&frame);
    }
};

}  // namespace

TEST(Drawing, APaneDrawsAndRefreshesItsExposedRectangleInsideWhatItsViewReveals)
{
    OffscreenRoot port;
    auto* view = new LView(PaneAt(1, 0, 0, 100, 100, port.root.get()), SViewInfo{{100, 100}});
    auto* plain = new Overhanging(PaneAt(2, 10, 10, 20, 20, view), 0);
    auto* wide = new Overhanging(PaneAt(3, 50, 10, 20, 20, view), 4);
    auto* edge = new Overhanging(PaneAt(4, 90, 50, 20, 20, view), 4);  // beyond the view's right
    port.root->Refresh();
    port.root->UpdatePort();
    EXPECT_EQ(port.Pixel(8, 8), 0xFFFFFFu);    // clipped to its frame
    EXPECT_EQ(port.Pixel(10, 10), 0xFF0000u);
    // The frame starts at (50, 10), so with an overhang of 4 the exposed rectangle starts at (46,
    // 6) and takes in this pixel.
    EXPECT_EQ(port.Pixel(47, 7), 0xFF0000u);   // drawn in its exposed margin
    EXPECT_EQ(port.Pixel(73, 33), 0xFF0000u);
    EXPECT_EQ(port.Pixel(99, 55), 0xFF0000u);
    EXPECT_EQ(port.Pixel(101, 55), 0xFFFFFFu);  // never outside the view
    Rect exposed;
    ASSERT_TRUE(wide->CalcRevealedExposedRect(exposed));
    EXPECT_EQ(exposed, (Rect{6, 46, 34, 74}));
    ASSERT_TRUE(edge->CalcRevealedExposedRect(exposed));
    // The exposed rectangle would reach 110 + 4 = 114, but the view reveals nothing past 100.
    EXPECT_EQ(exposed.right, 100);

    // Moving the pane away invalidates its old margin too, so nothing of it stays behind.
    wide->MoveBy(0, 50, true);
    port.root->UpdatePort();
    EXPECT_EQ(port.Pixel(47, 7), 0xFFFFFFu);
    // The frame's top is now 60, so the margin begins at 56 and covers this pixel.
    EXPECT_EQ(port.Pixel(47, 57), 0xFF0000u);
    (void)plain;
}

TEST(Tree, AViewCopyHasTheStateButNoSubPanes)
{
    OffscreenRoot port;
    auto* view = new LView(PaneAt(1, 10, 20, 100, 80, port.root.get()), SViewInfo{{300, 200}});
    new LPane(PaneAt(2, 5, 5, 20, 10, view));
    {
        // The copy has no super view, so it can live on the stack and die at the end of this block
        // without touching the original's tree.
        LView copy(*view);
        EXPECT_EQ(copy.CountSubPanes(), 0);
        EXPECT_EQ(copy.GetSuperView(), nullptr);
        SDimension16 size;
        copy.GetFrameSize(size);
        EXPECT_EQ(size.width, 100);
        EXPECT_EQ(size.height, 80);
        SDimension32 image;
        copy.GetImageSize(image);
        EXPECT_EQ(image.width, 300);
        EXPECT_EQ(copy.GetPaneID(), 1);
    }
    EXPECT_EQ(view->CountSubPanes(), 1);  // the copy took nothing with it
}
