#include "app/CAddrBookView.h"

#include <string>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "PowerPlantLibX/Utilities/UCommandUtils.h"
#include "address/CAddressFile.h"
#include "app/CAddrListView.h"
#include "app/CAddrViewBase.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LException.h"
#include "platform/framework/UCursor.h"
#include "platform/toolbox/Events.h"
#include "platform/resources/Resources.h"

namespace {

constexpr SInt16 kRecordLimit = 999;
constexpr SInt16 kNothingSelected = 3;
constexpr SInt16 kDamagedFile = 1;
constexpr SInt16 kTooManyRecords = 2;

// A message of the string list with ^0 and ^1 replaced by numbers.
void LoadMessage(SInt16 inIndex, SInt32 inFirst, SInt32 inSecond, Str255 outText)
{
    GetIndString(outText, kAddressLoadStrings, inIndex);
    FillMessage(outText, outText, {std::to_string(inFirst), std::to_string(inSecond)});
}

}  // namespace

OSErr makeAddrDataFileSpec(FSSpec& outSpec) { return CAddressFile::MakeSpec(outSpec); }

namespace {

constexpr SInt16 kStrCannotSaveBook = 9;

// A book left without being saved because its file could not be written: it is the book the
// next time the book is opened, and the program tries to save it once more before it ends.
std::unique_ptr<CAddressDoc>& KeptBook()
{
    static std::unique_ptr<CAddressDoc> book;
    return book;
}

enum class SaveOutcome { Saved, GoOnUnsaved, Stay };

// Writes the book into the address file. Where that cannot be done the user chooses between
// staying (Cancel, also Return and Escape) and going on without saving; a program asked to end
// cannot ask and stays.
SaveOutcome SaveOrAsk(CAddressDoc& ioDocument)
{
    FSSpec spec;
    OSErr err = makeAddrDataFileSpec(spec);
    // Every record is saved, whatever the list shows.
    if (err == noErr) err = CAddressFile::Save(ioDocument, spec);
    if (err == noErr) return SaveOutcome::Saved;
    if (events::TerminationRequested()) return SaveOutcome::Stay;
    const SInt32 answer = MessageBoxRes(kAddressBookStrings, kStrCannotSaveBook, nullptr, kMBKindDontSaveCancel | kMBIconStop);
    return answer == msg_MBNo ? SaveOutcome::GoOnUnsaved : SaveOutcome::Stay;
}

}  // namespace

Boolean CAddrBookView::LeaveKeptBook()
{
    if (!KeptBook()) return true;
    switch (SaveOrAsk(*KeptBook())) {
    case SaveOutcome::Saved: KeptBook().reset(); return true;
    case SaveOutcome::GoOnUnsaved: return true;
    case SaveOutcome::Stay: return false;
    }
    return false;
}

bool CAddrBookView::HasKeptBook() { return KeptBook() != nullptr; }

void CAddrBookView::ForgetKeptBook() { KeptBook().reset(); }

ResIDT CAddrBookView::ModeViewID(SInt16 inMode)
{
    static constexpr ResIDT kViews[] = {3100, 3200, 3300, 3400, 5001};
    return inMode >= 0 && inMode < 5 ? kViews[inMode] : 0;
}

CAddrBookView::CAddrBookView(LStream* inStream) : CSwitcherView(inStream)
{
    // The book that could not be saved when it was left is the book, not the file behind it.
    if (KeptBook()) {
        mDocument = std::move(KeptBook());
        mKeepDocument = true;
    } else {
        mDocument = std::make_unique<CAddressDoc>();
        if (!mDocument) Throw_(err_NilPointer);
        mDocument->SetRecordLimit(kRecordLimit);
        FSSpec spec;
        // A book whose file cannot be read starts with what was read; the report says so later.
        if (makeAddrDataFileSpec(spec) == noErr) mLoadReport = CAddressFile::Load(*mDocument, spec);
    }
    CAddrViewBase::sCardIndex = 0;
}

CAddrBookView::~CAddrBookView()
{
    // The mode views use the document: they go first.
    RemoveAllViews(false);
    const std::vector<LPane*> subs = GetSubPanes();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) delete *it;
    if (mKeepDocument) KeptBook() = std::move(mDocument);
}

