#include "app/CAddrCardView.h"

#include <algorithm>
#include <cstring>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Panes/CColorApplyView.h"
#include "PowerPlantLibX/Panes/CPopupEdit.h"
#include "PowerPlantLibX/Panes/TPane.h"
#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "PowerPlantLibX/Utilities/JString.h"
#include "PowerPlantLibX/Utilities/UCommandUtils.h"
#include "address/CAddressDoc.h"
#include "address/SAddressData.h"
#include "app/AddressExchange.h"
#include "app/CFuriganaHolder.h"
#include "app/DlgZipDic.h"
#include "card/PrintUtils.h"
#include "platform/framework/LPopupButton.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UCursor.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Events.h"

namespace {

constexpr ResIDT kBookStrings = 3000;
constexpr SInt16 kStrDeleteQuestion = 1;
constexpr SInt16 kStrNameRequired = 5;
constexpr SInt16 kStrSaveChanges = 6;
constexpr SInt16 kStrBookFull = 8;
constexpr ResIDT kTitleStrings = 200;
constexpr ResIDT kSaveDialogID = 3210;
constexpr MessageT msg_ReadingCaptured = 'FHld';
constexpr MessageT msg_FieldChanged = 'CChg';
constexpr PaneIDT kCardNumber = 'EdNo';
constexpr MessageT msg_CardNumberLeft = 'EdNL';
constexpr CommandT cmd_TakeCardNumber = 'EdNT';
constexpr PaneIDT kSenderPopup = 'PSdr';

struct SFieldPane {
    PaneIDT pane;
    SInt16 field;
};
constexpr SFieldPane kFields[] = {
    {'Read', kAddrReading}, {'Nam1', kAddrName},       {'Hnr1', kAddrHonorific}, {'Nam2', kAddrJointName},
    {'Hnr2', kAddrJointHonorific}, {'Zip ', kAddrZip}, {'Adr1', kAddrAddress1},  {'Adr2', kAddrAddress2},
    {'Comp', kAddrCompany}, {'Post', kAddrJobTitle},   {'Sect', kAddrDepartment}, {'Mail', kAddrEmail},
    {'Tel ', kAddrTel},     {'Fax ', kAddrFax},
};

// The first honorific of a pop-up's own items (below a typed item when there is one).
void DefaultHonorific(LView* inView, PaneIDT inField, Str255 outText)
{
    outText[0] = 0;
    auto* field = dynamic_cast<CPopupEdit*>(inView->FindPaneByID(inField));
    auto* popup = field ? dynamic_cast<LPopupButton*>(field->GetPopupMenu()) : nullptr;
    if (!popup) return;
    popup->GetMenuItemText(field->HasTypedItem() ? 3 : 1, outText);
}

// Whether the record holds anything but honorifics.
bool HasTypedText(const SAddressData& inRecord)
{
    for (const auto& f : kFields)
        if (f.field != kAddrHonorific && f.field != kAddrJointHonorific && inRecord.Field(f.field)[0] != 0) return true;
    return false;
}

void EnablePane(LView* inView, PaneIDT inID, bool inEnabled)
{
    if (LPane* p = inView->FindPaneByID(inID)) inEnabled ? p->Enable() : p->Disable();
}

}  // namespace

CAddrCardView::CAddrCardView(LStream* inStream) : CAddrViewBase(inStream)
{
    GetDocument()->Extract(255);
    mCardNumber = static_cast<SInt16>(std::clamp<SInt32>(CAddrViewBase::sCardIndex, 0, GetDocument()->GetDataCount()));
}

CAddrCardView::~CAddrCardView()
{
    // The book's selection stays: the mode switched to shows the records chosen in the list.
    CAddrViewBase::sCardIndex = mCardNumber;
    if (!mOwnsHolder) mFuriganaHolder.release();
}

