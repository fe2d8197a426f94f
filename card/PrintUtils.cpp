#include "card/PrintUtils.h"

#include <algorithm>
#include <cstring>

#include "PowerPlantLibX/Utilities/CPrintSession.h"
#include "card/CDisplayObject.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LView.h"
#include "platform/framework/UPrinting.h"
#include "platform/print/Printing.h"

namespace {

Rect sPaperRect{0, 0, 0, 0};
Rect sPageRect{0, 0, 0, 0};

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

void FillRects()
{
    LPrintSpec& spec = UPrinting::GetAppPrintSpec();
    CPrintSession session(spec);
    spec.GetPaperRect(sPaperRect);
    spec.GetPageRect(sPageRect);
}

}  // namespace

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
            const PMRect paper{0, 0, 419.5275590551181, 283.46456692913387};
            err = PMSetUnadjustedPaperRect(format, &paper);
        }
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

void LinkListenerToAllSubPanes(LView* inView, LListener* inListener)
{
    if (inView == nullptr) return;
    for (LPane* p : inView->GetSubPanes()) {
        if (auto* b = dynamic_cast<LBroadcaster*>(p)) b->AddListener(inListener);
        if (auto* v = dynamic_cast<LView*>(p)) LinkListenerToAllSubPanes(v, inListener);
    }
}

void ConvertFrameAllObjects(LView& inView, const CRatio& inRatio, Boolean inRefresh)
{
    const std::vector<LPane*> subs = inView.GetSubPanes();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto* obj = dynamic_cast<CDisplayObject*>(*it)) {
            obj->convertFrameByRatio(inRatio, inRefresh);
            obj->noteDeciMilliFrame();
        }
}

StringPtr Format(StringPtr outString, std::string_view inText)
{
    const size_t n = std::min<size_t>(inText.size(), 254);
    std::memcpy(outString + 1, inText.data(), n);
    outString[0] = static_cast<UInt8>(n);
    return outString;
}
