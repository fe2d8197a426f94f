/*
 * Lets the user pair the columns of a separated text file with the address items, while looking at
 * one line of the file at a time. The source list holds the columns still free, and mSourceOrder
 * gives the column behind each of its rows. The item list has one row per item, whose sourceColumn
 * is its column or -1. DoAdd moves a column from the source list to an item and DoDelete moves it
 * back, each ending in CheckButtonStatus, which decides what can be pressed. The scroll bar picks
 * the previewed line, and SetCurrentRecord rewrites the rows to match.
 */
#include "app/CImportAddressDlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "PowerPlantLibX/Panes/TPane.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LString.h"
#include "platform/framework/LWindow.h"
#include "platform/text/CP932.h"
#include "widgets/CTextColumn.h"

namespace {

// The IDs of the three buttons and the two lists are also the messages ProcessMessage switches on,
// so the two must stay equal.
enum : PaneIDT {
    kAddPane = 'Add ',
    kDeletePane = 'Del ',
    kDeleteAllPane = 'DAll',
    kSourcePane = 'SrcT',
    kItemPane = 'DstT',
    kLineCaptionPane = 'RecN',
    kLineScrollPane = 'SBar',
    kSenderPane = 'PSdC',
    kItemWordPane = 'Item',
    kOKPane = 'OK  ',
};

// The items that must be paired before OK: the name and address line 1 (items 2 and 7 of the
// list, counted from 1).
constexpr SInt32 kNameItem = 1;
constexpr SInt32 kAddress1Item = 6;

// ：
constexpr char kColon[] = "\x81\x46";
constexpr char kStars[] = "***";

// Joins the parts into a length-prefixed string, cut at 255 bytes but never inside a character.
void Join(Str255 out, std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (auto p : parts) s.append(p);
    const std::size_t n = cp932::FitLength(s, 255);
    out[0] = static_cast<UInt8>(n);
    std::memcpy(out + 1, s.data(), n);
}

}  // namespace

CImportAddressDlg::CImportAddressDlg(CIndexedSepaText& inReader, CTArray<SCSVItemRec>& inItems, SInt16 inLineLimit)
    : CTSMModalDialog(kImportDialogID, LCommander::GetTopCommander()), mReader(inReader), mItems(inItems)
{
    mAddButton = TPane<LControl>(mDialog, kAddPane, true);
    mDeleteButton = TPane<LControl>(mDialog, kDeletePane, true);
    mDeleteAllButton = TPane<LControl>(mDialog, kDeleteAllPane, true);
    mSourceList = TPane<CTextColumn>(mDialog, kSourcePane, true);
    mItemList = TPane<CTextColumn>(mDialog, kItemPane, true);
    mLineCaption = TPane<LPane>(mDialog, kLineCaptionPane, true);
    mLineScrollBar = TPane<LScrollBar>(mDialog, kLineScrollPane, true);
    mSenderPopup = TPane<LControl>(mDialog, kSenderPane, true);
    mItemWord = TPane<LPane>(mDialog, kItemWordPane, true);
    mOKButton = TPane<LControl>(mDialog, kOKPane, true);

    // Columns are numbered in SInt16 throughout, so further fields are left out.
    mColumnCount = static_cast<SInt16>(std::min<SInt32>(mReader.GetFieldCount(), 0x7FFF));
    // The index has to exist before its lines are counted below.
    mReader.CreateIndex(inLineLimit);

    if (!mSourceList->HasListener(&mHandler)) mSourceList->AddListener(&mHandler);
    if (!mItemList->HasListener(&mHandler)) mItemList->AddListener(&mHandler);
    mLineScrollBar->AddListener(this);

    // The limit is an SInt16, so each scroll value also fits the casts to SInt16 made when a line
    // is shown. Five indexed lines under a limit of 100 give the values 0 to 4.
    const SInt32 lines = std::min<SInt32>(inLineLimit, mReader.GetIndexedLineCount());
    mLineScrollBar->SetMinValue(0);
    // An empty file still shows line 1 of 1.
    mLineScrollBar->SetMaxValue(std::max<SInt32>(0, lines - 1));
    mLineScrollBar->SetValue(0);
    mPreviewLine = 0;

    SetupItemLists();
    SetRecordNumber(false);
    CheckButtonStatus();
}

