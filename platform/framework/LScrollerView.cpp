/*
 * Keeps two scroll bars and one scrolled view in step, in both directions. Bar messages arrive in
 * ListenToMessage, which turns them into a pinned scroll of the view; AdjustScrollBars then reads
 * the view's real position, image and frame sizes back into the bars. The same readback follows a
 * resize of the scroller or a change of the view's image. MakeScrollBars has to run before
 * InstallView, which adjusts the bars at once, and until a view is installed messages are ignored.
 */
#include "platform/framework/LScrollerView.h"

#include <algorithm>

#include "platform/framework/LScrollBar.h"
#include "platform/framework/LStream.h"
#include "platform/framework/UControlDrawing.h"

namespace {
enum : PaneIDT { kHorizontalBarID = -3, kVerticalBarID = -4 };
}

LScrollerView::LScrollerView(LStream* inStream) : LView(inStream)
{
    *inStream >> mLeftIndent >> mTopIndent >> mRightIndent >> mBottomIndent >> mBarThickness >> mScrollingViewID >>
        mLiveScrolling;
    if (mBarThickness <= 0) mBarThickness = ucontrol::kScrollBarWidth + 1;
}

LScrollerView::LScrollerView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inLeftIndent,
                             SInt16 inTopIndent, SInt16 inRightIndent, SInt16 inBottomIndent, SInt16 inBarThickness,
                             LView* inScrollingView, Boolean inLiveScrolling)
    : LView(inPaneInfo, inViewInfo),
      mLeftIndent(inLeftIndent),
      mTopIndent(inTopIndent),
      mRightIndent(inRightIndent),
      mBottomIndent(inBottomIndent),
      mBarThickness(inBarThickness > 0 ? inBarThickness : static_cast<SInt16>(ucontrol::kScrollBarWidth + 1)),
      mLiveScrolling(inLiveScrolling)
{
    MakeScrollBars();
    if (inScrollingView) InstallView(inScrollingView);
}

LScroller::LScroller(LStream* inStream) : LScrollerView(inStream) {}

void LScrollerView::FinishCreateSelf()
{
    MakeScrollBars();
    // The scroller itself could be what the ID finds; it must not become its own scrolling view.
    if (auto* view = dynamic_cast<LView*>(FindPaneByID(mScrollingViewID)); view && view != this) InstallView(view);
    else AdjustScrollBars();
}

void LScrollerView::MakeScrollBars()
{
    if (mVerticalBar || mHorizontalBar) return;
    const SInt16 width = mFrameSize.width, height = mFrameSize.height, t = mBarThickness;
    // The vertical bar depends on the top indent and the horizontal one on the left; a negative
    // value leaves that bar out.
    const bool vertical = mTopIndent >= 0;
    const bool horizontal = mLeftIndent >= 0;
    SPaneInfo info;
    info.superView = this;
    if (vertical) {
        info.paneID = kVerticalBarID;
        info.left = width - t;
        info.top = mTopIndent;
        info.width = t;
        // A frame 200 high with indents 0 and 15 gives a bar 185 high; a bottom indent of -1
        // counts as 0, and a frame too small gives 0.
        info.height = static_cast<SInt16>(std::max(0, height - mTopIndent - std::max<SInt16>(mBottomIndent, 0)));
        info.bindings = {false, true, true, true};
        SPoint32 image;
        GetImageLocation(image);
        // Shifts the position from the frame to the image: with the frame at 50 and the image at
        // 30, the bar goes 20 further along.
        info.left += mFrameLocation.h - image.h;
        info.top += mFrameLocation.v - image.v;
        mVerticalBar = new LScrollBar(info, msg_Nothing, 0, 0, 0, mLiveScrolling);
        mVerticalBar->AddListener(this);
    }
    if (horizontal) {
        info.paneID = kHorizontalBarID;
        info.left = mLeftIndent;
        info.top = height - t;
        info.width = static_cast<SInt16>(std::max(0, width - mLeftIndent - std::max<SInt16>(mRightIndent, 0)));
        info.height = t;
        info.bindings = {true, false, true, true};
        SPoint32 image;
        GetImageLocation(image);
        info.left += mFrameLocation.h - image.h;
        info.top += mFrameLocation.v - image.v;
        mHorizontalBar = new LScrollBar(info, msg_Nothing, 0, 0, 0, mLiveScrolling);
        mHorizontalBar->AddListener(this);
    }
}

