#include "app/CApplication.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "app/CFailureReport.h"
#include "app/CStartupFailure.h"
#include "app/RegisterClasses.h"
#include "app/CAddrBookView.h"
#include "app/CAddrListView.h"
#include "design/CardFileRecognition.h"
#include "design/NetPrint.h"
#include "design/RegisterDisplayObjects.h"
#include "card/CDOPicture.h"
#include "card/PrintUtils.h"
#include "crop/CClipImageDlg.h"
#include "crop/CDOClipRectGhostDesigner.h"
#include "crop/CDODesignerList.h"
#include "crop/CDORectGhostDesigner.h"
#include "platform/core/PascalString.h"
#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/framework/LException.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UFrameworkClasses.h"
#include "platform/framework/UUtilities.h"
#include "platform/framework/LPrintSpec.h"
#include "platform/framework/UPrinting.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "widgets/CWheelScrollAttachment.h"

namespace {

// :Velkorin2006TempDir
constexpr std::string_view kNetPrintFolderName = "Velkorin2006TempDir";

void CreateNetPrintTempFolder()
{
    FSSpec folder;
    if (GetNetPrintTempFolder(folder) == fnfErr) {
        SInt32 dirID = 0;
        FSpDirCreate(&folder, smSystemScript, &dirID);
    }
}

void DeleteNetPrintTempFolder() noexcept
{
    try {
        FSSpec folder;
        if (GetNetPrintTempFolder(folder) != noErr) return;
        std::string path;
        if (files::PathFromFSSpec(folder, path) != noErr) return;
        std::error_code ignored;
        // remove_all never follows a link out of the folder.
        std::filesystem::remove_all(path, ignored);
    } catch (...) {
    }
}

}  // namespace

OSErr GetNetPrintTempFolder(FSSpec& outSpec)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    const OSErr err = FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID);
    if (err != noErr) return err;
    Str255 name;
    pstr::Assign(name, kNetPrintFolderName);
    return FSMakeFSSpec(vRefNum, dirID, name, &outSpec);
}

bool GetFirstDocument(const AppleEvent& inAppleEvent, FSSpec& outSpec)
{
    AEDescList list;
    ThrowIfOSErr_(AEGetParamDesc(&inAppleEvent, keyDirectObject, typeAEList, &list));
    struct StDisposer {
        AEDesc& d;
        ~StDisposer() { AEDisposeDesc(&d); }
    } dispose{list};
    SInt32 count = 0;
    ThrowIfOSErr_(AECountItems(&list, &count));
    if (count < 1) return false;
    AEKeyword keyword;
    DescType type;
    Size size = 0;
    ThrowIfOSErr_(AEGetNthPtr(&list, 1, typeFSS, &keyword, &type, &outSpec, sizeof outSpec, &size));
    return true;
}

namespace {

// 'STR#' 140: why a document named at launch could not be opened, with ^0 for its name.
constexpr ResIDT kDocumentStrings = 140;
enum : SInt16 { kDocNotFound = 1, kDocIsFolder = 2, kDocNotCardFile = 3, kDocNotReadable = 4 };

// The name of the list's item as the user gave it, in Shift-JIS (also for a file that is not there).
std::string ItemName(const AEDescList& inList, SInt32 inIndex)
{
    char path[1024];
    Size size = 0;
    AEKeyword keyword;
    DescType type;
    if (AEGetNthPtr(&inList, inIndex, typeUTF8Text, &keyword, &type, path, sizeof path - 1, &size) != noErr) return {};
    std::string utf8(path, static_cast<std::size_t>(std::min<Size>(size, sizeof path - 1)));
    while (utf8.size() > 1 && utf8.back() == '/') utf8.pop_back();
    const auto slash = utf8.rfind('/');
    return cp932::FromUTF8(slash == std::string::npos ? utf8 : utf8.substr(slash + 1));
}

void ShowDocumentMessage(SInt16 inWhy, const std::string& inName)
{
    Str255 message;
    GetIndString(message, kDocumentStrings, inWhy);
    FillMessage(message, message, {inName});
    MessageBox(message);
}

// Why the file cannot be opened as a card file, or 0 when it can be tried.
SInt16 WhyNotOpenable(const FSSpec& inSpec)
{
    if (ExistDirectory(inSpec)) return kDocIsFolder;
    if (!ExistFile(inSpec)) return kDocNotFound;
    if (!IsCardFile(inSpec)) return kDocNotCardFile;
    SInt16 ref = 0;
    const OSErr err = FSpOpenDF(&inSpec, fsRdPerm, &ref);
    if (err != noErr) return err == fnfErr ? kDocNotFound : kDocNotReadable;
    FSClose(ref);
    return 0;
}

}  // namespace

