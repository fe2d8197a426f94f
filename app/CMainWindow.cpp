#include "app/CMainWindow.h"

#include <string>
#include <string_view>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "PowerPlantLibX/Panes/TPane.h"
#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "app/CStartupFailure.h"
#include "design/CNewYearsCardView.h"
#include "design/CardFileRecognition.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/core/SysBeep.h"
#include "platform/files/Folders.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LException.h"
#include "platform/framework/LFileStream.h"
#include "platform/framework/UCursor.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Windows.h"

namespace {

constexpr ResIDT kPictureFolderStrings = 129;
constexpr ResIDT kDocumentStrings = 140;
constexpr SInt16 kStrDamagedCardFile = 5;
constexpr PaneIDT kOrientationControl = 'Port';
constexpr PaneIDT kSampleNamePane = 'sFil';
constexpr SInt16 kSampleFolderDepth = 8;
// ファイルが見つかりませんでした。
constexpr std::string_view kFileNotFound =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5"
    "\x82\xB5\x82\xBD\x81\x42";

bool sFirstActivation = true;

// The picture folder that string list 129 names is part of the install: its path is taken from
// the application's folder.
OSErr MakePictureFolderSpec(ConstStr255Param inPath, FSSpec& outSpec)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    try {
        GetAppDirID(vRefNum, dirID);
    } catch (...) {
        return fnfErr;
    }
    return FSMakeFSSpec(vRefNum, dirID, inPath, &outSpec);
}

void ShowFileNotFound()
{
    Str255 text;
    pstr::Assign(text, kFileNotFound);
    MessageBox(text);
}

// The card design view is the switched view of class 'NYCV'.
// The message of a card file that cannot be read, naming it.
void ShowDamagedCardFile(const FSSpec& inSpec)
{
    Str255 message;
    GetIndString(message, kDocumentStrings, kStrDamagedCardFile);
    FillMessage(message, message, {pstr::View(inSpec.name)});
    MessageBox(message, nullptr, kMBKindOK | kMBIconCaution);
}

LView* CardDesignView(CViewSwitcher& inSwitcher)
{
    LView* view = inSwitcher.GetCurrentView();
    if (view == nullptr || inSwitcher.GetCurrentViewID() != kCardDesignViewID) return nullptr;
    return dynamic_cast<LCommander*>(view) ? view : nullptr;
}

}  // namespace

CMainWindow::CMainWindow(LStream* inStream) : LWindow(inStream) {}

CMainWindow::~CMainWindow()
{
    // The views are sub-panes and go with the window; the switcher only forgets them.
    mSwitcher.reset();
}

void CMainWindow::ResetFirstActivation() { sFirstActivation = true; }

void CMainWindow::FinishCreateSelf()
{
    mSwitcher = std::make_unique<CViewSwitcher>(this, this);
    if (!mSwitcher) Throw_(err_NilPointer);
    mSwitcher->Add(kStartMenuViewID);
    mSwitcher->Add(kAddressBookViewID);
    mSwitcher->Add(kDesignStartViewID);
    mSwitcher->Add(kCardDesignViewID);
}

void CMainWindow::ActivateSelf()
{
    LWindow::ActivateSelf();
    if (sFirstActivation) {
        sFirstActivation = false;
        try {
            SwitchView(kStartMenuViewID);
        } catch (...) {
            // Without the start menu the program has nothing to offer.
            throw CStartupFailure(kStartupStartMenu);
        }
    }
}

bool CMainWindow::SwitchView(SInt16 inViewID)
{
    // A refusal, or a save that fails, keeps the view shown as it is.
    if (auto* shown = dynamic_cast<LCommander*>(mSwitcher->GetCurrentView());
        shown && mSwitcher->GetCurrentViewID() != inViewID) {
        if (!shown->AttemptQuit(kAEAsk)) return false;
        // What a question covered is drawn again before the next view is built.
        UpdatePort();
    }
    UCursor::SetWatch();
    mSwitcher->SwitchByViewID(inViewID, true);
    if (LView* view = mSwitcher->GetCurrentView()) view->Show();
    // Clicks and keys given during the switch are not for the new view. Only those: an update,
    // an activation or a quit that arrives now must still be seen.
    FlushEvents(mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask, 0);
    UCursor::SetArrow();
    return true;
}

