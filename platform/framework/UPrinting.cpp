/*
 * Runs the page setup and print dialogs and the print job, each inside an StPrintSession held for
 * the length of the call. DoPrintJob fits the printout if asked, works out the page range, then
 * begins a document and draws page by page with a status window. Code that cannot throw while a
 * page is drawn reports through NotePageFailure; the job collects that with TakePageFailure before
 * ending each page and throws it. Success, cancel and failure each end the document in their own
 * way.
 */
#include "platform/framework/UPrinting.h"

#include <algorithm>
#include <memory>

#include "platform/framework/LException.h"
#include "platform/framework/LPlaceHolder.h"
#include "platform/framework/LPrintout.h"
#include "platform/framework/StPrintStatus.h"
#include "platform/framework/StSavers.h"

LPrintSpec UPrinting::sAppPrintSpec;
OSStatus UPrinting::sPageFailure = noErr;

namespace {

constexpr UInt32 kFitToPage = 0x0001;

}  // namespace

Boolean UPrinting::AskPageSetup(LPrintSpec& inSpec)
{
    StPrintSession session(inSpec);
    Boolean accepted = false;
    // If the dialog call fails this throws, so the answer is returned only when the dialog really
    // ran.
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

LView* UPrinting::FindPrintedView(LPrintout& inPrintout) { return inPrintout.FindPrintedView(); }

void UPrinting::NotePageFailure(OSStatus inError)
{
    if (sPageFailure == noErr) sPageFailure = inError;
}

// Reading also clears, so a failure is not charged to a later page.
OSStatus UPrinting::TakePageFailure()
{
    const OSStatus failed = sPageFailure;
    sPageFailure = noErr;
    return failed;
}

Boolean UPrinting::DoPrintJob(LPrintout& inPrintout, LPrintSpec& inSpec)
{
    StPrintSession session(inSpec);
    PMPrintSession pmSession = inSpec.GetPrintSession();
    PMPageFormat format = inSpec.GetPageFormat();
    PMPrintSettings settings = inSpec.GetPrintSettings();

    // The fitting comes before CountPages because the pages are the panels of the printout's
    // views, and resizing can change how many there are.
    if (inPrintout.GetAttributes() & kFitToPage) {
        Rect page;
        inSpec.GetPageRect(page);
        inPrintout.ResizeFrameTo(static_cast<SInt16>(page.right - page.left), static_cast<SInt16>(page.bottom - page.top),
                                 false);
        inPrintout.ResizeImageTo(page.right - page.left, page.bottom - page.top, false);
    }

    const UInt64 pages = inPrintout.CountPages();
    UInt32 first = 1, last = kPMPrintAllPages, copies = 1;
    inSpec.GetPrintJobParams(first, last, copies);
    first = std::max<UInt32>(first, 1);
    // The range is cut to the pages that exist, which also turns "all pages" into the real last
    // one. With 5 pages and a range of 3 to 9, pages 3 to 5 print, and the status window counts 1
    // to 3 of 3.
    const UInt64 lastPage = std::min<UInt64>(last, pages);
    if (pages == 0 || first > lastPage) return true;  // nothing to print is no failure

    // Drops a failure left from before this job, which would otherwise fail its first page.
    sPageFailure = noErr;
    ThrowIfOSStatus_(PMSessionBeginDocument(pmSession, settings, format));
    Boolean cancelled = false;
    // Shown once the document has begun: what a script waits for counts this job's pages.
    std::unique_ptr<StPrintStatus> statusWindow;
    try {
        // Made inside the try because the document is already open: if the window cannot be built,
        // the catch below must still close the document.
        statusWindow = std::make_unique<StPrintStatus>(static_cast<UInt32>(lastPage - first + 1));
        StPrintStatus& status = *statusWindow;
        // The counter is 64 bits wide so that it can pass a last page equal to the largest 32-bit
        // number and end the loop.
        for (UInt64 page = first; page <= lastPage; ++page) {
            // The user's cancel stops the job between pages.
            if (status.TakeEvents()) {
                cancelled = true;
                break;
            }
            status.ShowPage(static_cast<UInt32>(page - first + 1));
            ThrowIfOSStatus_(PMSessionBeginPage(pmSession, format, nullptr));
            CGrafPtr port = nullptr;
            ThrowIfOSStatus_(PMSessionGetGraphicsContext(pmSession, &port));
            {
                StGrafPortSaver savePort(port);
                inPrintout.DrawPage(port, static_cast<UInt32>(page));
                // The port belongs to this page only, so the printout and the view focus let go of
                // it before the page ends.
                inPrintout.SetMacPort(nullptr);
                LView::OutOfFocus(nullptr);
            }
            // Drawing that only pixels can show makes the page one image, drawn once more.
            if (pm::PageNeedsPixels(pmSession)) {
                // The call is given the address of the port, and the second drawing must use
                // whatever port it leaves there.
                ThrowIfOSStatus_(pm::DrawPageAgainAsPixels(pmSession, &port));
                StGrafPortSaver savePort(port);
                inPrintout.DrawPage(port, static_cast<UInt32>(page));
                inPrintout.SetMacPort(nullptr);
                LView::OutOfFocus(nullptr);
            }
            // What a destructor could not throw fails the page all the same.
            if (const OSStatus failed = TakePageFailure(); failed != noErr) Throw_(failed);
            ThrowIfOSStatus_(PMSessionEndPage(pmSession));
        }
        // A cancel while the last page printed still drops the document.
        if (!cancelled && status.TakeEvents()) cancelled = true;
    } catch (...) {
        inPrintout.SetMacPort(nullptr);
        LView::OutOfFocus(nullptr);
        sPageFailure = noErr;
        // An error already in the session is kept as the more exact one; otherwise a general error
        // is set, so that ending the document does not complete it as a good job.
        if (PMSessionError(pmSession) == noErr) PMSessionSetError(pmSession, kPMGeneralError);
        // The results of both calls are ignored so that the caught exception is the one the caller
        // sees.
        PMSessionEndPage(pmSession);
        PMSessionEndDocument(pmSession);
        throw;
    }
    if (cancelled) {
        // Nothing of a cancelled job reaches the file or the printer, and it is no failure.
        PMSessionSetError(pmSession, kPMCancel);
        PMSessionEndDocument(pmSession);
        return false;
    }
    // Ending the document can itself fail, and that is thrown like any other failure of the job.
    ThrowIfOSStatus_(PMSessionEndDocument(pmSession));
    return true;
}
