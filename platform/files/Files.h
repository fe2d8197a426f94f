#pragma once
// The File Manager over POSIX paths. A file specification names an item by volume, folder ID
// and a Shift-JIS name; folder IDs are issued per run (FileSystem.h maps them to paths). Names
// are Shift-JIS inside and UTF-8 on disk, with ':' and '/' swapped. A file's resource fork and
// Finder info live in its AppleDouble companion "._name" (AppleDouble.h).
//
// Opening a data fork for writing works on a copy beside the file, which replaces the file
// when the fork is closed; a failed write or a close during stack unwinding (LFile) leaves the
// old file as it was.

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"
#include "platform/text/Script.h"

// I/O codes of the File Manager that the core list leaves out.
enum : OSErr {
    readErr = -19,
    writErr = -20,
    notAFileErr = -1302,
    errFSNotAFolder = -1407,
    pathTooLongErr = -2110,
};

// The one volume: the root of the POSIX tree.
enum : SInt16 {
    kOnSystemDisk = -32768,
    kOnAppropriateDisk = -32767,
    kUserDomain = -32763,
    kQMVolumeRefNum = -1,
};

// Folder IDs with a fixed meaning.
enum : SInt32 {
    fsRtParID = 1,  // the parent of the root
    fsRtDirID = 2,  // the root folder "/"
};

// Access permissions.
enum : SInt8 {
    fsCurPerm = 0,
    fsRdPerm = 1,
    fsWrPerm = 2,
    fsRdWrPerm = 3,
    fsRdWrShPerm = 4,
};

// Positioning modes of SetFPos.
enum : UInt16 {
    fsAtMark = 0,
    fsFromStart = 1,
    fsFromLEOF = 2,
    fsFromMark = 3,
};

// Finder flags.
enum : UInt16 {
    kIsOnDesk = 0x0001,
    kHasBeenInited = 0x0100,
    kHasCustomIcon = 0x0400,
    kIsStationery = 0x0800,
    kNameLocked = 0x1000,
    kHasBundle = 0x2000,
    kIsInvisible = 0x4000,
    kIsAlias = 0x8000,
};

// Catalog attribute bits (ioFlAttrib).
enum : SInt8 {
    kioFlAttribLockedMask = 0x01,
    kioFlAttribResOpenMask = 0x04,
    kioFlAttribDataOpenMask = 0x08,
    kioFlAttribDirMask = 0x10,
    kioFlAttribFileOpenMask = static_cast<SInt8>(0x80),
};

struct FSSpec {
    SInt16 vRefNum = 0;
    SInt32 parID = 0;
    Str63 name{};
};
using FSSpecPtr = FSSpec*;

struct FInfo {
    OSType fdType = 0;
    OSType fdCreator = 0;
    UInt16 fdFlags = 0;
    Point fdLocation;
    SInt16 fdFldr = 0;
};

struct FXInfo {
    SInt16 fdIconID = 0;
    SInt16 fdReserved[3]{};
    SInt8 fdScript = 0;
    SInt8 fdXFlags = 0;
    SInt16 fdComment = 0;
    SInt32 fdPutAway = 0;
};

struct DInfo {
    Rect frRect;
    UInt16 frFlags = 0;
    Point frLocation;
    SInt16 frView = 0;
};

struct DXInfo {
    Point frScroll;
    SInt32 frOpenChain = 0;
    SInt8 frScript = 0;
    SInt8 frXFlags = 0;
    SInt16 frComment = 0;
    SInt32 frPutAway = 0;
};

// The catalog parameter block. Both views share their header; the item's own ID and its
// parent's ID lie at the same places in both, so a caller may read ioDrDirID after a file.
struct HFileInfo {
    void* ioCompletion = nullptr;
    OSErr ioResult = 0;
    StringPtr ioNamePtr = nullptr;
    SInt16 ioVRefNum = 0;
    SInt16 ioFRefNum = 0;
    SInt8 ioFVersNum = 0;
    SInt8 filler1 = 0;
    SInt16 ioFDirIndex = 0;
    SInt8 ioFlAttrib = 0;
    SInt8 ioACUser = 0;
    FInfo ioFlFndrInfo;
    SInt32 ioDirID = 0;
    UInt16 ioFlStBlk = 0;
    SInt32 ioFlLgLen = 0;
    SInt32 ioFlPyLen = 0;
    UInt16 ioFlRStBlk = 0;
    SInt32 ioFlRLgLen = 0;
    SInt32 ioFlRPyLen = 0;
    UInt32 ioFlCrDat = 0;
    UInt32 ioFlMdDat = 0;
    UInt32 ioFlBkDat = 0;
    FXInfo ioFlXFndrInfo;
    SInt32 ioFlParID = 0;
    SInt32 ioFlClpSiz = 0;
};

