/*
 * Tries the named folder, then the desktop, then the default directory, and stops at the first
 * that yields a file specification. The caller gets no error code, whichever step answers.
 */
#include "card/InitialOpenFolder.h"

#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "platform/core/PascalString.h"
#include "platform/files/Folders.h"
#include "platform/resources/Resources.h"

void GetInitialOpenFolder(FSSpec& outSpec)
{
    Str255 path;
    GetIndString(path, kInitialFolderStrings, 1);
    if (path[0] != 0) {
        pstr::Append(path, std::string_view(":"));
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        // An exception while finding the application's folder is swallowed, so the search goes on
        // to the desktop.
        try {
            GetAppDirID(vRefNum, dirID);
            if (FSMakeFSSpec(vRefNum, dirID, path, &outSpec) == noErr) return;
        } catch (...) {
        }
    }
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (FindFolder(kOnSystemDisk, kDesktopFolderType, kDontCreateFolder, &vRefNum, &dirID) == noErr &&
        FSMakeFSSpec(vRefNum, dirID, nullptr, &outSpec) == noErr)
        return;
    // Zero for both volume and directory means the default ones.
    FSMakeFSSpec(0, 0, nullptr, &outSpec);
}
