/*
 * Counts and draws the pages of a view tree laid out for print. CountPages takes the largest panel
 * count among the visible views, and DrawPage checks its page number against that before it hands
 * the panel to SuperPrintPanel. A view held by a placeholder is looked at first, since it can make
 * the whole job empty.
 */
#include "platform/framework/LPrintout.h"

#include <algorithm>
#include <vector>

#include "platform/framework/LPlaceHolder.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UReanimator.h"

namespace {
SDimension16 ReadSize(LStream* inStream)
{
    // Runs before the base class is constructed, so the stream holds width and height ahead of the
    // attributes.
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

// The view in the first occupied placeholder.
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

LView* LPrintout::FindPrintedView() { return FindOccupant(this); }

UInt32 LPrintout::CountPages()
{
    // A view put in to be printed that has nothing to print (no panels) makes no pages.
    if (LView* printed = FindPrintedView()) {
        UInt32 h = 1, v = 1;
        printed->CountPanels(h, v);
        // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass for
        // no panels.
        if (UInt64{h} * v == 0) return 0;
    }
    std::vector<LView*> views;
    CollectViews(this, views);
    UInt64 pages = 1;
    for (LView* view : views) {
        if (!view->IsVisible()) continue;  // a hidden view prints nothing
        UInt32 h = 1, v = 1;
        view->CountPanels(h, v);
        // Views share pages: one with 2 by 3 panels and one with 1 by 4 make 6 pages, not 10.
        pages = std::max(pages, UInt64{h} * v);
    }
    return static_cast<UInt32>(std::min<UInt64>(pages, 0xFFFFFFFFu));
}

Boolean LPrintout::DrawPage(GrafPtr inPort, UInt32 inPage)
{
    if (inPort == nullptr || inPage < 1 || inPage > CountPages()) return false;
    SetMacPort(inPort);
    StGrafPortSaver savePort(inPort);
    // Focus is dropped before printing and on both ways out, so no view stays focused on the
    // caller's port.
    OutOfFocus(nullptr);
    try {
        SuperPrintPanel(PanelSpec{1, 1, inPage}, nullptr);
    } catch (...) {
        OutOfFocus(nullptr);
        throw;
    }
    OutOfFocus(nullptr);
    return true;
}
