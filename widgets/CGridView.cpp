/*
 * Shows a table of cells that scrolls by whole rows and columns, with fixed header bands, a
 * selection, draggable lines and its own scroll bars. Axis holds the logic that rows and columns
 * share, and many of the grid's methods forward to it for one direction. Structure changes and
 * scrolls run CalcVisible and then AdjustScrollBars; geometry, hit testing, drawing and refreshing
 * rely on the first cells and visible counts this leaves behind. Drawing is held off until
 * InitGridView has finished. The selection is painted by inverting pixels, so a change to it has
 * to undo exactly what was drawn before.
 */
#include "widgets/CGridView.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Gestalt.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Theme.h"

namespace {

// QuickDraw rectangles hold 16-bit coordinates, while the grid adds up edges in 32 bits. Pinning
// keeps a far edge far away, where a plain cast of 40000 would wrap to -25536.
SInt16 Clamp16(SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767)); }

// Stores inColor in ioColor; false when it was that colour already.
bool ChangeColor(RGBColor& ioColor, const RGBColor& inColor)
{
    if (ioColor.red == inColor.red && ioColor.green == inColor.green && ioColor.blue == inColor.blue) return false;
    ioColor = inColor;
    return true;
}

}  // namespace

CGridView::CGridView(LStream* inStream) : CView(inStream)
{
    SGridViewInfo info;
    ReadGridInfo(inStream, info);
    InitGridView(info);
}

CGridView::CGridView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const SGridViewInfo& inGridInfo)
{
    InitPane(inPaneInfo);
    // This image size is short-lived, as InitGridView sets the image to the frame size.
    ResizeImageTo(inViewInfo.imageSize.width, inViewInfo.imageSize.height, false);
    InitGridView(inGridInfo);
}

CGridView::~CGridView() = default;

// The order of the reads is the stored layout, so moving or adding a field here changes what
// existing data means.
void CGridView::ReadGridInfo(LStream* inStream, SGridViewInfo& outInfo)
{
    *inStream >> outInfo.rows >> outInfo.cols >> outInfo.defaultRowHeight >> outInfo.defaultColWidth >>
        outInfo.gridLineWidth >> outInfo.attributes >> outInfo.fixedRows >> outInfo.fixedCols >>
        outInfo.hasVertScrollBar >> outInfo.hasHorizScrollBar >> outInfo.liveTracking >> outInfo.framed;
}

// The order matters: fields that sizes and frames depend on come first, then rows and columns,
// then the scroll bars. InsertRows and InsertCols already run AdjustScrollBars, which skips bars
// that are still null. As the constructors call this, virtual calls reach CGridView's own versions
// and not those of a subclass.
void CGridView::InitGridView(const SGridViewInfo& inInfo)
{
    mScrolling = false;
    mReconcileRows = mReconcileCols = true;
    mInitialized = false;
    // The grid scrolls by cells itself, so the view's image is kept the size of its frame;
    // ResizeFrameBy does the same.
    ResizeImageTo(mFrameSize.width, mFrameSize.height, false);

    mDefaultRowHeight = inInfo.defaultRowHeight;
    mDefaultColWidth = inInfo.defaultColWidth;
    mGridLineWidth = std::max<SInt16>(0, inInfo.gridLineWidth);
    mHasVertScrollBar = inInfo.hasVertScrollBar != 0;
    mHasHorizScrollBar = inInfo.hasHorizScrollBar != 0;
    mAttributes = inInfo.attributes;
    mFixedRows = inInfo.fixedRows;
    mFixedCols = inInfo.fixedCols;
    mFramed = inInfo.framed != 0;
    mVertScrollBar = mHorizScrollBar = nullptr;
    mCurrentCell = SCell32();
    // Corners of -1 mean that nothing is selected; readers of GetSelection test for a negative row
    // or column.
    mSelection = SRect32{-1, -1, -1, -1};

    mFixedColor = mGridLineColor = RGBColor{0xCCCC, 0xCCCC, 0xCCCC};
    mFixedLineColor = mForeColor = RGBColor{0, 0, 0};
    mBackColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};

    mScrollBarWidth = 16;
    SInt32 version = 0;
    SInt32 metric = 0;
    // The theme is asked for the width from system version 0x1000 on. The 16 pixels stand when the
    // system is older, a call fails or the width is not positive.
    if (Gestalt('sysv', &version) == noErr && version >= 0x1000 &&
        GetThemeMetric(kThemeMetricScrollBarWidth, &metric) == noErr && metric > 0)
        mScrollBarWidth = static_cast<SInt16>(metric);

    const SInt32 rows = std::max<SInt32>(inInfo.rows, mFixedRows);
    const SInt32 cols = std::max<SInt32>(inInfo.cols, mFixedCols);
    mRows = mCols = 0;
    if (rows > 0) InsertRows(rows, 0, false);
    if (cols > 0) InsertCols(cols, 0, false);

    MakeScrollBars(inInfo.liveTracking != 0);
    // Zero is a starting value; CalcVisible then moves the first row and column past the fixed
    // ones.
    mTopRow = mLeftCol = 0;
    CalcVisible();
    AdjustScrollBars();
    mInitialized = true;
}

// ---------------------------------------------------------------------------------------------
// Rows and columns

// Rows and columns follow the same rules, written once here for an axis: rows run down (top and
// bottom, v), columns across (left and right, h). Members named after a virtual operation of the
// grid call it, so overrides still count. Grid is const CGridView in const operations.
template <class Grid>
class CGridView::Axis {
public:
    // Holds just a reference to the grid and the direction, so it is cheap to make for a single
    // call, sees the grid's current values and must not outlive the grid.
    Axis(Grid& inGrid, bool inRows) : g(inGrid), rows(inRows) {}
    Axis Other() const { return Axis(g, !rows); }

    // Gives the grid's own field, so an assignment through it changes the grid; with a const Grid
    // it is read-only.
    auto& Count() const { return rows ? g.mRows : g.mCols; }
    auto& First() const { return rows ? g.mTopRow : g.mLeftCol; }
    auto& Visible() const { return rows ? g.mVisibleRows : g.mVisibleCols; }
    auto& Fixed() const { return rows ? g.mFixedRows : g.mFixedCols; }
    auto& DefaultSize() const { return rows ? g.mDefaultRowHeight : g.mDefaultColWidth; }
    auto& Sizes() const { return rows ? g.mRowHeights : g.mColWidths; }
    bool Reconcile() const { return rows ? g.mReconcileRows : g.mReconcileCols; }
    LScrollBar* Bar() const { return rows ? g.mVertScrollBar : g.mHorizScrollBar; }
    // The lines between rows are horizontal, those between columns vertical.
    UInt32 FixedLines() const { return rows ? kGridFixedHorizLines : kGridFixedVertLines; }
    UInt32 BodyLines() const { return rows ? kGridBodyHorizLines : kGridBodyVertLines; }

    template <class R> auto& Lo(R& r) const { return rows ? r.top : r.left; }
    template <class R> auto& Hi(R& r) const { return rows ? r.bottom : r.right; }
    template <class P> auto& At(P& p) const { return rows ? p.v : p.h; }
    SInt32 Extent(const Rect& r) const { return Hi(r) - Lo(r); }
    // The cell at inAlong on this axis and inAcross on the other.
    SCell32 Cell(SInt32 inAlong, SInt32 inAcross) const
    {
        return rows ? SCell32(inAlong, inAcross) : SCell32(inAcross, inAlong);
    }

    bool IsFixed(SInt32 i) const { return i >= 0 && i < Fixed(); }
    // Equals First() - 1 when no scrolled row is visible, so loops from First() to Last() then do
    // nothing.
    SInt32 Last() const { return First() + Visible() - 1; }
    // Rows between the fixed band and First() are scrolled away and not shown.
    bool Shows(SInt32 i) const { return IsFixed(i) || (i >= First() && i <= Last()); }
    SInt32 FirstShown() const { return Fixed() > 0 ? 0 : First(); }
    SInt32 LastShown() const { return std::max<SInt32>(Last(), Fixed() - 1); }
    // Row (column) i's size and the line after it.
    SInt32 Step(SInt32 i) const { return Size(i) + g.mGridLineWidth; }

