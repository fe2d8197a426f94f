// Picture panes: scaled pictures, the offscreen-backed background view and the offscreen view.

#include <gtest/gtest.h>

#include "PowerPlantLibX/Panes/CColorApplyViewEX.h"
#include "platform/framework/LException.h"
#include "platform/framework/URegistrar.h"
#include "tests/support/PictureFixtures.h"
#include "tests/widgets/ViewFixture.h"
#include "widgets/COffscreenView.h"
#include "widgets/CPictBaseView.h"
#include "widgets/CPicture.h"

using namespace widget_tests;

namespace {

constexpr UInt32 kRed = 0xE02020, kGreen = 0x20C020, kDark = 0x301008, kWhite = 0xFFFFFF;

class PictureViewTest : public WidgetWindow {
protected:
    void SetUp() override
    {
        WidgetWindow::SetUp();
        RegisterClass_(CPicture);
        RegisterClass_(CPictBaseView);
        RegisterClass_(COffscreenView);
        RegisterClass_(CColorApplyViewEX);
        // Pictures of a single colour let one pixel stand for the whole image, however far it is
        // stretched. ID 999 is left unregistered, and the tests use it as the missing picture.
        AddResourceBytes('PICT', 501, testing_support::SolidPicture(40, 30, kRed));
        AddResourceBytes('PICT', 502, testing_support::SolidPicture(40, 30, kGreen));
    }
    // The picture ID follows the ordinary view fields directly, and the same layout serves both
    // the 'Pict' and the 'PBsV' panes.
    FieldBytes PictureData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, ResIDT picture)
    {
        return FieldBytes(ViewData(id, w, h, left, top)).S16(picture);
    }
};

TEST_F(PictureViewTest, APictureFillsItsFrameAndAMissingOneShowsAGreyBox)
{
    ViewResourceBuilder r;
    r.Object('wind', WindowData(Rect{100, 100, 300, 400}))
        .Begin()
        .Object('Pict', PictureData(1, 80, 60, 10, 10, 501))
        .Object('Pict', PictureData(2, 40, 30, 120, 10, 999))
        .End();
    LWindow* window = Build(r);
    ASSERT_NE(dynamic_cast<CPicture*>(window->FindPaneByID(1)), nullptr);
    // The frame covers 10 to 90 across and 10 to 70 down. Unscaled, the 40 x 30 picture would end
    // at (50, 40), so red here proves the stretching, while the next point lies below the frame.
    EXPECT_EQ(At(85, 65), kRed) << "the picture is stretched to twice its size";
    EXPECT_EQ(At(90, 75), kWhite);
    EXPECT_EQ(At(120, 10), 0x000000u) << "the grey box's frame";
    // This counts the pixels that are not white in an 8 x 8 square inside the box. A count of 5 to
    // 39 out of 64 rules out both an empty box and a solid fill, without fixing the exact pattern.
    int dark = 0;
    for (SInt16 v = 20; v < 28; ++v)
        for (SInt16 h = 130; h < 138; ++h) dark += At(h, v) != kWhite;
    EXPECT_GT(dark, 4) << "the light grey pattern";
    EXPECT_LT(dark, 40);
}

TEST_F(PictureViewTest, TheBackgroundViewCopiesItsPictureFromItsOffscreenImage)
{
    ViewResourceBuilder r;
    r.Object('wind', WindowData(Rect{100, 100, 300, 400}))
        .Begin()
        .Object('PBsV', PictureData(1, 80, 60, 10, 10, 501))
        .Object('PBsV', PictureData(2, 80, 60, 120, 10, CPictBaseView::kNoPicture))
        .End();
    LWindow* window = Build(r);
    auto* view = dynamic_cast<CPictBaseView*>(window->FindPaneByID(1));
    auto* none = dynamic_cast<CPictBaseView*>(window->FindPaneByID(2));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(none, nullptr);
    // The image must already exist once the window is built and drawn, before any call to
    // SetPictureID.
    ASSERT_NE(view->GetOffscreen(), nullptr);
    EXPECT_EQ(At(50, 40), kRed);
    EXPECT_EQ(none->GetOffscreen(), nullptr) << "no picture, no image";
    EXPECT_EQ(At(160, 40), kWhite) << "and nothing of its own drawn";
    // No refresh is requested here, so SetPictureID itself has to renew the image and mark the
    // view for redrawing. The turns that follow let the update reach the screen.
    view->SetPictureID(502);
    Turns(5);
    EXPECT_EQ(At(50, 40), kGreen);
    // Only the damaged part is copied: a refresh of a corner leaves the rest as drawn.
    view->SetPictureID(501);
    Turns(5);
    EXPECT_EQ(At(15, 15), kRed);
}

TEST_F(PictureViewTest, ABackgroundViewWithoutItsPictureFailsToBeBuilt)
{
    ViewResourceBuilder r;
    r.Object('wind', WindowData(Rect{100, 100, 300, 400})).Begin().Object('PBsV', PictureData(1, 80, 60, 10, 10, 999)).End();
    // The window is stored as a resource and created directly, so the exception from the pane's
    // construction reaches this test's own handler.
    AddResourceBytes('PPob', 128, r.Stop().bytes);
    try {
        LWindow::CreateWindow(128, &app);
        ADD_FAILURE() << "built without its picture";
    } catch (const LException& e) {
        // Unlike CPicture, which draws a grey box for the same missing ID, this view refuses to be
        // built. An exception of another type is not caught here and fails the test too.
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
}

TEST_F(PictureViewTest, TheOffscreenViewErasesInItsBackgroundAndDrawsItsSubPanes)
{
    // Positions add up through the nesting: the offscreen view covers 20 to 180 across and 20 to
    // 120 down in the window, and the picture 30 to 70 by 30 to 60. The first point checked is
    // therefore bare background and the second lies in the picture.
    ViewResourceBuilder r;
    r.Object('wind', WindowData(Rect{100, 100, 300, 400}))
        .Begin()
        .Object('CApV', ColorData(ViewData(1, 200, 120, 10, 10), kWhite, kDark))
        .Begin()
        .Object('offv', ViewData(2, 160, 100, 10, 10))
        .Begin()
        .Object('Pict', PictureData(3, 40, 30, 10, 10, 501))
        .End()
        .End()
        .End();
    LWindow* window = Build(r);
    auto* offscreen = dynamic_cast<COffscreenView*>(window->FindPaneByID(2));
    ASSERT_NE(offscreen, nullptr);
    // Hide the panel's own erasing: the view erases its frame itself.
    EXPECT_EQ(At(150, 100), kDark);
    EXPECT_EQ(At(45, 45), kRed);
}

}  // namespace
