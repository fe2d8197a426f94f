// The program's entry point: the window system, the application's resource files, then the
// application object and its event loop.

#include <cstdio>
#include <memory>
#include <string>

#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "app/ApplicationFacts.h"
#include "app/CApplication.h"
#include "app/CFailureReport.h"
#include "app/CStartupFailure.h"
#include "design/CORIJPrDrvLib.h"
#include "PowerPlantLibX/TWAIN/CTwainManager.h"
#include "platform/backend/Platform.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/files/SafeSave.h"
#include "platform/framework/LException.h"
#include "platform/framework/LGrowZone.h"
#include "platform/framework/UCursor.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/Fonts.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Windows.h"

namespace {

constexpr SInt16 kMissingResourceFileAlert = 257;
constexpr SInt16 kDamagedResourceFileAlert = 258;
constexpr SInt16 kStartupFailureAlert = 259;
constexpr SInt16 kNoJapaneseFontAlert = 260;
constexpr Size kGrowZoneReserve = 20000;
constexpr SInt16 kTwainIdentityStrings = 133;

// Start-up ended before the program ran: the install is incomplete or damaged.
constexpr int kStatusInstallDamaged = 1;
// A bad command line.
constexpr int kStatusBadOptions = 2;

void PrintUsage()
{
    std::printf("Usage: Quellmarin [OPTION]... [CARD FILE]...\n"
                "Makes New Year's greeting cards: address book, card design and printing.\n"
                "The first card file named that can be opened is opened at start.\n\n"
                "Options:\n%s\n"
                "An event script is a text file of input (mouse, keys, text, screenshots) that the\n"
                "program plays as if a user gave it; the commands are described in\n"
                "docs/event-scripts.md of the source.\n",
                backend::OptionsHelp().c_str());
}

void ShowAlert(SInt16 inAlertID, ConstStr255Param inParam)
{
    const UInt8 empty[] = {0};
    ParamText(inParam ? inParam : empty, empty, empty, empty);
    InitCursor();
    StopAlert(inAlertID, nullptr);
}

// The bundle's own resources hold what the alerts below need; without them nothing can be shown.
bool CheckApplicationResources()
{
    const OSErr err = resources::ApplicationResFileError();
    Str255 name;
    GetIndString(name, kAppStrings, kStrResourceFileName);
    if (err == noErr && name[0] != 0 && GetResource('ALRT', kMissingResourceFileAlert) != nullptr) return true;
    const std::string path = resources::ApplicationResFilePath();
    if (path.empty())
        std::fprintf(stderr, "Quellmarin: the program does not run from its bundle, so its own resource file "
                             "(Contents/Resources/Quellmarin.rsrc) cannot be found; reinstall Quellmarin\n");
    else
        std::fprintf(stderr, "Quellmarin: the application's own resource file \"%s\" %s; reinstall Quellmarin\n",
                     path.c_str(), err == fnfErr ? "is missing" : "is damaged");
    return false;
}

// Opens the resource file that 'STR#' 128 item 1 names, beside the bundle; shows the stop
// alert with its name when it is missing or damaged.
bool OpenApplicationResourceFile()
{
    Str255 name;
    GetIndString(name, kAppStrings, kStrResourceFileName);
    OSErr err = fnfErr;
    try {
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        GetAppDirID(vRefNum, dirID);
        Str255 path;
        pstr::Assign(path, std::string_view("::::"));
        pstr::Append(path, name);
        FSSpec spec;
        err = FSMakeFSSpec(vRefNum, dirID, path, &spec);
        if (err == noErr) {
            const ResFileRefNum ref = FSpOpenResFile(&spec, fsRdPerm);
            if (ref != kResFileNotOpened) {
                UseResFile(ref);
                return true;
            }
            err = ResError();
        }
    } catch (const LException& e) {
        err = static_cast<OSErr>(e.GetErrorCode());
    }
    const bool missing = err == fnfErr || err == dirNFErr || err == noErr;
    std::fprintf(stderr, "Quellmarin: the resource file \"%s\" %s\n", pstr::ToStd(name).c_str(),
                 missing ? "was not found" : "is damaged");
    ShowAlert(missing ? kMissingResourceFileAlert : kDamagedResourceFileAlert, name);
    return false;
}

// Said once at start: without a font for Japanese every text would be empty boxes.
void WarnWithoutJapaneseFont()
{
    if (qd::HaveJapaneseGlyphs()) return;
    std::fprintf(stderr, "Quellmarin: no font with Japanese characters was found (fontconfig); Japanese text "
                         "is shown as boxes. Install a Japanese font, for example the package fonts-ipaexfont.\n");
    InitCursor();
    CautionAlert(kNoJapaneseFontAlert, nullptr);
}

void ReportStartupFailure(SInt16 inWhat)
{
    Str255 what;
    GetIndString(what, kStartupFailureStrings, inWhat);
    std::fprintf(stderr, "Quellmarin: the program cannot start: a screen's view resource (item %d of 'STR#' %d) "
                         "could not be read\n", inWhat, kStartupFailureStrings);
    ShowAlert(kStartupFailureAlert, what);
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the platform names a folder or the window.
    InstallApplicationFacts();
    backend::Options options;
    std::string error;
    if (!backend::ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "Quellmarin: %s\nTry \"Quellmarin --help\" for the options.\n", error.c_str());
        return kStatusBadOptions;
    }
    if (options.help) {
        PrintUsage();
        return 0;
    }
    if (options.version) {
        std::printf("Quellmarin %s\n", QM_VERSION);
        return 0;
    }
    std::unique_ptr<backend::Platform> platform = backend::Platform::Start(options, &error);
    if (!platform) {
        std::fprintf(stderr, "Quellmarin: %s\n", error.c_str());
        return kStatusBadOptions;
    }
    InitWindows();
    // Runs that were killed could not clear up after themselves: their temporary folders, and
    // the new files of saves cut off before the rename.
    files::RemoveStaleTemporaryFolders();
    files::RemoveLeftoverSaves(files::UserDataFolderPath());
    files::RemoveLeftoverSaves(files::PreferencesFolderPath());

    if (!CheckApplicationResources() || !OpenApplicationResourceFile()) {
        ae::Reset();  // events still queued (a quit from the window system) go unanswered
        resources::CloseAllResFiles();
        return kStatusInstallDamaged;
    }
    WarnWithoutJapaneseFont();

    // The reserve lives to the end of the process.
    static LGrowZone growZone(kGrowZoneReserve);
    InitCursor();
    UCursor::SetArrow();
    UCursor::SetWatch();
    UQuickTime::Initialize();
    CTwainManager::GetManager().Initialize(kTwainIdentityStrings);
    CORIJPrDrvLib::Initialize();

    int status = 0;
    SInt16 failedScreen = 0;
    try {
        CApplication application;
        UCursor::SetArrow();
        ae::PostLaunchEvents(options.files);
        application.Run();
    } catch (const CStartupFailure& e) {
        failedScreen = e.GetWhat();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quellmarin: the program cannot start: %s\n", e.what());
        status = kStatusInstallDamaged;
    }
    if (failedScreen != 0) {
        // Shown once the application object is gone, from the bundle's own resources.
        ReportStartupFailure(failedScreen);
        status = kStatusInstallDamaged;
    }
    CORIJPrDrvLib::Finalize();
    try {
        CTwainManager::GetManager().Finalize();
    } catch (...) {
        // The scanner could not be closed: the end of the process closes it.
    }
    UQuickTime::Finalize();
    ae::Reset();
    // The resources that were loaded go with their files.
    resources::CloseAllResFiles();
    return status;
}
