#pragma once
// File and folder helpers over file specifications: the application's own folder, existence
// tests, picture files, JPEG recognition, temporary names, length-prefixed blocks and the walk
// of a folder tree.

#include "PowerPlantLibX/Array/CTArray.h"
#include "platform/files/Files.h"
#include "platform/framework/LString.h"
#include "platform/qd/QDTypes.h"

class LStream;

// The running application's file; errors are thrown as their codes.
void GetAppSpec(FSSpec& outSpec);
void GetAppDirID(SInt16& outVRefNum, SInt32& outDirID);
// True only when the named item (empty: the folder itself) is a folder; outID gets its ID
// whenever the catalog answers.
bool GetDirID(SInt16 inVRefNum, SInt32 inDirID, ConstStr255Param inName, SInt32& outID);
bool DirIDFromFSSpec(const FSSpec& inSpec, SInt32& outID);
bool ExistDirectory(const FSSpec& inSpec);
bool ExistFile(const FSSpec& inSpec);
bool GetFileType(const FSSpec& inSpec, OSType& outType);
bool IsJPEGFile(const FSSpec& inSpec);
// The name's extension with its dot, or empty: at most 4 ASCII letters or digits after the last
// dot, which must not be the first character.
void GetFileNameExtension(const LString& inName, LString& outExt);
void GetFileNameExtension(ConstStr255Param inName, Str255 outExt);
PicHandle LoadPictFile(const FSSpec& inSpec, bool inUseTempMem);
void SavePictFile(PicHandle inPict, const FSSpec& inSpec, OSType inCreator, OSType inType);
void MakeTemporaryFileSpec(FSSpec& outSpec, const unsigned char* inPrefix, const unsigned char* inSuffix);
Handle ReadTempHandle(LStream& inStream);

class CDirIterator {
public:
    static void MakeFileList(CTArray<FSSpec>& ioList, const FSSpec& inFolder, OSType inCreator, OSType inType,
                             SInt16 inMaxDepth, bool inIncludeFolders);
    static void MakeFileList(CTArray<FSSpec>& ioList, SInt16 inVRefNum, SInt32 inDirID, OSType inCreator,
                             OSType inType, SInt16 inMaxDepth, bool inIncludeFolders);
};