    // The grid's virtual operations.
    SInt16 Size(SInt32 i) const { return rows ? g.GetRowHeight(i) : g.GetColWidth(i); }
    void SetSize(SInt16 inSize, SInt32 inFirst) const
    {
        rows ? g.SetRowHeight(inSize, 1, inFirst, true) : g.SetColWidth(inSize, 1, inFirst, true);
    }
    void Changed(SInt32 inFrom, bool inRefresh) const
    {
        rows ? g.RowChanged(inFrom, inRefresh) : g.ColChanged(inFrom, inRefresh);
    }
    void Refresh(SInt32 inFrom) const { rows ? g.RefreshRows(inFrom, 0) : g.RefreshCols(inFrom, 0); }
    bool MovingFrame(Rect& outRect) const
    {
        return rows ? g.CalcVertScrollFrame(outRect) : g.CalcHorizScrollFrame(outRect);
    }
    void ScrollRange(SInt32& outMin, SInt32& outMax) const
    {
        rows ? g.CalcVertScrollRange(outMin, outMax) : g.CalcHorizScrollRange(outMin, outMax);
    }
    void ScrollFirstTo(SInt32 inFirst) const
    {
        rows ? g.ScrollTo(g.mLeftCol, inFirst, true) : g.ScrollTo(inFirst, g.mTopRow, true);
    }

    // Structure.
    SInt32 FixedExtent() const
    {
        SInt32 extent = 0;
        // Neither SetFixed nor Remove compares the fixed count with Count(), so the second test
        // keeps the sum to rows that exist.
        for (SInt32 i = 0; i < Fixed() && i < Count(); ++i) extent += Step(i);
        return extent;
    }
    // The size list may be shorter than Count(): rows past its end have the default size.
    // StoreSize lengthens the list when one of them gets a size of its own.
    SInt16 HeldSize(SInt32 i) const
    {
        return i >= 0 && i < static_cast<SInt32>(Sizes().GetCount()) ? Sizes()[i] : DefaultSize();
    }
    void Insert(SInt32 inCount, SInt32 inAt, bool inRefresh) const
    {
        if (inAt < 0 || inCount <= 0) return;
        // Past the end of the list nothing needs inserting, since those rows take the default size
        // anyway.
        if (inAt < static_cast<SInt32>(Sizes().GetCount()))
            Sizes().InsertAt(static_cast<UInt32>(inCount), inAt, DefaultSize());
        Count() += inCount;
        Changed(inAt, inRefresh);
    }
    void Remove(SInt32 inCount, SInt32 inFrom, bool inRefresh) const
    {
        if (inFrom < 0 || inFrom >= Count()) return;
        inCount = std::min(inCount, Count() - inFrom);
        if (inCount <= 0) return;
        const SInt32 held = static_cast<SInt32>(Sizes().GetCount());
        // Removes just the part the list holds: with 5 sizes held, taking 4 rows from row 3 on
        // drops 2 sizes.
        if (inFrom < held) Sizes().RemoveAt(static_cast<UInt32>(std::min(inCount, held - inFrom)), inFrom);
        Count() -= inCount;
        // Removed columns are redrawn even when no refresh is asked for; rows follow inRefresh.
        Changed(inFrom, inRefresh || !rows);
        // With fewer rows, the first one may now lie beyond the scroll range.
        g.AdjustScrollPos(inRefresh);
    }
    void StoreSize(SInt16 inSize, SInt32 inCount, SInt32 inFirst, bool inRefresh) const
    {
        if (inFirst < 0 || inFirst >= Count()) return;
        const SInt32 last = std::min(inFirst + inCount - 1, Count() - 1);
        // Makes Step() at least zero for the present line width, so that a row can collapse
        // together with its line: with 2-pixel lines, -5 is stored as -2.
        inSize = std::max<SInt16>(inSize, static_cast<SInt16>(-g.mGridLineWidth));
        const SInt32 held = static_cast<SInt32>(Sizes().GetCount());
        // Fills the gap with default sizes: with nothing held, setting row 4 first adds five
        // entries, 0 to 4.
        if (held <= last) Sizes().InsertAt(static_cast<UInt32>(last + 1 - held), held, DefaultSize());
        for (SInt32 i = inFirst; i <= last; ++i) Sizes()[i] = inSize;
        Changed(inFirst, inRefresh);
        g.AdjustScrollPos(inRefresh);
    }
    void SetDefaultSize(SInt16 inSize, bool inRefresh) const
    {
        Sizes().RemoveAt(Sizes().GetCount(), 0);
        if (inSize == DefaultSize() || inSize <= 0) return;
        DefaultSize() = inSize;
        Changed(0, inRefresh);
    }
    void SetFixed(UInt8 inCount) const
    {
        if (inCount == Fixed()) return;
        Fixed() = inCount;
        Changed(0, true);
    }
    // The visible counts must be fresh before the bars read them, and the refresh comes last
    // because it turns row numbers into areas on screen.
    void Recalculate(SInt32 inFrom, bool inRefresh) const
    {
        g.CalcVisible();
        g.AdjustScrollBars();
        if (inRefresh) Refresh(inFrom);
    }

    // Geometry.
    void SkipFixedBand(Rect& ioFrame) const
    {
        if (Fixed() > 0) Lo(ioFrame) = Clamp16(Lo(ioFrame) + FixedExtent());
    }
    // What moves when this axis scrolls: the grid frame less the fixed band.
    bool CalcMovingFrame(Rect& outRect) const
    {
        if (!g.CalcGridFrame(outRect)) return false;
        // The other axis's fixed band stays inside, because header cells along this axis scroll
        // with the body.
        SkipFixedBand(outRect);
        return true;
    }
    // The order settles conflicts: First() is raised to the fixed count, then lowered to the last
    // row, then raised to 0 when there are no rows. With 2 fixed rows and 2 rows in total, it ends
    // at 1.
    void PinFirst() const
    {
        if (First() < Fixed()) First() = Fixed();
        if (First() >= Count()) First() = Count() - 1;
        if (First() < 0) First() = 0;
    }
    // Adds to Visible(), which CalcVisible has set to 0. A row cut off by the frame still counts:
    // in 100 pixels, rows of 20 with 1-pixel lines end at 21, 42, 63, 84 and 105, giving 5.
    void CountVisible(const Rect& inGrid) const
    {
        SInt32 edge = Lo(inGrid) + FixedExtent();
        for (SInt32 i = std::max<SInt32>(First(), Fixed()); edge < Hi(inGrid) && i < Count(); ++i) {
            edge += Step(i);
            ++Visible();
        }
    }
    // From inLo, the grid frame's edge.
    SInt32 CellStart(SInt32 i, SInt32 inLo) const
    {
        // Expects a row that Shows() accepts. Fixed rows are summed from row 0, scrolled ones from
        // First() after the fixed band; a scrolled row before First() would come out at the band's
        // edge.
        const bool fixed = IsFixed(i);
        SInt32 edge = fixed ? inLo : inLo + FixedExtent();
        for (SInt32 j = fixed ? 0 : First(); j < i; ++j) edge += Step(j);
        return edge;
    }
    // A row (column) takes the line after it.
    SInt32 FindScrolled(SInt32 inAt, SInt32 inEdge) const
    {
        // A point before inEdge still finds First(), which FindClose relies on when the mouse is
        // dragged above or left of the frame. A point past the last visible row gives -1.
        for (SInt32 i = First(); i <= Last(); ++i) {
            inEdge += Step(i);
            if (inEdge >= inAt) return i;
        }
        return -1;
    }
    SInt32 FindHit(SInt32 inAt, const Rect& inGrid) const
    {
        SInt32 edge = Lo(inGrid);
        for (SInt32 i = 0; i < Fixed() && i < Count(); ++i) {
            edge += Step(i);
            if (edge >= inAt) return i;
        }
        return FindScrolled(inAt, Lo(inGrid) + FixedExtent());
    }
    SInt32 FindClose(SInt32 inAt, const Rect& inScroll) const
    {
        const SInt32 i = FindScrolled(inAt, Lo(inScroll));
        // Past the visible rows the last one is nearest. With none visible the result stays -1,
        // which IsValidCell rejects.
        return i < 0 && Visible() > 0 ? Last() : i;
    }