void CAddrCardView::FinishCreateSelf()
{
    CAddrViewBase::FinishCreateSelf();
    if (auto* h1 = dynamic_cast<CPopupEdit*>(FindPaneByID('Hnr1')))
        h1->SetPopupMenu(dynamic_cast<LControl*>(FindPaneByID('PHnr')));
    if (auto* h2 = dynamic_cast<CPopupEdit*>(FindPaneByID('Hnr2')))
        h2->SetPopupMenu(dynamic_cast<LControl*>(FindPaneByID('PHn2')));
    LinkListenerToAllSubPanes(this, this);
    if (auto* back = dynamic_cast<CColorApplyView*>(FindPaneByID('SBck'))) back->SetBackColor(GetSenderBackColor());
    TPane<CEditField> name(this, 'Nam1', true);
    mFuriganaHolder = std::make_unique<CFuriganaHolder>(&name->GetTSMTEDoc(), msg_ReadingCaptured, true);
    mOwnsHolder = true;
    mFuriganaHolder->AddListener(this);
    LCommander::SwitchTarget(name);
    // Tab or a click elsewhere takes the number typed, once the target has moved.
    if (auto* number = dynamic_cast<CEditField*>(FindPaneByID(kCardNumber))) number->SetLeaveMessage(msg_CardNumberLeft);
    ShowCardNumber();
}

void CAddrCardView::UpdateView(bool)
{
    SAddressData record;
    const SInt32 count = GetDocument()->GetDataCount();
    mCardNumber = static_cast<SInt16>(std::clamp<SInt32>(mCardNumber, 0, count));
    if (mCardNumber < count) {
        GetDocument()->GetDataUnSorted(mCardNumber, record);
    } else {
        Str255 honorific;
        DefaultHonorific(this, 'Hnr1', honorific);
        record.SetField(kAddrHonorific, honorific);
        DefaultHonorific(this, 'Hnr2', honorific);
        record.SetField(kAddrJointHonorific, honorific);
    }
    mShowing = true;
    try {
        for (const auto& f : kFields)
            if (LPane* p = FindPaneByID(f.pane)) p->SetDescriptor(record.Field(f.field));
        if (LPane* sender = FindPaneByID(kSenderPopup)) {
            sender->SetValue(std::clamp<SInt32>(record.sender, 0, 2) + 1);
            sender->Refresh();
        }
    } catch (...) {
        mShowing = false;
        throw;
    }
    mShowing = false;
    if (LPane* name = FindPaneByID('Nam1')) LCommander::SwitchTarget(dynamic_cast<LCommander*>(name));
    EnablePane(this, 'Del ', mCardNumber < count);
    EnablePane(this, 'Next', mCardNumber < count);
    EnablePane(this, 'Prev', mCardNumber >= 1);
    mModified = false;
    if (mFuriganaHolder) mFuriganaHolder->Reset();
    ShowCardNumber();
}

void CAddrCardView::ShowCardNumber()
{
    auto* field = dynamic_cast<CEditField*>(FindPaneByID(kCardNumber));
    if (!field) return;
    mShowing = true;
    // The number is shown as the user reads it, from 1; typing goes on after it.
    field->SetValue(mCardNumber + 1);
    field->SetSelection(kTEMaxLength, kTEMaxLength);
    mShowing = false;
}

void CAddrCardView::TakeCardNumber()
{
    auto* field = dynamic_cast<CEditField*>(FindPaneByID(kCardNumber));
    if (!field) return;
    Str255 text{};
    field->GetDescriptor(text);
    const SInt32 wanted = field->GetValue() - 1;
    if (text[0] != 0 && wanted >= 0 && wanted != mCardNumber && FixData('Next')) GoToCard(wanted);
    ShowCardNumber();
}

void CAddrCardView::ReadRecord(SAddressData& outRecord)
{
    outRecord.SetEmpty();
    for (const auto& f : kFields) {
        Str255 text{};
        if (LPane* p = FindPaneByID(f.pane)) p->GetDescriptor(text);
        outRecord.SetField(f.field, text);
    }
    LPane* sender = FindPaneByID(kSenderPopup);
    outRecord.sender = static_cast<UInt8>(std::clamp<SInt32>(sender ? sender->GetValue() - 1 : 0, 0, 2));
}

