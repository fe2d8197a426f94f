#pragma once
// The application's base view: every sub-pane draws with the clip that was in force before the
// view drew itself, scrolling keeps pending updates in step with the content, and views can be
// built from resources without disturbing the framework's creation defaults.

#include <functional>

#include "platform/framework/LView.h"

class LCommander;

class CView : public LView {
public:
    enum { class_ID = 'view' };

    CView() = default;
    explicit CView(LStream* inStream) : LView(inStream) {}
    ~CView() override = default;

    void Draw(RgnHandle inSuperDrawRgnH) override;
    void ScrollBits(SInt32 inLeftDelta, SInt32 inTopDelta) override { LView::ScrollBits(inLeftDelta, inTopDelta); }
    void ReconcileFrameAndImage(Boolean inRefresh) override;

    virtual Boolean ClipOutAllSubPanes() { return ClipOutAllSubPanes(this); }

    static void SafeScrollRect(const Rect& inRect, SInt16 inDH, SInt16 inDV, RgnHandle ioUpdateRgn, LPane* inPane);
    static Boolean ClipOutSubPane(LView* inView, LPane* inPane);
    static Boolean ClipOutSubPane(LView* inView, PaneIDT inPaneID);
    static Boolean ClipOutAllSubPanes(LView* inView);
    static LView* CreateViewFromResource(ResIDT inPPobID, LView* inSuperView, LCommander* inCommander);

    // Draws a view that is not a CView the way CView draws: the view itself through inDrawSelf,
    // then each sub-pane with the clip in force before; a failure is logged as drawing inWhat.
    static void DrawWithSubPanes(LView& inView, RgnHandle inSuperDrawRgnH, const std::function<void()>& inDrawSelf,
                                 const char* inWhat);
};
