#pragma once
// The net-print order: the upload program installed beside the application, the package it
// takes (the design as a JPEG, the senders as CSV, the request text and the chosen addresses as
// ContactXML) in the private temporary folder, and its start.

#include <string>

#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"
#include "platform/framework/FrameworkTypes.h"

class CAddressDoc;
class LPane;
class LStream;
class LView;
class CSiteView;

// What the address book above this layer gives the order; the application installs it.
struct SNetPrintHooks {
    void (*setPickerMode)(UInt8 inOn) = nullptr;
    CAddressDoc* (*bookDocument)(LPane* inBook) = nullptr;
};
void SetNetPrintHooks(const SNetPrintHooks& inHooks);
const SNetPrintHooks& GetNetPrintHooks();

inline constexpr PaneIDT kNetPrintBookID = 3000;
inline constexpr ResIDT kNetPrintDialogID = 4400;

// The upload program, "Tellomar:Pelvoran" in the folder that holds the application bundle.
Boolean GetTellomarModuleSpec(FSSpec& outSpec);
// The program is there (a file, not a folder).
Boolean TellomarEnabled();
// Starts the program, without a shell, with the package folder as its argument.
void LaunchTellomarModule(const FSSpec& inPackage);

// Makes the FSSpec a folder (a file of its name is deleted) and turns it into the folder's
// contents: its directory as parent, an empty name.
void CreateFolder(FSSpec& ioSpec);
// The bytes of the string; with inConvert, every line feed as CR LF.
void WriteString(LStream& s, ConstStringPtr inText, Boolean inConvert);
// Removes the address book laid over the view.
void HideAddressListForTL(LView* inView);

// The package's parts, as bytes.
std::string MakeSenderCSV();
std::string MakeRequestText(Boolean inNewYear);
// AT_Dsgn1.jpg and its kin.
std::string DesignImageName(Boolean inBorder, Boolean inPortrait);
// The design at the order's size and 350 dpi; a borderless image keeps the card's
// proportions, covering the larger size and cut evenly where it overflows.
void WriteDesignImage(CSiteView& inSite, Boolean inBorder, Boolean inPortrait, const FSSpec& inFile);
// The whole package for the chosen options into the package folder (outPackage), failures thrown.
void WriteNetPrintPackage(CSiteView& inSite, CAddressDoc& inBook, Boolean inBorder, Boolean inNewYear,
                          Boolean inPortrait, FSSpec& outPackage);