MessageT CAddrCardView::AskHowToSave()
{
    CTSMDialogHandler dialog(kSaveDialogID, LCommander::GetTopCommander());
    LWindow* window = dialog.GetDialog();
    Str255 title;
    GetIndString(title, kTitleStrings, 1);
    if (title[0] != 0) window->SetDescriptor(title);
    window->Show();
    for (;;) {
        const MessageT answer = dialog.DoDialog();
        if (answer == cmd_Update || answer == cmd_AddCard || answer == cmd_DontSave || answer == cmd_CancelSave)
            return answer;
        if (answer == msg_Cancel) return cmd_CancelSave;
    }
}

bool CAddrCardView::FixData(CommandT inCommand)
{
    if (!mModified) return true;
    SAddressData record;
    ReadRecord(record);
    const SInt32 count = GetDocument()->GetDataCount();
    if (events::TerminationRequested()) {
        // Nobody can be asked now: what was typed is kept even without a name or a company. A
        // new card holding no more than its default honorifics has nothing to keep.
        if (mCardNumber >= count && !HasTypedText(record)) return true;
    } else if (record.Field(kAddrName)[0] == 0 && record.Field(kAddrCompany)[0] == 0) {
        MessageBoxRes(kBookStrings, kStrNameRequired, nullptr, kMBKindOK | kMBIconCaution);
        return false;
    }
    const MessageT answer = inCommand == kSaveWithoutAsking ? cmd_Update : AskHowToSave();
    // Cancel keeps the card as it is, changes and all, so the next step asks again.
    if (answer == cmd_CancelSave) return false;
    SInt32 stored = 0;
    if (answer == cmd_Update && mCardNumber < count) {
        stored = GetDocument()->SetData(GetDocument()->GetDataIndex(mCardNumber), record);
    } else if (answer == cmd_Update || answer == cmd_AddCard) {
        stored = GetDocument()->AddData(record);
    }
    if (stored < 0) {
        // The book is full: the card stays with its text, nothing is lost.
        MessageBoxRes(kBookStrings, kStrBookFull, nullptr, kMBKindOK | kMBIconCaution);
        return false;
    }
    mModified = false;
    return true;
}

void CAddrCardView::GoToCard(SInt32 inNumber)
{
    mCardNumber = static_cast<SInt16>(std::clamp<SInt32>(inNumber, 0, GetDocument()->GetDataCount()));
    UpdateView(false);
}

Boolean CAddrCardView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_AddCard:
        if (FixData(cmd_AddCard)) {
            mCardNumber = static_cast<SInt16>(GetDocument()->GetDataCount());
            UpdateView(true);
        }
        ShowCardNumber();
        return true;
    case 'Del ': {
        // The record shown is the one deleted, whatever number was typed and not taken.
        ShowCardNumber();
        if (mCardNumber >= GetDocument()->GetDataCount()) return true;
        if (MessageBoxRes(kBookStrings, kStrDeleteQuestion, nullptr, kMBKindOKCancel | kMBIconCaution) != msg_OK)
            return true;
        UCursor::SetWatch();
        GetDocument()->RemoveData(GetDocument()->GetDataIndex(mCardNumber));
        UCursor::SetArrow();
        mModified = false;
        mCardNumber = static_cast<SInt16>(std::min<SInt32>(mCardNumber, GetDocument()->GetDataCount()));
        UpdateView(true);
        return true;
    }
    case 'Prev':
    case 'Next':
        if (FixData(inCommand)) GoToCard(mCardNumber + (inCommand == 'Next' ? 1 : -1));
        ShowCardNumber();
        return true;
    case 'ZDic':
        if (LookUpZip(*this)) mModified = true;
        return true;
    case 'Expt':
        ExportAddressFile(*GetDocument());
        return true;
    case cmd_TakeCardNumber:
        // Left meanwhile for another field or button of the card; back in the field, it waits.
        if (LCommander::GetTarget() != dynamic_cast<LCommander*>(FindPaneByID(kCardNumber))) TakeCardNumber();
        return true;
    case 'Impt':
        // The import shows another card: the one being typed is asked about first.
        if (!AttemptQuit(kAEAsk)) return true;
        if (ImportAddressFile(*GetDocument())) UpdateView(true);
        return true;
    default:
        return CAddrViewBase::ObeyCommand(inCommand, ioParam);
    }
}

