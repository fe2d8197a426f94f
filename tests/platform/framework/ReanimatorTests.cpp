/*
 * Turns view-resource bytes into live trees of panes and checks both the finished tree and what
 * remains after a damaged one. Each test lays out records with ViewResourceBuilder, sets the
 * default super view that the outermost object attaches to, and passes the bytes to UReanimator
 * through Build. Classes have to be registered before a build, because records name them only by
 * class ID. The default view and default commander outlive a test, so each test sets those it used
 * back to null at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/framework/PaneFixture.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "platform/framework/LAttachment.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LView.h"
#include "platform/framework/URegistrar.h"
#include "platform/framework/UReanimator.h"

namespace {

// Filled in the order in which objects are finished, for example "pane 4" before "view 3". SetUp
// empties it, since it outlives each test.
std::vector<std::string> gFinished;

// Writes the 30 bytes that the LPane part of an object reads, so order and widths must match that
// reader. The last field picks the super view: -1 takes the default one, 0 means none.
FieldBytes PaneData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top)
{
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(left).S32(top).S32(0).S32(-1);
    return f;
}

// A pane record followed by 25 bytes for the view part: image width and height, scroll position,
// scroll unit and one more byte. The image is as large as the frame, so nothing is scrolled.
FieldBytes ViewData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top)
{
    FieldBytes f = PaneData(id, w, h, left, top);
    f.S32(w).S32(h).S32(0).S32(0).S32(1).S32(1).U8(0);
    return f;
}

// A view that notes when it is finished and can be a commander.
struct NotingView : LView, LCommander {
    enum { class_ID = 'NtVw' };
    explicit NotingView(LStream* s) : LView(s) {}
    void FinishCreateSelf() override { gFinished.push_back("view " + std::to_string(GetPaneID())); }
};
struct NotingPane : LPane {
    enum { class_ID = 'NtPn' };
    explicit NotingPane(LStream* s) : LPane(s) {}
    void FinishCreateSelf() override { gFinished.push_back("pane " + std::to_string(GetPaneID())); }
};
// LCommander gets no argument from the stream, so the super commander can't come from the record
// and must come from the surroundings at build time.
struct CommanderPane : LPane, LCommander {
    enum { class_ID = 'CmPn' };
    explicit CommanderPane(LStream* s) : LPane(s) {}
};
// Reads more than its record holds.
struct Greedy : LPane {
    enum { class_ID = 'Grdy' };
    // LPane takes the whole 30-byte record first, so these four bytes lie beyond it. End and stop
    // tags still follow in the resource, so a readErr shows that the stream ends with the object's
    // own record.
    explicit Greedy(LStream* s) : LPane(s)
    {
        SInt32 extra;
        *s >> extra;
    }
};

class ReanimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFinished.clear();
        // Runs before each test, so registering the same class again must do no harm.
        TRegistrar<LPane>::Register();
        TRegistrar<LView>::Register();
        TRegistrar<LAttachment>::Register();
        TRegistrar<NotingView>::Register();
        TRegistrar<NotingPane>::Register();
        TRegistrar<CommanderPane>::Register();
        TRegistrar<Greedy>::Register();
    }
    SReanimated Build(const ViewResourceBuilder& r)
    {
        return UReanimator::ObjectsFromBytes(r.bytes.data(), static_cast<UInt32>(r.bytes.size()));
    }
    OffscreenRoot port;
};

TEST_F(ReanimatorTest, NestedViewsWithAttachmentsCommandersAndFinishOrder)
{
    ViewResourceBuilder r;
    // View 1 holds pane 2 and view 3; view 3 holds panes 4 and 5 and the attachment. The
    // attachment is listed like a sub-object but is counted with the attachments of view 3.
    r.Object('NtVw', ViewData(1, 180, 120, 10, 10))
        .Begin()
        .Object('NtPn', PaneData(2, 20, 20, 5, 5))
        .User('NtVw')
        .Object('view', ViewData(3, 100, 80, 40, 30))  // built as the user class
        .Begin()
        .Object('NtPn', PaneData(4, 10, 10, 1, 2))
        .Object('CmPn', PaneData(5, 10, 10, 20, 2))
        .Object('atch', FieldBytes().S32(811).U8(0))
        .End()
        .End()
        .Stop();

    LCommander top(nullptr);
    // Both defaults must be in place before Build, because the outermost view has no enclosing
    // object to take its super view and super commander from.
    LPane::SetDefaultView(port.root.get());
    LCommander::SetDefaultCommander(&top);
    SReanimated made = Build(r);
    ASSERT_NE(made.view, nullptr);
    EXPECT_EQ(made.view->GetSuperView(), port.root.get());
    EXPECT_EQ(LPane::GetDefaultView(), port.root.get());  // defaults are as they were
    EXPECT_EQ(LCommander::GetDefaultCommander(), &top);

    auto* inner = dynamic_cast<NotingView*>(made.view->FindPaneByID(3));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetSuperView(), made.view);
    EXPECT_EQ(inner->CountAttachments(), 1);
    EXPECT_EQ(inner->GetAttachment(0)->GetMessage(), 811);
    auto* commanderPane = dynamic_cast<CommanderPane*>(made.view->FindPaneByID(5));
    ASSERT_NE(commanderPane, nullptr);
    EXPECT_EQ(commanderPane->GetSuperCommander(), inner);  // the enclosing commander
    EXPECT_EQ(dynamic_cast<LCommander*>(made.view)->GetSuperCommander(), &top);

    // The inner pane's place: its record's left/top are in the inner view's image.
    Rect portFrame;
    // Left is 10 + 40 + 1 = 51 and top is 10 + 30 + 2 = 42; adding the size of 10 gives right 61
    // and bottom 52. Rect lists top, left, bottom, right.
    made.view->FindPaneByID(4)->CalcPortFrameRect(portFrame);
    EXPECT_EQ(portFrame, (Rect{42, 51, 52, 61}));

    // Children finish before the view that holds them. Pane 5 is absent because CommanderPane
    // doesn't note its finish.
    EXPECT_EQ(gFinished, (std::vector<std::string>{"pane 2", "pane 4", "view 3", "view 1"}));
    LPane::SetDefaultView(nullptr);
    // The commander is a local of this test, so the default must not keep pointing at it.
    LCommander::SetDefaultCommander(nullptr);
}

TEST_F(ReanimatorTest, FailuresLeaveNothingBehindAndRestoreTheDefaults)
{
    struct Case {
        const char* what;
        ViewResourceBuilder bytes;
        ExceptionCode code;
    };
    std::vector<Case> cases;
    {
        ViewResourceBuilder r;
        // The unregistered class comes after a view and a pane that can be built, so a half-built
        // tree left behind would show up under the root.
        r.Object('view', ViewData(1, 50, 50, 0, 0)).Begin().Object('pane', PaneData(2, 5, 5, 0, 0)).Object('zzzz', {}).End().Stop();
        cases.push_back({"unknown class", r, err_UnknownClassID});
    }
    {
        ViewResourceBuilder r;
        r.Object('view', ViewData(1, 50, 50, 0, 0)).Begin().Object('Grdy', PaneData(2, 5, 5, 0, 0)).End().Stop();
        cases.push_back({"read past the record", r, readErr});
    }
    {
        ViewResourceBuilder r;
        // Four bytes hold only the ID, so reading the width already runs out of data.
        r.Object('view', FieldBytes().S32(1)).Stop();
        cases.push_back({"short record", r, readErr});
    }
    {
        ViewResourceBuilder r;
        FieldBytes nowhere;  // a pane record whose super view is none
        nowhere.S32(2).S16(5).S16(5).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(0).S32(0).S32(0).S32(0);
        r.Object('view', ViewData(1, 50, 50, 0, 0)).Begin().Object('NtPn', nowhere).End().Stop();
        cases.push_back({"a pane that belongs nowhere", r, err_BadViewData});
    }
    // Places and scroll values beyond a port's reach: their sums would overflow.
    for (SInt32 wild : {0x7FFFFFFF, -0x7FFFFFFF - 1, 32768}) {
        // 32768 is the first value above the 16-bit range; the other two are the ends of the
        // 32-bit range.
        ViewResourceBuilder place, scroll, image;
        place.Object('view', ViewData(1, 50, 50, 0, 0)).Begin().Object('pane', PaneData(2, 5, 5, 0, wild)).End().Stop();
        cases.push_back({"a place beyond a port", place, err_BadViewData});
        FieldBytes scrolled = PaneData(3, 50, 50, 0, 0);
        scrolled.S32(50).S32(50).S32(0).S32(wild).S32(1).S32(1).U8(0);
        scroll.Object('view', ViewData(1, 50, 50, 0, 0)).Begin().Object('view', scrolled).End().Stop();
        cases.push_back({"a scroll position beyond a port", scroll, err_BadViewData});
        FieldBytes big = PaneData(4, 50, 50, 0, 0);
        // Image width and vertical scroll unit are both out of range here, so this case doesn't
        // tell which of them was refused.
        big.S32(wild).S32(50).S32(0).S32(0).S32(1).S32(wild).U8(0);
        image.Object('view', big).Stop();
        cases.push_back({"an image or scroll unit beyond a port", image, err_BadViewData});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, so one that fails to restore the default can't spoil the next.
        LPane::SetDefaultView(port.root.get());
        try {
            Build(c.bytes);
            ADD_FAILURE() << "built";
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.code);
        }
        EXPECT_EQ(port.root->CountSubPanes(), 0);
        EXPECT_EQ(LPane::GetDefaultView(), port.root.get());
    }
    // The edges of a port's reach are places still.
    ViewResourceBuilder edges;
    edges.Object('view', ViewData(1, 50, 50, 0, 0)).Begin().Object('pane', PaneData(2, 5, 5, -32768, 32767)).End().Stop();
    SReanimated made = Build(edges);
    ASSERT_NE(made.view, nullptr);
    EXPECT_EQ(made.view->CountSubPanes(), 1);
    made.Destroy();
    LPane::SetDefaultView(nullptr);
}

}  // namespace