void LScrollerView::InstallView(LView* inScrollingView)
{
    mScrollingView = inScrollingView;
    AdjustScrollBars();
}

void LScrollerView::AdjustScrollBars()
{
    // The flag stops a nested call, should setting a bar lead back here.
    if (mScrollingView == nullptr || mAdjusting) return;
    mAdjusting = true;
    SDimension32 image;
    mScrollingView->GetImageSize(image);
    SDimension16 frame;
    mScrollingView->GetFrameSize(frame);
    SPoint32 pos;
    mScrollingView->GetScrollPosition(pos);
    if (mVerticalBar) {
        // An image of 500 in a frame of 200 gives a maximum of 300, but a view already at 350 gets
        // 350. The maximum goes first so that the position is within range when it is set.
        mVerticalBar->SetMaxValue(std::max<SInt32>(std::max<SInt32>(0, image.height - frame.height), pos.v));
        mVerticalBar->SetValue(pos.v);
        mVerticalBar->SetViewSize(frame.height);
    }
    if (mHorizontalBar) {
        mHorizontalBar->SetMaxValue(std::max<SInt32>(std::max<SInt32>(0, image.width - frame.width), pos.h));
        mHorizontalBar->SetValue(pos.h);
        mHorizontalBar->SetViewSize(frame.width);
    }
    mAdjusting = false;
}

void LScrollerView::SubImageChanged(LView* inSubView)
{
    if (inSubView == mScrollingView) AdjustScrollBars();
}

void LScrollerView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    LView::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    AdjustScrollBars();
}

void LScrollerView::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (mScrollingView == nullptr) return;
    if (inMessage == msg_ScrollAction) {
        auto* action = static_cast<SScrollBarAction*>(ioParam);
        const bool vertical = action->scrollBar == mVerticalBar;
        SPoint32 unit;
        mScrollingView->GetScrollUnit(unit);
        SDimension16 frame;
        mScrollingView->GetFrameSize(frame);
        const SInt32 step = vertical ? unit.v : unit.h;
        // With a unit of 16 a frame of 200 pages by 184, which leaves one unit in view; a frame of
        // 20 would page by only 4, so it gets 16.
        const SInt32 page = std::max<SInt32>(step, (vertical ? frame.height : frame.width) - step);
        SInt32 delta = 0;
        switch (action->part) {
        case kControlUpButtonPart: delta = -step; break;
        case kControlDownButtonPart: delta = step; break;
        case kControlPageUpPart: delta = -page; break;
        case kControlPageDownPart: delta = page; break;
        case kControlIndicatorPart: {
            SPoint32 pos;
            mScrollingView->GetScrollPosition(pos);
            delta = action->value - (vertical ? pos.v : pos.h);
            break;
        }
        default: break;
        }
        if (delta != 0) {
            if (vertical) mScrollingView->ScrollPinnedImageBy(0, delta, true);
            else mScrollingView->ScrollPinnedImageBy(delta, 0, true);
            // A pinned scroll may move less than asked, so the bars are set from where the view
            // ended up.
            AdjustScrollBars();
        }
    } else if (inMessage == msg_ThumbDragged) {
        auto* bar = static_cast<LScrollBar*>(ioParam);
        SPoint32 pos;
        mScrollingView->GetScrollPosition(pos);
        // Without live tracking the whole drag is carried out here; after a live drag the
        // difference is normally 0.
        if (bar == mVerticalBar) mScrollingView->ScrollPinnedImageBy(0, bar->GetValue() - pos.v, true);
        else if (bar == mHorizontalBar) mScrollingView->ScrollPinnedImageBy(bar->GetValue() - pos.h, 0, true);
        AdjustScrollBars();
    }
}