void CAddrCardView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName)
{
    if (inCommand == 'ZDic' || inCommand == 'Expt' || inCommand == 'Impt') {
        outEnabled = true;
        outUsesMark = false;
        return;
    }
    CAddrViewBase::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

Boolean CAddrCardView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const auto ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    // Tab out of the number field takes the number, as leaving it does.
    if (ch == kTabCharCode && LCommander::GetTarget() == dynamic_cast<LCommander*>(FindPaneByID(kCardNumber))) {
        TakeCardNumber();
        return true;
    }
    if ((ch == kReturnCharCode || ch == kEnterCharCode) && !(inKeyEvent.modifiers & cmdKey)) {
        if (LCommander::GetTarget() == dynamic_cast<LCommander*>(FindPaneByID(kCardNumber))) {
            // Return in the number field goes to that card.
            TakeCardNumber();
            return true;
        }
        // A new card; a changed one is saved first, as the user answers.
        if (FixData(cmd_AddCard)) GoToCard(GetDocument()->GetDataCount());
        ShowCardNumber();
        return true;
    }
    return CAddrViewBase::HandleKeyPress(inKeyEvent);
}

void CAddrCardView::ListenToMessage(MessageT inMessage, void* ioParam)
{
    switch (inMessage) {
    case msg_FieldChanged:
    case kSenderPopup:
        if (!mShowing) mModified = true;
        return;
    case kCardNumber:
        return;  // the number is taken on Return, Tab or when the field is left
    case msg_CardNumberLeft:
        PostCommand(cmd_TakeCardNumber, nullptr, false);
        return;
    case msg_ReadingCaptured: {
        auto* holder = static_cast<CFuriganaHolder*>(ioParam);
        auto* reading = dynamic_cast<CEditField*>(FindPaneByID('Read'));
        if (!holder || !reading) return;
        Str255 text{}, wide{};
        if (!holder->IsFresh()) reading->GetDescriptor(text);
        ConstStringPtr add = holder->GetReading();
        const SInt16 room = static_cast<SInt16>(255 - text[0]);
        SInt16 n = std::min<SInt16>(add[0], room);
        // Never half a double-byte character.
        for (SInt16 i = 0; i < n;) {
            const bool lead = (add[1 + i] >= 0x81 && add[1 + i] <= 0x9F) || (add[1 + i] >= 0xE0 && add[1 + i] <= 0xFC);
            if (lead && i + 2 > n) {
                n = i;
                break;
            }
            i += lead ? 2 : 1;
        }
        std::memcpy(text + 1 + text[0], add + 1, static_cast<size_t>(n));
        text[0] = static_cast<UInt8>(text[0] + n);
        HanToZen(text, wide);
        // The reading changes beside the typing of the name: the name's undo stays.
        reading->LEditField::SetDescriptor(wide);
        if (!mShowing) mModified = true;
        return;
    }
    default:
        return;
    }
}

SInt32 CAddrCardView::AskQuitSelf()
{
    if (!mModified) return kAEYes;
    const SInt32 answer =
        MessageBoxRes(kBookStrings, kStrSaveChanges, nullptr, kMBKindYesNoCancel | kMBIconCaution);
    return answer == msg_OK ? kAEYes : answer == msg_MBNo ? kAENo : kAECancel;
}

Boolean CAddrCardView::AttemptQuitSelf(SInt32 inSaveOption)
{
    if (inSaveOption == kAEAsk) inSaveOption = AskQuitSelf();
    if (inSaveOption == kAECancel) return false;
    // No drops the changes with the view; until it goes they stay marked, so a way out that
    // fails later still finds them.
    if (inSaveOption == kAENo) return true;
    return FixData(kSaveWithoutAsking);
}
