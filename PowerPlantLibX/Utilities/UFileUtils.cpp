/*
 * Answers questions about files and folders through the catalog, and reads and writes picture
 * files, counted blocks and folder listings. The folder and existence tests share one catalog
 * query, whose attribute bit separates folders from files. Those tests report failure as false,
 * while the loading, saving and naming functions throw the error code. Open files are closed by a
 * guard object, and a new handle is disposed of when reading into it fails, otherwise it belongs
 * to the caller.
 */
#include "PowerPlantLibX/Utilities/UFileUtils.h"

#include <cctype>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/core/Ticks.h"
#include "platform/files/Folders.h"
#include "platform/files/Processes.h"
#include "platform/framework/LException.h"
#include "platform/framework/LFileStream.h"
#include "platform/framework/LStream.h"
#include "platform/core/PascalString.h"

namespace {

// A picture file starts with a 512-byte header that is not part of the picture; loading skips it
// and saving writes it as zeros.
constexpr SInt32 kPictHeaderSize = 512;

// Closes a file reference on every path.
class StFileRef {
public:
    explicit StFileRef(SInt16 inRef) : mRef(inRef) {}
    ~StFileRef()
    {
        if (mRef) FSClose(mRef);
    }
    StFileRef(const StFileRef&) = delete;
    StFileRef& operator=(const StFileRef&) = delete;
    // Closes now and reports the result (a written fork is committed here).
    OSErr Close()
    {
        // Clearing the reference afterwards keeps the destructor from closing it a second time; a
        // reference of 0 means nothing is open.
        const OSErr err = mRef ? FSClose(mRef) : OSErr(noErr);
        mRef = 0;
        return err;
    }

private:
    SInt16 mRef;
};

bool CatalogInfo(SInt16 inVRefNum, SInt32 inDirID, ConstStr255Param inName, CInfoPBRec& outInfo)
{
    Str255 name;
    pstr::Copy(name, inName ? inName : reinterpret_cast<ConstStringPtr>("\0"));
    outInfo = CInfoPBRec();
    outInfo.hFileInfo.ioNamePtr = name;
    outInfo.hFileInfo.ioVRefNum = inVRefNum;
    outInfo.hFileInfo.ioDirID = inDirID;
    // Index -1 asks for the folder given by the directory ID itself, index 0 for the item with the
    // given name. A null name counts as an empty one.
    outInfo.hFileInfo.ioFDirIndex = name[0] == 0 ? SInt16(-1) : SInt16(0);
    return PBGetCatInfoSync(&outInfo) == noErr;
}

bool IsFolder(const CInfoPBRec& inInfo) { return (inInfo.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0; }

}  // namespace

void GetAppSpec(FSSpec& outSpec)
{
    ProcessSerialNumber psn;
    ThrowIfOSErr_(GetCurrentProcess(&psn));
    ProcessInfoRec info;
    // The process manager writes the file specification straight through this pointer into the
    // caller's record.
    info.processAppSpec = &outSpec;
    ThrowIfOSErr_(GetProcessInformation(&psn, &info));
}

void GetAppDirID(SInt16& outVRefNum, SInt32& outDirID)
{
    FSSpec spec;
    GetAppSpec(spec);
    outVRefNum = spec.vRefNum;
    outDirID = spec.parID;
}

bool GetDirID(SInt16 inVRefNum, SInt32 inDirID, ConstStr255Param inName, SInt32& outID)
{
    CInfoPBRec info;
    if (!CatalogInfo(inVRefNum, inDirID, inName, info)) return false;
    // Set before the folder test, so it is also changed when the item is a file; use it as a
    // folder ID only when the result is true.
    outID = info.dirInfo.ioDrDirID;
    return IsFolder(info);
}

bool DirIDFromFSSpec(const FSSpec& inSpec, SInt32& outID)
{
    return GetDirID(inSpec.vRefNum, inSpec.parID, inSpec.name, outID);
}

bool ExistDirectory(const FSSpec& inSpec)
{
    SInt32 id = 0;
    return DirIDFromFSSpec(inSpec, id);
}

bool ExistFile(const FSSpec& inSpec)
{
    // An empty name would ask about the parent folder itself, which is not a file.
    if (inSpec.name[0] == 0) return false;
    CInfoPBRec info;
    return CatalogInfo(inSpec.vRefNum, inSpec.parID, inSpec.name, info) && !IsFolder(info);
}

bool GetFileType(const FSSpec& inSpec, OSType& outType)
{
    FInfo finfo;
    if (FSpGetFInfo(&inSpec, &finfo) != noErr) return false;
    outType = finfo.fdType;
    return true;
}

bool IsJPEGFile(const FSSpec& inSpec)
{
    OSType type = 0;
    // A file whose type cannot be read is refused here, whatever its name says.
    if (!GetFileType(inSpec, type)) return false;
    if (type == 'JPEG' || type == 'JFIF') return true;
    const UInt8 n = inSpec.name[0];
    // Needs at least one character before the extension: "a.jpg" has length 5 and its tail starts
    // at n - 3 = 2. Case is ignored.
    if (n < 5) return false;
    const char* tail = ".jpg";
    for (int i = 0; i < 4; ++i)
        if (std::tolower(inSpec.name[n - 3 + i]) != tail[i]) return false;
    return true;
}

void GetFileNameExtension(ConstStr255Param inName, Str255 outExt)
{
    outExt[0] = 0;
    const UInt8 n = inName[0];
    SInt32 dot = -1;
    // Searches backward for the last dot. In "photo.jpg" the dot is at 6 of 9, so 3 characters
    // follow and the result has length 9 - 6 + 1 = 4, the dot included.
    for (SInt32 i = n; i >= 1; --i)
        if (inName[i] == '.') {
            dot = i;
            break;
        }
    if (dot <= 1) return;  // no dot, or a leading one
    if (n - dot > 4) return;
    // Bytes above 0x7F are refused before isalnum, whose answer for them depends on the locale.
    for (SInt32 i = dot + 1; i <= n; ++i)
        if (inName[i] > 0x7F || !std::isalnum(inName[i])) return;
    outExt[0] = static_cast<UInt8>(n - dot + 1);
    for (SInt32 i = dot; i <= n; ++i) outExt[i - dot + 1] = inName[i];
}

void GetFileNameExtension(const LString& inName, LString& outExt)
{
    Str255 ext;
    GetFileNameExtension(inName.ConstTextPtr(), ext);
    outExt = ext;
}

PicHandle LoadPictFile(const FSSpec& inSpec, bool inUseTempMem)
{
    SInt16 ref = 0;
    ThrowIfOSErr_(FSpOpenDF(&inSpec, fsRdPerm, &ref));
    StFileRef file(ref);
    SInt32 size = 0;
    ThrowIfOSErr_(GetEOF(ref, &size));
    // A file with nothing after the header gives null instead of an error, so callers must test
    // the result.
    if (size <= kPictHeaderSize) return nullptr;
    OSErr err = noErr;
    Handle h = inUseTempMem ? TempNewHandle(size - kPictHeaderSize, &err) : NewHandle(size - kPictHeaderSize);
    if (h == nullptr) Throw_(memFullErr);
    try {
        ThrowIfOSErr_(SetFPos(ref, fsFromStart, kPictHeaderSize));
        SInt32 count = size - kPictHeaderSize;
        ThrowIfOSErr_(FSRead(ref, &count, *h));
    } catch (...) {
        DisposeHandle(h);
        throw;
    }
    return reinterpret_cast<PicHandle>(h);
}

void SavePictFile(PicHandle inPict, const FSSpec& inSpec, OSType inCreator, OSType inType)
{
    // Deleting and creating anew gives the file the requested creator and type; a file that did
    // not exist is no error.
    const OSErr del = FSpDelete(&inSpec);
    if (del != noErr && del != fnfErr) ThrowOSErr_(del);
    ThrowIfOSErr_(FSpCreate(&inSpec, inCreator, inType, smSystemScript));
    SInt16 ref = 0;
    ThrowIfOSErr_(FSpOpenDF(&inSpec, fsWrPerm, &ref));
    StFileRef file(ref);
    std::vector<UInt8> header(kPictHeaderSize, 0);
    SInt32 count = kPictHeaderSize;
    ThrowIfOSErr_(FSWrite(ref, &count, header.data()));
    Handle h = reinterpret_cast<Handle>(inPict);
    count = GetHandleSize(h);
    ThrowIfOSErr_(FSWrite(ref, &count, *h));
    SInt32 end = 0;
    ThrowIfOSErr_(GetFPos(ref, &end));
    ThrowIfOSErr_(SetEOF(ref, end));
    // Closed explicitly because the destructor ignores the result, and an error while committing
    // the file would be lost.
    ThrowIfOSErr_(file.Close());
}

void MakeTemporaryFileSpec(FSSpec& outSpec, const unsigned char* inPrefix, const unsigned char* inSuffix)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ThrowIfOSErr_(FindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID));
    // Tries tick-based names until the lookup reports that none exists; the specification is then
    // filled in, but no file is created. The bump changes the number even within one tick: at tick
    // 5000, 5000 is tried first, then 5001.
    for (UInt32 bump = 0;; ++bump) {
        Str255 name{};
        if (inPrefix) pstr::Copy(name, inPrefix);
        Str255 number;
        NumToString(static_cast<SInt32>(TickCount() + bump), number);
        pstr::Append(name, number);
        if (inSuffix) pstr::Append(name, inSuffix);
        const OSErr err = FSMakeFSSpec(vRefNum, dirID, name, &outSpec);
        if (err == fnfErr) return;
        if (err != noErr) ThrowOSErr_(err);
    }
}