Boolean CMainWindow::OpenFile(const FSSpec& inSpec) { return LoadCardFile(inSpec); }

Boolean CMainWindow::LoadCardFile(const FSSpec& inSpec)
{
    LFileStream file(inSpec);
    file.OpenDataFork(fsRdPerm);
    const SInt16 previous = mSwitcher ? mSwitcher->GetCurrentViewID() : 0;
    // A design on screen is replaced by the file: it is asked about first, as any view left.
    if (auto* shown = dynamic_cast<LCommander*>(CardDesignView(*mSwitcher))) {
        if (!shown->AttemptQuit(kAEAsk)) return false;
        UpdatePort();
    } else if (!SwitchView(kCardDesignViewID)) {
        return false;
    }
    auto* card = dynamic_cast<CNewYearsCardView*>(CardDesignView(*mSwitcher));
    if (card == nullptr) Throw_(err_AssertFailed);
    try {
        card->LoadFromStream(file);
    } catch (...) {
        // The file is left as it is, and no empty design stands in its name.
        if (previous != 0 && previous != kCardDesignViewID) SwitchView(previous);
        ShowDamagedCardFile(inSpec);
        return true;
    }
    // The rest of the design opened; pictures whose data is damaged are named.
    card->ReportUnreadablePictures();
    return true;
}

void CMainWindow::ChooseAndOpenFile()
{
    AEDesc location;
    bool haveLocation = false;
    Str255 folderPath;
    GetIndString(folderPath, kPictureFolderStrings, 1);
    FSSpec folder;
    if (folderPath[0] && MakePictureFolderSpec(folderPath, folder) == noErr && ExistDirectory(folder)) {
        haveLocation = AECreateDesc(typeFSS, &folder, sizeof folder, &location) == noErr;
    } else {
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        if (FindFolder(kOnSystemDisk, kDesktopFolderType, kCreateFolder, &vRefNum, &dirID) == noErr &&
            FSMakeFSSpec(vRefNum, dirID, nullptr, &folder) == noErr)
            haveLocation = AECreateDesc(typeFSS, &folder, sizeof folder, &location) == noErr;
    }

    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    options.dialogOptionFlags &= ~kNavAllowMultipleFiles;
    NavReplyRecord reply;
    // Card files by their type, or, copied without their companion, by their name or content.
    const OSErr err = NavGetFile(haveLocation ? &location : nullptr, &reply, &options, nullptr, nullptr,
                                 NewNavObjectFilterUPP(CardFileNavFilterProc), nullptr, nullptr);
    if (haveLocation) AEDisposeDesc(&location);
    if (err == userCanceledErr) return;
    ThrowIfOSErr_(err);
    FSSpec chosen;
    AEKeyword keyword;
    DescType type;
    Size size = 0;
    const OSErr got = reply.validRecord
        ? AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, &chosen, sizeof chosen, &size)
        : OSErr(userCanceledErr);
    NavDisposeReply(&reply);
    if (got == userCanceledErr) return;
    ThrowIfOSErr_(got);
    LoadCardFile(chosen);
}

void CMainWindow::StartBlankDesign()
{
    TPane<LControl> orientation(this, kOrientationControl, false);
    const SInt16 pageOrientation = orientation.Assigned() && orientation->GetValue() == 1 ? 0 : 1;
    if (!SwitchView(kCardDesignViewID)) return;
    auto* card = dynamic_cast<CNewYearsCardView*>(CardDesignView(*mSwitcher));
    if (card == nullptr) Throw_(err_AssertFailed);
    card->SetPageOrientation(pageOrientation);
}

