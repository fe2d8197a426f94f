#pragma once
// The folder where the file choosers start: the picture folder that 'STR#' 129 item 1 names
// (relative to the application's folder), else the desktop, else the default folder.

#include "platform/files/Files.h"
#include "platform/framework/FrameworkTypes.h"

inline constexpr ResIDT kInitialFolderStrings = 129;

void GetInitialOpenFolder(FSSpec& outSpec);
