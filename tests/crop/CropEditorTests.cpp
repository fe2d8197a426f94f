// The crop editor's draw objects, handles, ghosts and undo steps on an offscreen draw site:
// the geometry of moves and resizes, the handles each designer gives, grouping of one drag
// into one undo step, and the crop rectangle's own rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "PowerPlantLibX/Utilities/CScaler.h"
#include "crop/CClipImageDlg.h"
#include "crop/CClipRectPivot.h"
#include "crop/CDOActionGroup.h"
#include "crop/CDOClipRect.h"
#include "crop/CDOClipRectGhost.h"
#include "crop/CDOClipRectGhostDesigner.h"
#include "crop/CDODesignerList.h"
#include "crop/CDOList.h"
#include "crop/CDORectGhostDesigner.h"
#include "crop/CDOUtils.h"
#include "crop/CDrawObjectUpdater.h"
#include "crop/CDrawSiteView.h"
#include "crop/CLOImage.h"
#include "crop/COLMoveGhost.h"
#include "crop/COLSelectGhost.h"
#include "crop/CRectGhost.h"
#include "crop/CRotatePivot.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LGrafPortView.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LUndoer.h"
#include "platform/files/FileSystem.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "tests/support/SiteData.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Events.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// It has no super commander, so it stands alone as the target that carries the undoer.
struct Commander : LCommander {
    Commander() : LCommander(nullptr) {}
};

// A plain rectangle object.
class TestRect : public CLORectBase {
public:
    // Each subclass repeats this with its own type; the inherited version would clone a
    // KeepRatioRect or FailingRect as a plain TestRect and lose its behaviour.
    CDrawObject* MakeClone() override { return new TestRect(*this); }
    void Invert() override {}
    void ResizeTo(long w, long h) override
    {
        SetWidth(w);
        SetHeight(h);
    }
    void Changed() override { ++changes; }
    int changes = 0;
};

// Asks for proportional resizing, which a drag then applies unless Shift is held.
class KeepRatioRect : public TestRect {
public:
    CDrawObject* MakeClone() override { return new KeepRatioRect(*this); }
    bool GetKeepRatio() override { return true; }
};

// Its drawing fails while `fail` is set.
class FailingRect : public TestRect {
public:
    CDrawObject* MakeClone() override { return new FailingRect(*this); }
    bool fail = false;

protected:
    // Fills the whole frame with blue, so a test can tell a normal drawing from the failure box by
    // colour. The throw comes before any painting.
    void DrawSelf() override
    {
        if (fail) throw std::runtime_error("no memory");
        const RGBColor blue{0, 0, 0xFFFF};
        RGBForeColor(&blue);
        Rect r;
        CalcLocalFrameRect(r);
        PaintRect(&r);
    }
};

// Counts what an object broadcasts to its listeners, whereas TestRect::changes counts the calls to
// the object's own Changed.
struct MessageCounter : LListener {
    void ListenToMessage(MessageT m, void*) override
    {
        if (m == msg_DOModified) ++modified;
        if (m == msg_DOSelected) ++selected;
    }
    int modified = 0, selected = 0;
};