struct DirInfo {
    void* ioCompletion = nullptr;
    OSErr ioResult = 0;
    StringPtr ioNamePtr = nullptr;
    SInt16 ioVRefNum = 0;
    SInt16 ioFRefNum = 0;
    SInt8 ioFVersNum = 0;
    SInt8 filler1 = 0;
    SInt16 ioFDirIndex = 0;
    SInt8 ioFlAttrib = 0;
    SInt8 ioACUser = 0;
    DInfo ioDrUsrWds;
    SInt32 ioDrDirID = 0;
    UInt16 ioDrNmFls = 0;
    SInt32 filler3a = 0;
    SInt32 filler3b = 0;
    UInt16 filler3c = 0;
    SInt32 filler3d = 0;
    SInt32 filler3e = 0;
    UInt32 ioDrCrDat = 0;
    UInt32 ioDrMdDat = 0;
    UInt32 ioDrBkDat = 0;
    DXInfo ioDrFndrInfo;
    SInt32 ioDrParID = 0;
    SInt32 filler4 = 0;
};

union CInfoPBRec {
    HFileInfo hFileInfo;
    DirInfo dirInfo;
    CInfoPBRec() : hFileInfo() {}
};
using CInfoPBPtr = CInfoPBRec*;

// An item reference, valid for the run: an index into the table of paths.
struct FSRef {
    UInt32 hidden = 0;
    UInt8 reserved[76]{};
};

struct HFSUniStr255 {
    UInt16 length = 0;
    UniChar unicode[255]{};
};

enum : UInt32 {
    kFSCatInfoNone = 0,
    kFSCatInfoNodeFlags = 0x00000002,
    kFSCatInfoParentDirID = 0x00000008,
    kFSCatInfoNodeID = 0x00000010,
    kFSCatInfoFinderInfo = 0x00000800,
    kFSCatInfoDataSizes = 0x00004000,
    kFSCatInfoRsrcSizes = 0x00008000,
    kFSCatInfoGettableInfo = 0x0003FFFF,
};
enum : UInt16 { kFSNodeIsDirectoryMask = 0x0010 };

struct FSCatalogInfo {
    UInt16 nodeFlags = 0;
    SInt16 volume = 0;
    UInt32 parentDirID = 0;
    UInt32 nodeID = 0;
    UInt8 finderInfo[16]{};
    UInt64 dataLogicalSize = 0;
    UInt64 rsrcLogicalSize = 0;
};

// Specifications.
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec);

// Forks. The resource fork is read and written as a whole in memory and reaches the companion
// when it is closed or flushed; a data fork opened for writing replaces the file when it is
// closed or flushed.
OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr FSClose(SInt16 refNum);
OSErr FSRead(SInt16 refNum, SInt32* count, void* buffPtr);
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffPtr);
OSErr GetEOF(SInt16 refNum, SInt32* logEOF);
OSErr SetEOF(SInt16 refNum, SInt32 logEOF);
OSErr GetFPos(SInt16 refNum, SInt32* filePos);
OSErr SetFPos(SInt16 refNum, UInt16 posMode, SInt32 posOff);
OSErr FSFlushFork(SInt16 refNum);
OSErr FSGetForkSize(SInt16 refNum, SInt64* forkSize);

// Items.
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);
OSErr FSpDirCreate(const FSSpec* spec, ScriptCode scriptTag, SInt32* createdDirID);
OSErr FSpDelete(const FSSpec* spec);
OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName);
OSErr FSpExchangeFiles(const FSSpec* source, const FSSpec* dest);
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo);
OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo);

// Catalog: ioFDirIndex > 0 lists the folder ioDirID by 1-based index, 0 looks up ioNamePtr
// (which may be a partial path) in it, < 0 describes the folder ioDirID itself.
OSErr PBGetCatInfoSync(CInfoPBPtr paramBlock);
inline OSErr PBGetCatInfo(CInfoPBPtr paramBlock, Boolean /*async*/ = false) { return PBGetCatInfoSync(paramBlock); }

// References and POSIX paths (UTF-8, zero-terminated).
OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);
OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);
OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
OSErr FSGetCatalogInfo(const FSRef* ref, UInt32 whichInfo, FSCatalogInfo* catalogInfo, HFSUniStr255* outName,
                       FSSpec* fsSpec, FSRef* parentRef);
