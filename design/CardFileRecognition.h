#pragma once
// Telling a card file (CardFileFormat.h) from any other file, also when it was copied without
// its companion and so lost its recorded type.

#include "platform/files/Files.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"

// A card file by its recorded type; a file without one (mail, a download, a FAT stick or a plain
// copy drop the companion) by its name's extension or by its content.
bool IsCardFile(const FSSpec& inFile);

// Whether the data fork holds a card file's beginning: the identifier, the version and
// orientation words, the print record's length and the display-object stream's tag and length,
// which the file holds.
bool HasCardFileContent(const FSSpec& inFile);

// The file chooser's item filter for card files: folders, and files IsCardFile takes.
Boolean CardFileNavFilterProc(AEDesc* inItem, void* inInfo, void* inUserData, NavFilterModes inMode);
