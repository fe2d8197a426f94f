/*
 * Keeps one preferences resource file open while at least one CPreference object exists, and reads
 * and writes resources in it. The first object opens the file, later ones only raise the count,
 * and the last one to go closes it. WriteData and ReadData are static but use the shared
 * reference, so an object must be alive around them: without one, WriteData throws and ReadData
 * answers 0.
 */
#include "address/CPreference.h"

#include "address/CCurResFile.h"

#include <cstring>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/resources/Resources.h"

namespace {
Str255 gFileName{};
bool gFileNameSet = false;
}  // namespace

void CPreference::SetFileName(ConstStr255Param name)
{
    // Takes effect at the next Open; a file that is already open stays in use.
    gFileNameSet = name != nullptr;
    if (name) pstr::Copy(gFileName, name);
}

void CPreference::Open()
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    OSErr err = FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, &vRefNum, &dirID);
    if (err != noErr) ThrowErrorCode(err);

    Str255 name;
    if (gFileNameSet) pstr::Copy(name, gFileName);
    else GetIndString(name, 128, 2);
    if (name[0] == 0) ThrowErrorCode(resNotFound);

    FSSpec spec;
    err = FSMakeFSSpec(vRefNum, dirID, name, &spec);
    // fnfErr is accepted because the specification is filled in all the same and the file is
    // created below.
    if (err != noErr && err != fnfErr) ThrowErrorCode(err);

    // Opening makes the file current; the previous current file stays current for callers.
    const SInt16 saved = CurResFile();
    SInt16 ref = FSpOpenResFile(&spec, fsRdWrPerm);
    if (ref == -1) {
        err = ResError();
        // These three errors lead to creating the resource file. Any other is thrown, so that a
        // file which exists but cannot be opened is not created over.
        if (err != fnfErr && err != eofErr && err != resFNotFound) {
            UseResFile(saved);
            ThrowErrorCode(err != noErr ? err : static_cast<OSErr>(ioErr));
        }
        FSpCreateResFile(&spec, kCreator, kFileType, smSystemScript);
        err = ResError();
        if (err != noErr) {
            UseResFile(saved);
            ThrowErrorCode(err);
        }
        // A file that lost its companion is the preferences file again, with its type.
        files::RestoreFinderInfo(spec, kCreator, kFileType);
        ref = FSpOpenResFile(&spec, fsRdWrPerm);
        if (ref == -1) {
            err = ResError();
            UseResFile(saved);
            ThrowErrorCode(err != noErr ? static_cast<SInt32>(err) : static_cast<SInt32>('asrt'));
        }
    }
    UseResFile(saved);
    // Set only after success: a failed Open leaves -1, and the next object tries again.
    sRefNum = ref;
}

CPreference::CPreference()
{
    // Open may throw. The count is raised after it, because the destructor does not run for an
    // object whose constructor failed.
    if (sRefNum == -1) Open();
    ++sUsers;
}

CPreference::~CPreference()
{
    if (--sUsers == 0 && sRefNum != -1) {
        const SInt16 saved = CurResFile();
        CloseResFile(sRefNum);
        sRefNum = -1;
        if (saved != CurResFile()) UseResFile(saved);
    }
}

void CPreference::WriteData(const void* data, SInt32 size, ResType type, SInt16 id, ConstStr255Param name)
{
    if (sRefNum == -1 || size < 0) ThrowAssert();
    static const unsigned char kNoName[1] = {0};
    // Get1Resource and AddResource work on the current file alone. This object also puts the
    // caller's file back when something below throws.
    CCurResFile current(sRefNum);
    Handle existing = Get1Resource(type, id);
    // An existing resource keeps its name; the name argument counts only for a new one.
    if (existing) {
        // Replaced in place, so that a failure can never leave the file without the record.
        SetHandleSize(existing, size);
        if (MemError() != noErr) {
            ReleaseResource(existing);
            ThrowErrorCode(memFullErr);
        }
        if (size) std::memcpy(*existing, data, static_cast<std::size_t>(size));
        // Without this mark UpdateResFile would not write the new bytes.
        ChangedResource(existing);
    } else {
        Handle h = NewHandle(size);
        if (!h) ThrowErrorCode(MemError() != noErr ? static_cast<SInt32>(MemError()) : static_cast<SInt32>(memFullErr));
        if (size) std::memcpy(*h, data, static_cast<std::size_t>(size));
        AddResource(h, type, id, name ? name : kNoName);
        const OSErr err = ResError();
        if (err != noErr) {
            // Until AddResource succeeds the handle is plain memory and is disposed of; afterwards
            // it belongs to the resource file and is released.
            DisposeHandle(h);
            ThrowErrorCode(err);
        }
        existing = h;
    }
    UpdateResFile(sRefNum);
    // Fetched before ReleaseResource, which sets ResError anew.
    const OSErr err = ResError();
    ReleaseResource(existing);
    if (err != noErr) ThrowErrorCode(err);
}

SInt32 CPreference::ReadData(void* dest, SInt32 destSize, ResType type, SInt16 id)
{
    if (sRefNum == -1 || destSize <= 0) return 0;
    CCurResFile current(sRefNum);
    Handle h = Get1Resource(type, id);
    if (!h) return 0;
    // A resource of 100 bytes read into a buffer of 2817 fills the first 100 and leaves the others
    // as they were.
    const SInt32 n = std::min(GetHandleSize(h), destSize);
    if (n > 0) std::memcpy(dest, *h, static_cast<std::size_t>(n));
    ReleaseResource(h);
    return n;
}
