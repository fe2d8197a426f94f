/*
 * Swaps the bar thickness for the theme's once the scroller is built, then resizes what lies
 * inside by the difference.
 */
#include "widgets/CScrollerView.h"

#include "platform/framework/LScrollBar.h"
#include "platform/toolbox/Theme.h"

void CScrollerView::FinishCreateSelf()
{
    LScrollerView::FinishCreateSelf();
    SInt32 themeWidth = 0;
    if (GetThemeMetric(kThemeMetricScrollBarWidth, &themeWidth) != noErr || themeWidth <= 0) return;
    // With bars 16 thick and a theme width of 15, d is 1: the vertical bar gets 1 narrower and
    // moves 1 right. A thicker theme makes d negative and reverses both.
    const SInt16 d = static_cast<SInt16>(mBarThickness - themeWidth);
    if (d == 0) return;
    mBarThickness = static_cast<SInt16>(themeWidth);
    if (mHorizontalBar) {
        mHorizontalBar->ResizeFrameBy(0, static_cast<SInt16>(-d), false);
        mHorizontalBar->MoveBy(0, d, false);
    }
    if (mVerticalBar) {
        mVerticalBar->ResizeFrameBy(static_cast<SInt16>(-d), 0, false);
        mVerticalBar->MoveBy(d, 0, false);
    }
    if (mScrollingView == nullptr) return;
    // The scrolled view's ancestor that lies directly inside the scroller.
    LPane* inside = mScrollingView;
    while (inside->GetSuperView() && inside->GetSuperView() != this) inside = inside->GetSuperView();
    // The walk can also end at a view with no superview, outside this scroller; that one must not
    // be resized.
    if (inside->GetSuperView() != this) return;
    inside->ResizeFrameBy(mVerticalBar ? d : 0, mHorizontalBar ? d : 0, false);
}
