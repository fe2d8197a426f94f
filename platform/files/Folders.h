#pragma once
// The Folder Manager: the system's standard folders, mapped onto the user's XDG folders, named
// after the program (<name>, ApplicationFacts.h).
//   'pref'          Preferences: $XDG_CONFIG_HOME/<name>
//   'temp', 'utmp'  Temporary items: a private folder of this run (mode 0700, unpredictable name
//                   after the user and the process: $TMPDIR/<name>-UID-PID-XXXXXX)
//   'asup'          the user's data folder: $XDG_DATA_HOME/<name>
//   'desk', 'dtop'  the desktop: $XDG_DESKTOP_DIR, else the folder user-dirs.dirs names
//                   (xdg-user-dirs), else ~/Desktop, else the home folder
//   'docs'          the user's documents: $XDG_DOCUMENTS_DIR, else user-dirs.dirs, else
//                   ~/Documents (made when asked for with creation)
//   'pdoc'          the user's pictures: $XDG_PICTURES_DIR, else user-dirs.dirs, else ~/Pictures
//                   (made when asked for with creation)
// Each of the user's folders counts only where it is an existing folder.

#include "platform/files/Files.h"

enum : OSType {
    kPreferencesFolderType = 'pref',
    kTemporaryFolderType = 'temp',
    kTemporaryItemsInUserDomainFolderType = 'utmp',
    kApplicationSupportFolderType = 'asup',
    kDesktopFolderType = 'desk',
    kUserDesktopFolderType = 'dtop',
    kDocumentsFolderType = 'docs',
    kPictureDocumentsFolderType = 'pdoc',
};

inline constexpr Boolean kCreateFolder = 1;
inline constexpr Boolean kDontCreateFolder = 0;

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID);
OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);

namespace files {

// Removes the temporary-items folders that earlier runs of this user left behind when they were
// ended by a signal or killed: only folders of the run pattern above, owned by the user, not
// links, whose process no longer exists. Answers how many were removed.
SInt32 RemoveStaleTemporaryFolders();

}  // namespace files