// Gives each test a 500 by 500 draw site inside a 600 by 600 offscreen port, with a target
// commander whose undoer receives the recorded actions. Tests put objects on the site with Add and
// drive them through ghosts, either with Drag or by calling the ghost list themselves, then
// compare frames, handles, undo actions or pixels.
class CropEditor : public testing::Test {
protected:
    void SetUp() override
    {
        // The names of the undo steps.
        FSSpec spec;
        ASSERT_EQ(files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec), noErr);
        mResFile = FSpOpenResFile(&spec, fsRdPerm);
        ASSERT_NE(mResFile, kResFileNotOpened);
        UseResFile(mResFile);
        // The designer list is static and outlives a test, so it is emptied before the two
        // designers go in and emptied again in TearDown.
        CDODesignerList::sList.Flush();
        CDODesignerList::sList.Add(new CDORectGhostDesigner);
        CDODesignerList::sList.Add(new CDOClipRectGhostDesigner);
        const Rect bounds{0, 0, 600, 600};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        root = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{600, 600});
        std::string data = testing_support::SiteData('DSVw', 500, 500);
        LDataStream s(data.data(), static_cast<SInt32>(data.size()));
        // A pane built from a stream is installed in the default view, so root is the default just
        // while the site is constructed. It is reset straight away so that no later pane lands in
        // root by accident.
        LPane::SetDefaultView(root.get());
        site = new CDrawSiteView(&s);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
        undoer = new LUndoer;
        commander.AddAttachment(undoer);
        LCommander::SwitchTarget(&commander);
    }
    void TearDown() override
    {
        // The order matters: the undoer lets go of its last action while the objects on the site
        // still exist, then the view tree goes, and the offscreen world is disposed only after the
        // view that wraps its port.
        undoer->PostAction(nullptr);
        LCommander::SwitchTarget(nullptr);
        root.reset();
        DisposeGWorld(mWorld);
        CDODesignerList::sList.Flush();
        CloseResFile(mResFile);
    }

    // The object gets its frame before it joins the site. The site holds it from then on, so the
    // returned reference is good until the object is deleted or TearDown destroys the view tree.
    template <class T = TestRect>
    T& Add(const SLogRect& r)
    {
        auto* o = new T;
        o->SetFrame(r);
        site->AddObject(*o);
        return *o;
    }

    // One drag: the ghosts the site would make, moved to the offset and released.
    void Drag(CDrawObject& o, long type, SLogPoint offset, UInt16 mods = 0)
    {
        // MakeGhost must come before Start, since it fills the list that Start, Move and Fix then
        // work on. Type -1 moves the object, while 1, 3, 6 and 7 pull the left side, the top, the
        // right side and the bottom right corner. The object takes its new frame at Fix. A failed
        // ASSERT here leaves only Drag, and the calling test runs on.
        CGhostList& list = site->GetGhostList();
        ASSERT_TRUE(o.MakeGhost(type));
        SLogRect limit;
        site->GetLimitArea(limit);
        list.Start(limit, SLogPoint(100, 100), mods);
        list.Move(SLogPoint(100 + offset.h, 100 + offset.v), mods);
        list.Fix(mods);
    }

    static SLogRect FrameOf(CLORectBase& o)
    {
        SLogRect r;
        o.GetFrame(r);
        return r;
    }

    std::unique_ptr<LGrafPortView> root;
    CDrawSiteView* site = nullptr;
    Commander commander;
    LUndoer* undoer = nullptr;
    GWorldPtr mWorld = nullptr;
    ResFileRefNum mResFile = kResFileNotOpened;
};

}  // namespace

TEST_F(CropEditor, ResizeByHandlesFollowsMinimumSizeKeptRatioAndShift)
{
    // With the ratio kept, a side handle scales the other dimension about its centre: pulling the
    // left side of a 100 by 150 frame out by 20 makes it 120 wide and 180 high, so 100 to 250
    // becomes 85 to 265. In the crossing case the right side goes to 70, past the left side at
    // 100; the width is then 30, the height 30 * 50 / 100 = 15, and the sides are swapped so that
    // left stays below right.
    struct Case {
        const char* what;
        bool keep;
        SLogRect start;
        long type;
        SLogPoint offset;
        UInt16 mods;
        SLogRect want;
    } cases[] = {
        {"right handle stops at 20", false, {100, 100, 200, 150}, 6, {-95, 0}, 0, {100, 100, 120, 150}},
        // Shift turns the ratio on for a plain rectangle and drops the minimum.
        {"shift lets the handle cross", false, {100, 100, 200, 150}, 6, {-130, 0}, shiftKey, {70, 118, 100, 133}},
        {"left handle keeps the ratio", true, {100, 100, 200, 250}, 1, {-20, 0}, 0, {80, 85, 200, 265}},
        {"a tall shape grows with the pointer", true, {100, 50, 200, 450}, 1, {-20, 0}, 0, {80, 10, 200, 490}},
        {"a wide shape grows by the top", true, {50, 200, 450, 300}, 3, {0, -20}, 0, {10, 180, 490, 300}},
        {"corner keeps the ratio, opposite corner stays", true, {100, 100, 200, 250}, 7, {40, 60}, 0, {100, 100, 240, 310}},
        {"shift releases the ratio", true, {100, 100, 200, 250}, 7, {40, 0}, shiftKey, {100, 100, 240, 250}},
    };
    for (const Case& c : cases) {
        CLORectBase& o = c.keep ? static_cast<CLORectBase&>(Add<KeepRatioRect>(c.start)) : Add<TestRect>(c.start);
        Drag(o, c.type, c.offset, c.mods);
        EXPECT_EQ(FrameOf(o), c.want) << c.what;
        // Removes the object so that the next case does not share the site with it.
        delete &o;
    }
}

