/*
 * Keeps a process-wide cache of the paper and page rectangles, fills it from the application's
 * print spec on demand, and runs print jobs for a view. An empty rectangle means "not read yet",
 * so changing the paper empties the cache and the next getter asks the printer again. printView
 * reads its rectangles straight from the spec after the dialog, not from the cache. The remaining
 * helpers walk a view's sub panes, hand out fixed colours or build length-prefixed strings.
 */
#include "card/PrintUtils.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "PowerPlantLibX/Utilities/CPrintSession.h"
#include "card/CDisplayObject.h"
#include "card/CSiteView.h"
#include "platform/framework/LException.h"
#include "platform/framework/LPlaceHolder.h"
#include "platform/framework/LPrintout.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LView.h"
#include "platform/framework/UPrinting.h"
#include "platform/print/Printing.h"
#include "platform/text/CP932.h"

namespace {

Rect sPaperRect{0, 0, 0, 0};
Rect sPageRect{0, 0, 0, 0};

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Reads both rectangles in one session, so a getter that finds its own rectangle empty also
// overwrites the other one, even if that was given through SetPaperAndPageRect.
void FillRects()
{
    LPrintSpec& spec = UPrinting::GetAppPrintSpec();
    CPrintSession session(spec);
    spec.GetPaperRect(sPaperRect);
    spec.GetPageRect(sPageRect);
}

}  // namespace

// The reference is to the cache itself: writing through it changes what later callers get, and a
// later clear or refill shows through it.
Rect& GetPaperRect()
{
    if (Empty(sPaperRect)) FillRects();
    return sPaperRect;
}

Rect& GetPageRect()
{
    if (Empty(sPageRect)) FillRects();
    return sPageRect;
}

void ClearPaperRect() { sPaperRect = Rect{0, 0, 0, 0}; }
void ClearPageRect() { sPageRect = Rect{0, 0, 0, 0}; }

// An empty rectangle given here counts as unset, and its getter will go to the printer after all.
void SetPaperAndPageRect(const Rect& inPaper, const Rect& inPage)
{
    sPaperRect = inPaper;
    sPageRect = inPage;
}

void SetPrinterPaper(SInt16 inKind, SInt16 inLandscape)
{
    try {
        LPrintSpec& spec = UPrinting::GetAppPrintSpec();
        CPrintSession session(spec);
        PMPageFormat format = spec.GetPageFormat();
        OSStatus err = noErr;
        if (inKind == kPostcardPaper) {
            // PMRect runs top, left, bottom, right, so this is a portrait sheet: 148 / 25.4 * 72 =
            // 419.53 points high and 100 / 25.4 * 72 = 283.46 wide. Landscape comes from the
            // orientation below, not from swapped sides. Other kinds keep the format's paper and
            // change its orientation alone.
            const PMRect paper{0, 0, 419.5275590551181, 283.46456692913387};
            err = PMSetUnadjustedPaperRect(format, &paper);
        }
        // Validation comes last so that the session checks paper and orientation together; a
        // failed step skips the ones after it.
        if (err == noErr &&
            PMSetOrientation(format, inLandscape ? kPMLandscape : kPMPortrait, false) == noErr && spec.IsInSession()) {
            Boolean changed = false;
            PMSessionValidatePageFormat(spec.GetPrintSession(), format, &changed);
        }
    } catch (...) {
        // Without a printer the card keeps its default paper; nothing to report.
    }
    ClearPaperRect();
    ClearPageRect();
}

// Each 16-bit channel is an 8-bit value repeated in both bytes, as 0xB1 becomes 0xB1B1. The local
// static keeps the returned reference valid between calls.
const RGBColor& GetSenderBackColor()
{
    static const RGBColor c{0xB1B1, 0x0E0E, 0x1111};
    return c;
}

const RGBColor& GetSenderBackColorForNewYearsCardView()
{
    static const RGBColor c{0xF1F1, 0xDBDB, 0xA7A7};
    return c;
}

const RGBColor& GetAngleBackColor()
{
    static const RGBColor c{0xDFDF, 0xBFBF, 0x7272};
    return c;
}

const RGBColor& GetCheckBoxBackColor()
{
    static const RGBColor c{0xDFDF, 0xBFBF, 0x7272};
    return c;
}

// Goes down the whole tree, but inView itself is not linked. A pane that is both broadcaster and
// view is linked and then descended into.
void LinkListenerToAllSubPanes(LView* inView, LListener* inListener)
{
    if (inView == nullptr) return;
    for (LPane* p : inView->GetSubPanes()) {
        if (auto* b = dynamic_cast<LBroadcaster*>(p)) b->AddListener(inListener);
        if (auto* v = dynamic_cast<LView*>(p)) LinkListenerToAllSubPanes(v, inListener);
    }
}

// Works on a copy of the pane list, so reordering the view's panes during the conversion does not
// disturb the walk. Direct sub panes alone are visited; noteDeciMilliFrame follows the conversion
// so that it meets the new frame.
void ConvertFrameAllObjects(LView& inView, const CRatio& inRatio, Boolean inRefresh)
{
    const std::vector<LPane*> subs = inView.GetSubPanes();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto* obj = dynamic_cast<CDisplayObject*>(*it)) {
            obj->convertFrameByRatio(inRatio, inRefresh);
            obj->noteDeciMilliFrame();
        }
}

