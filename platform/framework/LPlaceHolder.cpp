/*
 * Moves a pane out of its super view into this one and later puts it back with its old size, place
 * and visibility. InstallOccupant records that state before changing the pane, and RemoveOccupant
 * restores from it. One occupant is held at a time, so installing another first sends the previous
 * one back.
 */
#include "platform/framework/LPlaceHolder.h"

#include "platform/framework/LStream.h"

LPlaceHolder::LPlaceHolder(LStream* inStream) : LView(inStream) { *inStream >> mOccupantAlign; }

LPlaceHolder::~LPlaceHolder()
{
    // The occupant belongs to the view it came from.
    RemoveOccupant();
}

void LPlaceHolder::InstallOccupant(LPane* inOccupant, SInt16 inAlignment)
{
    if (inOccupant == nullptr) return;
    RemoveOccupant();
    const SInt16 alignment = inAlignment >= 0 ? inAlignment : mOccupantAlign;
    mOccupant = inOccupant;
    mOccupantSuperView = inOccupant->GetSuperView();
    inOccupant->GetFrameSize(mOccupantSize);
    // Latent counts as visible here: only a pane that was itself hidden is hidden again on return.
    mOccupantWasVisible = inOccupant->GetVisibleState() != triState_Off;
    // Where it sat in its super view's image (a view's own local coordinates are its image's).
    SPoint32 portLocation, image{};
    inOccupant->GetFrameLocation(portLocation);
    if (mOccupantSuperView) mOccupantSuperView->GetImageLocation(image);
    // Relative to the image, the place holds even if the old super view scrolls meanwhile: port 50
    // with the image at -30 gives 80.
    mOccupantLocation = {portLocation.h - image.h, portLocation.v - image.v};

    inOccupant->PutInside(this);
    if (alignment == align_Fit) inOccupant->ResizeFrameTo(mFrameSize.width, mFrameSize.height, false);
    SDimension16 size;
    inOccupant->GetFrameSize(size);
    SInt32 left = 0, top = 0;
    if (alignment == align_Center || alignment == align_Fit) {
        left = (mFrameSize.width - size.width) / 2;
        top = (mFrameSize.height - size.height) / 2;
    }
    inOccupant->PlaceInSuperFrameAt(left, top, false);
    inOccupant->Show();
}

LPane* LPlaceHolder::RemoveOccupant()
{
    LPane* occupant = mOccupant;
    if (occupant == nullptr) return nullptr;
    mOccupant = nullptr;
    occupant->PutInside(mOccupantSuperView);
    occupant->ResizeFrameTo(mOccupantSize.width, mOccupantSize.height, false);
    occupant->PlaceInSuperImageAt(mOccupantLocation.h, mOccupantLocation.v, false);
    if (!mOccupantWasVisible) occupant->Hide();
    return occupant;
}

void LPlaceHolder::RemoveSubPane(LPane* inSub)
{
    // An occupant taken away by another route is forgotten, so a later RemoveOccupant does not
    // pull it back.
    if (inSub == mOccupant) mOccupant = nullptr;
    LView::RemoveSubPane(inSub);
}
