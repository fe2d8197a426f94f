/*
 * Runs the address table together with the document's filter, selection and sort. Rows stand for
 * positions in the document's current extract, so commands that change the extract and keep the
 * selection call SaveSelection first, then Extract; a list that stays open is refilled through
 * UpdateView. Menu commands for filters and sorting are turned into the matching pop-up value or
 * header click, so both routes end in the same code. The view also serves for picking addressees
 * while gTellomarMode is set, which hides buttons and blocks deletion.
 */
#include "app/CAddrListView.h"

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Panes/CColorApplyViewEX.h"
#include "PowerPlantLibX/Panes/TPane.h"
#include "address/CAddressDoc.h"
#include "app/CAddrBookView.h"
#include "app/CAddressTable.h"
#include "card/PrintUtils.h"
#include "platform/framework/LControl.h"
#include "platform/framework/UCursor.h"
#include "platform/toolbox/Events.h"

UInt8 gTellomarMode = 0;
SInt16 gListExtractNo = -1;

namespace {

constexpr PaneIDT kTablePane = 'Tabl';
constexpr PaneIDT kSenderPopup = 'PSdr';
constexpr PaneIDT kDecisionButton = 'Dcsn';
constexpr PaneIDT kMenuButton = 'Menu';
constexpr PaneIDT kMenuCaption = 4;
constexpr PaneIDT kBackButton = 'BkDs';
constexpr PaneIDT kDeleteButton = 'Del ';
constexpr PaneIDT kLayoutButton = 'Layo';
constexpr PaneIDT kListPrintButton = 'LtPt';
constexpr PaneIDT kCardButton = 'Card';
constexpr PaneIDT kSenderButton = 'Sndr';
constexpr PaneIDT kSenderBackground = 'SBck';
constexpr SInt16 kDeleteQuestion = 1;
constexpr SInt16 kNothingSelected = 3;
// Cast to SInt8 this becomes -1, the same value that pop-up item 1 gives as 1 - 2.
constexpr SInt16 kAllRecords = 255;  // Extract's "no filter"

// The pop-up's item for a filter command; 0 for another command.
SInt32 FilterItem(CommandT inCommand)
{
    switch (inCommand) {
    // The filter number is the item less 2: cmd_FilterSender2 gives item 3, which extracts number
    // 1, counted from 0.
    case cmd_FilterAll: return 1;
    case cmd_FilterSender1: return 2;
    case cmd_FilterSender2: return 3;
    case cmd_FilterSender3: return 4;
    default: return 0;
    }
}

// Starting widths of the 13 columns, proportioned for what the fields usually hold.
constexpr UInt16 kColumnWidths[] = {40, 110, 110, 40, 72, 200, 140, 140, 80, 100, 160, 100, 100};

// The column a sort command clicks; 0 for another command.
TableIndexT SortColumn(CommandT inCommand)
{
    switch (inCommand) {
    case cmd_SortByEntry: return 1;
    case cmd_SortByReading: return CAddressTable::FieldToCol(kAddrReading);
    case cmd_SortByName: return CAddressTable::FieldToCol(kAddrName);
    case cmd_SortByZip: return CAddressTable::FieldToCol(kAddrZip);
    case cmd_SortByAddress: return CAddressTable::FieldToCol(kAddrAddress1);
    case cmd_SortByCompany: return CAddressTable::FieldToCol(kAddrCompany);
    default: return 0;
    }
}

}  // namespace

CAddrListView::CAddrListView(LStream* inStream) : CAddrViewBase(inStream) {}

CAddrListView::~CAddrListView()
{
    // Picking lasts for the life of one list view; the next one is an ordinary list unless the
    // mode is set again.
    gTellomarMode = 0;
    // The other modes see every record; the filter comes back with the next list.
    mDocument->Extract(static_cast<SInt8>(kAllRecords));
    TPane<LControl> popup(this, kSenderPopup, false);
    // Pop-up items 1 to 4 are kept as -1 to 2, and FinishCreateSelf adds the 2 back. Without a
    // pop-up the earlier choice stands.
    if (popup.Assigned()) gListExtractNo = static_cast<SInt16>(popup->GetValue() - 2);
}

void CAddrListView::SetPaneVisible(LPane* inPane, bool inVisible)
{
    if (inPane == nullptr) return;
    if (inVisible) inPane->Show();
    else inPane->Hide();
}