void CApplication::OpenDocuments(const AppleEvent& inAppleEvent)
{
    AEDescList list;
    ThrowIfOSErr_(AEGetParamDesc(&inAppleEvent, keyDirectObject, typeAEList, &list));
    struct StDisposer {
        AEDesc& d;
        ~StDisposer() { AEDisposeDesc(&d); }
    } dispose{list};
    SInt32 count = 0;
    ThrowIfOSErr_(AECountItems(&list, &count));
    for (SInt32 i = 1; i <= count; ++i) {
        FSSpec spec;
        AEKeyword keyword;
        DescType type;
        Size size = 0;
        const OSErr err = AEGetNthPtr(&list, i, typeFSS, &keyword, &type, &spec, sizeof spec, &size);
        SInt16 why = 0;
        if (err == fnfErr || err == dirNFErr || err == nsvErr || err == bdNamErr) why = kDocNotFound;
        else if (err != noErr) ThrowIfOSErr_(err);
        else why = WhyNotOpenable(spec);
        if (why != 0) {
            ShowDocumentMessage(why, ItemName(list, i));
            continue;
        }
        // The first card file is opened; further documents are left, as a second one always is.
        if (mMainWindow) mMainWindow->OpenFile(spec);
        return;
    }
}

CApplication::CApplication()
{
    RegisterFrameworkClasses();
    RegisterAppearanceClasses();
    RegisterAllCustomClasses();
    RegisterAllDisplayObjects();
    UAppleEventsMgr::InstallRequiredHandlers(this);
    // The wheel scrolls whatever lies under the mouse in any window; the application owns it.
    AddAttachment(new CWheelScrollAttachment);
    // Typing in any field is undone through the one undoer at the top of the chain.
    AddAttachment(new LUndoer);

    // The card view's order reaches the address book through these.
    SNetPrintHooks hooks;
    hooks.setPickerMode = [](UInt8 inOn) { gTellomarMode = inOn; };
    hooks.bookDocument = [](LPane* inBook) -> CAddressDoc* {
        auto* book = dynamic_cast<CAddrBookView*>(inBook);
        return book ? book->GetDocument() : nullptr;
    };
    SetNetPrintHooks(hooks);

    CDODesignerList::sList.Add(new CDORectGhostDesigner);
    CDODesignerList::sList.Add(new CDOClipRectGhostDesigner);
    // A picture on the card opens the crop editor on a double click.
    CDOPicture::SetClipDialog(&DlgClipImage);

    if (IsSmallScreen(GetMainScreenBounds())) {
        mMenuBarHider = std::make_unique<CMenuBarHider>();
        mMenuBarHider->Hide();
        mMenuBarHider->StartRepeating();
    }
    CreateNetPrintTempFolder();
    ShowSplashThenMainWindow();
}

void CApplication::ShowSplashThenMainWindow()
{
    LWindow* splash = nullptr;
    try {
        splash = LWindow::CreateWindow(kSplashWindowID, this);
    } catch (...) {
        throw CStartupFailure(kStartupSplashWindow);
    }
    if (splash == nullptr) throw CStartupFailure(kStartupSplashWindow);
    splash->Show();
    splash->UpdatePort();
    QDFlushPortBuffer(GetWindowPort(splash->GetMacWindow()), nullptr);
    const UInt32 shownAt = TickCount();

    try {
        LWindow* window = nullptr;
        try {
            window = LWindow::CreateWindow(kMainWindowID, this);
        } catch (...) {
            throw CStartupFailure(kStartupMainWindow);
        }
        mMainWindow = dynamic_cast<CMainWindow*>(window);
        if (mMainWindow == nullptr) {
            delete window;
            throw CStartupFailure(kStartupMainWindow);
        }
        Str255 title;
        GetIndString(title, kTitleStrings, 1);
        mMainWindow->SetDescriptor(title);

        // The splash stays at least a second. Input is taken in but not handled meanwhile,
        // so the screen stays live.
        while (TickCount() - shownAt < kSplashTicks) events::Pump(true);
    } catch (...) {
        delete splash;
        throw;
    }
    delete splash;
    mMainWindow->Show();
}

CApplication::~CApplication()
{
    if (mMainWindow) mMainWindow->DoClose();
    mMainWindow = nullptr;
    mMenuBarHider.reset();
    UnregisterAllDisplayObjects();
    CDODesignerList::sList.Flush();
    UAppleEventsMgr::InstallRequiredHandlers(nullptr);
    DeleteNetPrintTempFolder();
}

