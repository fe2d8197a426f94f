// Sites: layers, selection, handles, ghosts, rescaling without drift, print clones and undo.

#include <gtest/gtest.h>

#include <vector>

#include "CardFixture.h"
#include "card/CChangeAction.h"
#include "card/CDeleteAction.h"
#include "card/CFramePivot.h"
#include "card/COrderAction.h"
#include "card/CDOAutoText.h"
#include "card/CMoveGhost.h"
#include "card/CObjectList.h"
#include "card/CPivot.h"
#include "card/CPivots.h"
#include "card/CResizeGhost.h"
#include "card/CSelectGhost.h"
#include "card/CSiteAction.h"
#include "card/TDOCreator.h"

using namespace cardtest;

namespace {

// Left, top, right, bottom, the order the card's own rectangles use.
Rect LTRB(SInt16 l, SInt16 t, SInt16 r, SInt16 b) { return Rect{t, l, b, r}; }

// Puts a text object with the text A on the card; the undo test relies on that letter. The object
// belongs to the card, so the reference holds only as long as the object exists.
CDOAutoText& Add(Card& c, const Rect& f, SInt32 layer = 2)
{
    TDOCreator<CDOAutoText> t(*c.site, true);
    t->setText(MString("A"));
    t->SetUserCon(layer);
    t->PlaceInSuperImageAt(f.left, f.top, false);
    t->ResizeFrameTo(static_cast<SInt16>(f.right - f.left), static_cast<SInt16>(f.bottom - f.top), false);
    // As the card view does: the layer first, then the object goes to the front of it.
    c.site->addObject(*t.get(), false);
    return *t.get();
}

// Lists the layer numbers from rear to front. Handles are panes of the site too and would appear
// here, so tests clear them first.
std::vector<SInt32> Layers(const LView& v)
{
    std::vector<SInt32> out;
    for (LPane* p : v.GetSubPanes()) out.push_back(p->GetUserCon());
    return out;
}

// Returns the frame in tenths of a millimetre, the unit in which a position survives zooming.
CDMRect DM(CDisplayObject& o)
{
    CDMRect r;
    EXPECT_TRUE(o.getDeciMilliFrame(r));
    return r;
}

}  // namespace

TEST(PostcardSite, LayersStayGroupedAndKeepTheirOrderThroughEveryAddition)
{
    Card c;
    CDOAutoText& text = Add(c, LTRB(10, 10, 60, 60), 2);
    CDOAutoText& pict1 = Add(c, LTRB(20, 20, 70, 70), 1);
    CDOAutoText& pict2 = Add(c, LTRB(30, 30, 80, 80), 1);
    // The text was added first but belongs to the higher layer, so both pictures go behind it.
    // Within layer 1 the later one is in front. The pane with -1 is on the card from the start.
    EXPECT_EQ(Layers(*c.site), (std::vector<SInt32>{-1, 1, 1, 2}));
    EXPECT_EQ(c.site->GetSubPanes()[1], &pict1);
    EXPECT_EQ(c.site->GetSubPanes()[2], &pict2);
    EXPECT_EQ(c.site->GetSubPanes()[3], &text);

    CDMPoint real;
    c.site->getRealSize(real);
    EXPECT_EQ(real, CDMPoint(1000, 1480));
    Card square(200, 200);
    // Equal sides count as landscape: the two numbers swap to 1480 and 1000. The result depends on
    // the proportions of the site, not on its size in pixels.
    square.site->getRealSize(real);
    EXPECT_EQ(real, CDMPoint(1480, 1000));
}

