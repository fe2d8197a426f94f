/*
 * Gives drawings a common base: a derived class supplies its logical rectangle, hit test and
 * clone, and the base turns these into a pane frame, clicks and bounds updates. SetMovable reports
 * a change and SetSelect broadcasts, while SetFrameFlag, SetCursorID and SetLayer just store a
 * value and leave report and repaint to the caller.
 */
#pragma once
// An element of the crop editor's drawings: a pane on a draw site whose geometry lives in
// logical units. It draws through a path that survives failures, reports its changes once per
// outermost update bracket ('Mdfy') and its selection changes ('Slct'), and leaves handles and
// drag feedback to the designers.

#include "crop/IUnknownObject.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LView.h"

class CDrawSiteView;
class CScaler;
class LStream;
struct SLogPoint;
struct SLogRect;

inline constexpr MessageT msg_DOModified = 'Mdfy';
inline constexpr MessageT msg_DOSelected = 'Slct';

// IUnknownObject is a virtual base, so the most derived class constructs it; a derived copy
// constructor must name it to have it copied.
class CDrawObject : public LPane, public virtual IUnknownObject, public LBroadcaster {
public:
    CDrawObject();
    CDrawObject(const CDrawObject& inOriginal);
    ~CDrawObject() override;

    virtual void DrawTo(RgnHandle inRegion);
    virtual void PrintTo(const PanelSpec& inPanel, RgnHandle inRegion);
    virtual CDrawObject* MakeClone() = 0;
    virtual void Assign(const CDrawObject& inSource, Boolean inRefresh);
    virtual void SetMovable(Boolean inMovable);
    // In logical units; the site scales it and adds a pixel on each side to get the frame.
    virtual void GetEncloseRect(SLogRect& outRect) = 0;
    virtual void MakePivots();
    virtual Boolean MakeGhost(long inGhostType);
    virtual void Modified();
    virtual void SaveToStream(LStream& ioStream);
    // Drops what can be rebuilt on the next draw.
    virtual void Dormant() {}
    // Stored without ownership: the destructor leaves it alone, and copies share the pointer.
    virtual void SetInterfaceServer(IUnknownObject* inServer) { mInterfaceServer = inServer; }
    virtual Boolean HitTestSelf(const SLogPoint& inPoint) = 0;
    virtual void DrawObject();
    // Needs a matching EndUpdate on every path, or reports stay blocked; CDrawObjectUpdater sees
    // to that by scope.
    virtual void BeginUpdate() { ++mUpdateDepth; }
    virtual void EndUpdate();
    // Hook run by the outermost EndUpdate after a modification, before listeners hear of it.
    virtual void Changed() {}

    Boolean IsHitBy(SInt32 inHorizPort, SInt32 inVertPort) override;
    void Draw(RgnHandle inSuperDrawRgnH) override;

    void SetSelect(Boolean inSelect);
    void SetSelectable(Boolean inSelectable);
    Boolean HitTest(const SLogPoint& inPoint);
    void ChangeLayer(long inDelta, Boolean inRefresh);
    // Reaches the top of its own layer only: objects of a higher layer stay in front.
    void BringToFront(Boolean inRefresh) { ChangeLayer(0x7FFFFFFF, inRefresh); }
    void AdjustBounds();
    void GetScaler(CScaler& outScaler) const;
    CDrawSiteView* GetSite() const;

    IUnknownObject* GetInterfaceServer() const { return mInterfaceServer; }
    Boolean GetFrameFlag() const { return mFrameFlag; }
    void SetFrameFlag(Boolean inFrame) { mFrameFlag = inFrame; }
    Boolean IsSelected() const { return mSelected; }
    Boolean DrawFailed() const { return mDrawFailed; }
    Boolean IsMovable() const { return mMovable; }
    Boolean IsSelectable() const { return mSelectable; }
    SInt16 GetCursorID() const { return mCursorID; }
    void SetCursorID(SInt16 inID) { mCursorID = inID; }
    SInt32 GetLayer() const { return mLayer; }
    // The stacking order stays as it is until ChangeLayer runs.
    void SetLayer(SInt32 inLayer) { mLayer = inLayer; }
    Boolean IsGhostCopy() const { return mGhostCopy; }
    // Ghost copies are skipped by the site's GetObjectList, so they escape SelectAll and the
    // selection count.
    void SetGhostCopy(Boolean inGhost) { mGhostCopy = inGhost; }

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;

private:
    void DrawInFrame(const Rect& inLocalFrame);

    IUnknownObject* mInterfaceServer = nullptr;
    Boolean mFrameFlag = false;
    Boolean mSelected = false;
    Boolean mDrawFailed = false;
    Boolean mMovable = true;
    Boolean mSelectable = true;
    SInt16 mCursorID = 0;
    SInt32 mLayer = 0;
    SInt32 mUpdateDepth = 0;
    Boolean mInChange = false;
    Boolean mBoundsChanged = false;
    Boolean mModified = false;
    Boolean mGhostCopy = false;
};