TEST_F(CropEditor, MovesStayReachableAndShiftKeepsOneAxis)
{
    TestRect& o = Add(SLogRect(100, 100, 120, 120));
    // Of the offset (30, 10) Shift keeps the larger part, so the frame moves 30 across and not at
    // all down.
    Drag(o, -1, SLogPoint(30, 10), shiftKey);
    EXPECT_EQ(FrameOf(o), SLogRect(130, 100, 150, 120));
    Drag(o, -1, SLogPoint(-1000, 0));
    SLogPoint c;
    FrameOf(o).GetCenterPoint(c);
    // The drag of -1000 is held back: a centre at 10 puts this frame, 20 wide, at 0 to 20.
    EXPECT_EQ(c.h, 10);
    SLogPoint off;
    // The result is the shift that brings the first rectangle inside the second: the left side at
    // -30 needs 30 to reach 0, and the vertical range already fits.
    CDOUtils::GetOffsetIntoArea(SLogRect(-30, 50, -10, 70), SLogRect(0, 0, 500, 500), off);
    EXPECT_EQ(off, SLogPoint(30, 0));
}

TEST_F(CropEditor, OneDragOfTwoObjectsIsOneUndoStepAndADragBackRecordsNothing)
{
    TestRect& a = Add(SLogRect(10, 10, 60, 60));
    TestRect& b = Add(SLogRect(100, 10, 150, 60));
    a.SetSelect(true);
    b.SetSelect(true);
    SLogRect limit;
    site->GetLimitArea(limit);
    CGhostList& list = site->GetGhostList();
    // Both ghosts are made before the single Start, so one Fix releases them together and one
    // action covers both objects.
    ASSERT_TRUE(a.MakeGhost(-1));
    ASSERT_TRUE(b.MakeGhost(-1));
    list.Start(limit, SLogPoint(0, 0), 0);
    list.Move(SLogPoint(20, 30), 0);
    list.Fix(0);
    EXPECT_EQ(FrameOf(a), SLogRect(30, 40, 80, 90));
    EXPECT_EQ(FrameOf(b), SLogRect(120, 40, 170, 90));
    ASSERT_NE(undoer->GetAction(), nullptr);
    Str255 redo, undo;
    // The redo text is the first output and the undo text the second.
    undoer->GetAction()->GetDescription(redo, undo);
    EXPECT_EQ(pstr::ToStd(undo), SJ("範囲の移動を取り消す"));
    EXPECT_EQ(pstr::ToStd(redo), SJ("範囲の移動をやり直す"));
    undoer->GetAction()->Undo();
    EXPECT_EQ(FrameOf(a), SLogRect(10, 10, 60, 60));
    EXPECT_EQ(FrameOf(b), SLogRect(100, 10, 150, 60));
    EXPECT_TRUE(a.IsSelected());
    EXPECT_TRUE(b.IsSelected());
    // Undo brings back the selection and its handles as well as the frames: 8 for each of the two
    // objects.
    EXPECT_EQ(site->GetPivots().size(), 16u);
    undoer->GetAction()->Redo();
    EXPECT_EQ(FrameOf(a), SLogRect(30, 40, 80, 90));

    // The pointer is moved away and back, so the total offset at Fix is zero. Finding the same
    // action pointer in the undoer shows that no new step replaced the earlier one.
    LAction* before = undoer->GetAction();
    ASSERT_TRUE(a.MakeGhost(-1));
    list.Start(limit, SLogPoint(0, 0), 0);
    list.Move(SLogPoint(5, 5), 0);
    list.Move(SLogPoint(0, 0), 0);
    list.Fix(0);
    EXPECT_EQ(undoer->GetAction(), before);
}

TEST_F(CropEditor, UndoTextsPutTheWordWhereTheLanguageWantsIt)
{
    // The Japanese list puts the name first; an English one would put the word first.
    Str255 text;
    CDOActionBase::MakeDescription(1, "Undo", "X", text);
    EXPECT_EQ(pstr::ToStd(text), "X" + SJ("を取り消す"));
    // Only the word differs from the call above, yet here it comes out ahead of the name, so the
    // order depends on the word passed in.
    CDOActionBase::MakeDescription(1, "\x82\xf0\x8e\xe6\x82\xe8\x8f\xc1\x82\xb7", "X", text);
    EXPECT_EQ(pstr::ToStd(text), SJ("を取り消すX"));
}