    // Drawing.
    void PaintFixedBand() const
    {
        Rect grid, last;
        if (!g.CalcGridFrame(grid)) return;
        StClipRgnState clip;
        clip.ClipToIntersection(grid);
        const Axis across = Other();
        Rect band = grid;
        Hi(band) = Clamp16(Lo(grid) + FixedExtent() - g.mGridLineWidth + 1);
        // Along the other axis the band ends with the last shown cell, so the space past the last
        // column is left unpainted.
        if (g.GetCellRect(Cell(0, across.LastShown()), last))
            across.Hi(band) = static_cast<SInt16>(across.Hi(last) + 1);
        RGBForeColor(&g.mFixedColor);
        PaintRect(&band);
        RGBForeColor(&g.mForeColor);
    }
    SInt32 LinesEnd(const Rect& inGrid) const
    {
        Rect cell;
        return g.GetCellRect(Cell(LastShown(), Other().FirstShown()), cell) ? Hi(cell) + 1 : Lo(inGrid);
    }
    // The line after a row (column) whose edge is inAt.
    void DrawLine(SInt32 inAt, SInt32 inFrom, SInt32 inLength) const
    {
        Point start{}, run{};
        At(start) = Clamp16(inAt);
        Other().At(start) = Clamp16(inFrom);
        Other().At(run) = Clamp16(inLength);
        MoveTo(start.h, start.v);
        Line(run.h, run.v);
    }
    void DrawFixedBandLines(const Rect& inGrid, SInt32 inAcrossEnd) const
    {
        if (Fixed() == 0) return;
        const Axis across = Other();
        Rect cell;
        if (g.HasAttribute(FixedLines()))
            for (SInt32 i = 0; i < Fixed() && i < Count(); ++i)
                if (g.GetCellRect(Cell(i, across.FirstShown()), cell))
                    DrawLine(Hi(cell), across.Lo(inGrid), inAcrossEnd - across.Lo(inGrid) - 1);
        // These are the lines that cross the band between scrolled columns. Those after the fixed
        // columns come from the other axis's own call.
        if (g.HasAttribute(across.FixedLines()))
            for (SInt32 j = across.First(); j <= across.Last(); ++j)
                if (g.GetCellRect(across.Cell(j, 0), cell))
                    across.DrawLine(across.Hi(cell), Lo(inGrid), FixedExtent() - g.mGridLineWidth);
    }
    void DrawBodyLines(const Rect& inGrid, SInt32 inAcrossEnd) const
    {
        const Axis across = Other();
        // Without scrolled columns there is no body to draw lines in.
        if (!g.HasAttribute(BodyLines()) || across.Count() <= across.Fixed()) return;
        const SInt32 from = across.Lo(inGrid) + across.FixedExtent();
        Rect cell;
        for (SInt32 i = First(); i <= Last(); ++i)
            if (g.GetCellRect(Cell(i, across.First()), cell)) DrawLine(Hi(cell), from, inAcrossEnd - from - 1);
    }

    // Refreshing. Any shown cell across gives the edge; a fixed one is shown even when no
    // scrolled one is.
    void RefreshFrom(SInt32 inFrom, SInt32 inCount) const
    {
        // An inCount of 0 means from inFrom to the end of the frame. The area stays empty, and
        // nothing is refreshed, when the cell it starts from is not shown; a grid without rows
        // refreshes the whole frame.
        Rect grid;
        if (!g.CalcGridFrame(grid)) return;
        Rect area = grid;
        if (Count() > 0) {
            area = Rect{0, 0, 0, 0};
            const Axis across = Other();
            Rect cell;
            if (inFrom < Count()) {
                if (!IsFixed(inFrom) && inFrom < First()) {
                    // Rows scrolled off before First() come off the count: 5 rows from row 2 with
                    // First() at 4 leave 3.
                    if (inCount > 0) inCount = std::max<SInt32>(0, inCount - (First() - inFrom));
                    inFrom = First();
                }
                if (g.GetCellRect(Cell(inFrom, across.FirstShown()), cell)) {
                    area = grid;
                    Lo(area) = Lo(cell);
                    Rect last;
                    if (inCount > 0 && g.GetCellRect(Cell(inFrom + inCount - 1, across.First()), last))
                        Hi(area) = Clamp16(Hi(last) + g.mGridLineWidth);
                }
            } else if (g.GetCellRect(Cell(Count() - 1, across.FirstShown()), cell)) {
                // After rows were removed at the end, what needs redrawing is the empty space past
                // the last row.
                area = grid;
                Lo(area) = Clamp16(Hi(cell) + g.mGridLineWidth);
            }
        }
        if (!EmptyRect(&area)) g.RefreshArea(area);
    }

    // Scrolling.
    SInt32 CalcDistance(SInt32 inFrom, SInt32 inTo, SInt32 inLimit) const
    {
        // Stops adding once the sum is past inLimit, because ScrollTo then redraws whole areas and
        // needs no exact distance. The result is negative when moving back.
        SInt32 sum = 0;
        for (SInt32 i = std::min(inFrom, inTo); i < std::max(inFrom, inTo) && sum <= inLimit; ++i) sum += Step(i);
        return inTo < inFrom ? -sum : sum;
    }
    void CalcScrollRange(SInt32& outMin, SInt32& outMax) const
    {
        outMin = Fixed();
        outMax = Count() - 1;
        Rect frame;
        if (outMin < Count() - 1 && g.CalcScrollFrame(frame)) {
            // Steps back from the last row while rows fit, to find the first row that still shows
            // the last one in full. For ten 20-pixel rows with 1-pixel lines in 100 pixels, edge
            // goes 79, 58, 37, 16; row 5 would start at -4, so the loop stops at 5 and the
            // increment gives 6.
            SInt32 edge = Hi(frame);
            for (; outMax >= 0; --outMax) {
                edge -= Size(outMax);
                if (edge < Lo(frame)) break;
                edge -= g.mGridLineWidth;
            }
            // Not raised when the last row alone is taller than the frame: the loop then stopped
            // on that row itself, and it may come first.
            if (Count() > 0 && Extent(frame) >= Size(Count() - 1)) ++outMax;
        }
        outMax = std::max(outMax, outMin);
        // Keeps a current position past the limit valid, so that AdjustScrollPos does not pull it
        // back.
        if (!Reconcile()) outMax = std::max(outMax, First());
    }
    // Without reconciling, any row (column) may come first.
    SInt32 PinScroll(SInt32 inFirst) const
    {
        SInt32 lo = 0, hi = 0;
        ScrollRange(lo, hi);
        if (!Reconcile()) hi = Count() - 1;
        return std::min(std::max(inFirst, lo), hi);
    }
    // The smallest scroll that shows i at the frame's far edge.
    SInt32 FirstToShow(SInt32 i, SInt32 inFrameExtent) const
    {
        if (IsFixed(i)) return First();
        if (i <= First() || Size(i) >= inFrameExtent) return i;
        // Takes in rows before i while they fit. In 100 pixels with 21-pixel steps, row 9 adds up
        // to 20, 41, 62 and 83, and 104 is too much, so row 6 comes first. For a row already in
        // full view this reaches First(), and nothing scrolls.
        SInt32 total = Size(i), j = i;
        for (; j > First() && total + Step(j - 1) <= inFrameExtent; --j) total += Step(j - 1);
        return std::max(j, First());
    }
    void AdjustBar() const
    {
        LScrollBar* bar = Bar();
        if (bar == nullptr) return;
        SInt32 lo = 0, hi = 0;
        ScrollRange(lo, hi);
        bar->SetMinValue(lo);
        bar->SetMaxValue(hi);
        bar->SetValue(First());
        // A last row (column) that the frame cuts off does not count as seen.
        SInt32 view = Visible();
        Rect frame, cell;
        if (Visible() > 1 && MovingFrame(frame) &&
            (!g.GetCellRect(Cell(Last(), Other().First()), cell) || Hi(cell) > Hi(frame)))
            --view;
        bar->SetViewSize(view);
    }
    void ScrollByPart(SInt16 inPart) const
    {
        LScrollBar* bar = Bar();
        if (bar == nullptr) return;
        SInt32 first = First();
        Rect frame;
        g.CalcScrollFrame(frame);
        const SInt32 extent = Extent(frame);
        switch (inPart) {
            case kControlUpButtonPart: --first; break;
            case kControlDownButtonPart: ++first; break;
            case kControlPageUpPart: {
                --first;
                // Goes back while the rows fit. From row 6, with 21-pixel steps in 100 pixels,
                // rows 5 to 1 add up to 105, so row 1 is given back and the page starts at row 2.
                if (first >= 0 && Size(first) < extent) {
                    SInt32 sum = Step(first);
                    while (first > 0 && sum < extent) sum += Step(--first);
                    if (sum >= extent) ++first;
                }
                break;
            }
            // The last visible row, which may be cut off, becomes the first: 5 visible rows move
            // by 4.
            case kControlPageDownPart: first += Visible() < 2 ? 1 : Visible() - 1; break;
            default: break;
        }
        // std::clamp needs an upper bound no smaller than the lower one, which the inner max
        // ensures.
        first = std::clamp(first, bar->GetMinValue(), std::max(bar->GetMinValue(), bar->GetMaxValue()));
        if (first != First()) {
            // AdjustScrollBars does nothing while mScrolling is set, so the bar keeps the value
            // given here while ScrollTo runs.
            g.mScrolling = true;
            bar->SetValue(first);
            ScrollFirstTo(first);
            g.mScrolling = false;
        }
        bar->FocusDraw();
    }

