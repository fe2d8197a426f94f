/*
 * Reads an image through a QuickTime importer when one can be had, and otherwise by the file's
 * type as a PICT or JPEG file. GetNaturalBounds may have to load the whole picture to learn its
 * size; it then keeps it, and the next GetAsPicture hands that one over instead of reading again.
 * Loading from a handle clears the file first, so there is no file to fall back on.
 */
#include "PowerPlantLibX/Utilities/CGraphicsImporter.h"

#include "PowerPlantLibX/Utilities/CJPEGImage.h"
#include "PowerPlantLibX/Utilities/CPictInfo.h"
#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "platform/core/Gestalt.h"
#include "platform/framework/LException.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/QuickDraw.h"

bool CGraphicsImporter::sInitialized = false;
SInt32 CGraphicsImporter::sQuickTimeVersion = 0;
bool CGraphicsImporter::sUsable = false;

void CGraphicsImporter::Initialize()
{
    if (sInitialized) return;
    // Set before the tests, so a machine without QuickTime is not asked again.
    sInitialized = true;
    if (!UEnvironment::HasFeature(env_HasQuickTime)) return;
    if (Gestalt(gestaltQuickTimeVersion, &sQuickTimeVersion) != noErr) sQuickTimeVersion = 0;
    // Compared unsigned; the smallest version that passes is 0x02508000.
    sUsable = static_cast<UInt32>(sQuickTimeVersion) > 0x02507FFFu;
}

CGraphicsImporter::CGraphicsImporter() { Initialize(); }

CGraphicsImporter::CGraphicsImporter(const FSSpec& inFile) : mFile(inFile)
{
    Initialize();
    if (sUsable) {
        GraphicsImportComponent gi = nullptr;
        // A file without an importer is no error: mImporter stays null and GetAsPicture tries the
        // file itself.
        if (GetGraphicsImporterForFile(&mFile, &gi) == noErr) mImporter = gi;
    }
}

CGraphicsImporter::~CGraphicsImporter() { Dispose(); }

void CGraphicsImporter::Dispose()
{
    if (mCachedPicture) KillPicture(mCachedPicture);
    mCachedPicture = nullptr;
    if (mImporter) CloseComponent(mImporter);
    mImporter = nullptr;
    mFile = FSSpec{};
}

void CGraphicsImporter::LoadFromHandle(Handle inData, OSType inType)
{
    Dispose();
    GraphicsImportComponent gi = nullptr;
    ThrowIfOSErr_(OpenADefaultComponent(GraphicsImporterComponentType, inType, &gi));
    ComponentResult err = GraphicsImportSetDataHandle(gi, inData);
    // The component is not in the member yet, so Dispose would not close it.
    if (err != noErr) {
        CloseComponent(gi);
        Throw_(err);
    }
    mImporter = gi;
}

PicHandle CGraphicsImporter::GetAsPicture(bool inUseTempMem)
{
    if (mCachedPicture) {
        PicHandle pict = mCachedPicture;
        // Cleared because the caller now owns the picture; otherwise Dispose would kill it a
        // second time.
        mCachedPicture = nullptr;
        return pict;
    }
    PicHandle pict = nullptr;
    if (mImporter && UEnvironment::HasFeature(env_HasQuickTime)) {
        ThrowIfOSErr_(GraphicsImportGetAsPicture(mImporter, &pict));
    } else {
        OSType type = 0;
        // An empty name means no file was given, as after LoadFromHandle or Dispose.
        if (mFile.name[0] == 0 || !GetFileType(mFile, type)) return nullptr;
        if (type == 'PICT') pict = LoadPictFile(mFile, inUseTempMem);
        else if (UEnvironment::HasFeature(env_HasQuickTime) && IsJPEGFile(mFile)) pict = LoadJPEGFile(mFile);
    }
    if (pict && !CPictInfo::IsValidPicture(pict)) {
        KillPicture(pict);
        pict = nullptr;
    }
    return pict;
}

void CGraphicsImporter::GetNaturalBounds(Rect& outBounds)
{
    outBounds = Rect{};
    try {
        if (mImporter) {
            if (GraphicsImportGetNaturalBounds(mImporter, &outBounds) != noErr) outBounds = Rect{};
            return;
        }
        // Kept for the next GetAsPicture; further calls for the bounds reuse it.
        if (!mCachedPicture) mCachedPicture = GetAsPicture(true);
        if (mCachedPicture) {
            CPictInfo info(mCachedPicture, 0);
            outBounds = info.sourceRect;
        }
    } catch (...) {
        outBounds = Rect{};
    }
}
