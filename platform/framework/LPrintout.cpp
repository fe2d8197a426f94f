#include "platform/framework/LPrintout.h"

#include <algorithm>
#include <vector>

#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UReanimator.h"

namespace {
SDimension16 ReadSize(LStream* inStream)
{
    SDimension16 size;
    *inStream >> size.width >> size.height;
    return size;
}
}  // namespace

LPrintout* LPrintout::CreatePrintout(ResIDT inPrintoutID)
{
    return UReanimator::CreateView<LPrintout>(inPrintoutID, nullptr, nullptr);
}

LPrintout::LPrintout(LStream* inStream) : LGrafPortView(nullptr, ReadSize(inStream)) { *inStream >> mAttributes; }

LPrintout::LPrintout(SInt16 inWidth, SInt16 inHeight) : LGrafPortView(nullptr, SDimension16{inWidth, inHeight}) {}

namespace {
// Every view below inView, deepest last.
void CollectViews(LView* inView, std::vector<LView*>& outViews)
{
    for (LPane* sub : inView->GetSubPanes()) {
        if (auto* view = dynamic_cast<LView*>(sub)) {
            outViews.push_back(view);
            CollectViews(view, outViews);
        }
    }
}
}  // namespace

UInt32 LPrintout::CountPages()
{
    std::vector<LView*> views;
    CollectViews(this, views);
    UInt32 pages = 1;
    for (LView* view : views) {
        UInt32 h = 1, v = 1;
        view->CountPanels(h, v);
        pages = std::max(pages, h * v);
    }
    return pages;
}

Boolean LPrintout::DrawPage(GrafPtr inPort, UInt32 inPage)
{
    if (inPort == nullptr || inPage < 1 || inPage > CountPages()) return false;
    SetMacPort(inPort);
    std::vector<LView*> views;
    CollectViews(this, views);
    for (LView* view : views) {
        UInt32 h = 1, v = 1;
        view->CountPanels(h, v);
        const UInt32 index = std::min(inPage, h * v) - 1;
        view->ScrollToPanel(PanelSpec{index % h + 1, index / h + 1, inPage});
    }
    StGrafPortSaver savePort(inPort);
    Draw(nullptr);
    OutOfFocus(nullptr);
    return true;
}