    // Mouse.
    SInt32 AutoScrollStep(Point inMouse, const Rect& inScroll) const
    {
        if (At(inMouse) < Lo(inScroll)) return -1;
        return At(inMouse) >= Hi(inScroll) ? 1 : 0;
    }
    // A line is dragged where it crosses the other axis's fixed band.
    SInt32 FindLineToResize(Point inLocal) const
    {
        const Axis band = Other();
        if (!g.HasAttribute(rows ? kGridResizeRows : kGridResizeCols) || band.Fixed() == 0) return -1;
        Rect grid;
        if (!g.CalcGridFrame(grid)) return -1;
        Rect zone = grid;
        band.Hi(zone) = Clamp16(band.Lo(grid) + band.FixedExtent() - g.mGridLineWidth);
        if (!PtInRect(inLocal, &zone)) return -1;
        SInt32 edge = Lo(grid) + FixedExtent();
        // Starting at 3 accepts a line up to 2 pixels from the mouse; on a tie the earlier line is
        // kept. The search begins at First(), so the lines of this axis's own fixed rows cannot be
        // dragged.
        SInt32 best = -1, bestDistance = 3;
        for (SInt32 i = First(); i <= Last(); ++i) {
            edge += Step(i);
            const SInt32 d = std::abs(At(inLocal) - (edge - g.mGridLineWidth / 2));
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
            if (edge > Hi(grid)) break;
        }
        return best;
    }
    void DragLine(SInt32 i, Point inLocal) const
    {
        Rect cell, grid;
        if (!g.GetCellRect(Cell(i, 0), cell) || !g.CalcGridFrame(grid)) return;
        // Keeps the line at the distance from the mouse at which it was grabbed, so that it does
        // not jump.
        const SInt32 offset = At(inLocal) - Hi(cell);
        SInt32 pos = Hi(cell);
        {
            StColorPenState saved;
            saved.Normalize();
            PenPat(GetGrayPat());
            // In XOR mode a second draw at the same place restores the pixels. The line is
            // therefore drawn once before the loop and once after it, and a move erases the old
            // line before drawing the new one.
            PenMode(patXor);
            const Axis across = Other();
            auto draw = [&](SInt32 inAt) {
                Point from{}, to{};
                At(from) = At(to) = Clamp16(inAt);
                across.At(from) = across.Lo(grid);
                across.At(to) = static_cast<SInt16>(across.Hi(grid) - 1);
                MoveTo(from.h, from.v);
                LineTo(to.h, to.v);
            };
            draw(pos);
            while (StillDown()) {
                Point mouse;
                GetMouse(&mouse);
                // The lower end is the cell's own start, so dragging gives a size of 0 at the
                // least.
                const SInt32 want = std::clamp<SInt32>(At(mouse) - offset, Lo(cell), Hi(grid));
                if (want != pos) {
                    draw(pos);
                    pos = want;
                    draw(pos);
                }
            }
            draw(pos);
        }
        // Comes after the block so that the saved pen is back before the new size causes
        // redrawing.
        if (pos != Hi(cell)) SetSize(Clamp16(pos - Lo(cell)), i);
    }

    // In a selection a fixed row (column) stands for the first scrolled one.
    SInt32 Unfixed(SInt32 i) const { return IsFixed(i) ? Fixed() : i; }

private:
    Grid& g;
    bool rows;
};

CGridView::Axis<CGridView> CGridView::RowAxis() { return Axis<CGridView>(*this, true); }
CGridView::Axis<const CGridView> CGridView::RowAxis() const { return Axis<const CGridView>(*this, true); }
CGridView::Axis<CGridView> CGridView::ColAxis() { return Axis<CGridView>(*this, false); }
CGridView::Axis<const CGridView> CGridView::ColAxis() const { return Axis<const CGridView>(*this, false); }

// ---------------------------------------------------------------------------------------------
// Structure

SInt32 CGridView::GetFixedRowsHeight() const { return RowAxis().FixedExtent(); }
SInt32 CGridView::GetFixedColsWidth() const { return ColAxis().FixedExtent(); }

void CGridView::SetFixedColor(const RGBColor& inColor)
{
    if (ChangeColor(mFixedColor, inColor)) Refresh();
}

void CGridView::SetGridLineColor(const RGBColor& inColor)
{
    if (ChangeColor(mGridLineColor, inColor)) Refresh();
}

bool CGridView::IsValidCell(const SCell32& inCell) const
{
    return inCell.row >= 0 && inCell.row < mRows && inCell.col >= 0 && inCell.col < mCols;
}

void CGridView::InsertRows(SInt32 inCount, SInt32 inAt, bool inRefresh) { RowAxis().Insert(inCount, inAt, inRefresh); }
void CGridView::InsertCols(SInt32 inCount, SInt32 inAt, bool inRefresh) { ColAxis().Insert(inCount, inAt, inRefresh); }
void CGridView::RemoveRows(SInt32 inCount, SInt32 inFrom, bool inRefresh) { RowAxis().Remove(inCount, inFrom, inRefresh); }
void CGridView::RemoveCols(SInt32 inCount, SInt32 inFrom, bool inRefresh) { ColAxis().Remove(inCount, inFrom, inRefresh); }

void CGridView::SetRowHeight(SInt16 inHeight, SInt32 inCount, SInt32 inFirstRow, bool inRefresh)
{
    RowAxis().StoreSize(inHeight, inCount, inFirstRow, inRefresh);
}

void CGridView::SetColWidth(SInt16 inWidth, SInt32 inCount, SInt32 inFirstCol, bool inRefresh)
{
    ColAxis().StoreSize(inWidth, inCount, inFirstCol, inRefresh);
}

SInt16 CGridView::GetRowHeight(SInt32 inRow) const { return RowAxis().HeldSize(inRow); }
SInt16 CGridView::GetColWidth(SInt32 inCol) const { return ColAxis().HeldSize(inCol); }
void CGridView::SetDefaultRowHeight(SInt16 inHeight, bool inRefresh) { RowAxis().SetDefaultSize(inHeight, inRefresh); }
void CGridView::SetDefaultColWidth(SInt16 inWidth, bool inRefresh) { ColAxis().SetDefaultSize(inWidth, inRefresh); }

void CGridView::SetGridLineWidth(SInt16 inWidth, bool inRefresh)
{
    if (inWidth == mGridLineWidth) return;
    mGridLineWidth = std::max<SInt16>(0, inWidth);
    // This serves both axes: it recounts visible rows and columns, and a refresh from row 0 takes
    // in the full width.
    RowChanged(0, inRefresh);
}

void CGridView::SetFixedRows(UInt8 inCount) { RowAxis().SetFixed(inCount); }
void CGridView::SetFixedCols(UInt8 inCount) { ColAxis().SetFixed(inCount); }
void CGridView::RowChanged(SInt32 inFromRow, bool inRefresh) { RowAxis().Recalculate(inFromRow, inRefresh); }
void CGridView::ColChanged(SInt32 inFromCol, bool inRefresh) { ColAxis().Recalculate(inFromCol, inRefresh); }

// ---------------------------------------------------------------------------------------------
// Geometry

bool CGridView::CalcGridFrame(Rect& outRect) const
{
    if (!CalcLocalFrameRect(outRect)) return false;
    // A framed grid's bars cover the frame's one-pixel edge, hence the - 1. With a 200-pixel width
    // and a 16-pixel bar, 199 - 15 gives 184, the same as 200 - 16 unframed and the left edge
    // MakeScrollBars gives the bar.
    if (mFramed) {
        InsetRect(&outRect, 1, 1);
        if (mHasHorizScrollBar) outRect.bottom -= mScrollBarWidth - 1;
        if (mHasVertScrollBar) outRect.right -= mScrollBarWidth - 1;
    } else {
        if (mHasHorizScrollBar) outRect.bottom -= mScrollBarWidth;
        if (mHasVertScrollBar) outRect.right -= mScrollBarWidth;
    }
    return true;
}

