/*
 * Prints a view tree page by page: the panels of the first occupied placeholder, searched depth
 * first, become the pages. DoPrintJob fits the frame to the page if the attributes ask for it,
 * counts the panels, and lends each page's port to the tree while PrintPanel draws. The port is
 * set only between the beginning and end of a page. SetPrintSpec has to be called before
 * DoPrintJob.
 */
#include "platform/print/LPrintout.h"

#include <algorithm>

#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UReanimator.h"
#include "platform/print/LPlaceHolder.h"
#include "platform/print/LPrintSpec.h"

namespace {

SPrintoutInfo ReadPrintoutInfo(LStream* inStream)
{
    SPrintoutInfo d;
    *inStream >> d.pageSize.width >> d.pageSize.height >> d.attributes;
    return d;
}

SPaneInfo PrintoutPane(SDimension16 inSize)
{
    return SPaneInfo{0, inSize.width, inSize.height, true, true, {}, 0, 0, 0, nullptr};
}

SViewInfo PrintoutView(SDimension16 inSize)
{
    return SViewInfo{{inSize.width, inSize.height}, {}, {1, 1}, false};
}

}  // namespace

LPrintout::LPrintout(const SPrintoutInfo& inInfo)
    : LView(PrintoutPane(inInfo.pageSize), PrintoutView(inInfo.pageSize)), mAttributes(inInfo.attributes)
{
    mVisible = triState_On;
    mEnabled = triState_On;
    mActive = triState_On;
}

// The base view needs the page size when it is built, so the stream is read first and the other
// constructor does the rest.
LPrintout::LPrintout(LStream* inStream) : LPrintout(ReadPrintoutInfo(inStream)) {}

// The loop relies on each pane leaving mSubPanes as it is deleted, and reads back() anew each
// time.
LPrintout::~LPrintout()
{
    // Placeholders give their occupants back while the tree still stands.
    while (!mSubPanes.empty()) delete mSubPanes.back();
}

LPrintout* LPrintout::CreatePrintout(ResIDT inPPobID)
{
    return UReanimator::CreateView<LPrintout>(inPPobID, nullptr, nullptr);
}

Boolean LPrintout::CalcRevealedFrame(Rect& outRect) const
{
    outRect = Rect{0, 0, mFrameSize.height, mFrameSize.width};
    return mFrameSize.width > 0 && mFrameSize.height > 0;
}

LPlaceHolder* LPrintout::FindOccupiedPlaceHolder(LView* inView) const
{
    for (LPane* sub : inView->GetSubPanes()) {
        if (auto* holder = dynamic_cast<LPlaceHolder*>(sub); holder && holder->GetOccupant()) return holder;
        if (auto* view = dynamic_cast<LView*>(sub))
            if (LPlaceHolder* found = FindOccupiedPlaceHolder(view)) return found;
    }
    return nullptr;
}

void LPrintout::CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels)
{
    // Stays 1 x 1 when no placeholder is occupied; ScrollToPanel matches this by accepting only
    // panel (1, 1).
    outHorizPanels = outVertPanels = 1;
    if (LPlaceHolder* holder = FindOccupiedPlaceHolder(const_cast<LPrintout*>(this)))
        holder->CountPanels(outHorizPanels, outVertPanels);
}

Boolean LPrintout::ScrollToPanel(const PanelSpec& inPanel)
{
    if (LPlaceHolder* holder = FindOccupiedPlaceHolder(this)) return holder->ScrollToPanel(inPanel);
    return inPanel.horizIndex == 1 && inPanel.vertIndex == 1;
}

void LPrintout::PrintPanel(const PanelSpec& inPanel)
{
    if (!ScrollToPanel(inPanel)) return;
    // The port can change from page to page, so the focus is dropped before drawing and again
    // after it.
    OutOfFocus(nullptr);
    StRegion everything(Rect{-32767, -32767, 32767, 32767});
    Draw(everything);
    OutOfFocus(nullptr);
}

void LPrintout::DoPrintJob()
{
    ThrowIfNil_(mPrintSpec);
    StPrintSession session(*mPrintSpec);
    PMPrintSession pmSession = mPrintSpec->GetPrintSession();
    PMPageFormat format = mPrintSpec->GetPageFormat();
    PMPrintSettings settings = mPrintSpec->GetPrintSettings();

    if (mAttributes & kFitToPage) {
        Rect page;
        mPrintSpec->GetPageRect(page);
        ResizeFrameTo(static_cast<SInt16>(page.right - page.left), static_cast<SInt16>(page.bottom - page.top), false);
        ResizeImageTo(page.right - page.left, page.bottom - page.top, false);
    }

    UInt32 horiz = 1, vert = 1;
    // Counted after the resize above, since the number of panels can depend on the frame's size.
    CountPanels(horiz, vert);
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and look like an empty
    // job.
    const UInt64 panels = UInt64{horiz} * vert;
    UInt32 first = 1, last = kPMPrintAllPages, copies = 1;
    mPrintSpec->GetPrintJobParams(first, last, copies);
    first = std::max<UInt32>(first, 1);
    // Cuts an open or too large range to the panels there are: pages 3 to 10 of 4 panels print 3
    // and 4.
    const UInt64 lastPage = std::min<UInt64>(last, panels);
    if (panels == 0 || first > lastPage) return;  // nothing to print is no failure

    // Stands outside the try, so the handler never ends a document that did not begin.
    ThrowIfOSStatus_(PMSessionBeginDocument(pmSession, settings, format));
    try {
        for (UInt64 page = first; page <= lastPage; ++page) {
            ThrowIfOSStatus_(PMSessionBeginPage(pmSession, format, nullptr));
            CGrafPtr port = nullptr;
            ThrowIfOSStatus_(PMSessionGetGraphicsContext(pmSession, &port));
            mPrinterPort = port;
            // Pages run along each row first: with 3 panels across, page 5 is column 2 of row 2.
            const PanelSpec panel{static_cast<UInt32>((page - 1) % horiz + 1), static_cast<UInt32>((page - 1) / horiz + 1),
                                  static_cast<UInt32>(page)};
            {
                // The block restores the caller's port before the page, and with it the page's
                // port, is ended.
                StGrafPortSaver savePort;
                PrintPanel(panel);
            }
            mPrinterPort = nullptr;
            ThrowIfOSStatus_(PMSessionEndPage(pmSession));
        }
    } catch (...) {
        mPrinterPort = nullptr;
        OutOfFocus(nullptr);
        // An exception from drawing may leave no error in the session. One is set before the
        // document is ended, so that the session does not finish it as a success. Results of the
        // closing calls are ignored because the first exception is the one to report.
        const OSStatus err = PMSessionError(pmSession);
        if (err == noErr) PMSessionSetError(pmSession, kPMGeneralError);
        PMSessionEndPage(pmSession);
        PMSessionEndDocument(pmSession);
        throw;
    }
    ThrowIfOSStatus_(PMSessionEndDocument(pmSession));
}

// Has to run before CreatePrintout, which builds these classes from a resource.
void RegisterPrintingClasses()
{
    RegisterClass_(LPrintout);
    RegisterClass_(LPlaceHolder);
}