void CAddrBookView::FinishCreateSelf()
{
    SwitchMode(gTellomarMode ? kListMode : kCardMode);
    if (!mLoadReport.IsSound()) PostCommand(cmd_ShowLoadReport, nullptr, false);
}

void CAddrBookView::ShowLoadReport()
{
    if (mLoadReport.IsSound()) return;
    Str255 text;
    if (mLoadReport.recordsOverLimit > 0 && !mLoadReport.truncated && !mLoadReport.badCount)
        LoadMessage(kTooManyRecords, mLoadReport.recordsInFile, mLoadReport.recordsLoaded, text);
    else
        LoadMessage(kDamagedFile, mLoadReport.recordsLoaded, 0, text);
    // Once: the next save keeps the original beside the file and writes a sound one.
    mLoadReport = SAddressLoadReport{};
    MessageBox(text, nullptr, kMBKindOK | kMBIconCaution);
}

bool CAddrBookView::SwitchMode(SInt16 inMode)
{
    if (inMode == mCurrentMode) return true;
    const ResIDT viewID = ModeViewID(inMode);
    if (viewID == 0) Throw_(err_AssertFailed);
    if (auto* shown = dynamic_cast<LCommander*>(GetCurrentView()); shown && !shown->AttemptQuit(kAEAsk)) return false;
    UCursor::SetWatch();
    mCurrentMode = inMode;
    SwitchByViewID(viewID, true);
    if (LView* view = GetCurrentView()) view->Show();
    UpdateView(true);
    UCursor::SetArrow();
    return true;
}

void CAddrBookView::UpdateView(bool inAll)
{
    auto* view = dynamic_cast<CAddrViewBase*>(GetCurrentView());
    if (view == nullptr) Throw_(err_NilPointer);
    view->UpdateView(inAll);
}

Boolean CAddrBookView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_ListMode: SwitchMode(kListMode); return true;
    case cmd_CardMode:
        if (gTellomarMode) return LCommander::ObeyCommand(inCommand, ioParam);
        SwitchMode(kCardMode);
        return true;
    case cmd_LayoutMode:
    case cmd_ListPrintMode:
        if (mDocument->GetSelectCount() == 0) {
            MessageBoxRes(kAddressBookStrings, kNothingSelected, nullptr, kMBKindOK | kMBIconCaution);
            return true;
        }
        SwitchMode(inCommand == cmd_LayoutMode ? kLayoutMode : kListPrintMode);
        return true;
    case cmd_SenderMode: SwitchMode(kSenderMode); return true;
    case cmd_LeaveBook:
        // The main window asks the mode view and saves the book as it leaves it.
        return LCommander::ObeyCommand(inCommand, ioParam);
    case cmd_ShowLoadReport: ShowLoadReport(); return true;
    default: return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void CAddrBookView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName)
{
    SInt16 mode = -1;
    switch (inCommand) {
    case cmd_LeaveBook:
        // Always possible; the main window still marks its menu item for the screen shown.
        LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        outEnabled = true;
        return;
    case cmd_ShowLoadReport:
        outEnabled = true;
        outUsesMark = false;
        return;
    case cmd_ListMode: mode = kListMode; break;
    case cmd_CardMode: mode = kCardMode; break;
    case cmd_LayoutMode: mode = kLayoutMode; break;
    case cmd_ListPrintMode: mode = kListPrintMode; break;
    case cmd_SenderMode: mode = kSenderMode; break;
    default: LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName); return;
    }
    // The mode commands are the book's; the menu marks the mode shown.
    outEnabled = true;
    outUsesMark = true;
    outMark = mode == mCurrentMode ? 0x12 : 0;
}

Boolean CAddrBookView::AttemptQuitSelf(SInt32)
{
    switch (SaveOrAsk(*mDocument)) {
    case SaveOutcome::Saved: mKeepDocument = false; return true;
    case SaveOutcome::GoOnUnsaved: mKeepDocument = true; return true;
    case SaveOutcome::Stay: return false;
    }
    return false;
}
