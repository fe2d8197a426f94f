#pragma once
// A table of Shift-JIS text cells drawn in one set of text traits, with frozen rows at the top
// that stay in place while the rest scrolls (drawn as list headers), click messages and
// keyboard movement. It takes the keyboard when clicked: the arrow keys move the selection
// (Shift adds with several-row selection), Home and End scroll to the ends, Page Up and Page
// Down by a frame.

#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LTableView.h"

struct EventRecord;

// How a text table fits a cell's text into its width. The text table's own (without a sizer)
// cuts the end with an ellipsis.
class LTableCellSizer {
public:
    virtual ~LTableCellSizer() = default;
    // Shortens the text in place so that it fits the width; answers its new length.
    virtual SInt16 TruncText(Ptr ioText, SInt16 inLength, SInt16 inWidth);
    // How many bytes of the text fit the width whole (never inside a double-byte character).
    virtual SInt16 TruncatedLength(Ptr inText, SInt16 inLength, SInt16 inWidth);
};

struct STextTableInfo {
    ResIDT textTraitsID = 0;
    MessageT singleClickMessage = msg_Nothing;  // broadcast with the table as parameter
    MessageT doubleClickMessage = msg_Nothing;
    UInt16 frozenRows = 0;
    SInt16 frozenRowGap = 0;  // pixels between the frozen rows and the first row below them
    Boolean frozenRowsSelectable = false;
};

class LTextTableView : public LTableView, public LCommander, public LBroadcaster {
public:
    enum { class_ID = 'txtb' };

    LTextTableView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const STableInfo& inTableInfo,
                   const STextTableInfo& inTextInfo, LCommander* inSuperCommander);
    explicit LTextTableView(LStream* inStream);

    ResIDT GetTextTraitsID() const { return mTextTraitsID; }
    void SetTextTraitsID(ResIDT inID) { mTextTraitsID = inID; }
    MessageT GetSingleClickMessage() const { return mSingleClickMessage; }
    void SetSingleClickMessage(MessageT inMessage) { mSingleClickMessage = inMessage; }
    MessageT GetDoubleClickMessage() const { return mDoubleClickMessage; }
    void SetDoubleClickMessage(MessageT inMessage) { mDoubleClickMessage = inMessage; }

    // The table owns its sizer; null gives the ellipsis at the end.
    void SetCellSizer(LTableCellSizer* inSizer) { mCellSizer.reset(inSizer); }
    LTableCellSizer* GetCellSizer() const { return mCellSizer.get(); }

    // Frozen rows: the first rows of the table, pinned to the frame's top.
    UInt16 GetFrozenRows() const { return mFrozenRows; }
    void SetFrozenRows(UInt16 inRows);
    SInt16 GetFrozenRowGap() const { return mFrozenRowGap; }
    void SetFrozenRowGap(SInt16 inGap);
    Boolean GetFrozenRowsSelectable() const { return mFrozenRowsSelectable; }
    void SetFrozenRowsSelectable(Boolean inSelectable) { mFrozenRowsSelectable = inSelectable; }
    // Height of the frozen rows (the band at the frame's top).
    SInt32 GetFrozenHeight() const;
    Boolean IsFrozenRow(TableIndexT inRow) const { return inRow >= 1 && inRow <= mFrozenRows; }

    Boolean GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                               SInt32& outBottom) const override;
    Boolean GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const override;
    void AdjustImageSize(Boolean inRefresh) override;
    Boolean CellIsSelectable(const STableCell& inCell) const override;
    Boolean ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    void ClickCell(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    void ScrollBits(SInt32 inLeftDelta, SInt32 inTopDelta) override;
    Boolean AutoScrollImage(Point inLocalPt) override;

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

    // Draws Shift-JIS bytes in a cell in the port's text settings: inset 2 pixels left and
    // right, centred vertically, cut with an ellipsis when too wide, justified (teFlushRight
    // right, teCenter centred, anything else left).
    static void DrawTextInCell(const Rect& inCellRect, const UInt8* inText, SInt16 inLength, SInt16 inJustification,
                               LTableCellSizer* inSizer = nullptr);

protected:
    void DrawSelf() override;
    void DrawCell(const STableCell& inCell, const Rect& inLocalRect) override;
    // A frozen row's cell: a list-header button with the cell's text.
    virtual void DrawFrozenCell(const STableCell& inCell, const Rect& inLocalRect);
    void GetCellArea(Rect& outLocalRect) const override;
    // The frozen rows change their look with the table's activity.
    void ActivateSelf() override;
    void DeactivateSelf() override;
    void RefreshFrozenRows();
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    // Arrow, Home, End, Page Up and Page Down; false for other keys.
    virtual Boolean NavigateByKey(UInt8 inCharCode, UInt16 inModifiers);

    ResIDT mTextTraitsID = 0;
    MessageT mSingleClickMessage = msg_Nothing;
    MessageT mDoubleClickMessage = msg_Nothing;
    UInt16 mFrozenRows = 0;
    SInt16 mFrozenRowGap = 0;
    Boolean mFrozenRowsSelectable = false;
    std::unique_ptr<LTableCellSizer> mCellSizer;

private:
    void InitTextTable(const STextTableInfo& inInfo);
    SInt32 FrameTop32() const { return mFrameLocation.v - mImageLocation.v; }
};
