#include "platform/framework/LPrintout.h"

#include <algorithm>
#include <functional>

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

UInt32 LPrintout::CountPages()
{
    UInt32 pages = 1;
    std::function<void(LView*)> walk = [&](LView* view) {
        for (LPane* sub : view->GetSubPanes()) {
            if (auto* subView = dynamic_cast<LView*>(sub)) {
                UInt32 h = 1, v = 1;
                subView->CountPanels(h, v);
                pages = std::max(pages, h * v);
            }
        }
    };
    walk(this);
    return pages;
}

Boolean LPrintout::DrawPage(GrafPtr inPort, UInt32 inPage)
{
    if (inPort == nullptr || inPage < 1 || inPage > CountPages()) return false;
    SetMacPort(inPort);
    for (LPane* sub : mSubPanes) {
        if (auto* view = dynamic_cast<LView*>(sub)) {
            UInt32 h = 1, v = 1;
            view->CountPanels(h, v);
            const UInt32 index = std::min(inPage, h * v) - 1;
            view->ScrollToPanel(PanelSpec{index % h + 1, index / h + 1, inPage});
        }
    }
    StGrafPortSaver savePort(inPort);
    Draw(nullptr);
    OutOfFocus(nullptr);
    return true;
}