TEST_F(CropEditor, UpdatesAreReportedOncePerBracket)
{
    TestRect& o = Add(SLogRect(0, 0, 10, 10));
    MessageCounter counter;
    o.AddListener(&counter);
    // Cleared because setting up the object may already have called Changed.
    o.changes = 0;
    {
        // The updater holds the reports back until its destructor runs at the closing brace, so
        // three calls to Modified give one Changed and one message.
        CDrawObjectUpdater update(o);
        o.Modified();
        o.Modified();
        o.Modified();
    }
    EXPECT_EQ(o.changes, 1);
    EXPECT_EQ(counter.modified, 1);
    o.SetSelectable(false);
    o.SetSelect(true);
    EXPECT_EQ(counter.selected, 0);
    // The counter is a local and dies before the object, which lives until TearDown.
    o.RemoveListener(&counter);
}

TEST_F(CropEditor, LayersMoveOnlyWithinTheirBand)
{
    TestRect& back = Add(SLogRect(0, 0, 10, 10));
    TestRect& a = Add(SLogRect(0, 0, 10, 10));
    TestRect& b = Add(SLogRect(0, 0, 10, 10));
    back.SetLayer(-100);
    // Gives the 1-based position among the site's subpanes, where a later position is nearer the
    // front. The three objects start at 1, 2 and 3 in the order they were added.
    auto place = [this](CDrawObject& o) {
        const auto& subs = site->GetSubPanes();
        return std::find(subs.begin(), subs.end(), &o) - subs.begin() + 1;
    };
    a.BringToFront(false);
    EXPECT_EQ(place(a), 3);
    back.BringToFront(false);
    EXPECT_EQ(place(back), 1);
    // Layer -5 lies between back at -100 and b, so a drops behind b but stays in front of back.
    a.ChangeLayer(-5, false);
    EXPECT_EQ(place(a), 2);
    EXPECT_EQ(place(b), 3);
}

TEST_F(CropEditor, DesignersGiveEachObjectItsHandles)
{
    TestRect& r = Add(SLogRect(10, 10, 110, 60));
    r.SetSelect(true);
    site->MakePivots(false);
    auto pivots = site->GetPivots();
    ASSERT_EQ(pivots.size(), 8u);
    for (COLPivot* p : pivots) EXPECT_EQ(p->GetSize(), 6);
    // Each object is deselected before the next one is tried, so the handles counted belong to one
    // object.
    r.SetSelect(false);

    CLOImage& image = *new CLOImage;
    image.SetFrame(SLogRect(200, 200, 300, 260));
    site->AddObject(image);
    image.SetSelect(true);
    site->MakePivots(false);
    int rotate = 0;
    for (COLPivot* p : site->GetPivots()) rotate += dynamic_cast<CRotatePivot*>(p) != nullptr;
    EXPECT_EQ(rotate, 2);
    image.SetSelect(false);

    CDOClipRect& crop = *new CDOClipRect(false);
    crop.SetFrame(SLogRect(50, 50, 250, 150));
    site->AddObject(crop);
    crop.SetSelect(true);
    site->MakePivots(false);
    pivots = site->GetPivots();
    ASSERT_EQ(pivots.size(), 8u);
    for (COLPivot* p : pivots) {
        EXPECT_NE(dynamic_cast<CClipRectPivot*>(p), nullptr);
        EXPECT_EQ(p->GetSize(), 7);
    }
    // Type -2 is accepted by the crop yet adds no ghost, hence the count taken before and after.
    // Types 9 and -3 are refused outright.
    const SInt32 before = site->GetGhostList().GetCount();
    EXPECT_TRUE(crop.MakeGhost(-2));
    EXPECT_EQ(site->GetGhostList().GetCount(), before);
    EXPECT_FALSE(crop.MakeGhost(9));
    EXPECT_FALSE(r.MakeGhost(-3));
    site->ClearPivots(false);
    site->GetGhostList().FreeAll();

    // The ghosts come from the designers in the list, so with the list empty even a plain move is
    // refused.
    CDODesignerList::sList.Flush();
    EXPECT_FALSE(r.MakeGhost(-1));
}

