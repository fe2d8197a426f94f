/*
 * Edits one sender record at a time: the fields are filled from a CSenderDoc, changed in place,
 * and copied back into it when the record is to be written. Change messages from the panes set
 * mModified, and that flag decides whether a switch of sender or a quit asks about saving. OK, a
 * Yes at a switch and a Yes at quitting all meet in WriteSender, whose refusal keeps the view on
 * the record shown. mSenderNumber, mSender and the pop-up have to name the same sender, so a
 * refused switch sets the pop-up back.
 */
#include "app/CSenderView.h"

#include <algorithm>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Panes/CColorApplyView.h"
#include "address/CSenderDoc.h"
#include "app/DlgZipDic.h"
#include "card/PrintUtils.h"
#include "platform/toolbox/Events.h"

namespace {

constexpr ResIDT kBookStrings = 3000;
constexpr SInt16 kStrNameRequired = 5;
constexpr SInt16 kStrSaveChanges = 6;
constexpr PaneIDT kSenderPopup = 'PSdr';

struct SSenderPane {
    PaneIDT pane;
    CSenderDoc::EOffset field;
};
// SetSenderData and GetSenderData both walk this table, so a pane added here is loaded and saved
// alike. kReserved has no pane and stays out.
constexpr SSenderPane kFields[] = {
    {'Nam1', CSenderDoc::kName},     {'Nam2', CSenderDoc::kJointName},   {'Zip ', CSenderDoc::kZip},
    {'Adr1', CSenderDoc::kAddress1}, {'Adr2', CSenderDoc::kAddress2},    {'Comp', CSenderDoc::kCompany},
    {'Post', CSenderDoc::kJobTitle}, {'Sect', CSenderDoc::kDepartment}, {'Mail', CSenderDoc::kEmail},
    {'Tel ', CSenderDoc::kTel},      {'Fax ', CSenderDoc::kFax},
};

}  // namespace

CSenderView::CSenderView(LStream* inStream) : CAddrViewBase(inStream), mSender(std::make_unique<CSenderDoc>(1)) {}

CSenderView::~CSenderView() = default;

void CSenderView::FinishCreateSelf()
{
    CAddrViewBase::FinishCreateSelf();
    mModified = false;
    // Listening starts before the fields are filled; a 'CChg' sent during the filling is undone
    // when SetSenderData clears mModified at its end.
    LinkListenerToAllSubPanes(this, this);
    if (auto* back = dynamic_cast<CColorApplyView*>(FindPaneByID('SBck'))) back->SetBackColor(GetSenderBackColor());
    SetPopup(mSenderNumber);
    SetSenderData();
    UpdateView(true);
}

void CSenderView::UpdateView(bool)
{
    if (auto* name = dynamic_cast<LCommander*>(FindPaneByID('Nam1'))) LCommander::SwitchTarget(name);
    else LCommander::SwitchTarget(this);
}

void CSenderView::SetPopup(SInt16 inNumber)
{
    LPane* popup = FindPaneByID(kSenderPopup);
    if (!popup) return;
    // The guard makes ListenToMessage ignore the pop-up's message, so a value set by the program
    // is not taken for a choice by the user.
    mPopupGuard = true;
    popup->SetValue(inNumber);
    mPopupGuard = false;
}

void CSenderView::SetSenderData()
{
    for (const auto& f : kFields)
        if (LPane* p = FindPaneByID(f.pane)) p->SetDescriptor(mSender->Field(f.field));
    mModified = false;
}

void CSenderView::GetSenderData()
{
    for (const auto& f : kFields) {
        // Cleared for each field: a pane that is not found stores an empty text, not the text of
        // the field before.
        Str255 text{};
        if (LPane* p = FindPaneByID(f.pane)) p->GetDescriptor(text);
        mSender->SetField(f.field, text);
    }
}

bool CSenderView::WriteSender()
{
    GetSenderData();
    // When nobody can be asked (the program is ending) what was typed is written as it is.
    if (!events::TerminationRequested() && mSender->Field(CSenderDoc::kName)[0] == 0 &&
        mSender->Field(CSenderDoc::kCompany)[0] == 0) {
        // The record in memory already holds the typed texts here, but nothing is written and
        // mModified keeps its value.
        MessageBoxRes(kBookStrings, kStrNameRequired, nullptr, kMBKindOK | kMBIconCaution);
        return false;
    }
    mSender->Write();
    mModified = false;
    return true;
}

Boolean CSenderView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case 'OK  ':
        if (WriteSender()) return CAddrViewBase::ObeyCommand('Card', ioParam);
        return true;
    case 'Cncl':
        mModified = false;
        return CAddrViewBase::ObeyCommand('Card', ioParam);
    case 'ZDic':
        if (LookUpZip(*this)) mModified = true;
        return true;
    default:
        return CAddrViewBase::ObeyCommand(inCommand, ioParam);
    }
}

void CSenderView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                    Str255 outName)
{
    if (inCommand == 'ZDic') {
        outEnabled = true;
        outUsesMark = false;
        return;
    }
    CAddrViewBase::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

void CSenderView::ListenToMessage(MessageT inMessage, void*)
{
    switch (inMessage) {
    case 'CChg':
        mModified = true;
        return;
    case kSenderPopup: {
        if (mPopupGuard) return;
        LPane* popup = FindPaneByID(kSenderPopup);
        if (!popup) return;
        const SInt16 chosen = static_cast<SInt16>(std::clamp<SInt32>(popup->GetValue(), 1, 3));
        if (chosen == mSenderNumber) return;
        if (mModified) {
            // With sender 1 changed and 2 chosen, No goes on and drops the edits, Cancel puts the
            // pop-up back to 1, and Yes goes on only when WriteSender succeeds.
            const SInt32 answer =
                MessageBoxRes(kBookStrings, kStrSaveChanges, nullptr, kMBKindYesNoCancel | kMBIconCaution);
            // Yes saves as OK does: a sender without name or company stays, as on Cancel.
            if (answer == msg_OK ? !WriteSender() : answer != msg_MBNo) {
                SetPopup(mSenderNumber);
                return;
            }
        }
        mSenderNumber = chosen;
        mSender = std::make_unique<CSenderDoc>(mSenderNumber);
        SetSenderData();
        UpdateView(false);
        return;
    }
    default:
        return;
    }
}

SInt32 CSenderView::AskQuitSelf()
{
    // kAEYes for an unchanged sender writes nothing, as AttemptQuitSelf tests mModified before it
    // calls WriteSender.
    if (!mModified) return kAEYes;
    const SInt32 answer = MessageBoxRes(kBookStrings, kStrSaveChanges, nullptr, kMBKindYesNoCancel | kMBIconCaution);
    return answer == msg_OK ? kAEYes : answer == msg_MBNo ? kAENo : kAECancel;
}

Boolean CSenderView::AttemptQuitSelf(SInt32 inSaveOption)
{
    if (inSaveOption == kAEAsk) inSaveOption = AskQuitSelf();
    if (inSaveOption == kAECancel) return false;
    if (inSaveOption == kAENo || !mModified) return true;
    return WriteSender();
}
