#pragma once
// The result grid of the postal-code lookup: one row per address the dictionary gave. A double
// click confirms a row as OK does; every change of the selection is broadcast with the grid's
// pane ID.

#include "address/CPostalDB.h"
#include "platform/framework/LBroadcaster.h"
#include "widgets/CGridView.h"

class CZipGrid : public CGridView, public LBroadcaster {
public:
    enum { class_ID = 'ZipG' };

    explicit CZipGrid(LStream* inStream);

    // Shows the results of the database, which the grid does not own.
    void SetPostalDB(CPostalDB* inDB);
    bool GetSelectedData(SPostalRec& outRecord) const;
    // The text a row shows: the address and the two corporate texts.
    static void RowText(const SPostalRec& inRecord, Str255 outText);

    bool ClickLoop(const SMouseDownEvent& inMouseDown) override;

protected:
    void FinishCreateSelf() override;
    void DrawCell(const SCell32& inCell, const Rect& inRect) override;
    void SelectionChanged(const SCell32& inOldCurrent, const SRect32& inOldSelection) override;

private:
    void RebuildRows();

    CPostalDB* mPostalDB = nullptr;
    UInt16 mCount = 0;
};
