#pragma once
// The postal-code lookup: looks the code up in the address dictionary and lets the user choose
// one of the addresses in a dialog.

#include "platform/files/Files.h"
#include "platform/framework/FrameworkTypes.h"

inline constexpr ResIDT kZipDicDialogID = 10300;
inline constexpr ResIDT kZipDicStrings = 10300;
enum : SInt16 {
    kZipDicFailed = 1,
    kZipDicNotFound = 2,
    kZipDicTooMany = 3,
    kZipDicNoMemory = 4,
    kZipDicMissingFile = 5,  // ^0: the file's name
};

// The folder that holds "Lantrex.dic": the user's data folder first (dictionaries rebuilt by the
// user), then the folder that holds the application. False when neither has it; outMissing then
// names the file that is missing ("Zedrowin.dic" when only that one is).
bool FindDictionaryFolder(FSRef& outFolder, Str255 outMissing);

// ioText holds the postal code on entry and receives the chosen address; true only when the user
// confirmed one.
bool DlgZipDic(unsigned char* ioText);

class LView;
// The lookup of a form: the code of its 'Zip ' field; a confirmed address replaces its 'Adr1'
// field, which becomes the target. True when the address was taken.
bool LookUpZip(LView& inForm);