// outString needs room for 255 bytes: the length byte and up to 254 of text. The cut counts bytes,
// not characters.
StringPtr Format(StringPtr outString, std::string_view inText)
{
    const size_t n = std::min<size_t>(inText.size(), 254);
    std::memcpy(outString + 1, inText.data(), n);
    outString[0] = static_cast<UInt8>(n);
    return outString;
}

StringPtr Format(StringPtr outString, ConstStr255Param inPattern, SInt32 inNumber)
{
    FillMessage(outString, inPattern, {std::to_string(inNumber)}, 254);
    return outString;
}

namespace {

constexpr ResIDT kPrintoutID = 900;
constexpr PaneIDT kPrintPlaceHolder = 910;
constexpr SInt16 kPrintResolutionLimit = 1440;

// Returns the excess to take off, not the multiple: 500 with divisor 30 gives 20, leaving 480. A
// divisor of 0 or 1 cuts nothing, which also avoids dividing by zero.
SInt16 CutToMultiple(SInt16 inLength, SInt16 inDivisor) { return inDivisor > 1 ? SInt16(inLength % inDivisor) : 0; }

}  // namespace

void printView(LView& inView, SPrintViewParam& ioParam, ConstStr255Param inJobName)
{
    LPrintSpec& spec = UPrinting::GetAppPrintSpec();
    CPrintSession session(spec);
    // Set on every print, so no job takes the name of the one before.
    PMSetJobName(spec.GetPrintSettings(), inJobName != nullptr ? cp932::ToUTF8(inJobName) : std::string());
    // Both counts start at 1 and the product is held to at least 1, so the job has a valid page
    // range even for a view that reports no panels.
    UInt32 h = 1, v = 1;
    inView.CountPanels(h, v);
    const UInt32 pages = std::max<UInt32>(1, h * v);
    spec.SetPrintJobParams(1, pages, 1);
    PMSetLastPage(spec.GetPrintSettings(), kPMPrintAllPages, false);
    PMSetPageRange(spec.GetPrintSettings(), 1, pages);
    // The page range has to be set before this dialog. Cancelling leaves here before the
    // resolution, the site's size or its printing state is touched.
    if (!UPrinting::AskPrintJob(spec)) return;

    CPrintResolutionSaver resolution(spec);
    const SInt16 r = CPrinting::SetMaxSquareResolution(spec, kPrintResolutionLimit);
    auto* site = dynamic_cast<CSiteView*>(&inView);
    if (r > 0 && site != nullptr) {
        // Scales the frame from 72 units per inch to r: at 1440 a side of 283 becomes 5660. The
        // product, 407520, does not fit 16 bits, hence the SInt32. Point takes v first, so height
        // precedes width.
        SDimension16 size;
        site->GetFrameSize(size);
        site->adjustSizeTo(Point{static_cast<SInt16>(SInt32(size.height) * r / 72),
                                 static_cast<SInt16>(SInt32(size.width) * r / 72)},
                           false);
    }
    // Held in a local so that the printing state lasts until the function returns or throws.
    std::unique_ptr<StValueChanger<Boolean>> printing;
    if (site != nullptr) printing = site->ChangePrinting(true);

    StDeleter<LPrintout> printout(LPrintout::CreatePrintout(kPrintoutID));
    ThrowIfNil_(printout.Get());
    auto* holder = dynamic_cast<LPlaceHolder*>(printout->FindPaneByID(kPrintPlaceHolder));
    if (holder == nullptr) return;
    Rect paper, page;
    spec.GetPaperRect(paper);
    spec.GetPageRect(page);
    SInt16 width = 0, height = 0;
    if (ioParam.pageRect) {
        holder->PlaceInSuperImageAt(ioParam.leftMargin - paper.left, ioParam.topMargin - paper.top, false);
        width = static_cast<SInt16>(page.right - page.left - (ioParam.leftMargin + ioParam.rightMargin + ioParam.extraWidth));
        height = static_cast<SInt16>(page.bottom - page.top - (ioParam.topMargin + ioParam.bottomMargin + ioParam.extraHeight));
    } else {
        // The view is the whole sheet, so its corner goes on the sheet's corner, which lies the
        // printer's margins above and left of the printable area: on a printer with margins the
        // card keeps its place on the paper, and what falls in the margins is not printed.
        holder->PlaceInSuperImageAt(paper.left, paper.top, false);
        width = static_cast<SInt16>(paper.right - paper.left - (ioParam.leftMargin + ioParam.rightMargin + ioParam.extraWidth));
        height = static_cast<SInt16>(paper.bottom - paper.top - (ioParam.topMargin + ioParam.bottomMargin + ioParam.extraHeight));
    }
    holder->ResizeFrameTo(width, height, false);
    // The extra is already off width, so the cut applies to the rest: 559 less margins of 20 and
    // an extra of 3 is 536; divisor 7 removes 4, and adding 3 gives 535, or 76 * 7 + 3. Without a
    // divisor the extra simply comes back.
    holder->ResizeFrameBy(static_cast<SInt16>(-CutToMultiple(width, ioParam.widthDivisor) + ioParam.extraWidth),
                          static_cast<SInt16>(-CutToMultiple(height, ioParam.heightDivisor) + ioParam.extraHeight), false);
    holder->InstallOccupant(&inView, 0);
    // Declared after printout, so it is destroyed first: the caller's view leaves the holder
    // before the printout deletes its panes, also when the job throws.
    struct StGiveBack {
        LPlaceHolder& holder;
        ~StGiveBack() { holder.RemoveOccupant(); }
    } giveBack{*holder};
    UPrinting::DoPrintJob(*printout, spec);
}
