#pragma once
// The Resource Manager: resource files in the standard format, in a file's resource fork (its
// AppleDouble companion) or in a data fork, kept in a chain of open files with a current file.
// Get* calls search from the current file to the files opened before it; Get1* calls search the
// current file only. Every call sets ResError(). A damaged map fails the open with mapReadErr.
//
// Resource handles belong to the Resource Manager until DetachResource; give them back with
// ReleaseResource, never DisposeHandle. Changes reach the file with UpdateResFile, WriteResource
// or CloseResFile; a changed resource released or detached before that is still written.

#include <string>

#include "platform/files/Files.h"
#include "platform/resources/ResourceFormat.h"

using resfile::resChanged;
using resfile::resLocked;
using resfile::resPreload;
using resfile::resProtected;
using resfile::resPurgeable;
using resfile::resSysHeap;
using resfile::mapChanged;
using resfile::mapCompact;
using resfile::mapReadOnly;

using ResFileRefNum = SInt16;
using ResID = SInt16;
using ResIDT = SInt16;
using ResAttributes = SInt16;

inline constexpr ResFileRefNum kResFileNotOpened = -1;
inline constexpr ResFileRefNum kSystemResFile = 0;

OSErr ResError();

// Files.
ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission);
// Adds an empty resource fork to a file (creating the file when missing); dupFNErr when the
// file already has one.
void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);
// Opens a resource file in the named fork: the data fork (empty name) or the resource fork.
OSErr FSOpenResourceFile(const FSRef* ref, UInt32 forkNameLength, const UniChar* forkName, SInt8 permissions,
                         ResFileRefNum* refNum);
OSErr FSGetDataForkName(HFSUniStr255* dataForkName);
OSErr FSGetResourceForkName(HFSUniStr255* resourceForkName);
void CloseResFile(ResFileRefNum refNum);
void UpdateResFile(ResFileRefNum refNum);
ResFileRefNum CurResFile();
void UseResFile(ResFileRefNum refNum);
ResFileRefNum HomeResFile(Handle theResource);
SInt16 GetResFileAttrs(ResFileRefNum refNum);
void SetResFileAttrs(ResFileRefNum refNum, SInt16 attrs);

// Lookup.
void SetResLoad(Boolean load);
Handle GetResource(ResType theType, ResID theID);
Handle Get1Resource(ResType theType, ResID theID);
Handle GetNamedResource(ResType theType, ConstStr255Param name);
Handle Get1NamedResource(ResType theType, ConstStr255Param name);
Handle GetIndResource(ResType theType, SInt16 index);
Handle Get1IndResource(ResType theType, SInt16 index);
SInt16 CountResources(ResType theType);
SInt16 Count1Resources(ResType theType);
SInt16 CountTypes();
SInt16 Count1Types();
void GetIndType(ResType* theType, SInt16 index);
void Get1IndType(ResType* theType, SInt16 index);
ResID UniqueID(ResType theType);
ResID Unique1ID(ResType theType);
void LoadResource(Handle theResource);
SInt32 GetResourceSizeOnDisk(Handle theResource);
SInt32 GetMaxResourceSize(Handle theResource);

// Information.
void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name);
void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name);
ResAttributes GetResAttrs(Handle theResource);
void SetResAttrs(Handle theResource, ResAttributes attrs);

// Changes (refused on a file opened read-only).
void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name);
void ChangedResource(Handle theResource);
void WriteResource(Handle theResource);
void RemoveResource(Handle theResource);
void DetachResource(Handle theResource);
void ReleaseResource(Handle theResource);

// Strings: item `index` (1-based) of 'STR#' strListID; the empty string when it is missing.
void GetIndString(Str255 theString, SInt16 strListID, SInt16 index);
StringHandle GetString(SInt16 stringID);

namespace resources {
// The application's own resource file, Contents/Resources/<program name>.rsrc of the bundle the
// executable runs in; opened read-only at the bottom of the chain on the first call of the
// Resource Manager, as the application's resource fork is on a Mac. Answers its refNum or -1.
ResFileRefNum ApplicationResFile();
// Why it is not open: fnfErr when it is not there (or the program runs outside a bundle),
// another code when it is damaged; noErr when it is open.
OSErr ApplicationResFileError();
// Where it is looked for (empty outside a bundle).
std::string ApplicationResFilePath();
// Closes every file that is still open (for tests and the end of the program).
void CloseAllResFiles();
}  // namespace resources