void CMainWindow::StartSampleDesign()
{
    Str255 sample;
    GetDescriptorForPaneID(kSampleNamePane, sample);
    // The name comes from the view, but it is joined into a path: a separator would leave the
    // picture folder.
    for (UInt8 i = 1; i <= sample[0]; ++i)
        if (sample[i] == ':' || sample[i] == '/') {
            ShowFileNotFound();
            return;
        }

    Str255 folderPath;
    GetIndString(folderPath, kPictureFolderStrings, 1);
    pstr::Append(folderPath, std::string_view(":"));
    FSSpec folder;
    if (sample[0] == 0 || MakePictureFolderSpec(folderPath, folder) != noErr) {
        ShowFileNotFound();
        return;
    }
    CTArray<FSSpec> folders;
    CDirIterator::MakeFileList(folders, folder, 'yyyy', 'xxxx', kSampleFolderDepth, true);
    FSSpec found{};
    bool haveFile = false;
    for (SInt32 i = 0; i < static_cast<SInt32>(folders.GetCount()) && !haveFile; ++i) {
        SInt32 dirID = 0;
        if (!DirIDFromFSSpec(folders[i], dirID)) continue;
        for (std::string_view ext : {std::string_view(".PNG"), std::string_view(".JPG")}) {
            Str255 name;
            pstr::Copy(name, sample);
            pstr::Append(name, ext);
            FSSpec candidate;
            if (FSMakeFSSpec(folders[i].vRefNum, dirID, name, &candidate) == noErr && ExistFile(candidate)) {
                found = candidate;
                haveFile = true;
                break;
            }
        }
    }
    if (!haveFile) {
        ShowFileNotFound();
        return;
    }
    if (!SwitchView(kCardDesignViewID)) return;
    auto* card = dynamic_cast<CNewYearsCardView*>(CardDesignView(*mSwitcher));
    if (card == nullptr) Throw_(err_AssertFailed);
    card->SetPageOrientation(card->PictDirection(found));
    card->LoadPictObject(found);
}

Boolean CMainWindow::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_Open: ChooseAndOpenFile(); return true;
    case cmd_AddressBook: SwitchView(kAddressBookViewID); return true;
    case cmd_StartMenu: SwitchView(kStartMenuViewID); return true;
    case cmd_NewYearsCard: SwitchView(kDesignStartViewID); return true;
    case cmd_BlankDesign: StartBlankDesign(); return true;
    case cmd_SampleDesign: StartSampleDesign(); return true;
    default: return LWindow::ObeyCommand(inCommand, ioParam);
    }
}

void CMainWindow::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                    Str255 outName)
{
    switch (inCommand) {
    case cmd_Open:
        // The start menu and the design-side start view offer a saved design.
        outEnabled = mSwitcher && (mSwitcher->GetCurrentViewID() == kStartMenuViewID ||
                                   mSwitcher->GetCurrentViewID() == kDesignStartViewID);
        outUsesMark = false;
        break;
    case cmd_AddressBook:
    case cmd_StartMenu:
    case cmd_NewYearsCard: {
        outEnabled = true;
        // The item of the screen shown carries the check mark; the design is the screen the
        // design-side start view leads to.
        const ResIDT shown = mSwitcher ? mSwitcher->GetCurrentViewID() : 0;
        const bool marked = inCommand == cmd_AddressBook ? shown == kAddressBookViewID
                          : inCommand == cmd_StartMenu   ? shown == kStartMenuViewID
                                                         : shown == kDesignStartViewID || shown == kCardDesignViewID;
        outUsesMark = true;
        outMark = marked ? checkMark : noMark;
        break;
    }
    case cmd_BlankDesign:
        // The design-side start view's button.
        outEnabled = mSwitcher && mSwitcher->GetCurrentViewID() == kDesignStartViewID;
        outUsesMark = false;
        break;
    default:
        LWindow::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        break;
    }
}

void CMainWindow::ClickInContent(const EventRecord& inMacEvent)
{
    if (LWindow::FetchWindowObject(FrontWindow()) == nullptr) {
        SysBeep(1);
        return;
    }
    LWindow::ClickInContent(inMacEvent);
}
