#pragma once
// The base of everything drawn in a window: a frame inside a super view, with an ID, bindings,
// visible/enabled/active states and the hooks for drawing, clicks and the cursor.
//
// Coordinates: "port" coordinates are the window's; a pane's "local" coordinates are its super
// view's image coordinates (a view's are its own image coordinates); "global" ones the screen's.

#include <optional>

#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/LAttachable.h"
#include "platform/qd/QDTypes.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Events.h"

class LStream;
class LView;
class StClipRgnState;

struct SPaneInfo {
    PaneIDT paneID = 0;
    SInt16 width = 0;
    SInt16 height = 0;
    Boolean visible = true;
    Boolean enabled = true;
    SBooleanRect bindings{};
    SInt32 left = 0;
    SInt32 top = 0;
    SInt32 userCon = 0;
    LView* superView = nullptr;
};

struct SMouseDownEvent {
    EventRecord macEvent{};
    Point wherePort{};
    Point whereLocal{};
    Boolean delaySelect = false;
};

struct PanelSpec;

class LPane : public virtual LAttachable {
public:
    enum { class_ID = 'pane' };

    LPane();
    explicit LPane(const SPaneInfo& inPaneInfo);
    // Pane data (docs/view-resources.md); a superview of -1 means the default view.
    explicit LPane(LStream* inStream);
    // Copies the state, not the place in a super view.
    LPane(const LPane& inOriginal);
    LPane& operator=(const LPane&) = delete;
    ~LPane() override;

    // Identity and user data.
    PaneIDT GetPaneID() const { return mPaneID; }
    void SetPaneID(PaneIDT inPaneID) { mPaneID = inPaneID; }
    SInt32 GetUserCon() const { return mUserCon; }
    void SetUserCon(SInt32 inUserCon) { mUserCon = inUserCon; }
    virtual LPane* FindPaneByID(PaneIDT inPaneID);

    // Values and text; the default pane has neither.
    virtual SInt32 GetValue() const { return 0; }
    virtual void SetValue(SInt32) {}
    virtual StringPtr GetDescriptor(Str255 outDescriptor) const;
    virtual void SetDescriptor(ConstStringPtr) {}
    // What is selected in the pane, for scripting; the default pane has nothing selected.
    virtual void GetSelection(AEDesc& outDesc) const;

