#pragma once
// The greeting side as an image: a site drawn offscreen as it prints (without handles and the
// grey frames), and written as a JPEG at 300 dpi or a PICT at 72 dpi.

#include "platform/files/Files.h"
#include "platform/framework/LGWorld.h"

class CSiteView;

// A new image (the caller's) of the site drawn at its frame size, as printed.
LGWorld* MakeObjectImage(CSiteView& inSite, SInt32 inDepth);

// The print copy of the site (the card's real size in points) rescaled to 300 dpi and written
// as a JPEG that records its resolution; the file is replaced only once the new one is whole.
// Failures are thrown.
void SaveSiteToJpeg(CSiteView& inSite, const FSSpec& inFile);
// The print copy at 72 dpi as a PICT file, replaced the same way.
void SaveSiteToPict(CSiteView& inSite, const FSSpec& inFile);

// 300 / 72: printer dots per point of the JPEG export.
inline constexpr double kJpegExportScale = 4.166666666666667;
