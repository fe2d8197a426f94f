// The base view: each sub-pane draws with the clip the view started with.

#include <gtest/gtest.h>

#include "PowerPlantLibX/Panes/CView.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"

namespace {

// Writes pane and view data as a view resource holds them.
void PaneData(LStream& s, PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top)
{
    // The order is ID, width, height, visible, enabled, four binding flags, left, top, user
    // constant and superview. A superview of -1 means the default view, so that must be set before
    // a pane is built from this data.
    s << SInt32(id) << w << h << UInt8(1) << UInt8(1) << UInt8(0) << UInt8(0) << UInt8(0) << UInt8(0) << left << top
      << SInt32(0) << SInt32(-1);
}

// Notes the clip it is given; the first one then clips everything away.
class ClipProbe : public LPane {
public:
    ClipProbe(LStream* inStream, bool inSpoil) : LPane(inStream), mSpoil(inSpoil) {}
    Rect seen{};

protected:
    void DrawSelf() override
    {
        // The clip is read before it is spoiled, so seen holds what the pane was given and not
        // what it left behind.
        StRegion clip;
        GetClip(clip);
        GetRegionBounds(clip, &seen);
        if (mSpoil) {
            const Rect nothing{0, 0, 0, 0};
            ClipRect(&nothing);
        }
    }

private:
    bool mSpoil;
};

class SpoilingView : public CView {
public:
    explicit SpoilingView(LStream* inStream) : CView(inStream) {}

protected:
    // The view draws itself before its sub-panes, so this 5 by 5 clip would be the first thing
    // they inherit if it were not undone.
    void DrawSelf() override
    {
        const Rect corner{0, 0, 5, 5};
        ClipRect(&corner);
    }
};

TEST(CViewTest, ClipChangesOfTheViewOrASubPaneNeverReachTheNextSubPane)
{
    ticks::UseManualClock(1000);
    events::Reset();
    headless::HeadlessBackend screen(Point{480, 640});
    toolbox::SetBackend(&screen);
    InitWindows();
    {
        LCommander top;
        SWindowInfo info;
        info.bounds = Rect{50, 50, 250, 350};
        info.attributes = windAttr_Regular;
        auto* window = new LWindow(info, &top);
        LPane::SetDefaultView(window);
        LHandleStream viewData;
        PaneData(viewData, 1, 300, 200, 0, 0);
        viewData << SInt32(300) << SInt32(200) << SInt32(0) << SInt32(0) << SInt32(1) << SInt32(1) << UInt8(0);
        viewData.SetMarker(0, streamFrom_Start);
        auto* view = new SpoilingView(&viewData);
        LPane::SetDefaultView(view);
        LHandleStream a, b;
        // Both panes are 100 wide and lie inside the 300 by 200 view, the second from 150 to 250,
        // so the view's edge cuts neither.
        PaneData(a, 2, 100, 100, 10, 10);
        PaneData(b, 3, 100, 100, 150, 10);
        a.SetMarker(0, streamFrom_Start);
        b.SetMarker(0, streamFrom_Start);
        auto* first = new ClipProbe(&a, true);
        auto* second = new ClipProbe(&b, false);
        LPane::SetDefaultView(nullptr);
        window->Show();
        // Draws at once, without an event loop, so both probes have their clip before the checks.
        window->UpdatePort();
        // A leak from the view would leave a width of 5 at most; a leak from the first pane would
        // leave the second with 0.
        EXPECT_GT(first->seen.right - first->seen.left, 5) << "the view's own clip did not reach the first";
        EXPECT_EQ(first->seen.right - first->seen.left, second->seen.right - second->seen.left);
        EXPECT_GE(second->seen.right - second->seen.left, 100) << "nor the first pane's the second";
        delete window;
    }
    windows::DisposeAll();
    toolbox::SetBackend(nullptr);
    events::Reset();
    ticks::UseRealClock();
}

}  // namespace