TEST(PostcardSite, ThePrintableFrameAndTheLimitFollowThePageRectangle)
{
    Card c(325, 482);
    // A printer that keeps 10 points free on each side of a 283 x 420 point sheet.
    SetPaperAndPageRect(Rect{-10, -10, 410, 273}, Rect{0, 0, 400, 263});
    Rect page;
    c.site->getPageRect(page);
    // The site shows the 283 x 420 sheet at about 1.148 pixels a point. The margin of 10 gives
    // 11.48, the right edge 273 gives 313.5 and the bottom edge 410 gives 470.5; each is cut to a
    // whole number.
    EXPECT_EQ(page, (Rect{11, 11, 470, 313}));
    Rect limit;
    c.site->getLimitRect(limit);
    EXPECT_EQ(limit, page);
    // Refresh only marks the area as needing to be drawn; UpdatePort then draws it. Both are
    // needed before pixels are read.
    c.root->Refresh();
    c.root->UpdatePort();
    EXPECT_EQ(c.Pixel(11, 100), 0xFF0000u);  // the red frame on screen
    EXPECT_EQ(c.Pixel(20, 100), 0xFFFFFFu);
    {
        // The returned object holds the printing state, so it must be kept in a variable. The
        // state ends with this block, as the check after it shows.
        auto printing = c.site->ChangePrinting(true);
        c.root->Refresh();
        c.root->UpdatePort();
        EXPECT_EQ(c.Pixel(11, 100), 0xFFFFFFu);  // never printed
    }
    EXPECT_FALSE(c.site->isPrintingSite());
}

TEST(SiteSelection, ListsRubberBandsAndHandles)
{
    Card c;
    CDOAutoText& a = Add(c, LTRB(10, 20, 110, 70));
    CDOAutoText& b = Add(c, LTRB(150, 20, 200, 70));
    CDOAutoText& d = Add(c, LTRB(10, 200, 60, 250));
    c.site->selectArea(LTRB(0, 0, 300, 100));
    EXPECT_TRUE(a.isSelected());
    EXPECT_TRUE(b.isSelected());
    EXPECT_FALSE(d.isSelected());
    EXPECT_TRUE(c.site->isMultiSelected());
    CObjectList list;
    EXPECT_EQ(c.site->makeObjectList(list, true), 2);
    // b was added after a and so lies in front of it. The list runs opposite to the pane order,
    // which goes from rear to front.
    EXPECT_EQ(list[0], &b);  // front-most first
    // a reaches to 110 but the area ends at 100. An object has to lie wholly inside, and a
    // selection made before is given up when it does not.
    c.site->selectArea(LTRB(0, 0, 100, 100));  // cuts through a
    EXPECT_FALSE(a.isSelected());

    // One object: eight handles, the bottom-right one centred on the last pixel inside.
    c.site->clearAllSelected(false);
    a.setSelected(true);
    c.site->makePivots();
    std::vector<CPivot*> pivots;
    for (LPane* p : c.site->GetSubPanes())
        if (auto* pv = dynamic_cast<CPivot*>(p)) pivots.push_back(pv);
    ASSERT_EQ(pivots.size(), 8u);
    for (CPivot* p : pivots) {
        if (p->getPosition() == CResizeGhost::pos_BottomRight) {
            // The handle is 5 x 5 with its middle pixel at (109, 69). That is the last pixel
            // inside an object whose right and bottom edges are 110 and 70.
            EXPECT_EQ(Frame(*p), LTRB(107, 67, 112, 72));
        }
        if (p->getPosition() == CResizeGhost::pos_Top) {
            EXPECT_EQ(p->getCursorID(), 7001);
        }
        if (p->getPosition() == CResizeGhost::pos_TopRight) {
            EXPECT_EQ(p->getCursorID(), 7003);
        }
    }
    // Two objects: four markers each; the handles stay in front of every layer when sorting.
    b.setSelected(true);
    c.site->makePivots();
    c.site->sortOrder();
    int markers = 0;
    for (LPane* p : c.site->GetSubPanes())
        if (dynamic_cast<CFramePivot*>(p)) ++markers;
    EXPECT_EQ(markers, 8);
    // The last pane is the front-most, so a handle there means that sorting by layer did not put
    // objects over the handles.
    EXPECT_NE(dynamic_cast<CPivot*>(c.site->GetSubPanes().back()), nullptr);
    c.site->clearAllSelected(true);
    // Passing true removes the handles together with the selection, as no pane of that type may
    // remain.
    for (LPane* p : c.site->GetSubPanes()) EXPECT_EQ(dynamic_cast<CPivot*>(p), nullptr);
}

