// Where a font's file is, as a file specification.

#include "platform/files/FileSystem.h"
#include "platform/qd/Fonts.h"

namespace qd {
bool FamilyExists(SInt16 family);
}

OSStatus FMGetFontContainer(FMFont font, FSSpec* container)
{
    if (!container) return paramErr;
    if (!qd::FamilyExists(static_cast<SInt16>(font))) return -10004;  // kFMInvalidFontErr
    std::string path = qd::FontFilePath(static_cast<SInt16>(font));
    if (path.empty()) return fnfErr;
    return files::FSSpecFromPath(path, container);
}