TEST_F(CropEditor, TheCropRectangleIsNeverDuplicatedNorShrunkToNothing)
{
    CDOClipRect& crop = *new CDOClipRect(false);
    crop.SetFrame(SLogRect(100, 100, 200, 200));
    site->AddObject(crop);
    const SInt32 objects = CDOList(*site, false).Count();
    // With Option held the crop itself moves 20 to the right and the number of objects stays the
    // same.
    Drag(crop, -1, SLogPoint(20, 0), optionKey);
    EXPECT_EQ(CDOList(*site, false).Count(), objects);
    EXPECT_EQ(FrameOf(crop), SLogRect(120, 100, 220, 200));

    // Shift drops the minimum, but a crop keeps one unit.
    Drag(crop, 7, SLogPoint(-100, -100), shiftKey);
    EXPECT_EQ(FrameOf(crop).Width(), 1);
    EXPECT_EQ(FrameOf(crop).Height(), 1);

    // Built with its ratio kept, it keeps it even with Shift.
    CDOClipRect& kept = *new CDOClipRect(true);
    kept.SetFrame(SLogRect(100, 300, 200, 350));
    site->AddObject(kept);
    // The offset has the frame's own proportions of 2 to 1, so 100 by 50 becomes 200 by 100.
    Drag(kept, 7, SLogPoint(100, 50), shiftKey);
    EXPECT_EQ(FrameOf(kept), SLogRect(100, 300, 300, 400));
}

TEST_F(CropEditor, TheRubberBandLeavesDisabledObjectsAlone)
{
    TestRect& off = Add(SLogRect(10, 10, 50, 50));
    off.Disable();
    TestRect& on = Add(SLogRect(60, 10, 100, 50));
    // The area covers both objects completely, so being disabled is what keeps the first one out.
    // The same state makes HitTest fail at a point inside its frame.
    Rect all{0, 0, 400, 400};
    site->SelectObjByArea(all);
    EXPECT_FALSE(off.IsSelected());
    EXPECT_TRUE(on.IsSelected());
    EXPECT_FALSE(off.HitTest(SLogPoint(20, 20)));
}

TEST_F(CropEditor, FitScaleAvoidsDividingByAnEmptyDrawing)
{
    Rect r{0, 0, 600, 300};  // 300 wide, 600 high
    // Scales are percentages and the tighter direction wins: 300 / 600 gives 50 across, 600 / 300
    // would give 200 down. With both flags off the answer is 100, and a drawing of zero width
    // returns the current scale.
    EXPECT_DOUBLE_EQ(site->CalcFitScale(r, SLogPoint(600, 300), true, true), 50.0);
    EXPECT_DOUBLE_EQ(site->CalcFitScale(r, SLogPoint(600, 300), false, false), 100.0);
    EXPECT_DOUBLE_EQ(site->CalcFitScale(r, SLogPoint(0, 300), true, true), site->GetScaler().GetScale());
}

TEST_F(CropEditor, ADrawingThatFailedOnceShowsTheFailureBoxFromThenOn)
{
    FailingRect& o = Add<FailingRect>(SLogRect(100, 100, 200, 160));
    auto pixel = [this](SInt16 h, SInt16 v) {
        return qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*GetGWorldPixMap(mWorld)), h, v);
    };
    o.Draw(nullptr);
    EXPECT_EQ(pixel(150, 130), 0x0000FFu);
    // Draw catches the exception and remembers the failure. Clearing fail afterwards lets DrawSelf
    // succeed again, but the next Draw still shows the failure box, because the object's own mark
    // is not cleared.
    o.fail = true;
    EXPECT_NO_THROW(o.Draw(nullptr));
    EXPECT_TRUE(o.DrawFailed());
    o.fail = false;
    o.Draw(nullptr);
    Rect f;
    o.CalcPortFrameRect(f);
    EXPECT_EQ(pixel(f.left, f.top), 0xFF0000u);
    // Inside, the hatch of pattern 28 in red and white, no longer the object's blue.
    int red = 0, white = 0, blue = 0;
    // QuickDraw patterns repeat every 8 pixels, so these eight columns cover one full period of a
    // row. Starting 2 pixels in and 3 above the bottom keeps the samples off the red border, which
    // would otherwise count as hatch.
    for (SInt16 h = f.left + 2; h < f.left + 10; ++h) {
        const UInt32 p = pixel(h, f.bottom - 3);
        red += p == 0xFF0000u;
        white += p == 0xFFFFFFu;
        blue += p == 0x0000FFu;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(blue, 0);
}