TEST(MoveGhost, ShiftHoldsOneAxisAndTheGroupStaysInsideTheLimit)
{
    Card c;
    CDOAutoText& a = Add(c, LTRB(10, 10, 60, 60));
    CDOAutoText& b = Add(c, LTRB(100, 10, 150, 60));
    CObjectList list;
    list.Add(&a);
    list.Add(&b);
    struct Case {
        Point to;
        SInt16 keys;
        Rect limit;
        Point offset;  // v, h
    };
    const Case cases[] = {
        {{130, 110}, 0x0200, {0, 0, 482, 325}, {30, 0}},  // (10, 30) with Shift: vertical only
        {{130, 130}, 0x0200, {0, 0, 482, 325}, {0, 30}},  // (30, 30): horizontal
        {{100, 600}, 0, {0, 0, 482, 325}, {0, 175}},      // held at the right edge (150 + 175 = 325)
        {{50, 50}, 0, {0, 0, 0, 0}, {-50, -50}},          // no limit
        {{400, 100}, 0, {20, 0, 40, 325}, {300, 0}},      // taller than the limit: not held
    };
    for (const Case& k : cases) {
        // The ghost is pressed at (100, 100), and the offset is the distance from there. The
        // objects themselves are not moved by calcPos, so each case starts from the same places.
        CMoveGhost g(list, Point{100, 100});
        g.start(k.limit);
        // The limit applies to the box around the group, here 10 to 150 across. In the third case
        // a alone could move 265 to the right, but b stops both at 175, so their distance is kept.
        // A limit smaller than the group in one direction does not hold it in that direction.
        g.calcPos(k.keys, k.to);
        EXPECT_EQ(g.getOffset().h, k.offset.h) << k.to.h << "," << k.to.v;
        EXPECT_EQ(g.getOffset().v, k.offset.v) << k.to.h << "," << k.to.v;
        g.cancel();
    }
    // Releasing where it was pressed posts nothing.
    CMoveGhost still(list, Point{100, 100});
    still.start(Rect{0, 0, 482, 325});
    // The offset is zero, so there must be no action: an undo step that changes nothing would only
    // get in the user's way.
    still.fix(0, Point{100, 100});
    EXPECT_EQ(c.undoer->GetAction(), nullptr);
}

TEST(ResizeGhost, ProportionsSquaresMinimumsAndPictures)
{
    Card c(650, 964);
    CDOAutoText& t = Add(c, LTRB(100, 100, 200, 150));  // 100 x 50
    struct Case {
        UInt8 handle;
        Point from, to;
        SInt16 keys;
        Rect expect;
    };
    const Rect L{0, 0, 964, 650};
    // With Shift the smaller factor wins: 300 x 100 asks for 3 times the width but twice the
    // height, giving 200 x 100. The least side is 13, measured from the edge that stays: 100 + 13
    // = 113, or 150 - 13 = 137 when the top is dragged. A side handle with Shift grows the other
    // direction about its middle, 125, to 75 and 175.
    const Case cases[] = {
        // Points are (v, h).
        {CResizeGhost::pos_BottomRight, {150, 200}, {200, 400}, 0x0200, LTRB(100, 100, 300, 200)},  // Shift: 200 x 100
        {CResizeGhost::pos_BottomRight, {150, 200}, {200, 400}, 0x1000, LTRB(100, 100, 200, 200)},  // Control: square
        {CResizeGhost::pos_BottomRight, {150, 200}, {200, 400}, 0, LTRB(100, 100, 400, 200)},       // free: 300 x 100
        {CResizeGhost::pos_BottomRight, {150, 200}, {0, 0}, 0, LTRB(100, 100, 113, 113)},           // across the corner
        {CResizeGhost::pos_Top, {100, 150}, {300, 150}, 0, LTRB(100, 137, 200, 150)},               // top below the bottom
        {CResizeGhost::pos_Right, {125, 200}, {125, 300}, 0x0200, LTRB(100, 75, 300, 175)},         // right edge, proportional
        {CResizeGhost::pos_BottomRight, {150, 200}, {2000, 200}, 0, LTRB(100, 100, 200, 964)},      // held by the limit
    };
    for (const Case& k : cases) {
        CResizeGhost g(t, k.from, k.handle);
        g.start(L);
        // Only the candidate is computed; the object keeps its 100 x 50, so the cases do not build
        // on each other.
        g.calcCandidateRect(k.keys, k.to);
        EXPECT_EQ(g.getCandidate(), k.expect) << int(k.handle) << " keys " << k.keys;
        g.cancel();
    }
}