CImportAddressDlg::~CImportAddressDlg() = default;

// The popup counts from 1 and the result from 0: value 3 gives 2. Values outside the range go to
// the nearest end.
SInt16 CImportAddressDlg::GetSender() const { return static_cast<SInt16>(std::clamp<SInt32>(mSenderPopup->GetValue() - 1, 0, 2)); }

void CImportAddressDlg::GetSrcItemName(SInt16 inLine, SInt16 inColumn, Str255 outText)
{
    mReader.GetFieldAt(inLine, inColumn, 256, outText);
    if (outText[0] != 0) return;
    // An empty field would leave a blank row, so the column is named instead: with the word
    // "Item", column 2 reads "***Item2***". The number is inColumn itself, counted from 0.
    Str255 word;
    mItemWord->GetDescriptor(word);
    Join(outText, {kStars, pstr::View(word), std::to_string(inColumn), kStars});
}

void CImportAddressDlg::ItemRowText(SInt32 inItem, Str255 outText)
{
    const SCSVItemRec& item = mItems[inItem];
    if (item.sourceColumn < 0) {
        Join(outText, {pstr::View(item.name), kColon, kStars});
        return;
    }
    Str255 value;
    GetSrcItemName(mPreviewLine, item.sourceColumn, value);
    Join(outText, {pstr::View(item.name), kColon, pstr::View(value)});
}

SInt32 CImportAddressDlg::SelectedItem() const
{
    // List rows count from 1, with 0 for no selection, while items count from 0: row 3 is item 2,
    // and no row is -1.
    const UInt32 row = mItemList->GetSelectedRow();
    return row == 0 || row > mItems.GetCount() ? -1 : static_cast<SInt32>(row) - 1;
}

// Drops every pairing and fills both lists anew, at the start and for Delete All. From here on,
// row r of the source list belongs to mSourceOrder[r - 1], so whatever adds or removes a row must
// do the same in both.
void CImportAddressDlg::SetupItemLists()
{
    Str255 text;
    mSourceList->RemoveAllRows(false);
    mSourceOrder.RemoveAt(mSourceOrder.GetCount(), 0);
    for (SInt16 c = 0; c < mColumnCount; ++c) {
        GetSrcItemName(0, c, text);
        mSourceList->AddText(text + 1, text[0], false, false);
        mSourceOrder.Add(c);
    }
    if (mColumnCount > 0) mSourceList->SelectRow(1);
    mSourceList->Refresh();

    mItemList->RemoveAllRows(false);
    for (UInt32 i = 0; i < mItems.GetCount(); ++i) {
        // Cleared before the row text is made, because ItemRowText reads it to choose between the
        // stars and a value.
        mItems[static_cast<SInt32>(i)].sourceColumn = -1;
        ItemRowText(static_cast<SInt32>(i), text);
        mItemList->AddText(text + 1, text[0], false, false);
    }
    if (mItems.GetCount() > 0) mItemList->SelectRow(1);
    mItemList->Refresh();
}

void CImportAddressDlg::SetCurrentRecord(SInt16 inLine)
{
    if (inLine == mPreviewLine) return;
    mPreviewLine = inLine;
    if (inLine < 0) return;
    Str255 text;
    for (UInt32 row = 1; row <= mSourceList->GetRowCount(); ++row) {
        // Rows are not column numbers once a column is paired: with columns 0 to 3 and column 1
        // taken, row 2 shows column 2.
        GetSrcItemName(inLine, mSourceOrder[static_cast<SInt32>(row) - 1], text);
        mSourceList->SetText(row, text + 1, text[0], true, false);
    }
    for (UInt32 i = 0; i < mItems.GetCount(); ++i) {
        // An unpaired item shows stars on every line, so its row needs no new text.
        if (mItems[static_cast<SInt32>(i)].sourceColumn < 0) continue;
        ItemRowText(static_cast<SInt32>(i), text);
        mItemList->SetText(i + 1, text + 1, text[0], true, false);
    }
    SetRecordNumber(true);
}

