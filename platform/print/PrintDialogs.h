#pragma once
// The platform's page-setup and print dialogs: modal dialogs on the screen, in Japanese, that
// the Printing Manager runs when no other dialog has been given to it.

#include <string>
#include <vector>

#include "platform/print/Printing.h"

namespace pm {

// Paper (the standard papers) and orientation. False when the user cancelled.
bool RunPageSetupDialog(PageSetupChoice& ioChoice);
// Printer, copies, all pages or a range inside minPage..maxPage, and saving as a PDF file.
bool RunPrintDialog(PrintChoice& ioChoice, UInt32 minPage, UInt32 maxPage);

// What the print dialog's fields say, read into a choice; false with the reason (UTF-8) when
// they do not make one (copies not 1 to 999, pages outside the range or backwards, no file, a
// file in a folder that is not there, which the reason names).
struct PrintDialogFields {
    std::string printerID;
    std::string copies;  // as typed
    bool allPages = true;
    std::string fromPage, toPage;
    bool toFile = false;
    std::string filePath;  // UTF-8
};
bool ReadPrintDialogFields(const PrintDialogFields& fields, UInt32 minPage, UInt32 maxPage, PrintChoice& out,
                           std::string* whyNot);

}  // namespace pm