TEST(Site, ResizingBackAndForthMovesNothingAndThePrintCloneIsInPoints)
{
    Card c(325, 482);
    std::vector<CDOAutoText*> objs;
    for (int i = 0; i < 12; ++i)
        objs.push_back(&Add(c, LTRB(static_cast<SInt16>(7 + 13 * i), static_cast<SInt16>(11 + 17 * i),
                                    static_cast<SInt16>(50 + 19 * i), static_cast<SInt16>(33 + 23 * i))));
    std::vector<Rect> small;
    std::vector<CDMRect> dm;
    for (auto* o : objs) {
        small.push_back(Frame(*o));
        dm.push_back(DM(*o));
    }
    // The sizes are height first, then width. Frames must be derived from the stored tenths each
    // time; if each size were computed from the pixels of the one before, rounding errors could
    // add up over the rounds.
    for (int round = 0; round < 5; ++round) {
        c.site->adjustSizeTo(Point{964, 650}, false);
        c.site->adjustSizeTo(Point{482, 325}, false);
    }
    for (size_t i = 0; i < objs.size(); ++i) {
        EXPECT_EQ(Frame(*objs[i]), small[i]) << i;
        EXPECT_EQ(DM(*objs[i]), dm[i]) << i;
    }
    // An edit at the big size lands exactly in tenths and comes back to the small size.
    c.site->adjustSizeTo(Point{964, 650}, false);
    // Moving at this size sets new tenths, where a pixel is about 1.54 tenths of a millimetre. The
    // following trip through the small size, with its coarser pixels, must not round them again.
    objs[0]->MoveBy(20, 10, false);
    const CDMRect moved = DM(*objs[0]);
    c.site->adjustSizeTo(Point{482, 325}, false);
    c.site->adjustSizeTo(Point{964, 650}, false);
    EXPECT_EQ(DM(*objs[0]), moved);

    std::unique_ptr<CSiteView> print(c.site->getPrintView());
    SDimension16 size;
    print->GetFrameSize(size);
    // The card is 100 x 148 mm. At 72 points an inch that is 283.46 x 419.5, rounded to 283 x 420.
    EXPECT_EQ(size.width, 283);
    EXPECT_EQ(size.height, 420);
    EXPECT_TRUE(print->isModified());
    ASSERT_EQ(print->CountSubPanes(), c.site->CountSubPanes());
    // Index 0 is the pane of layer -1, so objs[4] is found at index 5. The clone keeps the same
    // pane order.
    auto* copy = dynamic_cast<CDOAutoText*>(print->GetSubPanes()[5]);
    ASSERT_NE(copy, nullptr);
    // The frames differ, since one is in points and the other in pixels, but the position in
    // tenths is the same.
    EXPECT_EQ(DM(*copy), DM(*objs[4]));
}

