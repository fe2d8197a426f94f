#pragma once
// The bridge between file specifications and the POSIX tree, for the platform's own managers
// (file dialogs, image importers, the Resource Manager) and for tests.

#include <functional>
#include <string>
#include <string_view>

#include "platform/files/Files.h"

namespace files {

// Absolute path of a folder ID (registered earlier in this run); false for an unknown ID.
bool PathForFolderID(SInt32 dirID, std::string& path);
// The folder ID of an absolute folder path, issued on first use.
SInt32 FolderIDForPath(const std::string& absolutePath);

// The POSIX path of the item a specification names (it need not exist).
OSErr PathFromFSSpec(const FSSpec& spec, std::string& path);
// A specification for an absolute POSIX path: noErr when the item exists, fnfErr when only
// its folder does (the specification is filled either way), dirNFErr otherwise.
OSErr FSSpecFromPath(const std::string& path, FSSpec* spec);

// Name conversion: a Shift-JIS Mac name to its UTF-8 disk form ('/' becomes ':'), and back.
// MacNameFromDisk answers false when the disk name has no exact Mac form of at most 63 bytes;
// the name given is then the nearest form, which this run resolves back to the disk name.
std::string DiskNameFromMac(std::string_view macName);
bool MacNameFromDisk(std::string_view diskName, std::string& macName);

// Whether an open fork took write access (fsCurPerm falls back to reading).
bool ForkIsWritable(SInt16 refNum);

// The AppleDouble companion of a file: "._name" in the same folder.
std::string CompanionPath(const std::string& path);

// Whether the file's type and creator are recorded (in its companion). A file copied without
// its companion has none: FSpGetFInfo then answers a type from its name's extension.
bool HasFinderInfo(const FSSpec& spec);
// Records type and creator for a file that has none recorded (its companion lost or without
// Finder info), keeping the rest of the companion; a file with recorded ones is left as it is.
OSErr RestoreFinderInfo(const FSSpec& spec, OSType creator, OSType fileType);

// The running program (argv[0] as the kernel reports it) unless a test sets another.
void SetApplicationPath(const std::string& path);
std::string ApplicationPath();

// The default folder (volume 0, folder 0). It stands three levels below the user's data folder,
// where the executable stands below the folder that holds the bundle, so that the partial paths
// the program builds from it ("::::name") land in the user's data folder. Tests may set another.
void SetDefaultFolderPath(const std::string& path);
std::string DefaultFolderPath();

// Folders of the user (XDG locations), read from the environment at each call, named after the
// program (ApplicationFacts.h).
std::string UserDataFolderPath();    // $XDG_DATA_HOME/<name>
std::string PreferencesFolderPath(); // $XDG_CONFIG_HOME/<name>
std::string HomeFolderPath();

}  // namespace files

namespace filetest {
// Makes the n-th data or fork write from now fail with dskFulErr (1 = the next one); 0 turns
// failures off. Counts FSWrite calls and the writes of companions and replaced files.
void FailWriteAfter(SInt32 n);
// Whether a failure was injected and is still pending.
bool WriteFailurePending();
// Makes the next commit of a save that replaces the file at path fail with err, as a full or
// read-only disk would, whoever the program runs as; an empty path turns it off. Only tests set it.
void FailCommitOf(const std::string& path, OSErr err);
// Runs hook in every save once its new file is named beside the target, just before the rename
// (a test kills the process there); nullptr turns it off.
void BeforeRename(std::function<void()> hook);
}  // namespace filetest
