#pragma once
// The address book's exchange with comma-separated files, as the card view's export and import
// commands run it: the file choosers, the column pairing and the messages.

#include "PowerPlantLibX/Array/CTArray.h"
#include "address/SCSVItemRec.h"
#include "platform/files/Files.h"
#include "platform/framework/FrameworkTypes.h"

class CAddressDoc;

inline constexpr ResIDT kExchangeStrings = 3111;
enum : SInt16 {
    kStrImportUnconvertible = 1,  // ^0 characters, ^1 the lines
    kStrImportBookFull = 2,       // ^0 lines left out
};

// Asks for the file and writes every record into it. Cancelling does nothing; a failure shows
// the save-failure message and leaves any file that was there as it was.
void ExportAddressFile(const CAddressDoc& inDoc);
// Asks for a file, lets the user pair its columns and appends its lines as records. True when
// records were added (the caller redraws its view).
bool ImportAddressFile(CAddressDoc& ioDoc);
// The import of a chosen file, from reading it to adding its records.
bool ImportAddressFrom(CAddressDoc& ioDoc, const FSSpec& inFile);

// The fourteen items of the import dialog, named by 'STR#' 3110.
void MakeImportItems(CTArray<SCSVItemRec>& outItems);
