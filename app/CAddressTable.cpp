/*
 * Shows the document's filtered and sorted records as rows of text without holding a list of them.
 * Row 1 is the header and row r shows display position r - 2, whose text is fetched from the
 * document when a cell asks for it. The selection lives in two places: SelectFromDocument copies
 * it into the table and SaveSelection copies it back, which must happen before the document's
 * order or filter changes.
 */
#include "app/CAddressTable.h"

#include "address/CAddressDoc.h"
#include "platform/framework/LException.h"
#include "platform/framework/LString.h"
#include "platform/framework/UCursor.h"
#include "platform/resources/Resources.h"
#include "widgets/CTableMultiGeometry.h"

namespace {

// Columns 2 to 13 and their fields; joint name and its honorific have no column.
constexpr SInt16 kColumnFields[CAddressTable::kColumnCount] = {
    -1, kAddrReading, kAddrName, kAddrHonorific, kAddrZip, kAddrAddress1, kAddrAddress2,
    kAddrCompany, kAddrJobTitle, kAddrDepartment, kAddrEmail, kAddrTel, kAddrFax};

}  // namespace

CAddressTable::CAddressTable(LStream* inStream) : CTextTableView(inStream)
{
    auto* geometry = dynamic_cast<CTableMultiGeometry*>(GetTableGeometry());
    if (geometry == nullptr) Throw_(err_AssertFailed);
    // An equal share of the frame for each column, kept at 1 or more in a very narrow frame.
    geometry->SetDefaultColWidth(static_cast<UInt16>(std::max(1, mFrameSize.width / kColumnCount)));
    // The records' rows have air between them; the header keeps its own height.
    const SInt16 row = static_cast<SInt16>(LineHeight() + kRowAir);
    geometry->SetDefaultRowHeight(static_cast<UInt16>(row));
    SetScrollUnit(SPoint32{16, row});
    InsertCols(kColumnCount, 0);
    mScratch = std::make_unique<SAddressData>();
}

CAddressTable::~CAddressTable() = default;

TableIndexT CAddressTable::FieldToCol(SInt16 inField)
{
    // Column 1 shows the entry number and has no field, so the search starts at index 1. kAddrZip
    // sits at index 4 and gives column 5; 0 means that the field has no column.
    for (SInt16 c = 1; c < kColumnCount; ++c)
        if (kColumnFields[c] == inField && inField >= 0) return static_cast<TableIndexT>(c + 1);
    return 0;
}

SInt16 CAddressTable::ColToField(TableIndexT inCol)
{
    if (inCol < 2 || inCol > static_cast<TableIndexT>(kColumnCount)) return -1;
    return kColumnFields[inCol - 1];
}

void CAddressTable::SetAddressDoc(CAddressDoc* inDocument)
{
    mDocument = inDocument;
    if (mDocument == nullptr) return;
    const TableIndexT headerRows = GetHeaderRows();
    {
        StDeferTableAdjustment defer(this);
        // The old rows all go before the new count is inserted below the header: 11 rows with one
        // header row lose 10, from row 2 on.
        if (mRows > headerRows) RemoveRows(mRows - headerRows, headerRows + 1, false);
        const SInt32 count = mDocument->GetDataCount();
        if (count > 0) InsertRows(static_cast<UInt32>(count), headerRows);
    }
    const TableIndexT col = FieldToCol(mDocument->GetSortField());
    if (col != 0) {
        SetSortCell(STableCell(1, col));
        SetSortOrder(mDocument->GetSortOrder() != 0 ? kSortDescending : kSortAscending);
    } else {
        // A null sort cell says that no column is the sort column.
        SetSortCell(STableCell());
        SetSortOrder(kSortAscending);
    }
    SelectFromDocument();
    Refresh();
}

void CAddressTable::SelectFromDocument()
{
    // Broadcasting stays off until the rows are set, so the change is announced once by
    // SelectionChanged.
    StopBroadcasting();
    UnselectAllCellsWithFlag(false);
    const SInt32 count = mDocument->GetDataCount();
    for (SInt32 i = 0; i < count; ++i)
        if (mDocument->IsSelected(i)) SelectCell(STableCell(static_cast<TableIndexT>(i) + 2, 1));
    StartBroadcasting();
    SelectionChanged();
}

void CAddressTable::SaveSelection()
{
    if (mDocument == nullptr) return;
    mDocument->UnselectAll();
    const SInt32 count = mDocument->GetDataCount();
    for (SInt32 i = 0; i < count; ++i)
        mDocument->SetSelect(i, CellIsSelected(STableCell(static_cast<TableIndexT>(i) + 2, 1)));
}

void CAddressTable::GetCellText(const STableCell& inCell, LString& outText)
{
    outText.Assign("");
    if (inCell.row == 1) {
        Str255 title;
        GetIndString(title, kHeaderStrings, static_cast<SInt16>(inCell.col));
        outText.Assign(title);
        return;
    }
    // With one header row, row 2 is position 0.
    const SInt32 index = static_cast<SInt32>(inCell.row) - static_cast<SInt32>(GetHeaderRows()) - 1;
    // Rows the document no longer shows (or no document at all) show nothing.
    if (mDocument == nullptr || index < 0 || index >= mDocument->GetDataCount()) return;
    if (inCell.col == 1) {
        outText.Assign(mDocument->GetDataNumberForDisplay(index) + 1);
        return;
    }
    const SInt16 field = ColToField(inCell.col);
    if (field < 0) return;
    mDocument->GetData(index, *mScratch);
    outText.Assign(mScratch->Field(field));
}

void CAddressTable::DoSort()
{
    if (mDocument == nullptr) return;
    UCursor::SetWatch();
    // The selection stays with its records, which the sort moves to other rows.
    SaveSelection();
    const STableCell& sortCell = GetSortCell();
    // A null sort cell and column 1 both hand the document -1 in place of a field.
    mDocument->SetSortField(sortCell.IsNullCell() ? static_cast<SInt16>(-1) : ColToField(sortCell.col));
    mDocument->SetSortOrder(static_cast<SInt16>(GetSortOrder()));
    // The rows themselves stay where they are; the new order appears because GetCellText looks
    // records up by position when the table is redrawn.
    SelectFromDocument();
    Refresh();
    UCursor::SetArrow();
}
