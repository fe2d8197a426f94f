// The view switcher over the application's screen resources, and the typed pane lookup.

#include "PowerPlantLibX/Panes/TPane.h"
#include "PowerPlantLibX/Utilities/CViewSwitcher.h"
#include "app/RegisterClasses.h"
#include "platform/framework/LCaption.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LException.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/UFrameworkClasses.h"
#include "tests/app/startup/StartupHarness.h"

namespace {

// Runs a CViewSwitcher over the application's real view resources, then tries the typed pane
// lookup on one of the views it builds. The fixture opens the resources and registers the classes
// before it lists the view IDs; the tests then switch, insert and remove entries. They watch the
// current index, the stored view pointers and the container's sub-pane count, which together show
// whether a view was built, hidden or deleted.
class SwitcherTest : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        RegisterFrameworkClasses();
        RegisterAppearanceClasses();
        RegisterAllCustomClasses();
        // The indexes the tests use follow from this order: 0 is view 2000, 1 is 3000, 2 is the
        // empty ID 0 and 3 is 2100. Adding an ID builds nothing yet.
        switcher.Add(2000);
        switcher.Add(3000);
        switcher.Add(0);
        switcher.Add(2100);
    }
    LView container;
    LCommander commander;
    // Declared after the container and the commander because it holds their addresses; members are
    // destroyed in reverse order, so the switcher goes first.
    CViewSwitcher switcher{&container, &commander};
};

TEST_F(SwitcherTest, SwitchingBuildsOnceAndDeletesTheOldViewWhenAsked)
{
    switcher.Switch(0, true);
    LView* menu = switcher.GetCurrentView();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSuperView(), &container);
    switcher.Switch(0, true);
    EXPECT_EQ(switcher.GetCurrentView(), menu) << "the same index builds nothing";
    EXPECT_EQ(container.CountSubPanes(), 1);

    // The flag decides the fate of the view being left, not of the one being shown: false keeps
    // the menu as a hidden sub-pane.
    switcher.Switch(1, false);
    EXPECT_FALSE(menu->IsVisible()) << "hidden, kept";
    EXPECT_EQ(switcher.GetView(0), menu);
    switcher.Switch(3, true);
    EXPECT_EQ(switcher.GetView(1), nullptr) << "deleted when leaving it";
    // The two are the hidden menu from index 0 and the new view from index 3; the view of index 1
    // is gone.
    EXPECT_EQ(container.CountSubPanes(), 2);

    switcher.Switch(2, true);
    EXPECT_EQ(switcher.GetCurrentIndex(), 2);
    EXPECT_EQ(switcher.GetCurrentView(), nullptr) << "an ID of 0 builds no view";
}

TEST_F(SwitcherTest, AnUnknownIDHidesTheCurrentViewAndLeavesNoneCurrent)
{
    switcher.SwitchByViewID(2000, true);
    // 4242 is not in the list, so there is nothing to show, yet the flag still applies to the view
    // being left and 2000 is deleted.
    switcher.SwitchByViewID(4242, true);
    EXPECT_EQ(switcher.GetCurrentIndex(), -1);
    EXPECT_EQ(switcher.GetView(0), nullptr);
    EXPECT_EQ(container.CountSubPanes(), 0);
}

TEST_F(SwitcherTest, InsertingAndRemovingBeforeTheCurrentEntryKeepsItsView)
{
    switcher.SwitchByViewID(3000, true);
    LView* shown = switcher.GetCurrentView();
    // View 3000 stood at index 1. An entry put in at 0 moves it to 2, and the current index must
    // follow, or it would point at another entry.
    EXPECT_EQ(switcher.AddAt(0, 2100), 0);
    EXPECT_EQ(switcher.GetCurrentIndex(), 2);
    EXPECT_EQ(switcher.GetCurrentView(), shown);
    EXPECT_EQ(switcher.RemoveAt(0), nullptr) << "never built";
    EXPECT_EQ(switcher.GetCurrentView(), shown);
    EXPECT_EQ(switcher.GetCurrentViewID(), 3000);
    // An index past the end is answered, not treated as an error: null for a view, -1 for an ID.
    EXPECT_EQ(switcher.RemoveAt(99), nullptr);
    EXPECT_EQ(switcher.GetViewID(99), -1);

    LView* removed = switcher.Remove(3000);
    EXPECT_EQ(removed, shown) << "handed back";
    EXPECT_FALSE(removed->IsVisible()) << "and off the screen";
    EXPECT_EQ(switcher.GetCurrentIndex(), -1);
    // Remove takes the view out of the switcher without deleting it, so the caller owns it from
    // here.
    delete removed;
}

