/*
 * Opens, reads, rewrites and closes the two forks of one file, each known by a reference number
 * that is -1 while the fork is closed. ReadDataFork and WriteDataFork open the data fork
 * themselves when they must and then close it again, but a fork the caller opened stays open.
 */
#include "platform/framework/LFile.h"

#include <exception>

#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/SafeSave.h"
#include "platform/resources/Resources.h"

LFile::LFile(const FSSpec& inFileSpec) : mMacFileSpec(inFileSpec) {}

LFile::~LFile()
{
    try {
        if (mDataForkRefNum != -1) {
            // More exceptions in flight than at the opening means that a failure since then is
            // destroying this object. Opened at 0 and destroyed at 1, the changes are dropped;
            // opened and destroyed at 1, inside another failure's cleanup, they are kept.
            if (std::uncaught_exceptions() > mUncaughtAtOpen) files::AbandonFork(mDataForkRefNum);
            else FSClose(mDataForkRefNum);
            mDataForkRefNum = -1;
        }
        if (mResourceForkRefNum != -1) {
            ::CloseResFile(mResourceForkRefNum);
            mResourceForkRefNum = -1;
        }
    } catch (...) {
    }
}

void LFile::SetSpecifier(const FSSpec& inFileSpec)
{
    // The open forks belong to the old file, so they are closed first; if a close throws, the old
    // specification stays.
    CloseDataFork();
    CloseResourceFork();
    mMacFileSpec = inFileSpec;
}

bool LFile::UsesSpecifier(const FSSpec& inFileSpec) const
{
    return mMacFileSpec.vRefNum == inFileSpec.vRefNum && mMacFileSpec.parID == inFileSpec.parID &&
           pstr::Equal(mMacFileSpec.name, inFileSpec.name);
}

bool LFile::SpecifierExists() const
{
    FInfo info;
    // Any error counts as not existing, not only a missing file.
    return FSpGetFInfo(&mMacFileSpec, &info) == noErr;
}

void LFile::CreateNewFile(OSType inCreator, OSType inFileType, ScriptCode inScriptCode)
{
    FSpCreateResFile(&mMacFileSpec, inCreator, inFileType, inScriptCode);
    ThrowIfOSErr_(ResError());
}

void LFile::CreateNewDataFile(OSType inCreator, OSType inFileType, ScriptCode inScriptCode)
{
    ThrowIfOSErr_(FSpCreate(&mMacFileSpec, inCreator, inFileType, inScriptCode));
}

SInt16 LFile::OpenDataFork(SInt16 inPrivileges)
{
    // A fork that is already open keeps its privileges; the ones asked for here are ignored.
    if (mDataForkRefNum != -1) return mDataForkRefNum;
    SInt16 ref = 0;
    ThrowIfOSErr_(FSpOpenDF(&mMacFileSpec, static_cast<SInt8>(inPrivileges), &ref));
    mDataForkRefNum = ref;
    mUncaughtAtOpen = std::uncaught_exceptions();
    return ref;
}

void LFile::CloseDataFork()
{
    if (mDataForkRefNum == -1) return;
    SInt16 ref = mDataForkRefNum;
    // Forgotten before the close is checked, so the destructor won't close the same number again
    // after an error.
    mDataForkRefNum = -1;
    ThrowIfOSErr_(FSClose(ref));
}

void LFile::AbandonDataFork()
{
    if (mDataForkRefNum == -1) return;
    files::AbandonFork(mDataForkRefNum);
    mDataForkRefNum = -1;
}

SInt16 LFile::OpenResourceFork(SInt16 inPrivileges)
{
    if (mResourceForkRefNum != -1) return mResourceForkRefNum;
    SInt16 ref = FSpOpenResFile(&mMacFileSpec, static_cast<SInt8>(inPrivileges));
    if (ref == -1) {
        OSErr err = ResError();
        Throw_(err ? err : OSErr(resFNotFound));
    }
    mResourceForkRefNum = ref;
    return ref;
}

void LFile::CloseResourceFork()
{
    if (mResourceForkRefNum == -1) return;
    SInt16 ref = mResourceForkRefNum;
    mResourceForkRefNum = -1;
    ::CloseResFile(ref);
    ThrowIfOSErr_(ResError());
}

Handle LFile::ReadDataFork()
{
    bool opened = mDataForkRefNum == -1;
    if (opened) OpenDataFork(fsRdPerm);
    Handle h = nullptr;
    try {
        SInt32 size = 0;
        ThrowIfOSErr_(GetEOF(mDataForkRefNum, &size));
        ThrowIfOSErr_(SetFPos(mDataForkRefNum, fsFromStart, 0));
        h = NewHandle(size);
        if (!h) Throw_(memFullErr);
        SInt32 count = size;
        // An empty fork skips the read and gives a handle of size 0.
        if (size > 0) ThrowIfOSErr_(FSRead(mDataForkRefNum, &count, *h));
    } catch (...) {
        if (h) DisposeHandle(h);
        if (opened) {
            SInt16 ref = mDataForkRefNum;
            mDataForkRefNum = -1;
            // Closed directly, since CloseDataFork could throw and replace the error being passed
            // on.
            FSClose(ref);
        }
        throw;
    }
    if (opened) CloseDataFork();
    return h;
}

void LFile::WriteDataFork(const void* inBuffer, SInt32 inByteCount)
{
    bool opened = mDataForkRefNum == -1;
    if (opened) OpenDataFork(fsRdWrPerm);
    OSErr err = SetFPos(mDataForkRefNum, fsFromStart, 0);
    SInt32 count = inByteCount;
    if (!err) err = FSWrite(mDataForkRefNum, &count, inBuffer);
    // Cuts off what is left of longer old contents: 10 bytes written over 50 leave 10.
    if (!err) err = SetEOF(mDataForkRefNum, inByteCount);
    if (err) {
        // A fork opened here is abandoned, so the old contents stay; one opened by the caller is
        // left for the caller to close or abandon.
        if (opened) AbandonDataFork();
        Throw_(err);
    }
    if (opened) CloseDataFork();
}
