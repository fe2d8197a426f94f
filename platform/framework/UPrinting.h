#pragma once
// The application's print specification, the two dialogs on it, and the printing side of
// printouts.

#include "platform/framework/LPrintSpec.h"

class LPrintout;
class LView;

class UPrinting {
public:
    static LPrintSpec& GetAppPrintSpec() { return sAppPrintSpec; }

    // The page-setup and print dialogs, each inside a session of the specification; true when
    // the user confirmed. The print dialog's choice (printer, copies, pages, file) goes into the
    // specification's print settings. Failures throw LException with the printing error.
    static Boolean AskPageSetup(LPrintSpec& inSpec);
    static Boolean AskPrintJob(LPrintSpec& inSpec);

    // Prints the printout on the specification, inside a session of it: one page per panel of
    // the view that occupies its first occupied placeholder (of the printout's own views when
    // none is occupied), the print settings' first to last page only. A printout whose
    // attributes say so is fitted to the page rectangle first. A failure throws LException
    // with its code; nothing of a failed job reaches the file or the printer.
    static void DoPrintJob(LPrintout& inPrintout, LPrintSpec& inSpec);
    // The view whose panels are the printout's pages, or null.
    static LView* FindPrintedView(LPrintout& inPrintout);

    static LPrintSpec sAppPrintSpec;
};
