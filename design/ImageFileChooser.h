#pragma once
// Where file dialogs start, and the file chooser for pictures: JPEG, PNG, PICT, GIF and TIFF
// files, by their type or the extension of their name.

#include "platform/files/Files.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"

// The picture folder that string list 129 names (from the application's folder), else the
// desktop folder, else the default folder; always some folder.
void GetInitialOpenFolder(FSSpec& outFolder);
// Lets the user choose a picture file; false when the chooser was cancelled.
Boolean ChooseQTImageFile(FSSpec& outFile);
// The chooser's item filter: folders, and files of a picture kind, are shown.
Boolean QTImageFileNavFilterProc(AEDesc* inItem, void* inInfo, void* inUserData, NavFilterModes inMode);
// Whether a file is of a picture kind the importers read.
Boolean IsQTImageFile(const FSSpec& inFile);
