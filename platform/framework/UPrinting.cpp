#include "platform/framework/UPrinting.h"

#include <algorithm>

#include "platform/framework/LException.h"
#include "platform/framework/LPlaceHolder.h"
#include "platform/framework/LPrintout.h"
#include "platform/framework/StSavers.h"

LPrintSpec UPrinting::sAppPrintSpec;

namespace {

constexpr UInt32 kFitToPage = 0x0001;

LView* FindOccupant(LView* inView)
{
    for (LPane* sub : inView->GetSubPanes()) {
        if (auto* holder = dynamic_cast<LPlaceHolder*>(sub))
            if (auto* occupant = dynamic_cast<LView*>(holder->GetOccupant())) return occupant;
        if (auto* view = dynamic_cast<LView*>(sub))
            if (LView* found = FindOccupant(view)) return found;
    }
    return nullptr;
}

}  // namespace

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

LView* UPrinting::FindPrintedView(LPrintout& inPrintout)
{
    return FindOccupant(&inPrintout);
}

void UPrinting::DoPrintJob(LPrintout& inPrintout, LPrintSpec& inSpec)
{
    StPrintSession session(inSpec);
    PMPrintSession pmSession = inSpec.GetPrintSession();
    PMPageFormat format = inSpec.GetPageFormat();
    PMPrintSettings settings = inSpec.GetPrintSettings();

    if (inPrintout.GetAttributes() & kFitToPage) {
        Rect page;
        inSpec.GetPageRect(page);
        inPrintout.ResizeFrameTo(static_cast<SInt16>(page.right - page.left), static_cast<SInt16>(page.bottom - page.top),
                                 false);
        inPrintout.ResizeImageTo(page.right - page.left, page.bottom - page.top, false);
    }

    LView* printed = FindPrintedView(inPrintout);
    UInt32 horiz = 1, vert = 1;
    if (printed) printed->CountPanels(horiz, vert);
    const UInt64 pages = printed ? UInt64{horiz} * vert : inPrintout.CountPages();
    UInt32 first = 1, last = kPMPrintAllPages, copies = 1;
    inSpec.GetPrintJobParams(first, last, copies);
    first = std::max<UInt32>(first, 1);
    const UInt64 lastPage = std::min<UInt64>(last, pages);
    if (pages == 0 || first > lastPage) return;  // nothing to print is no failure

    ThrowIfOSStatus_(PMSessionBeginDocument(pmSession, settings, format));
    try {
        for (UInt64 page = first; page <= lastPage; ++page) {
            ThrowIfOSStatus_(PMSessionBeginPage(pmSession, format, nullptr));
            CGrafPtr port = nullptr;
            ThrowIfOSStatus_(PMSessionGetGraphicsContext(pmSession, &port));
            {
                StGrafPortSaver savePort(port);
                inPrintout.SetMacPort(port);
                if (printed) {
                    const PanelSpec panel{static_cast<UInt32>((page - 1) % horiz + 1),
                                          static_cast<UInt32>((page - 1) / horiz + 1), static_cast<UInt32>(page)};
                    printed->ScrollToPanel(panel);
                    LView::OutOfFocus(nullptr);
                    inPrintout.Draw(nullptr);
                } else {
                    inPrintout.DrawPage(port, static_cast<UInt32>(page));
                }
                inPrintout.SetMacPort(nullptr);
                LView::OutOfFocus(nullptr);
            }
            ThrowIfOSStatus_(PMSessionEndPage(pmSession));
        }
    } catch (...) {
        inPrintout.SetMacPort(nullptr);
        LView::OutOfFocus(nullptr);
        if (PMSessionError(pmSession) == noErr) PMSessionSetError(pmSession, kPMGeneralError);
        PMSessionEndPage(pmSession);
        PMSessionEndDocument(pmSession);
        throw;
    }
    ThrowIfOSStatus_(PMSessionEndDocument(pmSession));
}