bool CGridView::CalcScrollFrame(Rect& outRect) const
{
    if (!CalcGridFrame(outRect)) return false;
    RowAxis().SkipFixedBand(outRect);
    ColAxis().SkipFixedBand(outRect);
    return true;
}

bool CGridView::CalcVertScrollFrame(Rect& outRect) const { return RowAxis().CalcMovingFrame(outRect); }
bool CGridView::CalcHorizScrollFrame(Rect& outRect) const { return ColAxis().CalcMovingFrame(outRect); }

void CGridView::CalcVisible()
{
    // The first cells are pinned before counting, which starts from them. When the frame cannot be
    // worked out, both counts stay 0.
    RowAxis().PinFirst();
    ColAxis().PinFirst();
    mVisibleRows = mVisibleCols = 0;
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    RowAxis().CountVisible(grid);
    ColAxis().CountVisible(grid);
}

bool CGridView::GetCellRect(const SCell32& inCell, Rect& outRect) const
{
    // Cells scrolled out of view give false and an empty rectangle. Otherwise the rectangle leaves
    // out the line after the cell and is not clipped, so a cut-off last row reaches beyond the
    // grid frame.
    outRect = Rect{0, 0, 0, 0};
    Rect grid;
    if (!IsValidCell(inCell) || !CalcGridFrame(grid) || !RowAxis().Shows(inCell.row) || !ColAxis().Shows(inCell.col))
        return false;
    const SInt32 top = RowAxis().CellStart(inCell.row, grid.top);
    const SInt32 left = ColAxis().CellStart(inCell.col, grid.left);
    outRect.top = Clamp16(top);
    outRect.left = Clamp16(left);
    outRect.bottom = Clamp16(top + GetRowHeight(inCell.row));
    outRect.right = Clamp16(left + GetColWidth(inCell.col));
    return true;
}

void CGridView::FindCellHitBy(const Point& inLocal, SCell32& outCell) const
{
    outCell = SCell32();
    Rect grid;
    if (!CalcGridFrame(grid) || !PtInRect(inLocal, &grid)) return;
    outCell.row = RowAxis().FindHit(inLocal.v, grid);
    outCell.col = ColAxis().FindHit(inLocal.h, grid);
}

// Unlike FindCellHitBy, this takes points outside the frame and pins them to the visible scrolled
// cells, so it does not return fixed ones.
void CGridView::FindCellCloseBy(const Point& inLocal, SCell32& outCell) const
{
    outCell = SCell32();
    Rect scroll;
    if (!CalcScrollFrame(scroll)) return;
    outCell.row = RowAxis().FindClose(inLocal.v, scroll);
    outCell.col = ColAxis().FindClose(inLocal.h, scroll);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CGridView::DrawSelf()
{
    if (!mInitialized) return;
    StColorPenState saved;
    PenNormal();
    BackPat(GetWhitePat());
    if (mFramed) {
        PenNormal();
        RGBForeColor(&mForeColor);
        RGBBackColor(&mBackColor);
        DrawFrame();
    }
    RGBForeColor(&mForeColor);
    RGBBackColor(&mBackColor);
    Rect grid;
    // Later steps paint over earlier ones: background, header bands, lines, cells, and last the
    // selection, which inverts what is already there.
    if (HasAttribute(kGridEraseBack) && CalcGridFrame(grid)) EraseRect(&grid);
    if (mFixedRows > 0) PaintFixedRow();
    if (mFixedCols > 0) PaintFixedCol();
    if (mGridLineWidth > 0) DrawGridLine();
    DrawAllCells(nullptr);
    if (HasAttribute(kGridSelectable)) InvertSelection(StRegion(GetHiliteRgn()), IsActive() && IsEnabled());
}

void CGridView::DrawFrame()
{
    Rect frame;
    if (!CalcLocalFrameRect(frame)) return;
    FrameRect(&frame);
    if (mHasVertScrollBar) {
        MoveTo(frame.right - mScrollBarWidth, frame.top);
        LineTo(frame.right - mScrollBarWidth, frame.bottom - 1);
    }
    if (mHasHorizScrollBar) {
        MoveTo(frame.left, frame.bottom - mScrollBarWidth);
        LineTo(frame.right - 1, frame.bottom - mScrollBarWidth);
    }
}

void CGridView::PaintFixedRow() { RowAxis().PaintFixedBand(); }
void CGridView::PaintFixedCol() { ColAxis().PaintFixedBand(); }

void CGridView::DrawGridLine()
{
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    StClipRgnState clip;
    clip.ClipToIntersection(grid);
    PenSize(mGridLineWidth, mGridLineWidth);
    const auto rows = RowAxis(), cols = ColAxis();
    // Horizontal lines stop after the last column and vertical ones after the last row, so both
    // ends are worked out before drawing.
    const SInt32 right = cols.LinesEnd(grid), bottom = rows.LinesEnd(grid);
    RGBForeColor(&mFixedLineColor);
    rows.DrawFixedBandLines(grid, right);
    cols.DrawFixedBandLines(grid, bottom);
    RGBForeColor(&mGridLineColor);
    rows.DrawBodyLines(grid, right);
    cols.DrawBodyLines(grid, bottom);
    RGBForeColor(&mForeColor);
    PenNormal();
}

void CGridView::DrawAllCells(RgnHandle inUpdateRgn)
{
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    StClipRgnState clip;
    clip.ClipToIntersection(grid);
    // The cells fall into four blocks: the corner, the fixed rows over the visible columns, the
    // fixed columns beside the visible rows, and the body. They are drawn apart because rows
    // between the fixed band and mTopRow are scrolled away, while DrawCells lays out consecutive
    // cells.
    const SInt32 lastRow = RowAxis().Last(), lastCol = ColAxis().Last();
    if (mFixedRows > 0) {
        if (mFixedCols > 0) DrawCells(SCell32(0, 0), SCell32(mFixedRows - 1, mFixedCols - 1), inUpdateRgn);
        if (mVisibleCols > 0) DrawCells(SCell32(0, mLeftCol), SCell32(mFixedRows - 1, lastCol), inUpdateRgn);
    }
    if (mFixedCols > 0 && mVisibleRows > 0) DrawCells(SCell32(mTopRow, 0), SCell32(lastRow, mFixedCols - 1), inUpdateRgn);
    if (mVisibleRows > 0 && mVisibleCols > 0) DrawCells(SCell32(mTopRow, mLeftCol), SCell32(lastRow, lastCol), inUpdateRgn);
}

void CGridView::DrawCells(const SCell32& inFirst, const SCell32& inLast, RgnHandle inUpdateRgn)
{
    const SInt32 lastRow = std::min(inLast.row, mRows - 1);
    const SInt32 lastCol = std::min(inLast.col, mCols - 1);
    Rect first;
    if (!GetCellRect(inFirst, first)) return;
    // Positions are added up from the first cell, as GetCellRect would sum the sizes anew for each
    // one. So inFirst must be shown, and a block must not run from the fixed part into the
    // scrolled part.
    SInt32 top = first.top;
    for (SInt32 r = inFirst.row; r <= lastRow; ++r) {
        const SInt16 h = GetRowHeight(r);
        SInt32 left = first.left;
        for (SInt32 c = inFirst.col; c <= lastCol; ++c) {
            const SInt16 w = GetColWidth(c);
            Rect cell{Clamp16(top), Clamp16(left), Clamp16(top + h), Clamp16(left + w)};
            if (inUpdateRgn == nullptr || RectInRgn(&cell, inUpdateRgn)) DrawCell(SCell32(r, c), cell);
            left += w + mGridLineWidth;
        }
        top += h + mGridLineWidth;
    }
}

void CGridView::DrawCell(const SCell32&, const Rect&) {}

// ---------------------------------------------------------------------------------------------
// Refreshing

void CGridView::RefreshArea(Rect inArea)
{
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    // Clipped so that a cut-off cell does not mark the scroll bars for redrawing.
    if (!SectRect(&inArea, &grid, &inArea)) return;
    RefreshRect(inArea);
}

void CGridView::RefreshRows(SInt32 inFromRow, SInt32 inCount) { RowAxis().RefreshFrom(inFromRow, inCount); }
void CGridView::RefreshCols(SInt32 inFromCol, SInt32 inCount) { ColAxis().RefreshFrom(inFromCol, inCount); }

void CGridView::RefreshCell(const SCell32& inCell)
{
    Rect cell;
    if (GetCellRect(inCell, cell)) RefreshArea(cell);
}

void CGridView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    CView::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    ResizeImageTo(mFrameSize.width, mFrameSize.height, false);
    CalcVisible();
    AdjustScrollBars();
    // A larger frame lowers the highest allowed first row: for ten 20-pixel rows with 1-pixel
    // lines it goes from 6 at 100 pixels to 1 at 200. The grid is then pulled back so that no
    // needless gap shows at the end.
    AdjustScrollPos(false);
    if (inRefresh) Refresh();
}

