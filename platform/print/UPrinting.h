#pragma once
// The application's print specification and the two dialogs on it.

#include "platform/print/LPrintSpec.h"

class UPrinting {
public:
    static LPrintSpec& GetAppPrintSpec() { return sAppPrintSpec; }

    // The page-setup and print dialogs, each inside a session of the specification; true when
    // the user confirmed. The print dialog's choice (printer, copies, pages, file) goes into the
    // specification's print settings. Failures throw LException with the printing error.
    static Boolean AskPageSetup(LPrintSpec& inSpec);
    static Boolean AskPrintJob(LPrintSpec& inSpec);

    static LPrintSpec sAppPrintSpec;
};
