/*
 * Asks the user for one picture file through Navigation Services and hands it back as an FSSpec.
 * ChooseQTImageFile gives the dialog QTImageFileNavFilterProc, which leaves the verdict on a file
 * to IsQTImageFile. A file counts as a picture when either its type or its extension is a known
 * one.
 */
#include "design/ImageFileChooser.h"

#include <cctype>
#include <string>

#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "card/InitialOpenFolder.h"
#include "platform/framework/LException.h"

namespace {

bool IsImageType(OSType inType)
{
    switch (inType) {
    case 'JPEG':
    case 'JFIF':
    case 'PNGf':
    case 'PNG ':
    case 'PICT':
    case 'GIFf':
    case 'GIF ':
    case 'TIFF':
        return true;
    default:
        return false;
    }
}

bool IsImageExtension(ConstStr255Param inName)
{
    Str255 ext;
    GetFileNameExtension(inName, ext);
    std::string e(reinterpret_cast<const char*>(ext + 1), ext[0]);
    // The known extensions are in lower case, so "Photo.JPG" must be lowered before it can match
    // ".jpg".
    for (char& ch : e) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* known : {".jpg", ".jpeg", ".jpe", ".png", ".pict", ".pct", ".pic", ".gif", ".tif", ".tiff"})
        if (e == known) return true;
    return false;
}

}  // namespace

Boolean IsQTImageFile(const FSSpec& inFile)
{
    OSType type = 0;
    // A file without a type, or with one not listed, still gets its chance by name.
    if (GetFileType(inFile, type) && IsImageType(type)) return true;
    return IsImageExtension(inFile.name);
}

Boolean QTImageFileNavFilterProc(AEDesc* inItem, void* inInfo, void*, NavFilterModes inMode)
{
    // True shows the item, so whatever the filter can't judge stays visible.
    if (inMode != kNavFilteringBrowserList || inItem == nullptr || inItem->descriptorType != typeFSS) return true;
    const auto* info = static_cast<const NavFileOrFolderInfo*>(inInfo);
    if (info && (info->isFolder || !info->visible)) return true;
    FSSpec spec;
    if (AEGetDescData(inItem, &spec, sizeof spec) != noErr) return true;
    return IsQTImageFile(spec);
}

Boolean ChooseQTImageFile(FSSpec& outFile)
{
    FSSpec folder;
    GetInitialOpenFolder(folder);
    AEDesc location;
    const bool haveLocation = AECreateDesc(typeFSS, &folder, sizeof folder, &location) == noErr;
    NavDialogOptions options;
    if (NavGetDefaultDialogOptions(&options) != noErr) {
        if (haveLocation) AEDisposeDesc(&location);
        Throw_(err_NilPointer);
    }
    options.dialogOptionFlags = 0x47;
    options.windowTitle[0] = 0;
    NavReplyRecord reply;
    const OSErr err = NavGetFile(haveLocation ? &location : nullptr, &reply, &options, nullptr, nullptr,
                                 NewNavObjectFilterUPP(QTImageFileNavFilterProc), nullptr, nullptr);
    // Released before err is looked at, so that cancel, failure and success all pass through here.
    if (haveLocation) AEDisposeDesc(&location);
    if (err == userCanceledErr) return false;
    ThrowIfOSErr_(err);
    AEKeyword keyword;
    DescType type;
    Size size = 0;
    // An invalid reply counts as a cancel. The result is kept in got so that the reply can be
    // disposed before anything is thrown.
    const OSErr got = reply.validRecord
        ? AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, &outFile, sizeof outFile, &size)
        : OSErr(userCanceledErr);
    NavDisposeReply(&reply);
    if (got == userCanceledErr) return false;
    ThrowIfOSErr_(got);
    return true;
}
