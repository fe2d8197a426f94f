// The path text shortened in the middle, and the scroller view with the theme's bar width.

#include <gtest/gtest.h>

#include "platform/framework/LScrollBar.h"
#include "platform/framework/URegistrar.h"
#include "tests/widgets/ViewFixture.h"
#include "widgets/CPathText.h"
#include "widgets/CScrollerView.h"

using namespace widget_tests;

namespace {

class PathAndScrollerTest : public WidgetWindow {
protected:
    void SetUp() override
    {
        // The base fixture sets up first; both classes must then be registered before Build reads
        // a window, because panes are created from the four-character tags in the resource.
        WidgetWindow::SetUp();
        RegisterClass_(CPathText);
        RegisterClass_(CScrollerView);
    }
};

// Byte 0 of a Pascal string is its length and the text starts at byte 1, with no terminating zero
// to rely on.
std::string Text(ConstStringPtr s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

TEST_F(PathAndScrollerTest, ALongPathShowsItsEndsAroundAnEllipsisAndKeepsTheWholeText)
{
    const std::string path = "/home/user/Documents/Quellmarin/Designs/2027/family-and-friends/card-front.qmcd";
    // The path has 79 characters, far more than a pane 160 pixels wide can show, so the text has
    // to be shortened.
    FieldBytes data = PaneData(1, 160, 20, 10, 10);
    data.S32(0).S32(0).S32(0).S32(0).S16(0).PStr(path).S16(0);  // control, traits, title, justification
    ViewResourceBuilder r;
    r.Object('wind', WindowData(Rect{100, 100, 300, 500})).Begin().Object('Path', data).End();
    LWindow* window = Build(r);
    auto* text = dynamic_cast<CPathText*>(window->FindPaneByID(1));
    ASSERT_NE(text, nullptr);
    Str255 s;
    EXPECT_EQ(Text(text->GetDescriptor(s)), path);
    // The qualified call bypasses the CPathText override and reads the text the base control
    // holds, which is the shortened one. The plain call above it gives the whole path.
    const std::string shown = Text(text->LControlPane::GetDescriptor(s));
    ASSERT_LT(shown.size(), path.size());
    EXPECT_EQ(shown.substr(0, 3), "/ho") << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), "qmcd") << shown;
    // These two bytes are the single Shift-JIS ellipsis character, not three dots.
    EXPECT_NE(shown.find("\x81\x63"), std::string::npos) << "the ellipsis in the middle: " << shown;
    // The frame goes from 160 to 100 pixels, then to 500 below. The middle can only come back if
    // each fit starts from the whole path rather than from the text last shown.
    text->ResizeFrameBy(-60, 0, false);
    const std::string narrower = Text(text->LControlPane::GetDescriptor(s));
    EXPECT_LT(narrower.size(), shown.size());
    text->ResizeFrameBy(400, 0, false);
    EXPECT_EQ(Text(text->LControlPane::GetDescriptor(s)), path) << "wide enough for all of it";
    EXPECT_EQ(Text(text->GetDescriptor(s)), path);
}

TEST_F(PathAndScrollerTest, BarsLaidOutThickerThanTheThemesGetItsWidthAndTheViewTakesTheRoom)
{
    // The scroller is 200 x 150 and its inner view 184 x 134, leaving 16 pixels for each bar. Bars
    // of 15 free one pixel each way, so the view must grow to 185 x 135.
    FieldBytes scroller = ViewData(1, 200, 150, 10, 10);
    scroller.S16(0).S16(0).S16(0).S16(0).S16(16).S32(2).U8(1);
    ViewResourceBuilder r;
    r.Object('wind', WindowData(Rect{100, 100, 300, 500}))
        .Begin()
        .Object('SclV', scroller)
        .Begin()
        .Object('view', ViewData(2, 184, 134, 0, 0, 600, 600))
        .End()
        .End();
    LWindow* window = Build(r);
    auto* view = dynamic_cast<CScrollerView*>(window->FindPaneByID(1));
    ASSERT_NE(view, nullptr);
    SDimension16 size;
    view->GetVerticalBar()->GetFrameSize(size);
    EXPECT_EQ(size.width, 15);
    view->GetHorizontalBar()->GetFrameSize(size);
    EXPECT_EQ(size.height, 15);
    Rect bar;
    view->GetVerticalBar()->CalcPortFrameRect(bar);
    // The scroller spans 10 to 210 across, so the pixel given up must come off the bar's inner
    // side.
    EXPECT_EQ(bar.right, 210) << "the outer edge stays";
    window->FindPaneByID(2)->GetFrameSize(size);
    EXPECT_EQ(size.width, 185);
    EXPECT_EQ(size.height, 135);
    EXPECT_EQ(view->GetBarThickness(), 15);
}

}  // namespace
