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
    // the printout's views (LPrintout::CountPages), the print settings' first to last page only,
    // each drawn through the printing hooks (LPrintout::DrawPage). A printout whose attributes
    // say so is fitted to the page rectangle first. While it runs the printing status window
    // (StPrintStatus) says which page of how many is printing and takes the events between
    // pages; cancelled there, the job stops after the current page and answers false, with
    // nothing written or sent and nothing to report. A failure throws LException with its
    // code; nothing of a failed job reaches the file or the printer.
    static Boolean DoPrintJob(LPrintout& inPrintout, LPrintSpec& inSpec);
    // The view whose panels are the printout's pages, or null.
    static LView* FindPrintedView(LPrintout& inPrintout);
    // For what prints a page and cannot throw (a destructor): the failure fails the page being
    // printed as a throw would (the first one counts).
    static void NotePageFailure(OSStatus inError);
    // The failure noted since the last call (noErr when none), forgotten.
    static OSStatus TakePageFailure();

    static LPrintSpec sAppPrintSpec;

private:
    static OSStatus sPageFailure;
};
