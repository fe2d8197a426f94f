#pragma once
// A pane that holds sub-panes and has an image that can be larger than its frame and scroll
// behind it. A view's local coordinates are its image coordinates.

#include <vector>

#include "platform/framework/LPane.h"

struct SViewInfo {
    SDimension32 imageSize{};
    SPoint32 scrollPos{};
    SPoint32 scrollUnit{1, 1};
    Boolean reconcileOverhang = false;
};

// One page of a view when it is printed: 1-based horizontal and vertical panel numbers.
struct PanelSpec {
    UInt32 horizIndex = 1;
    UInt32 vertIndex = 1;
    UInt32 pageNumber = 1;
};

class LView : public LPane {
public:
    enum { class_ID = 'view' };

    LView();
    LView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    explicit LView(LStream* inStream);
    // Copies the view's own state (frame, image, scrolling), not its sub-panes and not its
    // place in a super view.
    LView(const LView& inOriginal);
    LView& operator=(const LView&) = delete;
    // Deletes the sub-panes.
    ~LView() override;

    // Image and scrolling (image location in port coordinates).
    void GetImageSize(SDimension32& outSize) const { outSize = mImageSize; }
    void GetImageLocation(SPoint32& outLocation) const { outLocation = mImageLocation; }
    void GetScrollPosition(SPoint32& outPosition) const;
    void GetScrollUnit(SPoint32& outUnit) const { outUnit = mScrollUnit; }
    void SetScrollUnit(const SPoint32& inUnit) { mScrollUnit = inUnit; }
    Boolean GetReconcileOverhang() const { return mReconcileOverhang; }
    void SetReconcileOverhang(Boolean inSetting) { mReconcileOverhang = inSetting; }
    Point GetPortOrigin() const { return mPortOrigin; }
    void GetRevealedRect(Rect& outRect) const { outRect = mRevealedRect; }

    virtual void ResizeImageTo(SInt32 inWidth, SInt32 inHeight, Boolean inRefresh);
    virtual void ResizeImageBy(SInt32 inWidthDelta, SInt32 inHeightDelta, Boolean inRefresh);
    virtual void ScrollImageTo(SInt32 inLeftLocation, SInt32 inTopLocation, Boolean inRefresh);
    // Positive deltas show more of the right and bottom of the image.
    virtual void ScrollImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh);
    // As ScrollImageBy, kept inside the image; answers whether it moved.
    virtual Boolean ScrollPinnedImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh);
    virtual void ScrollBits(SInt32 inLeftDelta, SInt32 inTopDelta);
    virtual void ReconcileFrameAndImage(Boolean inRefresh);
    virtual void SubImageChanged(LView* inSubView);
    virtual Boolean AutoScrollImage(Point inLocalPt);
    virtual void CalcPortOrigin();
    virtual void CalcRevealedRect();

    // Printing in panels of the frame's size.
    virtual void CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels);
    virtual Boolean ScrollToPanel(const PanelSpec& inPanel);
    // The panel the view prints on page inPage: the page's own, or its last one when it has
    // fewer panels than the job has pages (a one-panel view prints on every page).
    PanelSpec PanelForPage(UInt32 inPage);
    // A view prints when it is visible, meets the super view's print region and has a panel
    // for the page (ScrollToPanel): clipped to what it reveals there, itself (attachments,
    // PrintPanelSelf), then its sub-panes (PrintSubPanes) within that region.
    void SuperPrintPanel(const PanelSpec& inSuperPanel, RgnHandle inSuperPrintRgnH) override;
    // Each sub-pane's SuperPrintPanel in drawing order, with the view's print region.
    virtual void PrintSubPanes(const PanelSpec& inPanel);

    // Sub-panes, drawn first to last; the last is in front.
    virtual void AddSubPane(LPane* inSub);
    virtual void RemoveSubPane(LPane* inSub);
    const std::vector<LPane*>& GetSubPanes() const { return mSubPanes; }
    SInt32 CountSubPanes() const { return static_cast<SInt32>(mSubPanes.size()); }
    // Moves the sub-pane at 1-based inFrom to inTo (drawing order).
    void MoveSubPane(SInt32 inFrom, SInt32 inTo);
    // Exchanges the sub-panes at 1-based inFirst and inSecond.
    void SwapSubPanes(SInt32 inFirst, SInt32 inSecond);
    LPane* FindPaneByID(PaneIDT inPaneID) override;
    // Value and text of the pane inPaneID below this view (0 and empty when it is missing).
    SInt32 GetValueForPaneID(PaneIDT inPaneID);
    void SetValueForPaneID(PaneIDT inPaneID, SInt32 inValue);
    StringPtr GetDescriptorForPaneID(PaneIDT inPaneID, Str255 outDescriptor);
    void SetDescriptorForPaneID(PaneIDT inPaneID, ConstStringPtr inDescriptor);
    virtual LPane* FindSubPaneHitBy(SInt32 inHorizPort, SInt32 inVertPort) const;
    virtual LPane* FindDeepSubPaneContaining(SInt32 inHorizPort, SInt32 inVertPort) const;

    // Overrides that carry changes to the sub-panes.
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) override;
    void AdaptToSuperScroll(SInt32 inHorizScroll, SInt32 inVertScroll) override;
    void PutInside(LView* inView, Boolean inOrient = true) override;
    void PortToLocalPoint(Point& ioPoint) const override;
    void LocalToPortPoint(Point& ioPoint) const override;
    void SuperShow() override;
    void SuperHide() override;
    void Show() override;
    void Hide() override;
    void SuperEnable() override;
    void SuperDisable() override;
    void Enable() override;
    void Disable() override;
    void Activate() override;
    void Deactivate() override;
    void SuperActivate() override;
    void SuperDeactivate() override;

    Boolean FocusDraw(LPane* inSubPane = nullptr) override;
    void Draw(RgnHandle inSuperDrawRgnH) override;
    void Click(SMouseDownEvent& inMouseDown) override;
    void AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;
    void FinishCreateTree();  // FinishCreate of every sub-pane (deep), then this one

    // The view that focusing last set up; cleared when anything may have moved the port state.
    static LView* GetInFocusView() { return sInFocusView; }
    static void OutOfFocus(LView* inView);

protected:
    virtual void EstablishPort();
    void PropagateFrameChange();

    SDimension32 mImageSize{};
    SPoint32 mImageLocation{};
    SPoint32 mScrollUnit{1, 1};
    Point mPortOrigin{};
    Rect mRevealedRect{};
    Boolean mReconcileOverhang = false;
    std::vector<LPane*> mSubPanes;
    // While the view prints: the part of the page it prints on, port coordinates.
    RgnHandle mPrintRgnH = nullptr;

    static LView* sInFocusView;

private:
    void InitView(const SViewInfo& inViewInfo);
};
