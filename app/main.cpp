// The program's entry point: the window system, the application's resource file, then the
// application object and its event loop.

#include <cstdio>
#include <memory>
#include <string>

#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "app/CApplication.h"
#include "app/CFailureReport.h"
#include "platform/backend/Platform.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LException.h"
#include "platform/framework/LGrowZone.h"
#include "platform/framework/UCursor.h"
#include "platform/framework/UUtilities.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Windows.h"

namespace {

constexpr SInt16 kMissingResourceFileAlert = 257;
constexpr Size kGrowZoneReserve = 20000;

// Opens the resource file that 'STR#' 128 item 1 names, beside the bundle; shows the stop
// alert with its name when it cannot be opened.
bool OpenApplicationResourceFile()
{
    Str255 name;
    GetIndString(name, kAppStrings, kStrResourceFileName);
    bool opened = false;
    try {
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        GetAppDirID(vRefNum, dirID);
        Str255 path;
        pstr::Assign(path, std::string_view("::::"));
        pstr::Append(path, name);
        FSSpec spec;
        if (FSMakeFSSpec(vRefNum, dirID, path, &spec) == noErr) {
            const ResFileRefNum ref = FSpOpenResFile(&spec, fsRdPerm);
            if (ref != kResFileNotOpened) {
                UseResFile(ref);
                opened = true;
            }
        }
    } catch (const LException&) {
    }
    if (!opened) {
        const UInt8 empty[] = {0};
        ParamText(name, empty, empty, empty);
        InitCursor();
        StopAlert(kMissingResourceFileAlert, nullptr);
    }
    return opened;
}

}  // namespace

int main(int argc, char** argv)
{
    backend::Options options;
    std::string error;
    if (!backend::ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "Quellmarin: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<backend::Platform> platform = backend::Platform::Start(options, &error);
    if (!platform) {
        std::fprintf(stderr, "Quellmarin: %s\n", error.c_str());
        return 2;
    }
    InitWindows();

    if (!OpenApplicationResourceFile()) {
        ae::Reset();  // events still queued (a quit from the window system) go unanswered
        resources::CloseAllResFiles();
        return 0;
    }

    // The reserve lives to the end of the process.
    static LGrowZone growZone(kGrowZoneReserve);
    InitCursor();
    UCursor::SetArrow();
    UCursor::SetWatch();
    UQuickTime::Initialize();

    int status = 0;
    try {
        CApplication application;
        UCursor::SetArrow();
        ae::PostLaunchEvents(options.files);
        application.Run();
    } catch (const std::exception& e) {
        // The application object could not be built: its windows' resources are damaged.
        std::fprintf(stderr, "Quellmarin: the program cannot start: %s\n", e.what());
        status = 1;
    }
    UQuickTime::Finalize();
    ae::Reset();
    // The resources that were loaded go with their files.
    resources::CloseAllResFiles();
    return status;
}