    // Frame.
    void GetFrameSize(SDimension16& outSize) const { outSize = mFrameSize; }
    void GetFrameLocation(SPoint32& outLocation) const { outLocation = mFrameLocation; }  // port
    void GetFrameBinding(SBooleanRect& outBinding) const { outBinding = mFrameBinding; }
    void SetFrameBinding(const SBooleanRect& inBinding) { mFrameBinding = inBinding; }
    virtual Boolean CalcPortFrameRect(Rect& outRect) const;
    virtual Boolean CalcLocalFrameRect(Rect& outRect) const;
    virtual void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh);
    void ResizeFrameTo(SInt16 inWidth, SInt16 inHeight, Boolean inRefresh);
    virtual void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh);
    // Top-left in the super view's frame (PlaceInSuperFrameAt) or image (PlaceInSuperImageAt).
    void PlaceInSuperFrameAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh);
    void PlaceInSuperImageAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh);
    virtual void AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh);
    virtual void AdaptToSuperScroll(SInt32 inHorizScroll, SInt32 inVertScroll);
    void SetRefreshAllWhenResized(Boolean inRefreshAll) { mRefreshAllWhenResized = inRefreshAll; }
    Boolean GetRefreshAllWhenResized() const { return mRefreshAllWhenResized; }

    // The tree.
    LView* GetSuperView() const { return mSuperView; }
    virtual void PutInside(LView* inView, Boolean inOrient = true);
    static LView* GetDefaultView() { return sDefaultView; }
    static void SetDefaultView(LView* inView) { sDefaultView = inView; }

    // Coordinates.
    virtual void PortToLocalPoint(Point& ioPoint) const;
    virtual void LocalToPortPoint(Point& ioPoint) const;
    virtual void GlobalToPortPoint(Point& ioPoint) const;
    virtual void PortToGlobalPoint(Point& ioPoint) const;
    virtual Boolean PointIsInFrame(SInt32 inHorizPort, SInt32 inVertPort) const;
    virtual Boolean IsHitBy(SInt32 inHorizPort, SInt32 inVertPort);

    // States. Visible and enabled are tri-states: a pane shown inside a hidden view is latent.
    Boolean IsVisible() const { return mVisible == triState_On; }
    ETriState GetVisibleState() const { return mVisible; }
    virtual void Show();
    virtual void Hide();
    void SetVisible(Boolean inVisible) { inVisible ? Show() : Hide(); }
    virtual void SuperShow();
    virtual void SuperHide();
    Boolean IsEnabled() const { return mEnabled == triState_On; }
    ETriState GetEnabledState() const { return mEnabled; }
    virtual void Enable();
    virtual void Disable();
    void SetEnabled(Boolean inEnabled) { inEnabled ? Enable() : Disable(); }
    virtual void SuperEnable();
    virtual void SuperDisable();
    Boolean IsActive() const { return mActive == triState_On; }
    virtual void Activate();
    virtual void Deactivate();
    virtual void SuperActivate();
    virtual void SuperDeactivate();

    // Drawing. FocusDraw makes the port current with the origin and clip of the pane's
    // coordinates; FocusExposed also says whether anything of the pane can be seen.
    virtual Boolean FocusDraw(LPane* inSubPane = nullptr);
    virtual Boolean FocusExposed(Boolean inAlwaysFocus = false);
    virtual void Draw(RgnHandle inSuperDrawRgnH);
    virtual void Refresh();
    virtual void RefreshRect(const Rect& inLocalRect);
    virtual void DontRefresh(Boolean inOKIfHidden = false);
    virtual void ApplyForeAndBackColors() const;
    virtual void GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const;
    virtual GrafPtr GetMacPort() const;
    // The revealed part of the frame in port coordinates (empty when hidden by ancestors).
    virtual Boolean CalcRevealedFrame(Rect& outRect) const;
    // Where the pane draws, in port coordinates: its frame, unless it draws beyond it (a
    // shadow, an outline). Drawing is clipped to it and refreshing invalidates it, both within
    // what the super view reveals.
    virtual Boolean CalcPortExposedRect(Rect& outRect) const;
    // The revealed part of the exposed rectangle (empty when hidden by ancestors).
    Boolean CalcRevealedExposedRect(Rect& outRect) const;

    // Invalidating in port coordinates goes up to the root (window or port view).
    virtual void InvalPortRect(const Rect* inRect);
    virtual void InvalPortRgn(RgnHandle inRgn);
    virtual void ValidPortRect(const Rect* inRect);
    virtual void ValidPortRgn(RgnHandle inRgn);

    // Mouse.
    virtual void Click(SMouseDownEvent& inMouseDown);
    virtual void AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn);
    virtual Boolean PointsAreClose(Point inFirstPt, Point inSecondPt) const;
    static SInt16 GetClickCount() { return sClickCount; }
    static LPane* GetLastPaneClicked() { return sLastPaneClicked; }

    // Called once the whole tree it belongs to is built.
    void FinishCreate();

    static SInt16 GetBitDepth() { return sBitDepth; }
    static void SetBitDepth(SInt16 inDepth) { sBitDepth = inDepth; }
    static Boolean DeviceHasColor() { return sDeviceHasColor; }

protected:
    virtual void FinishCreateSelf() {}
    virtual void DrawSelf() {}

public:
    // Printing a page: the pane prints when it is visible and meets inSuperPrintRgnH (the
    // super view's print region, port coordinates; null: everywhere), focused and clipped as
    // for drawing, if its attachments allow (msg_DrawOrPrint), through PrintPanelSelf. Failures
    // are thrown to the print job.
    virtual void SuperPrintPanel(const PanelSpec& inSuperPanel, RgnHandle inSuperPrintRgnH);
    // Draws the pane's own content for a printed page into the current port, as focused;
    // panes that print differently from how they draw override it.
    virtual void PrintPanelSelf(const PanelSpec& inPanel);

protected:
    virtual void ClickSelf(const SMouseDownEvent& inMouseDown);
    virtual void AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn);
    virtual void ShowSelf() {}
    virtual void HideSelf() {}
    virtual void EnableSelf() {}
    virtual void DisableSelf() {}
    virtual void ActivateSelf() {}
    virtual void DeactivateSelf() {}
    virtual void UpdateClickCount(const SMouseDownEvent& inMouseDown);
    void InitPane(const SPaneInfo& inPaneInfo);
    // Focuses and clips to the exposed part within inSuperRgnH (port coordinates, null:
    // everywhere), the clip saved in outClip; false when nothing of the pane shows there.
    Boolean FocusForDrawing(RgnHandle inSuperRgnH, std::optional<StClipRgnState>& outClip);

    PaneIDT mPaneID = 0;
    SDimension16 mFrameSize{};
    SPoint32 mFrameLocation{};
    SInt32 mUserCon = 0;
    LView* mSuperView = nullptr;
    SBooleanRect mFrameBinding{};
    ETriState mVisible = triState_Off;
    ETriState mEnabled = triState_Off;
    ETriState mActive = triState_Off;
    Boolean mRefreshAllWhenResized = true;

    static LView* sDefaultView;
    static SInt16 sBitDepth;
    static Boolean sDeviceHasColor;
    static LPane* sLastPaneClicked;
    static SInt16 sClickCount;
    static UInt32 sWhenLastMouseDown;
    static Point sWhereLastMouseDown;

private:
    friend class LView;
};