void CAddrListView::FinishCreateSelf()
{
    // The filter goes in before the table gets the document, since SetAddressDoc makes its rows
    // from the document's current count.
    mDocument->Extract(static_cast<SInt8>(gListExtractNo));
    mTable = TPane<CAddressTable>(this, kTablePane, true).operator->();
    for (TableIndexT col = 1; col <= std::size(kColumnWidths); ++col)
        mTable->SetColWidth(kColumnWidths[col - 1], col, col);
    mTable->SetAddressDoc(mDocument);
    mTable->AddListener(this);
    SwitchTarget(mTable);
    const bool picking = gTellomarMode != 0;
    SetPaneVisible(FindPaneByID(kDecisionButton), picking);
    SetPaneVisible(FindPaneByID(kBackButton), picking);
    // Picking addressees for an order leaves nothing but the choice, the decision and the way
    // back to the design.
    for (PaneIDT id : {kMenuButton, kMenuCaption, kDeleteButton, kLayoutButton, kListPrintButton, kCardButton, kSenderButton})
        SetPaneVisible(FindPaneByID(id), !picking);
    TPane<LControl> popup(this, kSenderPopup, false);
    if (popup.Assigned()) popup->SetValue(gListExtractNo + 2);
    TPane<CColorApplyViewEX> back(this, kSenderBackground, false);
    if (back.Assigned()) back->SetBackColor(GetSenderBackColor());
    AdjustControls();
}

void CAddrListView::UpdateView(bool)
{
    // Rows and selection are rebuilt from the document, so a selection held in the table alone is
    // lost unless SaveSelection ran before.
    mTable->SetAddressDoc(mDocument);
    AdjustControls();
}

void CAddrListView::ListenToMessage(MessageT inMessage, void*)
{
    if (inMessage == kTablePane) AdjustControls();
}

// mTable is null until FinishCreateSelf has set it, which counts as no selection.
bool CAddrListView::HasSelection() const { return mTable && !mTable->GetFirstSelectedCell().IsNullCell(); }

void CAddrListView::AdjustControls()
{
    TPane<LPane> button(this, kDeleteButton, false);
    if (!button.Assigned()) return;
    if (HasSelection()) button->Enable();
    else button->Disable();
}

Boolean CAddrListView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const UInt8 ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    // Without a selection the key is still taken and does nothing. With the command key held, or
    // while addressees are being picked, it goes on to LCommander.
    if (!(inKeyEvent.modifiers & cmdKey) && (ch == kBackspaceCharCode || ch == kDeleteCharCode) && !gTellomarMode) {
        if (HasSelection()) DeleteSelected();
        return true;
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}

void CAddrListView::InvertSelection()
{
    TableIndexT rows = 0, cols = 0;
    mTable->GetTableSize(rows, cols);
    // Broadcasting is off while the rows flip and the change is announced once at the end, so
    // SelectionChanged has to come after StartBroadcasting.
    mTable->StopBroadcasting();
    // Row 1 is the header; the cell in column 1 stands for its whole row.
    for (TableIndexT row = 2; row <= rows; ++row) {
        const STableCell cell(row, 1);
        if (mTable->CellIsSelected(cell)) mTable->UnselectCell(cell);
        else mTable->SelectCell(cell);
    }
    mTable->StartBroadcasting();
    mTable->SelectionChanged();
}

void CAddrListView::DeleteSelected()
{
    if (MessageBoxRes(kAddressBookStrings, kDeleteQuestion, nullptr, kMBKindOKCancel | kMBIconCaution) != msg_OK)
        return;
    UCursor::SetWatch();
    TableIndexT rows = 0, cols = 0;
    mTable->GetTableSize(rows, cols);
    const TableIndexT headerRows = mTable->GetHeaderRows();
    // From the bottom: the display positions of the rows still to visit stay valid.
    for (TableIndexT row = rows; row > headerRows; --row) {
        if (!mTable->CellIsSelected(STableCell(row, 1))) continue;
        // Record and row go together, which keeps rows and display positions in step. With one
        // header row, row 5 is position 5 - 1 - 1 = 3.
        mDocument->RemoveData(static_cast<SInt32>(row - headerRows - 1));
        mTable->RemoveRows(1, row, true);
    }
    // The card view's record number is pulled back to the new count: 12 becomes 9 when nine
    // records remain.
    if (mDocument->GetRecordCount() < CAddrViewBase::sCardIndex) CAddrViewBase::sCardIndex = mDocument->GetRecordCount();
    AdjustControls();
    UCursor::SetArrow();
}

