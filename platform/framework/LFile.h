#pragma once
// A file by its specification, with its data fork and its resource fork (as a resource file of
// the Resource Manager). Open and close calls throw their errors as LExceptions. A data fork
// opened for writing replaces the file only when it is closed: when the object is destroyed
// while an exception passes (the save failed), the changes are dropped and the old file stays.

#include "platform/files/Files.h"
#include "platform/framework/LException.h"

class LFile {
public:
    LFile() = default;
    explicit LFile(const FSSpec& inFileSpec);
    virtual ~LFile();
    LFile(const LFile&) = delete;
    LFile& operator=(const LFile&) = delete;

    void GetSpecifier(FSSpec& outFileSpec) const { outFileSpec = mMacFileSpec; }
    void SetSpecifier(const FSSpec& inFileSpec);
    bool UsesSpecifier(const FSSpec& inFileSpec) const;
    bool SpecifierExists() const;

    // A new file with an empty resource fork, or with a data fork only.
    void CreateNewFile(OSType inCreator, OSType inFileType, ScriptCode inScriptCode = smSystemScript);
    void CreateNewDataFile(OSType inCreator, OSType inFileType, ScriptCode inScriptCode = smSystemScript);

    SInt16 OpenDataFork(SInt16 inPrivileges);
    void CloseDataFork();
    // Closes the data fork and drops what was written since it was opened.
    void AbandonDataFork();
    SInt16 GetDataForkRefNum() const { return mDataForkRefNum; }

    // Opens the resource fork as a resource file and makes it the current one.
    SInt16 OpenResourceFork(SInt16 inPrivileges);
    void CloseResourceFork();
    SInt16 GetResourceForkRefNum() const { return mResourceForkRefNum; }

    // The whole data fork in a new handle (the caller owns it); the fork is opened for the read
    // when it is not open.
    Handle ReadDataFork();
    // Replaces the data fork's contents.
    void WriteDataFork(const void* inBuffer, SInt32 inByteCount);

protected:
    FSSpec mMacFileSpec;
    SInt16 mDataForkRefNum = -1;
    SInt16 mResourceForkRefNum = -1;

private:
    int mUncaughtAtOpen = 0;
};
