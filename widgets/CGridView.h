/*
 * Declares the base class for panes that show a table of cells, along with the cell index, the
 * record of its resource settings and its attribute bits. ReadGridInfo fills an SGridViewInfo from
 * a stream, and InitGridView and the constructor for grids made in code take that same record.
 * Clicks, keys and scroll-bar messages enter through overrides of the three base classes. The
 * methods share one state: row and column counts, scroll position, size arrays and selection. Most
 * steps are virtual, so a subclass such as CPictureGrid can replace just a part.
 */
#pragma once
// A grid of cells: fixed rows along the top and fixed columns along the left that never scroll
// away, a default row height and column width with individual sizes on top, four kinds of grid
// line, its own scroll bars that scroll by whole rows and columns, a selection of one cell or a
// rectangular range, rows and columns resized by dragging their lines in the fixed band, and the
// arrow keys. It draws no cell content: subclasses draw cells in DrawCell.
//
// Rows and columns count from 0; -1 means none. Coordinates are the pane's local ones.

#include "PowerPlantLibX/Array/CTArray.h"
#include "PowerPlantLibX/Panes/CView.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LListener.h"

class LScrollBar;

struct SCell32 {
    SInt32 row = -1;
    SInt32 col = -1;

    SCell32() = default;
    SCell32(SInt32 inRow, SInt32 inCol) : row(inRow), col(inCol) {}
    void SetCell(SInt32 inRow, SInt32 inCol)
    {
        row = inRow;
        col = inCol;
    }
    // Compares row and col, so two cells that are none count as equal; check for -1 first where a
    // real cell is needed.
    friend bool operator==(const SCell32&, const SCell32&) = default;
};

// The grid's own data in a view resource, after the view's (24 bytes, big-endian).
struct SGridViewInfo {
    SInt32 rows = 0;
    SInt32 cols = 0;
    SInt16 defaultRowHeight = 16;
    SInt16 defaultColWidth = 64;
    SInt16 gridLineWidth = 1;
    // In the resource the fields take 4+4+2+2+2+4 bytes and six single ones, 24 in all. In memory
    // this field normally aligns to 4, which puts two padding bytes before it, so the record has
    // to be read field by field, not as one block.
    UInt32 attributes = 0;
    UInt8 fixedRows = 0;
    UInt8 fixedCols = 0;
    UInt8 hasVertScrollBar = 0;
    UInt8 hasHorizScrollBar = 0;
    UInt8 liveTracking = 0;
    UInt8 framed = 0;
};

// Each value is a single bit, so attributes combine with |. The unsigned base type is needed
// because 0x80000000 does not fit in a signed 32-bit integer.
enum : UInt32 {
    kGridSelectable = 0x00020000,
    kGridTakeTarget = 0x00040000,
    kGridEraseBack = 0x00080000,
    kGridWholeRows = 0x00200000,
    kGridResizeCols = 0x01000000,
    kGridResizeRows = 0x02000000,
    kGridHiliteCurrent = 0x04000000,
    kGridRangeSelect = 0x08000000,
    kGridBodyVertLines = 0x10000000,
    kGridBodyHorizLines = 0x20000000,
    kGridFixedVertLines = 0x40000000,
    kGridFixedHorizLines = 0x80000000,
};

enum : ResIDT { kGridColResizeCursor = 128, kGridRowResizeCursor = 129 };
enum : PaneIDT { kGridHorizScrollBarID = -3, kGridVertScrollBarID = -4 };

