#pragma once
// A grid of the strings of one string list, one per row; a double click broadcasts the grid's
// pane ID with the cell.

#include "platform/framework/LBroadcaster.h"
#include "widgets/CGridView.h"

class CStrsGrid : public CGridView, public LBroadcaster {
public:
    enum { class_ID = 'StrG' };

    explicit CStrsGrid(LStream* inStream);

    // Rows for the list's items from 1 up to the first empty one.
    void SetStrsID(SInt16 inID);
    SInt16 GetStrsID() const { return mStrsID; }

    bool ClickLoop(const SMouseDownEvent& inMouseDown) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;

protected:
    void DrawCell(const SCell32& inCell, const Rect& inRect) override;

private:
    SInt16 mStrsID = 0;
};