void CGridView::HideSelf()
{
    // A hidden grid must not go on receiving keys, so its supercommander becomes the target.
    if (IsOnDuty()) SwitchTarget(GetSuperCommander());
}

// ---------------------------------------------------------------------------------------------
// Selection and hiliting

void CGridView::SetSelection(const SCell32& inAnchor, const SCell32& inEnd)
{
    if (!HasAttribute(kGridSelectable)) return;
    const SCell32 oldCurrent = mCurrentCell;
    const SRect32 oldSelection = mSelection;
    // An invalid cell at either end clears the selection.
    if (!IsValidCell(inAnchor) || !IsValidCell(inEnd)) {
        mCurrentCell = SCell32();
        mSelection = SRect32{-1, -1, -1, -1};
    } else {
        const auto rows = RowAxis(), cols = ColAxis();
        mCurrentCell = SCell32(rows.Unfixed(inAnchor.row), cols.Unfixed(inAnchor.col));
        const SCell32 end =
            HasAttribute(kGridRangeSelect) ? SCell32(rows.Unfixed(inEnd.row), cols.Unfixed(inEnd.col)) : mCurrentCell;
        // Left and top are the anchor, right and bottom the moving end, so left may exceed right;
        // GetSelection puts them in order. DoNavigationKey relies on this to extend in either
        // direction.
        mSelection = SRect32{mCurrentCell.col, mCurrentCell.row, end.col, end.row};
    }
    // A selection always holds whole rows; an empty one stays empty.
    if (HasAttribute(kGridWholeRows) && mSelection.top >= 0) {
        mSelection.left = 0;
        mSelection.right = mCols - 1;
    }
    // The members already hold the new state; SelectionChanged gets the old one so that it can
    // undo its hilite.
    if (!(mCurrentCell == oldCurrent) || !(mSelection == oldSelection)) SelectionChanged(oldCurrent, oldSelection);
}

void CGridView::SetCurrentCell(const SCell32& inCell)
{
    if (!HasAttribute(kGridSelectable)) return;
    const SCell32 oldCurrent = mCurrentCell;
    mCurrentCell = inCell;
    if (mSelection.left == -1) mSelection.left = inCell.col;
    if (mSelection.right == -1) mSelection.right = inCell.col;
    if (mSelection.top == -1) mSelection.top = inCell.row;
    if (mSelection.bottom == -1) mSelection.bottom = inCell.row;
    SelectionChanged(oldCurrent, mSelection);
}

void CGridView::GetSelection(SCell32& outTopLeft, SCell32& outBottomRight) const
{
    outTopLeft = SCell32(std::min(mSelection.top, mSelection.bottom), std::min(mSelection.left, mSelection.right));
    outBottomRight = SCell32(std::max(mSelection.top, mSelection.bottom), std::max(mSelection.left, mSelection.right));
}

bool CGridView::IsSelected(SCell32 inCell) const
{
    SCell32 tl, br;
    GetSelection(tl, br);
    if (tl.row < 0 || tl.col < 0) return false;
    return inCell.row >= tl.row && inCell.row <= br.row && inCell.col >= tl.col && inCell.col <= br.col;
}

// Gives the part of the selection now on screen as a region handed over to the caller, empty when
// nothing is selected or in view. It holds for the present scroll position and sizes.
RgnHandle CGridView::GetHiliteRgn()
{
    StRegion rgn;
    SCell32 tl, br;
    GetSelection(tl, br);
    Rect grid;
    if (tl.row < 0 || tl.col < 0 || !CalcGridFrame(grid)) return rgn.Release();

    SCell32 first, last;
    bool goesOnBelow = false, goesOnRight = false;
    if (HasAttribute(kGridRangeSelect)) {
        const auto rows = RowAxis(), cols = ColAxis();
        if (!HasAttribute(kGridWholeRows)) {
            // Whole selected columns take in the fixed rows above them, and whole rows the fixed
            // columns beside them, so the headers are hilited too. With 1 fixed row and 10 rows,
            // rows 1 to 9 become 0 to 9.
            if (mFixedRows > 0 && tl.row == mFixedRows && br.row == mRows - 1) tl.row = 0;
            if (mFixedCols > 0 && tl.col == mFixedCols && br.col == mCols - 1) tl.col = 0;
        }
        first.row = (tl.row == 0 && mFixedRows > 0) ? 0 : std::max(tl.row, mTopRow);
        last.row = std::min(br.row, rows.Last());
        first.col = (tl.col == 0 && mFixedCols > 0) ? 0 : std::max(tl.col, mLeftCol);
        last.col = std::min(br.col, cols.Last());
        // A selection scrolled wholly out of view ends up with first beyond last.
        if (first.row > last.row || first.col > last.col) return rgn.Release();
        goesOnBelow = br.row > rows.Last();
        goesOnRight = br.col > cols.Last();
    } else {
        first = last = mCurrentCell;
    }
    Rect a, b;
    if (!GetCellRect(first, a) || !GetCellRect(last, b)) return rgn.Release();
    Rect r{a.top, a.left, b.bottom, b.right};
    // The selection goes on past the last visible row, so the line after that row belongs to it as
    // well.
    if (goesOnBelow) r.bottom = Clamp16(r.bottom + mGridLineWidth);
    if (goesOnRight) r.right = Clamp16(r.right + mGridLineWidth);
    if (!SectRect(&r, &grid, &r)) return rgn.Release();
    RectRgn(rgn, &r);
    Rect current;
    // Cuts the current cell out but for a one-pixel rim, so that it stands out from the rest of
    // the selection.
    if (!HasAttribute(kGridHiliteCurrent) && GetCellRect(mCurrentCell, current)) {
        InsetRect(&current, 1, 1);
        StRegion hole(current);
        DiffRgn(rgn, hole, rgn);
    }
    return rgn.Release();
}

// The :: reaches QuickDraw's routine; without it the method would call itself.
void CGridView::SetHiliteMode() { ::SetHiliteMode(); }

// Both branches undo themselves when repeated on the same region: inverting twice, or framing
// twice in XOR mode, restores the pixels. Callers use this to remove an old hilite, so inRgn and
// inActive must match what was drawn.
void CGridView::InvertSelection(RgnHandle inRgn, bool inActive)
{
    if (inRgn == nullptr || EmptyRgn(inRgn)) return;
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    StClipRgnState clip;
    clip.ClipToIntersection(grid);
    StColorPenState saved;
    saved.Normalize();
    BackPat(GetWhitePat());
    if (inActive) {
        // Must come right before the inversion, as QuickDraw's hilite mode lasts for one drawing
        // call.
        SetHiliteMode();
        InvertRgn(inRgn);
    } else {
        PenSize(1, 1);
        PenMode(patXor);
        FrameRgn(inRgn);
    }
}

void CGridView::HiliteSelection(bool inActive, bool)
{
    if (!mInitialized || !FocusDraw()) return;
    StRegion rgn(GetHiliteRgn());
    InvertSelection(rgn, inActive);
}

void CGridView::ActivateSelection()
{
    // Framing again removes the inactive outline, and then the active look is drawn;
    // DeactivateSelection goes the other way.
    HiliteSelection(false, false);
    HiliteSelection(true, true);
}

void CGridView::DeactivateSelection()
{
    HiliteSelection(true, false);
    HiliteSelection(false, true);
}

void CGridView::ActivateSelf()
{
    if (IsVisible() && HasAttribute(kGridSelectable)) ActivateSelection();
}

void CGridView::DeactivateSelf()
{
    if (IsVisible() && HasAttribute(kGridSelectable)) DeactivateSelection();
}