class CGridView : public CView, public LCommander, public LListener {
public:
    explicit CGridView(LStream* inStream);
    // For grids made in code (tests, dialogs built by hand).
    CGridView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const SGridViewInfo& inGridInfo);
    ~CGridView() override;

    static void ReadGridInfo(LStream* inStream, SGridViewInfo& outInfo);

    bool EqualCell(const SCell32& a, const SCell32& b) const { return a == b; }
    // True when at least one bit of the mask is set, not only when all are: with mAttributes
    // 0x10000000, asking for kGridBodyVertLines | kGridBodyHorizLines gives true.
    bool HasAttribute(UInt32 inMask) const { return (mAttributes & inMask) != 0; }
    SInt16 GetGridLineWidth() const { return mGridLineWidth; }
    // The test against 0 keeps a row of -1 out of the fixed band. With mFixedRows 2, rows 0 and 1
    // are fixed and row 2 is the first that scrolls. mRows is not consulted.
    bool IsFixedRow(SInt32 inRow) const { return inRow >= 0 && inRow < mFixedRows; }
    bool IsFixedCol(SInt32 inCol) const { return inCol >= 0 && inCol < mFixedCols; }
    // The sum is 32-bit although a single height is 16-bit: two rows of 20000 already make 40000,
    // above the 32767 an SInt16 holds.
    SInt32 GetFixedRowsHeight() const;
    SInt32 GetFixedColsWidth() const;
    void SetFixedColor(const RGBColor& inColor);
    void SetGridLineColor(const RGBColor& inColor);
    const RGBColor& GetFixedColor() const { return mFixedColor; }
    const RGBColor& GetGridLineColor() const { return mGridLineColor; }

    SInt32 GetRows() const { return mRows; }
    SInt32 GetCols() const { return mCols; }
    SInt32 GetTopRow() const { return mTopRow; }
    SInt32 GetLeftCol() const { return mLeftCol; }
    SInt32 GetVisibleRows() const { return mVisibleRows; }
    SInt32 GetVisibleCols() const { return mVisibleCols; }
    // A reference to the member, not a copy: code that needs the old cell after a change must copy
    // it first. The same holds for GetSelectionRect.
    const SCell32& GetCurrentCell() const { return mCurrentCell; }
    const SRect32& GetSelectionRect() const { return mSelection; }
    LScrollBar* GetVertScrollBar() const { return mVertScrollBar; }
    LScrollBar* GetHorizScrollBar() const { return mHorizScrollBar; }
    SInt16 GetScrollBarWidth() const { return mScrollBarWidth; }

    // Structure.
    virtual bool IsValidCell(const SCell32& inCell) const;
    // The count comes before the position here and in the size setters, while RefreshRows and
    // RefreshCols take the position first. Both are SInt32, so the compiler accepts swapped
    // arguments: InsertRows(3, 5, true) means three rows at row 5.
    virtual void InsertRows(SInt32 inCount, SInt32 inAtRow, bool inRefresh);
    virtual void InsertCols(SInt32 inCount, SInt32 inAtCol, bool inRefresh);
    virtual void RemoveRows(SInt32 inCount, SInt32 inFromRow, bool inRefresh);
    virtual void RemoveCols(SInt32 inCount, SInt32 inFromCol, bool inRefresh);
    virtual void SetRowHeight(SInt16 inHeight, SInt32 inCount, SInt32 inFirstRow, bool inRefresh);
    virtual void SetColWidth(SInt16 inWidth, SInt32 inCount, SInt32 inFirstCol, bool inRefresh);
    virtual SInt16 GetRowHeight(SInt32 inRow) const;
    virtual SInt16 GetColWidth(SInt32 inCol) const;
    virtual void SetDefaultRowHeight(SInt16 inHeight, bool inRefresh);
    virtual void SetDefaultColWidth(SInt16 inWidth, bool inRefresh);
    virtual void SetGridLineWidth(SInt16 inWidth, bool inRefresh);
    virtual void SetFixedRows(UInt8 inCount);
    virtual void SetFixedCols(UInt8 inCount);

    // Selection.
    virtual void SetCurrentCell(const SCell32& inCell);
    // A new region that the caller disposes of.
    virtual RgnHandle GetHiliteRgn();
    virtual void SetSelection(const SCell32& inAnchor, const SCell32& inEnd);
    virtual void GetSelection(SCell32& outTopLeft, SCell32& outBottomRight) const;
    virtual bool IsSelected(SCell32 inCell) const;

    // Refreshing.
    virtual void RefreshRows(SInt32 inFromRow, SInt32 inCount);
    virtual void RefreshCols(SInt32 inFromCol, SInt32 inCount);
    virtual void RefreshCell(const SCell32& inCell);

    // Scrolling.
    virtual void VertScroll(SInt16 inPart);
    virtual void HorizScroll(SInt16 inPart);
    virtual void ThumbScroll(LScrollBar* inBar, SInt32 inValue);
    virtual SInt32 CalcRowDistance(SInt32 inFrom, SInt32 inTo, SInt32 inLimit) const;
    virtual SInt32 CalcColDistance(SInt32 inFrom, SInt32 inTo, SInt32 inLimit) const;
    // Column first, then row, here and in MakeVisible and ScrollBy, the reverse of SCell32. To
    // show SCell32(7, 2), call MakeVisible(2, 7, true).
    virtual void ScrollTo(SInt32 inLeftCol, SInt32 inTopRow, bool inRefresh);
    virtual void MakeVisible(SInt32 inCol, SInt32 inRow, bool inRefresh);
    void ScrollBy(SInt32 inDeltaCols, SInt32 inDeltaRows, bool inRefresh);

    // Keys and scroll-bar messages.
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    // Geometry.
    virtual bool CalcGridFrame(Rect& outRect) const;
    virtual bool CalcScrollFrame(Rect& outRect) const;
    virtual bool CalcVertScrollFrame(Rect& outRect) const;
    virtual bool CalcHorizScrollFrame(Rect& outRect) const;
    // CPictureGrid::CalcItemRect passes a cell of -1, -1 for an index it can't map and returns the
    // result as its own, so an override must cope with such a cell.
    virtual bool GetCellRect(const SCell32& inCell, Rect& outRect) const;
    virtual void FindCellHitBy(const Point& inLocal, SCell32& outCell) const;
    virtual void FindCellCloseBy(const Point& inLocal, SCell32& outCell) const;
    virtual void SetReconcileRows(bool inReconcile) { mReconcileRows = inReconcile; }
    virtual void SetReconcileCols(bool inReconcile) { mReconcileCols = inReconcile; }

    // Mouse.
    virtual void ClickCell(const SCell32& inCell, SInt16 inModifiers);
    virtual bool ClickLoop(const SMouseDownEvent& inMouseDown);
    Boolean PointsAreClose(Point inFirstPt, Point inSecondPt) const override;
    virtual SInt32 FindRowToResize(Point inLocal) const;
    virtual SInt32 FindColToResize(Point inLocal) const;
    virtual void ResizeRowHeight(SInt32 inRow, Point inLocal);
    virtual void ResizeColWidth(SInt32 inCol, Point inLocal);

    virtual void CalcVertScrollRange(SInt32& outMin, SInt32& outMax) const;
    virtual void CalcHorizScrollRange(SInt32& outMin, SInt32& outMax) const;
    virtual void AdjustScrollBars();
    virtual void AdjustScrollPos(bool inRefresh);

    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    // Empty, so the base view's reconciling of frame and image does not run; the grid's own
    // position is counted in whole rows and columns.
    void ReconcileFrameAndImage(Boolean) override {}
    // Declaring the two-cell GetSelection hides the inherited function of that name, so this
    // override keeps the AEDesc one callable through a CGridView and passes it on to LPane.
    void GetSelection(AEDesc& outDesc) const override { LPane::GetSelection(outDesc); }

