/*
 * Runs the page-setup and print dialogs on a print specification, each under a session object that
 * lives until the call returns; a failing status is thrown, so false means only that nothing was
 * accepted.
 */
#include "platform/print/UPrinting.h"

#include "platform/framework/LException.h"

LPrintSpec UPrinting::sAppPrintSpec;

Boolean UPrinting::AskPageSetup(LPrintSpec& inSpec)
{
    StPrintSession session(inSpec);
    Boolean accepted = false;
    ThrowIfOSStatus_(PMSessionPageSetupDialog(inSpec.GetPrintSession(), inSpec.GetPageFormat(), &accepted));
    return accepted;
}

Boolean UPrinting::AskPrintJob(LPrintSpec& inSpec)
{
    StPrintSession session(inSpec);
    Boolean accepted = false;
    ThrowIfOSStatus_(PMSessionPrintDialog(inSpec.GetPrintSession(), inSpec.GetPrintSettings(),
                                          inSpec.GetPageFormat(), &accepted));
    return accepted;
}