Boolean CAddrListView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_ClearSelection: mTable->UnselectAllCells(); return true;
    case cmd_SelectAllRecords: mTable->SelectAllCells(); return true;
    case cmd_InvertSelection: InvertSelection(); return true;
    case cmd_DeleteRecords:
    case cmd_Clear:
        if (HasSelection() && !gTellomarMode) DeleteSelected();
        return true;
    case cmd_SenderFilter: {
        TPane<LControl> popup(this, kSenderPopup, true);
        // The selection made under the old filter stays with its records.
        mTable->SaveSelection();
        // SaveSelection reads rows as positions in the old extract, so it must come before this;
        // UpdateView then selects the saved records that the new filter shows.
        mDocument->Extract(static_cast<SInt8>(popup->GetValue() - 2));
        UpdateView(true);
        return true;
    }
    case cmd_FilterAll:
    case cmd_FilterSender1:
    case cmd_FilterSender2:
    case cmd_FilterSender3: {
        TPane<LControl> popup(this, kSenderPopup, true);
        // The pop-up is set first because cmd_SenderFilter reads the filter from it.
        popup->SetValue(FilterItem(inCommand));
        return ObeyCommand(cmd_SenderFilter, nullptr);
    }
    case cmd_SortByEntry:
    case cmd_SortByReading:
    case cmd_SortByName:
    case cmd_SortByZip:
    case cmd_SortByAddress:
    case cmd_SortByCompany: {
        SMouseDownEvent click;
        mTable->ClickCell(STableCell(1, SortColumn(inCommand)), click);
        return true;
    }
    case cmd_LayoutMode:
    case cmd_ListPrintMode:
    case cmd_CancelPicking:
        // Saved while the filter still holds; then the filter is lifted for the next screen, and
        // the command itself is left to LCommander.
        mTable->SaveSelection();
        mDocument->Extract(static_cast<SInt8>(kAllRecords));
        return LCommander::ObeyCommand(inCommand, ioParam);
    case cmd_Decision:
        // The count is taken from the document, so the table's selection has to be stored first.
        // With nothing selected the filter stays and the list remains open.
        mTable->SaveSelection();
        if (mDocument->GetSelectCount() == 0) {
            MessageBoxRes(kAddressBookStrings, kNothingSelected, nullptr, kMBKindOK | kMBIconCaution);
            return true;
        }
        mDocument->Extract(static_cast<SInt8>(kAllRecords));
        return LCommander::ObeyCommand(inCommand, ioParam);
    case cmd_LeaveBook:
        mDocument->Extract(static_cast<SInt8>(kAllRecords));
        return LCommander::ObeyCommand(inCommand, ioParam);
    default: return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void CAddrListView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName)
{
    switch (inCommand) {
    case cmd_ClearSelection:
    case cmd_SelectAllRecords:
    case cmd_InvertSelection:
        outEnabled = mTable && mTable->CountBodyRows() > 0;
        outUsesMark = false;
        return;
    case cmd_DeleteRecords:
    case cmd_Clear:
        outEnabled = HasSelection() && !gTellomarMode;
        outUsesMark = false;
        return;
    case cmd_SenderFilter:
    case cmd_Decision:
        // The decision is offered even with nothing selected; ObeyCommand answers that case with a
        // message.
        outEnabled = true;
        outUsesMark = false;
        return;
    case cmd_SortByEntry:
    case cmd_SortByReading:
    case cmd_SortByName:
    case cmd_SortByZip:
    case cmd_SortByAddress:
    case cmd_SortByCompany:
        outEnabled = true;
        outUsesMark = true;
        // The mark goes to the command whose column is the current sort column; before the table
        // exists no command is marked.
        outMark = mTable && mTable->GetSortCell() == STableCell(1, SortColumn(inCommand)) ? 0x12 : 0;
        return;
    case cmd_FilterAll:
    case cmd_FilterSender1:
    case cmd_FilterSender2:
    case cmd_FilterSender3: {
        // The pop-up may be missing here, and the filter items are then disabled.
        TPane<LControl> popup(this, kSenderPopup, false);
        outEnabled = popup.Assigned();
        outUsesMark = true;
        outMark = popup.Assigned() && popup->GetValue() == FilterItem(inCommand) ? 0x12 : 0;
        return;
    }
    default: LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}