void CImportAddressDlg::SetRecordNumber(bool inRedraw)
{
    Str255 caption;
    // Scroll values count from 0 and the caption from 1: value 4 with maximum 9 reads "5/10".
    const std::string s =
        std::to_string(mLineScrollBar->GetValue() + 1) + "/" + std::to_string(mLineScrollBar->GetMaxValue() + 1);
    pstr::Assign(caption, s);
    mLineCaption->SetDescriptor(caption);
    if (inRedraw) mDialog->UpdatePort();
}

void CImportAddressDlg::ListenToMessage(MessageT inMessage, void* ioParam)
{
    // A moving thumb brings its new value with it, whereas the arrows and page areas only name the
    // part, and DoScroll works out the line. After msg_ThumbDragged the bar already holds the
    // value.
    if (inMessage == msg_ScrollAction && ioParam) {
        const auto* action = static_cast<const SScrollBarAction*>(ioParam);
        if (action->part == kControlIndicatorPart) {
            mLineScrollBar->SetValue(action->value);
            SetCurrentRecord(static_cast<SInt16>(action->value));
        } else {
            DoScroll(action->part);
        }
    } else if (inMessage == msg_ThumbDragged) {
        SetCurrentRecord(static_cast<SInt16>(mLineScrollBar->GetValue()));
    }
}

void CImportAddressDlg::DoScroll(SInt16 inPart)
{
    SInt32 line = mLineScrollBar->GetValue();
    switch (inPart) {
        case kControlUpButtonPart: line -= 1; break;
        case kControlDownButtonPart: line += 1; break;
        case kControlPageUpPart: line -= 10; break;
        case kControlPageDownPart: line += 10; break;
        default: return;
    }
    line = std::clamp(line, mLineScrollBar->GetMinValue(), mLineScrollBar->GetMaxValue());
    if (line == mLineScrollBar->GetValue()) return;
    mLineScrollBar->SetValue(line);
    SetCurrentRecord(static_cast<SInt16>(line));
}

bool CImportAddressDlg::ProcessMessage(SInt32 inMessage)
{
    switch (inMessage) {
        case msg_OK:
        case msg_Cancel: return true;
        case kAddPane: DoAdd(); break;
        case kDeleteAllPane:
            SetupItemLists();
            CheckButtonStatus();
            break;
        case kSourcePane:
        case kItemPane: CheckButtonStatus(); break;
        case kDeletePane: DoDelete(); break;
        default: break;
    }
    return false;
}

void CImportAddressDlg::DoAdd()
{
    const UInt32 sourceRow = mSourceList->GetSelectedRow();
    const SInt32 item = SelectedItem();
    // Checked here as well as in the button state, because DoAutoAssign calls this without the
    // button. An item that already has a column keeps it.
    if (sourceRow == 0 || item < 0 || mItems[item].sourceColumn >= 0) return;
    // Read before the row goes, since the removal shifts the entries after it.
    const SInt16 column = mSourceOrder[static_cast<SInt32>(sourceRow) - 1];
    mSourceList->RemoveRows(1, sourceRow, true);
    mSourceOrder.RemoveAt(1, static_cast<SInt32>(sourceRow) - 1);
    mItems[item].sourceColumn = column;
    Str255 text;
    ItemRowText(item, text);
    mItemList->SetText(static_cast<UInt32>(item) + 1, text + 1, text[0], true, false);
    // Row 0 stands for no selection, so each pairing starts from a new choice in both lists.
    mSourceList->SelectRow(0);
    mItemList->SelectRow(0);
    CheckButtonStatus();
}