TEST_F(SwitcherTest, AFailedBuildLeavesNoCurrentView)
{
    switcher.Add(7777);  // no such view resource
    switcher.SwitchByViewID(2000, true);
    // The old view is given up before the new one is built. When the build throws there is nothing
    // to go back to, so the index is -1 and not 0.
    EXPECT_ANY_THROW(switcher.SwitchByViewID(7777, true));
    EXPECT_EQ(switcher.GetCurrentIndex(), -1);
    EXPECT_EQ(switcher.GetView(0), nullptr) << "the old view was already deleted";
}

TEST_F(SwitcherTest, RemovingAllViewsDeletesThem)
{
    // Leaving with false keeps view 2000 hidden beside 3000, so the removal has to delete a hidden
    // view as well as the current one.
    switcher.Switch(0, false);
    switcher.Switch(1, false);
    switcher.RemoveAllViews(true);
    EXPECT_EQ(switcher.GetViewCount(), 0);
    EXPECT_EQ(switcher.GetCurrentIndex(), -1);
    EXPECT_EQ(container.CountSubPanes(), 0);
}

TEST_F(SwitcherTest, TypedPaneLookup)
{
    switcher.SwitchByViewID(2000, true);
    LView* menu = switcher.GetCurrentView();
    // Pane 2 of the start menu is its title caption.
    TPane<LCaption> caption(menu, 2, true);
    EXPECT_TRUE(caption.Assigned());
    // The last argument chooses how a failed lookup shows: false leaves the object unassigned,
    // true throws. A pane of the wrong type and a missing pane ID throw alike.
    TPane<LControl> notAControl(menu, 2, false);
    EXPECT_FALSE(notAControl.Assigned());
    EXPECT_THROW(TPane<LControl>(menu, 2, true), LException);
    EXPECT_THROW(TPane<LPane>(menu, 999, true), LException);
    TPane<LPane> any(menu, 2, true);
    EXPECT_EQ(any.Get(), caption.Get());
}

TEST_F(SwitcherTest, ASwitcherViewTakesItsViewIDsFromItsData)
{
    LHandleStream data;
    data << SInt32(5) << SInt16(200) << SInt16(100) << UInt8(1) << UInt8(1) << UInt8(0) << UInt8(0) << UInt8(0)
         << UInt8(0) << SInt32(0) << SInt32(0) << SInt32(0) << SInt32(0);
    data << SInt32(200) << SInt32(100) << SInt32(0) << SInt32(0) << SInt32(1) << SInt32(1) << UInt8(0);
    // The switcher's own data follows the view data: a count, then that many view IDs. With 3 in
    // front, index 2 reads 2100.
    data << SInt16(3) << SInt16(2000) << SInt16(3000) << SInt16(2100);
    data.SetMarker(0, streamFrom_Start);
    CSwitcherView view(&data);
    EXPECT_EQ(view.GetViewCount(), 3);
    EXPECT_EQ(view.GetViewID(2), 2100);
    EXPECT_EQ(view.GetCurrentIndex(), -1) << "nothing shown until the view switches";
    view.SwitchByViewID(3000, true);
    ASSERT_NE(view.GetCurrentView(), nullptr);
    EXPECT_EQ(view.GetCurrentView()->GetSuperView(), &view) << "built inside the view itself";
}

}  // namespace