Handle ReadTempHandle(LStream& inStream)
{
    SInt32 count = 0;
    inStream >> count;
    // The block starts with its byte count: -1 stands for a null handle, 0 gives an empty handle,
    // and any other negative count throws.
    if (count == -1) return nullptr;
    if (count < 0) Throw_(err_AssertFailed);
    OSErr err = noErr;
    Handle h = TempNewHandle(count, &err);
    if (h == nullptr) Throw_(memFullErr);
    try {
        inStream.ReadBlock(*h, count);
    } catch (...) {
        DisposeHandle(h);
        throw;
    }
    return h;
}

void CDirIterator::MakeFileList(CTArray<FSSpec>& ioList, const FSSpec& inFolder, OSType inCreator, OSType inType,
                                SInt16 inMaxDepth, bool inIncludeFolders)
{
    SInt32 dirID = 0;
    if (!DirIDFromFSSpec(inFolder, dirID)) return;
    MakeFileList(ioList, inFolder.vRefNum, dirID, inCreator, inType, inMaxDepth, inIncludeFolders);
}

void CDirIterator::MakeFileList(CTArray<FSSpec>& ioList, SInt16 inVRefNum, SInt32 inDirID, OSType inCreator,
                                OSType inType, SInt16 inMaxDepth, bool inIncludeFolders)
{
    // Depth 0 lists just the starting folder, 1 also the contents of its direct subfolders; a
    // negative depth stands for 32767 levels. Found items are added to what the list already
    // holds.
    const SInt32 maxDepth = inMaxDepth < 0 ? 0x7FFF : inMaxDepth;
    // Explicit stacks: a deep tree uses no recursion.
    std::vector<SInt32> folders{inDirID};
    // Runs parallel to the folder stack: each entry is the next 1-based catalog index in its
    // folder, so both are pushed and popped together.
    std::vector<SInt16> nextIndex{1};
    while (!folders.empty()) {
        const SInt32 level = static_cast<SInt32>(folders.size()) - 1;
        Str255 name{};
        // Built anew on each pass, because the catalog call overwrites the directory ID with that
        // of the item found.
        CInfoPBRec info;
        info.hFileInfo.ioNamePtr = name;
        info.hFileInfo.ioVRefNum = inVRefNum;
        info.hFileInfo.ioDirID = folders.back();
        info.hFileInfo.ioFDirIndex = nextIndex.back();
        // An index past the last item fails, which is how a folder ends; any other error ends it
        // too. The walk then resumes in the parent.
        if (PBGetCatInfoSync(&info) != noErr) {
            folders.pop_back();
            nextIndex.pop_back();
            continue;
        }
        // Advanced before a subfolder is pushed, so the parent later continues with the next item
        // and does not enter the same folder again.
        ++nextIndex.back();
        FSSpec spec{};
        spec.vRefNum = inVRefNum;
        spec.parID = folders.back();
        pstr::Copy(spec.name, name, 63);
        if (IsFolder(info)) {
            if (inIncludeFolders) ioList.Add(spec);
            if (level < maxDepth) {
                folders.push_back(info.dirInfo.ioDrDirID);
                nextIndex.push_back(1);
            }
        } else {
            const FInfo& f = info.hFileInfo.ioFlFndrInfo;
            // '****' matches any type or creator. The filter applies to files alone; folders
            // depend on inIncludeFolders.
            if ((inType == '****' || f.fdType == inType) && (inCreator == '****' || f.fdCreator == inCreator))
                ioList.Add(spec);
        }
    }
}
