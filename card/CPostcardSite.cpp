#include "card/CDOPrintable.h"
#include "card/CPostcardSite.h"

#include <algorithm>
#include <memory>

#include "card/CDirtyKeeper.h"
#include "card/CDispObjRegistrar.h"
#include "card/PrintUtils.h"
#include "PowerPlantLibX/Utilities/CPrintPage.h"
#include "platform/framework/LAttachment.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

namespace {

constexpr SInt16 kPrintableLayer = -1;
// Panes that are not display objects (the handles) stay in front of every layer.
constexpr SInt16 kFrontLayer = 32767;

}  // namespace

CPostcardSite::CPostcardSite(LStream* inStream) : CSiteView(inStream) {}

CPostcardSite::CPostcardSite(const CPostcardSite& inOriginal) : LAttachable(inOriginal), CSiteView(inOriginal) {}

CPostcardSite::~CPostcardSite() = default;

void CPostcardSite::FinishCreateSelf() { createPrintableDrawer(); }

void CPostcardSite::PrintSubPanes(const PanelSpec& inPanel)
{
    constexpr SInt16 kPictureLayer = 1;
    const std::vector<LPane*> subs = GetSubPanes();
    Rect frame;
    CalcLocalFrameRect(frame);
    // A side without pictures (the addressee side) has no bands to fill, erase and scan.
    const bool pictures = std::any_of(subs.begin(), subs.end(),
                                      [](LPane* sub) { return sub->IsVisible() && layerOf(sub) == kPictureLayer; });
    if (pictures) {
        // Pass one: the pictures, a band at a time, so a full page of bitmaps never needs a
        // page-sized image and white bands are never sent.
        CPrintPage page(*this, frame, true, 32, false);
        do {
            CRegion region;
            if (page.OpenBand(region)) {
                page.BeginDrawing();
                for (LPane* sub : subs)
                    if (sub->IsVisible() && layerOf(sub) == kPictureLayer) sub->PrintPanelSelf(inPanel);
                page.EndDrawing();
                page.CloseBand();
            }
        } while (page.NextBand());
        // A band that cannot be sent fails the page here, not silently in the destructor.
        page.ClosePage();
    }
    // Pass two: everything else straight on the printer, over the pictures; the page frame
    // draws nothing while printing.
    FocusDraw();
    for (LPane* sub : subs)
        if (layerOf(sub) != kPictureLayer) sub->SuperPrintPanel(inPanel, mPrintRgnH);
}

void CPostcardSite::createPrintableDrawer()
{
    // Registered once, by the first site that needs it (again after the registry was emptied).
    if (CDispObjRegistrar::searchCreator("CDOPrintable") == nullptr)
        CDispObjRegistrar::registerCreator(typeid(CDOPrintable), &CDOPrintable::creator);
    CDirtyKeeper keeper(*this);
    CDisplayObject& frame = addObjectByName("CDOPrintable", true);
    frame.ResizeFrameTo(mFrameSize.width, mFrameSize.height, false);
    frame.PlaceInSuperImageAt(0, 0, false);
    frame.SetUserCon(kPrintableLayer);
}

void CPostcardSite::getRealSize(CDMPoint& outSize) const
{
    if (mFrameSize.width >= mFrameSize.height)
        outSize.set(1480, 1000);
    else
        outSize.set(1000, 1480);
}

void CPostcardSite::getPageRect(Rect& outRect) const
{
    Rect frame;
    CalcLocalFrameRect(frame);
    outRect = frame;
    try {
        CDMPoint real;
        getRealSize(real);
        const Point size = real.toPoint();
        const Rect paper = GetPaperRect();
        const Rect page = GetPageRect();
        if (EmptyRect(&paper) || EmptyRect(&page)) return;
        const Rect source{paper.top, paper.left, static_cast<SInt16>(paper.top + size.v), static_cast<SInt16>(paper.left + size.h)};
        Rect mapped = page;
        MapRect(&mapped, &source, &frame);
        outRect = mapped;
    } catch (...) {
        outRect = frame;
    }
}

void CPostcardSite::getLimitRect(Rect& outRect)
{
    Rect page, frame;
    getPageRect(page);
    CalcLocalFrameRect(frame);
    if (!SectRect(&page, &frame, &outRect)) outRect = Rect{0, 0, 0, 0};
}

SInt16 CPostcardSite::layerOf(const LPane* inPane)
{
    if (inPane == nullptr) return kPrintableLayer;
    if (dynamic_cast<const CDisplayObject*>(inPane) == nullptr) return kFrontLayer;
    return static_cast<SInt16>(inPane->GetUserCon());
}

SInt16 CPostcardSite::objCompare(SInt16 i, SInt16 j) const
{
    auto at = [this](SInt16 k) -> const LPane* {
        return (k >= 1 && k <= CountSubPanes()) ? mSubPanes[static_cast<size_t>(k - 1)] : nullptr;
    };
    const SInt32 a = layerOf(at(i)), b = layerOf(at(j));
    if (a != b) return static_cast<SInt16>(a < b ? -1 : 1);
    return static_cast<SInt16>(i - j);
}

void CPostcardSite::sortOrder()
{
    // A stable sort by layer: objects of one layer keep the order the user gave them, whatever
    // else lies between them (a gapped sort can carry one past another of its layer).
    const std::vector<LPane*> before = mSubPanes;
    std::vector<LPane*> after = before;
    std::stable_sort(after.begin(), after.end(), [](const LPane* a, const LPane* b) { return layerOf(a) < layerOf(b); });
    if (after == before) return;
    for (SInt32 i = 0; i < static_cast<SInt32>(after.size()); ++i) {
        const auto& subs = mSubPanes;
        const SInt32 at = static_cast<SInt32>(std::find(subs.begin(), subs.end(), after[static_cast<size_t>(i)]) - subs.begin());
        if (at != i) {
            MoveSubPane(at + 1, i + 1);
            after[static_cast<size_t>(i)]->Refresh();
        }
    }
}

void CPostcardSite::addObject(CDisplayObject& inObject, Boolean inRefresh)
{
    LPane* front = mSubPanes.empty() ? nullptr : mSubPanes.back();
    CSiteView::addObject(inObject, inRefresh);
    if (front != &inObject && dynamic_cast<CDOPrintable*>(front) != nullptr) {
        RemoveSubPane(front);
        front->PutInside(this, false);
    }
    sortOrder();
}

CSiteView* CPostcardSite::makeClone() const { return new CPostcardSite(*this); }

CSiteView* CPostcardSite::getPrintView()
{
    std::unique_ptr<CSiteView> clone(CSiteView::getPrintView());
    CDMPoint real;
    getRealSize(real);
    clone->adjustSizeTo(real.toPoint(), false);
    return clone.release();
}

// ---- the printable frame

CDOPrintable::CDOPrintable() { Disable(); }

CDOPrintable::CDOPrintable(LStream* inStream, SInt16 inVersion) : CDisplayObject(inStream, inVersion) {}

CDisplayObject& CDOPrintable::creator(LStream* inStream, SInt16 inVersion)
{
    if (inStream) return *new CDOPrintable(inStream, inVersion);
    return *new CDOPrintable();
}

void CDOPrintable::DrawSelf()
{
    if (isPrinting()) return;
    auto* site = dynamic_cast<CPostcardSite*>(GetSuperView());
    if (site == nullptr) return;
    StColorPenState pen;
    pen.Normalize();
    Rect page;
    site->getPageRect(page);
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    FrameRect(&page);
}