void CImportAddressDlg::DoDelete()
{
    const SInt32 item = SelectedItem();
    if (item < 0 || mItems[item].sourceColumn < 0) return;
    const SInt16 column = mItems[item].sourceColumn;
    // Back at its place in ascending column order.
    SInt32 at = 0;
    while (at < static_cast<SInt32>(mSourceOrder.GetCount()) && mSourceOrder[at] <= column) ++at;
    Str255 text;
    // Taken from the previewed line, as the column may have been paired while another line was
    // shown.
    GetSrcItemName(mPreviewLine, column, text);
    // The new row goes in after row at, which is index at in mSourceOrder. With columns 0, 2 and 4
    // free and column 3 returning, at is 2, so it lands between 2 and 4; at 0 puts it in front.
    mSourceList->InsertText(1, static_cast<UInt32>(at), text + 1, text[0], true, false);
    mSourceOrder.InsertAt(1, at, column);
    mItems[item].sourceColumn = -1;
    ItemRowText(item, text);
    mItemList->SetText(static_cast<UInt32>(item) + 1, text + 1, text[0], true, false);
    mSourceList->SelectRow(0);
    mItemList->SelectRow(0);
    CheckButtonStatus();
}

void CImportAddressDlg::CheckButtonStatus()
{
    const bool sourceSelected = mSourceList->GetSelectedRow() != 0;
    const SInt32 item = SelectedItem();
    const bool itemPaired = item >= 0 && mItems[item].sourceColumn >= 0;
    mAddButton->SetEnabled(sourceSelected && item >= 0 && !itemPaired);
    mDeleteButton->SetEnabled(itemPaired);
    bool anyPaired = false;
    for (UInt32 i = 0; i < mItems.GetCount(); ++i) anyPaired |= mItems[static_cast<SInt32>(i)].sourceColumn >= 0;
    mDeleteAllButton->SetEnabled(anyPaired);
    // The count is tested first, so neither item is read from a list of fewer than seven.
    const bool required = static_cast<SInt32>(mItems.GetCount()) > kAddress1Item &&
                          mItems[kNameItem].sourceColumn >= 0 && mItems[kAddress1Item].sourceColumn >= 0;
    mOKButton->SetEnabled(required);
}

bool CImportAddressDlg::DoAutoAssign()
{
    bool tried = false;
    // Goes from the last row up, because DoAdd removes the row it pairs and the rows above keep
    // their numbers. When two columns bear the same name, the lower one gets the item and DoAdd
    // turns the other away.
    for (UInt32 row = mSourceList->GetRowCount(); row >= 1; --row) {
        Str255 text;
        GetSrcItemName(0, mSourceOrder[static_cast<SInt32>(row) - 1], text);
        for (UInt32 i = 0; i < mItems.GetCount(); ++i) {
            if (LString::CompareBytes(text + 1, mItems[static_cast<SInt32>(i)].name + 1, text[0],
                                      mItems[static_cast<SInt32>(i)].name[0]) != 0)
                continue;
            mSourceList->SelectRow(row);
            mItemList->SelectRow(i + 1);
            DoAdd();
            tried = true;
            break;
        }
    }
    // True when some name matched, even if DoAdd then found the item already paired.
    return tried;
}

bool DlgImportAddress(CIndexedSepaText& inReader, CTArray<SCSVItemRec>& ioItems, SInt16& outSender, SInt16 inLineLimit,
                      bool inAutoAssign)
{
    CImportAddressDlg dialog(inReader, ioItems, inLineLimit);
    // Done before the dialog runs, so the user finds the matches in place and can still change
    // them.
    if (inAutoAssign) dialog.DoAutoAssign();
    const SInt32 result = dialog.DoDialog();
    // Set after Cancel too, so the caller goes by the returned value.
    outSender = dialog.GetSender();
    return result == msg_OK;
}
