/*
 * Ties three roles together: a pane container for objects and handles, the handler its ghost list
 * reports to, and a commander. The frame follows from the logical size and the scaler, so callers
 * set those and let the view resize itself. Objects come in through AddObject and input through
 * Click, after which the private mouse methods run in the order down, moves, up.
 */
#pragma once
// The view that shows and edits draw objects: it maps logical units to pixels, keeps the
// selection and its handles, and tracks the mouse, turning a press, drag and release into
// selection changes and edits made through ghosts.

#include "PowerPlantLibX/Panes/CView.h"
#include "PowerPlantLibX/Utilities/CScaler.h"
#include "card/SLogPoint.h"
#include "crop/CGhostHandler.h"
#include "crop/CGhostList.h"
#include "platform/framework/LCommander.h"

class CDOList;
class CDrawObject;
class CDrawSiteHandler;
class COLPivot;

class CDrawSiteView : public CView, public CGhostHandler, public LCommander {
public:
    enum { class_ID = 'DSVw' };

    explicit CDrawSiteView(LStream* inStream);
    ~CDrawSiteView() override;

    virtual void DrawTo(RgnHandle inRegion);
    virtual void PrintTo(const PanelSpec& inPanel, RgnHandle inRegion);
    virtual void GetLimitArea(SLogRect& outArea) const;
    void OnClearGhost() override;

    void Click(SMouseDownEvent& inMouseDown) override;
    void AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;
    void Draw(RgnHandle inSuperDrawRgnH) override;
    // Answers true for whichever panel is asked for, without scrolling.
    Boolean ScrollToPanel(const PanelSpec&) override { return true; }
    void AddSubPane(LPane* inSub) override;
    void RemoveSubPane(LPane* inSub) override;

    void SetLogSize(SInt32 inWidth, SInt32 inHeight, Boolean inRefresh);
    const SLogPoint& GetLogSize() const { return mLogSize; }
    void SetScaler(const CScaler& inScaler, Boolean inRefresh);
    const CScaler& GetScaler() const { return mScaler; }
    void ToLogical(const Point& inLocal, SLogPoint& outPoint) const;
    void ToDevice(const SLogRect& inRect, Rect& outRect) const;
    double CalcFitScale(const Rect& inRect, const SLogPoint& inSize, Boolean inFitWidth, Boolean inFitHeight) const;
    double CalcFitScale(const Rect& inRect, Boolean inFitWidth, Boolean inFitHeight) const
    {
        return CalcFitScale(inRect, mLogSize, inFitWidth, inFitHeight);
    }

    // With inOwns true the view deletes the handler when another replaces it or when the view
    // itself goes.
    void SetDrawSiteHandler(CDrawSiteHandler* inHandler, Boolean inOwns);
    CDrawSiteHandler* GetDrawSiteHandler() const { return mHandler; }
    void SetModified(Boolean inModified);
    Boolean IsModified() const { return mModified; }
    void SetAutoScroll(Boolean inAuto) { mAutoScroll = inAuto; }

    void AddObject(CDrawObject& inObject);
    // Also called by an object's outermost EndUpdate once its bounds are marked changed.
    void AdjustObjectBounds(CDrawObject& inObject);
    CDrawObject* FindObjHitBy(const SLogPoint& inPoint);
    void SelectAll(Boolean inSelect);
    void SelectObjByArea(const Rect& inLocalArea);
    void GetObjectList(CDOList& outList, Boolean inSelectedOnly) const;

    // Deletes the handles, where HidePivots keeps them alive but out of sight.
    void ClearPivots(Boolean inUpdate);
    Boolean HidePivots();
    void MakePivotOne(CDrawObject& inObject);
    void ClearPivotOne(CDrawObject& inObject);
    void MakePivots(Boolean inUpdate);
    void AddPivot(COLPivot& inPivot, const SLogPoint& inAt, SInt16 inAlign);
    std::vector<COLPivot*> GetPivots() const;

    // inPivot is null when the object itself was pressed, and inGhostType is then -1.
    void ObjectPressed(const SMouseDownEvent& inMouseDown, long inGhostType, CDrawObject& inObject, COLPivot* inPivot);
    CGhostList& GetGhostList() { return mGhostList; }

    // Draws what is waiting to be drawn in the window now.
    void UpdatePortNow();

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;

private:
    void ScalerChanged(Boolean inRefresh);
    void OnMouseDown(Point inLocal, UInt16 inModifiers);
    void OnMouseMove(Point inLocal, UInt16 inModifiers);
    void OnMouseUp(Point inLocal, UInt16 inModifiers);
    void SetActiveOfPivots(Boolean inActive);
    // Leaves out ghost copies, as GetObjectList does.
    SInt32 CountSelected() const;

    CScaler mScaler;
    // Independent of the scale; the frame in pixels is worked out from it.
    SLogPoint mLogSize{0, 0};
    Boolean mModified = false;
    CDrawSiteHandler* mHandler = nullptr;
    // When false, somebody else must keep the handler alive for as long as it is set here.
    Boolean mOwnsHandler = false;
    CGhostList mGhostList;
    // Lets a drag beyond the superview's frame scroll the superview.
    Boolean mAutoScroll = true;
};