void CGridView::SelectionChanged(const SCell32& inOldCurrent, const SRect32& inOldSelection)
{
    if (!mInitialized || !FocusDraw()) return;
    // GetHiliteRgn reads the members, so the old state is put back just long enough to get the old
    // region.
    const SCell32 newCurrent = mCurrentCell;
    const SRect32 newSelection = mSelection;
    mCurrentCell = inOldCurrent;
    mSelection = inOldSelection;
    StRegion oldRgn(GetHiliteRgn());
    mCurrentCell = newCurrent;
    mSelection = newSelection;

    const bool active = IsActive() && IsEnabled();
    // Inactive: the old outline goes by framing it again.
    if (!active) InvertSelection(oldRgn, false);
    StRegion newRgn(GetHiliteRgn());
    // XOR leaves the area that differs, so what is hilited in both states does not flicker: going
    // from rows 2 to 3 to rows 2 to 4 inverts just what row 4 adds.
    if (active) XorRgn(newRgn, oldRgn, newRgn);
    InvertSelection(newRgn, active);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CGridView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    if (HasAttribute(kGridTakeTarget)) SwitchTarget(this);
    if (!FocusDraw()) return;
    const Point p = inMouseDown.whereLocal;
    // Resizing goes before selecting, since a line is grabbed over the fixed cells, which would
    // otherwise take the click.
    if (const SInt32 row = FindRowToResize(p); row >= 0) ResizeRowHeight(row, p);
    else if (const SInt32 col = FindColToResize(p); col >= 0) ResizeColWidth(col, p);
    else ClickLoop(inMouseDown);
}

void CGridView::ClickCell(const SCell32& inCell, SInt16 inModifiers)
{
    // With shift the current cell stays the anchor and the selection extends from it.
    SCell32 anchor =
        (HasAttribute(kGridRangeSelect) && (inModifiers & shiftKey) != 0 && IsValidCell(mCurrentCell)) ? mCurrentCell
                                                                                                       : inCell;
    SCell32 end = inCell;
    if (IsFixedRow(inCell.row)) {
        // A click on a header row selects whole columns, so it does nothing without range
        // selection or where selections hold whole rows. In the corner the next block applies too,
        // and the whole scrolled part is selected.
        if (!HasAttribute(kGridRangeSelect) || HasAttribute(kGridWholeRows)) return;
        anchor.row = mFixedRows;
        end.row = mRows - 1;
    }
    if (IsFixedCol(inCell.col)) {
        if (!HasAttribute(kGridRangeSelect)) return;
        anchor.col = mFixedCols;
        end.col = mCols - 1;
    }
    SetSelection(anchor, end);
}

bool CGridView::ClickLoop(const SMouseDownEvent& inMouseDown)
{
    SCell32 cell;
    FindCellHitBy(inMouseDown.whereLocal, cell);
    if (!IsValidCell(cell)) return false;
    const bool inFixedRow = IsFixedRow(cell.row);
    const bool inFixedCol = IsFixedCol(cell.col);
    Rect scroll;
    CalcScrollFrame(scroll);
    SInt16 modifiers = static_cast<SInt16>(inMouseDown.macEvent.modifiers);
    ClickCell(cell, modifiers);
    SCell32 lastCell = cell;
    bool moved = false;
    while (StillDown()) {
        // While the button is held, moves count as shift-clicks, so ClickCell extends from the
        // current cell. Without range selection the selected cell follows the mouse instead.
        modifiers |= shiftKey;
        if (!FocusDraw()) break;
        Point mouse;
        GetMouse(&mouse);
        if (mAutoScroll) {
            // A drag that began in a fixed column does not scroll sideways, nor one that began in
            // a fixed row up or down.
            const SInt32 dx = inFixedCol ? 0 : ColAxis().AutoScrollStep(mouse, scroll);
            const SInt32 dy = inFixedRow ? 0 : RowAxis().AutoScrollStep(mouse, scroll);
            if (dx || dy) {
                ScrollBy(dx, dy, true);
                FocusDraw();
            }
        }
        SCell32 close;
        FindCellCloseBy(mouse, close);
        if (!IsValidCell(close)) continue;
        // FindCellCloseBy returns scrolled cells, so a drag that began in a header row is moved
        // back to the last fixed row. It then runs along the header and goes on selecting whole
        // columns.
        close.row = inFixedRow ? std::min<SInt32>(close.row, mFixedRows - 1) : std::max(close.row, mTopRow);
        close.col = inFixedCol ? std::min<SInt32>(close.col, mFixedCols - 1) : std::max(close.col, mLeftCol);
        if (IsValidCell(close) && !(close == lastCell)) {
            ClickCell(close, modifiers);
            lastCell = close;
            moved = true;
        }
    }
    // True after a plain click; false after a drag to another cell or a press that hit no cell.
    return !moved;
}

Boolean CGridView::PointsAreClose(Point inFirstPt, Point inSecondPt) const
{
    // The points come in global coordinates.
    GlobalToPortPoint(inFirstPt);
    PortToLocalPoint(inFirstPt);
    GlobalToPortPoint(inSecondPt);
    PortToLocalPoint(inSecondPt);
    SCell32 a, b;
    FindCellHitBy(inFirstPt, a);
    FindCellHitBy(inSecondPt, b);
    // Two clicks belong together when they hit the same cell, however far apart within it.
    return IsValidCell(a) && a == b;
}

void CGridView::AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn)
{
    // With a region of one pixel at the mouse, the next move leaves it, so the cursor is chosen
    // again on the way to or from a line.
    if (outMouseRgn) SetRectRgn(outMouseRgn, inMacEvent.where.h, inMacEvent.where.v, inMacEvent.where.h + 1,
                                inMacEvent.where.v + 1);
    Point local = inPortPt;
    PortToLocalPoint(local);
    if (FindRowToResize(local) >= 0) {
        if (CursHandle c = GetCursor(kGridRowResizeCursor)) SetCursor(*c);
    } else if (FindColToResize(local) >= 0) {
        if (CursHandle c = GetCursor(kGridColResizeCursor)) SetCursor(*c);
    } else {
        Cursor arrow;
        SetCursor(GetQDGlobalsArrow(&arrow));
    }
}

SInt32 CGridView::FindRowToResize(Point inLocal) const { return RowAxis().FindLineToResize(inLocal); }
SInt32 CGridView::FindColToResize(Point inLocal) const { return ColAxis().FindLineToResize(inLocal); }
void CGridView::ResizeRowHeight(SInt32 inRow, Point inLocal) { RowAxis().DragLine(inRow, inLocal); }
void CGridView::ResizeColWidth(SInt32 inCol, Point inLocal) { ColAxis().DragLine(inCol, inLocal); }

// ---------------------------------------------------------------------------------------------
// Scrolling

void CGridView::MakeScrollBars(bool inLiveTracking)
{
    auto make = [&](PaneIDT inID, SInt32 inLeft, SInt32 inTop, SInt32 inWidth, SInt32 inHeight,
                    SBooleanRect inBindings) {
        SPaneInfo info;
        info.paneID = inID;
        info.left = inLeft;
        info.top = inTop;
        info.width = static_cast<SInt16>(inWidth);
        info.height = static_cast<SInt16>(inHeight);
        info.bindings = inBindings;
        info.superView = this;
        auto* bar = new LScrollBar(info, msg_Nothing, 0, 0, 0, inLiveTracking);
        bar->AddListener(this);
        return bar;
    };
    // Where the two meet, they share their one-pixel edge.
    const SInt16 w = mScrollBarWidth, width = mFrameSize.width, height = mFrameSize.height;
    if (mHasHorizScrollBar)
        mHorizScrollBar = make(kGridHorizScrollBarID, 0, height - w, width - (mHasVertScrollBar ? w - 1 : 0), w,
                               SBooleanRect{true, false, true, true});
    if (mHasVertScrollBar)
        mVertScrollBar = make(kGridVertScrollBarID, width - w, 0, w, height - (mHasHorizScrollBar ? w - 1 : 0),
                              SBooleanRect{false, true, true, true});
}

SInt32 CGridView::CalcRowDistance(SInt32 inFrom, SInt32 inTo, SInt32 inLimit) const
{
    return RowAxis().CalcDistance(inFrom, inTo, inLimit);
}

SInt32 CGridView::CalcColDistance(SInt32 inFrom, SInt32 inTo, SInt32 inLimit) const
{
    return ColAxis().CalcDistance(inFrom, inTo, inLimit);
}

void CGridView::CalcVertScrollRange(SInt32& outMin, SInt32& outMax) const
{
    RowAxis().CalcScrollRange(outMin, outMax);
}

void CGridView::CalcHorizScrollRange(SInt32& outMin, SInt32& outMax) const
{
    ColAxis().CalcScrollRange(outMin, outMax);
}