void CApplication::ReportFailure(std::exception_ptr inFailure)
{
    Str255 text;
    GetFailureMessage(inFailure, text);
    MessageBox(text, nullptr, 0, 0, LCommander::GetTopCommander());
}

void CApplication::ProcessNextEvent()
{
    try {
        CTSMApplication::ProcessNextEvent();
    } catch (const CStartupFailure&) {
        // A screen of the start could not be built: there is nothing to go on with.
        throw;
    } catch (...) {
        try {
            ReportFailure(std::current_exception());
        } catch (const std::exception& e) {
            // The message box itself failed (its resources are gone): nothing more can be shown.
            std::fprintf(stderr, "Quellmarin: a failure could not be shown: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Quellmarin: a failure could not be shown\n");
        }
        LCommander::SetUpdateCommandStatus(true);
        if (GetState() == programState_ProcessingEvents) UpdateMenus();
    }
    // The system asks the program to end (a signal); a dialog that was open has ended as
    // cancelled on the way here.
    if (events::TerminationRequested() && GetState() != programState_Quitting) EndOnRequest();
}

void CApplication::EndOnRequest()
{
    try {
        // The views save what they keep, as when they are left; the quit question is not asked.
        if (!AttemptQuit(kAEYes)) std::fprintf(stderr, "Quellmarin: a view could not be left as asked; ending\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quellmarin: saving before the end failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Quellmarin: saving before the end failed\n");
    }
    SetState(programState_Quitting);
}

void CApplication::EventHighLevel(const EventRecord& inMacEvent) { UAppleEventsMgr::ProcessAppleEvent(inMacEvent); }

void CApplication::HandleAppleEvent(const AppleEvent& inAppleEvent, AppleEvent&, AEDesc&, SInt32 inAENumber)
{
    if (inAENumber == ae_OpenDoc) {
        OpenDocuments(inAppleEvent);
        return;
    }
    if (inAENumber == ae_Quit) {
        // The window system's close has reached the quit path; the next close asks again.
        events::ClearQuitRequest();
        // A quit asked for while the question is already up is the same quit.
        if (mAskingToQuit || GetState() == programState_Quitting) return;
    }
    UAppleEventsMgr::HandleRequiredEvent(*this, inAENumber);
}

Boolean CApplication::ObeyCommand(CommandT inCommand, void* ioParam)
{
    if (inCommand == cmd_PageSetup) {
        StDesktopDeactivator deactivator;
        LPrintSpec& spec = UPrinting::GetAppPrintSpec();
        StPrintSession session(spec);
        // The command is handled whether or not the user confirmed.
        if (UPrinting::AskPageSetup(spec)) {
            // The sites read the new paper and printable area when they next ask.
            ClearPaperRect();
            ClearPageRect();
            if (mMainWindow) mMainWindow->Refresh();
        }
        return true;
    }
    return CTSMApplication::ObeyCommand(inCommand, ioParam);
}

void CApplication::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                     Str255 outName)
{
    if (inCommand == cmd_PageSetup) {
        outEnabled = true;
        outUsesMark = false;
        return;
    }
    CTSMApplication::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

SInt32 CApplication::AskQuitSelf()
{
    if (mAskingToQuit) return kAECancel;
    mAskingToQuit = true;
    SInt32 answer = 0;
    try {
        answer = MessageBoxRes(kAppStrings, kStrQuitQuestion, nullptr, kMBKindOKCancel | kMBIconCaution);
    } catch (...) {
        mAskingToQuit = false;
        throw;
    }
    mAskingToQuit = false;
    return answer == msg_OK ? kAEYes : kAECancel;
}

Boolean CApplication::AttemptQuitSelf(SInt32 inSaveOption)
{
    if (inSaveOption == kAEAsk && AskQuitSelf() != kAEYes) return false;
    // A book left unsaved is saved now, or the user chooses again.
    if (!CAddrBookView::LeaveKeptBook()) return false;
    // The window is drawn again without the question before the program ends.
    if (mMainWindow && !events::TerminationRequested()) mMainWindow->UpdatePort();
    return true;
}

void CApplication::ShowAboutBox()
{
    CTSMDialogHandler dialog(kAboutBoxID, this);
    dialog.GetDialog()->Show();
    for (;;) {
        // OK, Return or Escape; an end asked for by the system leaves it as cancelled.
        const MessageT message = dialog.DoDialog();
        if (message == msg_OK || message == msg_Cancel) break;
    }
}