TEST(SiteUndo, MovesAddsDeletesChangesAndOrderComeBackInPlaceAndLayer)
{
    Card c;
    CDOAutoText& a = Add(c, LTRB(10, 10, 60, 60));
    CDOAutoText& b = Add(c, LTRB(100, 10, 150, 60));
    CDOAutoText& p = Add(c, LTRB(50, 100, 150, 200), 1);
    const CDMRect aDM = DM(a), bDM = DM(b);
    const std::vector<LPane*> order = c.site->GetSubPanes();

    // Move two, zoom, undo: back where they were in tenths, at the new size.
    CObjectList two;
    two.Add(&b);
    two.Add(&a);
    CMoveGhost g(two, Point{20, 20});
    g.start(Rect{0, 0, 482, 325});
    // Pressed at (20, 20) and released at v 50, h 40, so both objects move 20 to the right and 30
    // down: a goes from (10, 10) to (30, 40).
    g.fix(0, Point{50, 40});
    EXPECT_EQ(Frame(a), LTRB(30, 40, 80, 90));
    // The zoom comes between the move and its undo. An action that remembered pixels would put the
    // objects in the wrong place now, so it has to work in tenths.
    c.site->adjustSizeTo(Point{964, 650}, false);
    c.Undo();
    EXPECT_EQ(DM(a), aDM);
    EXPECT_EQ(DM(b), bDM);
    c.Redo();
    c.site->adjustSizeTo(Point{482, 325}, false);
    EXPECT_EQ(Frame(a), LTRB(30, 40, 80, 90));

    // Delete both, undo: they come back selected, in their layer, with handles.
    c.site->clearAllSelected(false);
    a.setSelected(true);
    b.setSelected(true);
    CObjectList sel;
    c.site->makeObjectList(sel, true);
    c.commander.PostAction(new CDeleteAction(sel));
    // Posting carries out the deletion at once. The object only leaves its site and stays alive,
    // so the references remain usable and undo can bring back the same object.
    EXPECT_EQ(a.GetSuperView(), nullptr);
    EXPECT_EQ(c.site->CountSubPanes(), 2 + (c.site->hasPivots() ? 0 : 0));
    c.Undo();
    EXPECT_EQ(a.GetSuperView(), c.site);
    EXPECT_TRUE(a.isSelected());
    EXPECT_TRUE(c.site->hasPivots());
    // Undo has made handles, which are panes of the site and would otherwise appear in the list of
    // layers.
    c.site->clearPivots(false);
    EXPECT_EQ(Layers(*c.site), (std::vector<SInt32>{-1, 1, 2, 2}));

    // A change swaps the clone in at the object's own place in the order.
    auto* change = new CChangeAction(p);
    c.commander.PostAction(change);
    p.setText(MString("B"));
    // The index is taken before the undo, since p is no longer on the site afterwards and could
    // not be found.
    const SInt32 place = static_cast<SInt32>(std::find(c.site->GetSubPanes().begin(), c.site->GetSubPanes().end(), &p) - c.site->GetSubPanes().begin());
    c.Undo();
    CDisplayObject* clone = change->getClone(0);
    EXPECT_EQ(p.GetSuperView(), nullptr);
    // Undo exchanges the objects instead of changing p back, so code must not assume that an
    // object keeps its address on the site after an undo. Redo puts p itself in again.
    EXPECT_EQ(c.site->GetSubPanes()[static_cast<size_t>(place)], clone);
    EXPECT_EQ(std::string(static_cast<CDOAutoText*>(clone)->getLines().text()), "A");
    c.Redo();
    EXPECT_EQ(c.site->GetSubPanes()[static_cast<size_t>(place)], &p);
    // Handles made by the redo must be gone before the order is recorded, or the comparison at the
    // end would include them.
    c.site->clearPivots(false);

    // Order: undo puts it back.
    c.site->clearAllSelected(false);
    std::vector<LPane*> beforeOrder = c.site->GetSubPanes();
    auto* back = dynamic_cast<CDisplayObject*>(beforeOrder[2]);  // the rear text
    ASSERT_NE(back, nullptr);
    CObjectList one;
    one.Add(back);
    // Created before the move, so that it knows the old order. SaveProperty after the move records
    // the new one, and only then is the action posted.
    auto* reorder = new COrderAction(one);
    const SInt32 at = 3;
    // MoveSubPane counts from 1, so position 3 is index 2 of the vector, the rear text, which
    // changes places with the one in front. Both are in layer 2, so sorting by layer keeps the
    // change.
    c.site->MoveSubPane(at, at + 1);
    c.site->sortOrder();
    reorder->SaveProperty();
    c.commander.PostAction(reorder);
    EXPECT_NE(c.site->GetSubPanes(), beforeOrder);
    c.Undo();
    EXPECT_EQ(c.site->GetSubPanes(), beforeOrder);
    (void)order;
}
