#pragma once
// The file chooser for pictures: JPEG, PNG, PICT, GIF and TIFF files, by their type or the
// extension of their name. It starts where every file chooser does (card/InitialOpenFolder.h).

#include "platform/files/Files.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"

// Lets the user choose a picture file; false when the chooser was cancelled.
Boolean ChooseQTImageFile(FSSpec& outFile);
// The chooser's item filter: folders, and files of a picture kind, are shown.
Boolean QTImageFileNavFilterProc(AEDesc* inItem, void* inInfo, void* inUserData, NavFilterModes inMode);
// Whether a file is of a picture kind the importers read.
Boolean IsQTImageFile(const FSSpec& inFile);
