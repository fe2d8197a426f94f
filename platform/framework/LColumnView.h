#pragma once
// A table of one column whose width follows the frame when none is given, with single- and
// double-click messages (the table is their parameter). Rows show their data as Shift-JIS text
// in the system font unless a subclass draws them. A drag flavour can be named for rows; this
// platform has no drag and drop between programs, so it is kept for the subclasses only.

#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LTableView.h"

class LColumnView : public LTableView, public LBroadcaster {
public:
    enum { class_ID = 'colv' };

    struct SColumnInfo {
        MessageT singleClickMessage = msg_Nothing;
        MessageT doubleClickMessage = msg_Nothing;
        UInt32 dragFlavor = 0;
        UInt32 flavorFlags = 0;
    };

    LColumnView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const STableInfo& inTableInfo,
                const SColumnInfo& inColumnInfo);
    explicit LColumnView(LStream* inStream);

    MessageT GetSingleClickMessage() const { return mSingleClickMessage; }
    void SetSingleClickMessage(MessageT inMessage) { mSingleClickMessage = inMessage; }
    MessageT GetDoubleClickMessage() const { return mDoubleClickMessage; }
    void SetDoubleClickMessage(MessageT inMessage) { mDoubleClickMessage = inMessage; }
    UInt32 GetDragFlavor() const { return mDragFlavor; }
    void SetDragFlavor(UInt32 inFlavor) { mDragFlavor = inFlavor; }
    UInt32 GetFlavorFlags() const { return mFlavorFlags; }
    void SetFlavorFlags(UInt32 inFlags) { mFlavorFlags = inFlags; }

    // Only one column: more are refused.
    void InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr = nullptr, UInt32 inDataSize = 0,
                    Boolean inRefresh = false) override;
    void ClickCell(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;

protected:
    void DrawCell(const STableCell& inCell, const Rect& inLocalRect) override;

    MessageT mSingleClickMessage = msg_Nothing;
    MessageT mDoubleClickMessage = msg_Nothing;
    UInt32 mDragFlavor = 0;
    UInt32 mFlavorFlags = 0;

private:
    void InitColumn(const SColumnInfo& inInfo);
};