protected:
    virtual void DrawCell(const SCell32& inCell, const Rect& inRect);
    virtual void DrawCells(const SCell32& inFirst, const SCell32& inLast, RgnHandle inUpdateRgn);
    virtual void DrawAllCells(RgnHandle inUpdateRgn);
    virtual void HiliteSelection(bool inActive, bool inHilite);
    virtual void InvertSelection(RgnHandle inRgn, bool inActive);
    virtual void ActivateSelection();
    virtual void DeactivateSelection();
    virtual void SetHiliteMode();
    virtual void SelectionChanged(const SCell32& inOldCurrent, const SRect32& inOldSelection);
    virtual void RowChanged(SInt32 inFromRow, bool inRefresh);
    virtual void ColChanged(SInt32 inFromCol, bool inRefresh);
    virtual void CalcVisible();
    virtual void PaintFixedRow();
    virtual void PaintFixedCol();
    virtual void DrawFrame();
    virtual void DrawGridLine();
    // Returns a key status, not a truth value: kKeyUsed is 0, so a bare if on the result would be
    // taken for the keys that were not used.
    virtual SInt16 DoNavigationKey(const EventRecord& inKeyEvent);
    virtual SInt16 DoActionKey(const EventRecord& inKeyEvent);
    void MakeScrollBars(bool inLiveTracking);
    void InitGridView(const SGridViewInfo& inInfo);

    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;
    void ActivateSelf() override;
    void DeactivateSelf() override;
    void DrawSelf() override;
    void ShowSelf() override {}
    void HideSelf() override;

    // Key status of DoNavigationKey and DoActionKey: used, or passed up the chain.
    enum : SInt16 { kKeyUsed = 0, kKeyPassUp = 6 };

    SInt32 mTopRow = 0;
    SInt32 mLeftCol = 0;
    SInt32 mVisibleRows = 0;
    SInt32 mVisibleCols = 0;
    SInt32 mRows = 0;
    SInt32 mCols = 0;
    LScrollBar* mVertScrollBar = nullptr;
    LScrollBar* mHorizScrollBar = nullptr;
    bool mScrolling = false;
    bool mHasVertScrollBar = false;
    bool mHasHorizScrollBar = false;
    bool mInitialized = false;
    bool mAutoScroll = true;
    SInt16 mScrollBarWidth = 16;
    SInt16 mDefaultRowHeight = 16;
    SInt16 mDefaultColWidth = 64;
    CTArray<SInt16> mRowHeights;
    CTArray<SInt16> mColWidths;
    SCell32 mCurrentCell;
    SRect32 mSelection{-1, -1, -1, -1};
    UInt32 mAttributes = 0;
    // Components are 16 bits wide: 0xCCCC of 0xFFFF is 80 percent, a light grey. mGridLineColor
    // starts in the same grey, mFixedLineColor in black.
    RGBColor mFixedColor{0xCCCC, 0xCCCC, 0xCCCC};
    RGBColor mGridLineColor{0xCCCC, 0xCCCC, 0xCCCC};
    RGBColor mFixedLineColor{0, 0, 0};
    RGBColor mForeColor{0, 0, 0};
    RGBColor mBackColor{0xFFFF, 0xFFFF, 0xFFFF};
    SInt16 mGridLineWidth = 1;
    UInt8 mFixedRows = 0;
    UInt8 mFixedCols = 0;
    bool mFramed = false;
    bool mReconcileRows = true;
    bool mReconcileCols = true;

private:
    // Rows or columns: what the two have in common is written once, in CGridView.cpp.
    template <class Grid>
    class Axis;
    // The const overloads wrap a const grid, so const methods can share the row and column code
    // without casting const away. Axis is only declared here; its definition must come before the
    // first call of these.
    Axis<CGridView> RowAxis();
    Axis<const CGridView> RowAxis() const;
    Axis<CGridView> ColAxis();
    Axis<const CGridView> ColAxis() const;

    void UpdateWindowNow();
    void RefreshArea(Rect inArea);
};