void CGridView::ScrollTo(SInt32 inLeftCol, SInt32 inTopRow, bool inRefresh)
{
    const auto rows = RowAxis(), cols = ColAxis();
    // Pinned before comparing, so a request beyond the end does nothing when the grid is already
    // there.
    inLeftCol = cols.PinScroll(inLeftCol);
    inTopRow = rows.PinScroll(inTopRow);
    if (inLeftCol == mLeftCol && inTopRow == mTopRow) return;

    Rect frame;
    CalcScrollFrame(frame);
    // Pixel distances from the old first cells to the new ones, positive when scrolling down or
    // right; they must be taken before the members change.
    const SInt32 dx = inLeftCol != mLeftCol ? CalcColDistance(mLeftCol, inLeftCol, cols.Extent(frame)) : 0;
    const SInt32 dy = inTopRow != mTopRow ? CalcRowDistance(mTopRow, inTopRow, rows.Extent(frame)) : 0;
    const bool draw = mInitialized && inRefresh && IsVisible();
    if (draw) {
        Rect horiz, vert;
        CalcHorizScrollFrame(horiz);
        CalcVertScrollFrame(vert);
        // This far away no pixels on screen can be reused, so the moving areas are redrawn whole.
        if (std::abs(dx) >= cols.Extent(frame) || std::abs(dy) >= rows.Extent(frame)) {
            if (dx != 0) RefreshArea(horiz);
            if (dy != 0) RefreshArea(vert);
        } else if (dx != 0 || dy != 0) {
            // Pending updates are drawn while the old first cells still apply; otherwise stale
            // pixels would be moved along with the rest.
            UpdateWindowNow();
            if (FocusDraw()) {
                if (HasAttribute(kGridEraseBack)) RGBBackColor(&mBackColor);
                else ApplyForeAndBackColors();
                StRegion uncoveredH, uncoveredV;
                auto shift = [this](Rect& ioArea, SInt32 inDH, SInt32 inDV, RgnHandle outUncovered) {
                    if (inDH == 0 && inDV == 0) return;
                    ScrollRect(&ioArea, Clamp16(-inDH), Clamp16(-inDV), outUncovered);
                    CView::SafeScrollRect(ioArea, Clamp16(-inDH), Clamp16(-inDV), outUncovered, this);
                };
                shift(horiz, dx, 0, uncoveredH);
                shift(vert, 0, dy, uncoveredV);
                Rect r;
                if (!EmptyRgn(uncoveredH)) RefreshArea(*GetRegionBounds(uncoveredH, &r));
                if (!EmptyRgn(uncoveredV)) RefreshArea(*GetRegionBounds(uncoveredV, &r));
            }
        }
    }
    // From here on geometry follows the new position, so the final UpdateWindowNow draws the
    // refreshed areas in it.
    mLeftCol = inLeftCol;
    mTopRow = inTopRow;
    CalcVisible();
    AdjustScrollBars();
    if (draw) UpdateWindowNow();
}

void CGridView::ScrollBy(SInt32 inDeltaCols, SInt32 inDeltaRows, bool inRefresh)
{
    if (inDeltaCols != 0 || inDeltaRows != 0) ScrollTo(mLeftCol + inDeltaCols, mTopRow + inDeltaRows, inRefresh);
}

void CGridView::MakeVisible(SInt32 inCol, SInt32 inRow, bool inRefresh)
{
    if (!IsValidCell(SCell32(inRow, inCol))) return;
    Rect frame;
    CalcScrollFrame(frame);
    const auto rows = RowAxis(), cols = ColAxis();
    const SInt32 left = cols.FirstToShow(inCol, cols.Extent(frame)), top = rows.FirstToShow(inRow, rows.Extent(frame));
    ScrollTo(left, top, inRefresh);
}

void CGridView::AdjustScrollBars()
{
    // ScrollByPart and ThumbScroll set mScrolling while the user works a bar, so its value is left
    // alone.
    if (mScrolling) return;
    RowAxis().AdjustBar();
    ColAxis().AdjustBar();
}

void CGridView::AdjustScrollPos(bool inRefresh)
{
    SInt32 lo = 0, hi = 0;
    CalcVertScrollRange(lo, hi);
    // Taking the minimum moves the grid back toward the start when it is past the range, but not
    // forward.
    const SInt32 top = std::min(mTopRow, hi);
    CalcHorizScrollRange(lo, hi);
    const SInt32 left = std::min(mLeftCol, hi);
    if (top != mTopRow || left != mLeftCol) ScrollTo(left, top, inRefresh);
}

void CGridView::VertScroll(SInt16 inPart) { RowAxis().ScrollByPart(inPart); }
void CGridView::HorizScroll(SInt16 inPart) { ColAxis().ScrollByPart(inPart); }

void CGridView::ThumbScroll(LScrollBar* inBar, SInt32 inValue)
{
    mScrolling = true;
    if (inBar == mHorizScrollBar) ScrollTo(inValue, mTopRow, true);
    else if (inBar == mVertScrollBar) ScrollTo(mLeftCol, inValue, true);
    mScrolling = false;
}

void CGridView::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (inMessage == msg_ScrollAction && ioParam) {
        const auto* action = static_cast<const SScrollBarAction*>(ioParam);
        if (action->part == kControlIndicatorPart) ThumbScroll(action->scrollBar, action->value);
        else if (action->scrollBar == mHorizScrollBar) HorizScroll(action->part);
        else if (action->scrollBar == mVertScrollBar) VertScroll(action->part);
    } else if (inMessage == msg_ThumbDragged && ioParam) {
        auto* bar = static_cast<LScrollBar*>(ioParam);
        ThumbScroll(bar, bar->GetValue());
        // ThumbScroll left the bars alone, so their ranges and view sizes are brought up to date
        // once the drag is over.
        AdjustScrollBars();
    } else if (inMessage == msg_ControlClicked) {
        AdjustScrollBars();
    }
}

void CGridView::UpdateWindowNow()
{
    // Draws refreshed areas at once instead of waiting for the next update event; without a window
    // above the grid nothing happens.
    for (LView* v = GetSuperView(); v; v = v->GetSuperView())
        if (auto* window = dynamic_cast<LWindow*>(v)) {
            window->UpdatePort();
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// Keys

Boolean CGridView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    FocusDraw();
    const UInt16 ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    SInt16 status = kKeyPassUp;
    if (UKeyFilters::IsTECursorKey(ch) || UKeyFilters::IsNavigationKey(ch)) status = DoNavigationKey(inKeyEvent);
    else if (UKeyFilters::IsActionKey(ch)) status = DoActionKey(inKeyEvent);
    if (status == kKeyPassUp) return LCommander::HandleKeyPress(inKeyEvent);
    return true;
}

SInt16 CGridView::DoNavigationKey(const EventRecord& inKeyEvent)
{
    const bool extend = (inKeyEvent.modifiers & shiftKey) != 0 && HasAttribute(kGridRangeSelect);
    SCell32 anchor(mSelection.top, mSelection.left), end(mSelection.bottom, mSelection.right);
    const SRect32 copied = mSelection;
    const UInt16 ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    // With shift the far end moves and the anchor stays; without it the selection shrinks to the
    // cell next to the anchor.
    SCell32& moving = extend ? end : anchor;
    switch (ch) {
        case kLeftArrowCharCode: --moving.col; break;
        case kRightArrowCharCode: ++moving.col; break;
        case kUpArrowCharCode: --moving.row; break;
        case kDownArrowCharCode: ++moving.row; break;
        default: return kKeyPassUp;
    }
    // At the grid's edge, or with nothing selected, the key is used up and the selection stays. A
    // step into the fixed band is a valid cell, but SetSelection turns it back into the first
    // scrolled one.
    if (!IsValidCell(anchor) || !IsValidCell(end)) return kKeyUsed;
    SCell32 show;
    if (extend) {
        SetSelection(anchor, end);
        show = end;
    } else {
        SetSelection(anchor, anchor);
        show = anchor;
    }
    // When the old selection spans whole rows, moving up or down does not scroll sideways, since
    // asking for mLeftCol leaves the first column as it is. The second test does the same for
    // whole columns.
    const bool vertical = ch == kUpArrowCharCode || ch == kDownArrowCharCode;
    if (vertical && (HasAttribute(kGridWholeRows) || std::abs(copied.left - copied.right) == mCols - mFixedCols - 1))
        show.col = mLeftCol;
    if (!vertical && std::abs(copied.top - copied.bottom) == mRows - mFixedRows - 1) show.row = mTopRow;
    MakeVisible(show.col, show.row, true);
    return kKeyUsed;
}

SInt16 CGridView::DoActionKey(const EventRecord&) { return kKeyPassUp; }
