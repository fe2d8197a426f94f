#pragma once
// A view that scrolls one of its sub-views (the scrolling view) with a vertical and a
// horizontal scroll bar along its edges. The bars follow the scrolling view's image and
// scroll position; arrows scroll by the scroll unit, the page areas by a frame less a unit.

#include "platform/framework/LListener.h"
#include "platform/framework/LView.h"

class LScrollBar;

class LScrollerView : public LView, public LListener {
public:
    enum { class_ID = 'sclv' };

    explicit LScrollerView(LStream* inStream);
    // Indents of the bars from the frame's edges; an indent of -1 means no such bar.
    LScrollerView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inLeftIndent, SInt16 inTopIndent,
                  SInt16 inRightIndent, SInt16 inBottomIndent, SInt16 inBarThickness, LView* inScrollingView,
                  Boolean inLiveScrolling);

    LView* GetScrollingView() const { return mScrollingView; }
    void InstallView(LView* inScrollingView);
    LScrollBar* GetVerticalBar() const { return mVerticalBar; }
    LScrollBar* GetHorizontalBar() const { return mHorizontalBar; }
    SInt16 GetBarThickness() const { return mBarThickness; }

    virtual void AdjustScrollBars();
    void SubImageChanged(LView* inSubView) override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

protected:
    void FinishCreateSelf() override;
    void MakeScrollBars();

    SInt16 mLeftIndent = 0, mTopIndent = 0, mRightIndent = 0, mBottomIndent = 0;
    SInt16 mBarThickness = 16;
    PaneIDT mScrollingViewID = 0;
    Boolean mLiveScrolling = true;
    LView* mScrollingView = nullptr;
    LScrollBar* mVerticalBar = nullptr;
    LScrollBar* mHorizontalBar = nullptr;
    Boolean mAdjusting = false;
};

// The older scroller: the same behaviour with the indents given per bar.
class LScroller : public LScrollerView {
public:
    enum { class_ID = 'sclr' };
    explicit LScroller(LStream* inStream);
};
