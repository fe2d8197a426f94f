#include "app/CApplication.h"

#include <cstdio>
#include <filesystem>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "app/CFailureReport.h"
#include "app/RegisterClasses.h"
#include "card/RegisterDisplayObjects.h"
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

    CDODesignerList::sList.Add(new CDORectGhostDesigner);
    CDODesignerList::sList.Add(new CDOClipRectGhostDesigner);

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
    LWindow* splash = LWindow::CreateWindow(kSplashWindowID, this);
    if (splash == nullptr) Throw_(err_NilPointer);
    splash->Show();
    splash->UpdatePort();
    QDFlushPortBuffer(GetWindowPort(splash->GetMacWindow()), nullptr);
    const UInt32 shownAt = TickCount();

    try {
        LWindow* window = LWindow::CreateWindow(kMainWindowID, this);
        mMainWindow = dynamic_cast<CMainWindow*>(window);
        if (mMainWindow == nullptr) {
            delete window;
            Throw_(err_NilPointer);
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
        // The window system asks the program to close (its window was closed).
        if (events::QuitRequested() && !mAskingToQuit) {
            events::ClearQuitRequest();
            ProcessCommand(cmd_Quit, nullptr);
        }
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
}

void CApplication::EventHighLevel(const EventRecord& inMacEvent) { UAppleEventsMgr::ProcessAppleEvent(inMacEvent); }

void CApplication::HandleAppleEvent(const AppleEvent& inAppleEvent, AppleEvent&, AEDesc&, SInt32 inAENumber)
{
    if (inAENumber == ae_OpenDoc) {
        FSSpec spec;
        if (GetFirstDocument(inAppleEvent, spec) && mMainWindow) mMainWindow->OpenFile(spec);
        return;
    }
    // A quit asked for while the question is already up is the same quit.
    if (inAENumber == ae_Quit && mAskingToQuit) return;
    UAppleEventsMgr::HandleRequiredEvent(*this, inAENumber);
}

Boolean CApplication::ObeyCommand(CommandT inCommand, void* ioParam)
{
    if (inCommand == cmd_PageSetup) {
        StDesktopDeactivator deactivator;
        LPrintSpec& spec = UPrinting::GetAppPrintSpec();
        StPrintSession session(spec);
        // The command is handled whether or not the user confirmed.
        if (UPrinting::AskPageSetup(spec) && mMainWindow) mMainWindow->Refresh();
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

Boolean CApplication::AttemptQuitSelf(SInt32)
{
    if (mAskingToQuit) return false;
    mAskingToQuit = true;
    SInt32 answer = 0;
    try {
        answer = MessageBoxRes(kAppStrings, kStrQuitQuestion, nullptr, kMBKindOKCancel | kMBIconCaution);
    } catch (...) {
        mAskingToQuit = false;
        throw;
    }
    mAskingToQuit = false;
    if (answer != msg_OK) return false;
    if (mMainWindow) mMainWindow->UpdatePort();
    return true;
}

void CApplication::ShowAboutBox()
{
    CTSMDialogHandler dialog(kAboutBoxID, this);
    dialog.GetDialog()->Show();
    while (dialog.DoDialog() != msg_OK) {
    }
}
