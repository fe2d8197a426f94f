/*
 * Moves a pane from its super view into this one and records where it was: the super view, its
 * position among the siblings, its place and its size. Removing the occupant undoes the move from
 * that record. One occupant is held at a time, and panel counting and scrolling go to it when it
 * is a view.
 */
#include "platform/print/LPlaceHolder.h"

#include <algorithm>

#include "platform/framework/LStream.h"

LPlaceHolder::LPlaceHolder(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inAlignment)
    : LView(inPaneInfo, inViewInfo), mAlignment(inAlignment)
{
}

LPlaceHolder::LPlaceHolder(LStream* inStream) : LView(inStream)
{
    *inStream >> mAlignment;
}

LPlaceHolder::~LPlaceHolder()
{
    RemoveOccupant();
}

void LPlaceHolder::InstallOccupant(LPane* inOccupant, SInt16 inAlignment)
{
    if (inOccupant == nullptr || inOccupant == mOccupant) return;
    RemoveOccupant();
    mOldSuperView = inOccupant->GetSuperView();
    mOldIndex = 0;
    SPoint32 imageLocation{};
    if (mOldSuperView) {
        const auto& subs = mOldSuperView->GetSubPanes();
        // Positions count from 1; 0 is left for a pane that had no super view.
        mOldIndex = static_cast<SInt32>(std::find(subs.begin(), subs.end(), inOccupant) - subs.begin()) + 1;
        mOldSuperView->GetImageLocation(imageLocation);
    }
    SPoint32 frameLocation;
    inOccupant->GetFrameLocation(frameLocation);
    // Kept relative to the old image's origin, so it holds even if that image scrolls meanwhile: a
    // frame at 120 in an image at -30 is stored as 150.
    mOldLocation = {frameLocation.h - imageLocation.h, frameLocation.v - imageLocation.v};
    inOccupant->GetFrameSize(mOldSize);

    inOccupant->PutInside(this, false);
    mOccupant = inOccupant;
    const SInt16 alignment = inAlignment >= 0 ? inAlignment : mAlignment;
    SDimension16 size = mOldSize;
    if (alignment == kAlignFit) {
        size = mFrameSize;
        inOccupant->ResizeFrameTo(size.width, size.height, false);
    }
    SInt32 left = 0, top = 0;
    if (alignment == kAlignCenter) {
        // A 400 wide occupant in a 600 wide frame starts at 100; a larger occupant gets a negative
        // offset and overhangs both sides.
        left = (mFrameSize.width - size.width) / 2;
        top = (mFrameSize.height - size.height) / 2;
    }
    SPoint32 scroll;
    GetScrollPosition(scroll);
    inOccupant->PlaceInSuperImageAt(scroll.h + left, scroll.v + top, false);
}

LPane* LPlaceHolder::RemoveOccupant()
{
    LPane* occupant = mOccupant;
    if (occupant == nullptr) return nullptr;
    mOccupant = nullptr;
    occupant->PutInside(mOldSuperView, false);
    if (mOldSuperView) {
        const SInt32 count = mOldSuperView->CountSubPanes();
        // The returned pane is moved from the last position to its former one. If it was last
        // before, or the siblings have become fewer, it stays at the end.
        if (mOldIndex >= 1 && mOldIndex < count) mOldSuperView->MoveSubPane(count, mOldIndex);
    }
    occupant->ResizeFrameTo(mOldSize.width, mOldSize.height, false);
    occupant->PlaceInSuperImageAt(mOldLocation.h, mOldLocation.v, false);
    mOldSuperView = nullptr;
    return occupant;
}

void LPlaceHolder::CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels)
{
    // The cast also gives null when there is no occupant, so the view's own panels count then.
    if (auto* view = dynamic_cast<LView*>(mOccupant)) {
        view->CountPanels(outHorizPanels, outVertPanels);
        return;
    }
    LView::CountPanels(outHorizPanels, outVertPanels);
}

Boolean LPlaceHolder::ScrollToPanel(const PanelSpec& inPanel)
{
    if (auto* view = dynamic_cast<LView*>(mOccupant)) return view->ScrollToPanel(inPanel);
    return LView::ScrollToPanel(inPanel);
}

void LPlaceHolder::RemoveSubPane(LPane* inSub)
{
    // An occupant deleted while it lives here has no home to go back to.
    if (inSub == mOccupant) mOccupant = nullptr;
    LView::RemoveSubPane(inSub);
}
