/*
 * Draws an image that may be cut, turned and see-through, and reads and writes its record. The
 * image data sits in an object that clones share through mData, while clip rectangle, angle and
 * transparency belong to each picture and are applied only when drawing. A new image therefore
 * replaces mData instead of changing the shared data. The stream constructor and saveToStream must
 * keep the same field order.
 */
#include "card/CDOPicture.h"

#include "card/CDispObjRegistrar.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LView.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

CDOPicture::CDOPicture() : mData(new CSharedGraphicsData) { mFixedAspect = true; }

// LAttachable is a virtual base, so this class has to pass the original to it itself; left out,
// that part would be default constructed.
CDOPicture::CDOPicture(const CDOPicture& inOriginal)
    : LAttachable(inOriginal),
      CDisplayObject(inOriginal),
      mData(inOriginal.mData),
      mTransparent(inOriginal.mTransparent),
      mClipRect(inOriginal.mClipRect),
      mAngle(inOriginal.mAngle)
{
    mFixedAspect = true;
}

CDOPicture::CDOPicture(LStream* inStream, SInt16 inVersion)
    : CDisplayObject(inStream, inVersion), mData(new CSharedGraphicsData)
{
    mFixedAspect = true;
    LStream& s = *inStream;
    mData->LoadFromStream(s);
    s >> mTransparent;
    // Older records end after the transparency byte: the whole image, unturned.
    const SInt32 end = CDispObjRegistrar::entryEnd(s);
    // The optional tail is 12 bytes: four 16-bit clip coordinates (8) and the 32-bit angle (4).
    // With less left, the defaults from the header stay.
    if (end - s.GetMarker() >= 12) {
        s >> mClipRect.top >> mClipRect.left >> mClipRect.bottom >> mClipRect.right;
        s >> mAngle;
    }
}

CDOPicture::~CDOPicture() = default;

CDisplayObject& CDOPicture::creator(LStream* inStream, SInt16 inVersion)
{
    if (inStream) return *new CDOPicture(inStream, inVersion);
    return *new CDOPicture();
}

void CDOPicture::sizeToImage(Boolean inRefresh)
{
    Rect natural;
    mData->GetNaturalBounds(natural);
    ResizeFrameTo(static_cast<SInt16>(natural.right - natural.left), static_cast<SInt16>(natural.bottom - natural.top),
                  inRefresh);
}

void CDOPicture::setPictFile(const FSSpec& inFile, Boolean inRefresh)
{
    // Loading goes into a fresh object first: if it throws, mData still holds the old image, and
    // clones sharing that data keep theirs in either case.
    TSharablePtr<CSharedGraphicsData> data(new CSharedGraphicsData);
    data->LoadFromFile(inFile);
    mData = data;
    sizeToImage(inRefresh);
}

void CDOPicture::setPict(PicHandle inPict, Boolean inRefresh)
{
    TSharablePtr<CSharedGraphicsData> data(new CSharedGraphicsData);
    data->LoadFromPicture(inPict);
    mData = data;
    sizeToImage(inRefresh);
}

Boolean CDOPicture::HasPicture() const { return mData && !mData->IsEmpty(); }

Boolean CDOPicture::HasUnreadablePicture() const { return HasPicture() && !mData->IsReadable(); }

Boolean CDOPicture::IsTransparentPNG() const { return mData && mData->IsTransparentPNG(); }

void CDOPicture::setTransparent(Boolean inTransparent)
{
    if (inTransparent == mTransparent) return;
    mTransparent = inTransparent;
    propertyChanged();
    Refresh();
}

void CDOPicture::SetClipRect(const Rect& inRect)
{
    if (inRect == mClipRect) return;
    mClipRect = inRect;
    propertyChanged();
    Refresh();
}

void CDOPicture::SetAngle(SInt32 inDegrees)
{
    if (inDegrees == mAngle) return;
    Refresh();  // where the old turn reached
    mAngle = inDegrees;
    propertyChanged();
    Refresh();
}

void CDOPicture::GetDefaultClipRect(Rect& outRect) const
{
    // Zeroed first, so that without image data the caller gets an empty rectangle.
    outRect = Rect{};
    if (mData) mData->GetNaturalBounds(outRect);
}

CDOPicture::ClipDialog CDOPicture::sClipDialog = nullptr;

void CDOPicture::onDoubleClick()
{
    if (sClipDialog && HasPicture()) sClipDialog(*this, LCommander::GetTopCommander());
}

CSharedPicture* CDOPicture::GetPicture() { return mData ? mData->GetSharedPicture() : nullptr; }

void CDOPicture::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    StColorPenState pen;
    pen.Normalize();
    if (HasPicture()) mData->Draw(frame, mAngle, mClipRect, mTransparent);
    // The gray frame is an aid on screen for enabled objects; it is never printed.
    if (!isPrinting() && IsEnabled()) {
        pen.Normalize();
        Pattern gray;
        PenPat(GetQDGlobalsGray(&gray));
        FrameRect(&frame);
    }
}

Boolean CDOPicture::CalcPortExposedRect(Rect& outRect) const
{
    if (!CalcPortFrameRect(outRect) || GetSuperView() == nullptr) return false;
    // Half the longer side plus one covers every angle, so mAngle is not needed. A 100 x 60 frame
    // grows by 51 on each side to 202 x 162; its corners, about 58 from the centre, stay inside at
    // any turn.
    const SInt16 d = static_cast<SInt16>(std::max(outRect.right - outRect.left, outRect.bottom - outRect.top));
    const SInt16 grow = static_cast<SInt16>(d / 2 + 1);
    InsetRect(&outRect, static_cast<SInt16>(-grow), static_cast<SInt16>(-grow));
    Rect revealed;
    GetSuperView()->GetRevealedRect(revealed);
    SectRect(&outRect, &revealed, &outRect);
    return !EmptyRect(&outRect);
}

void CDOPicture::saveToStream(LStream& s) const
{
    CDisplayObject::saveToStream(s);
    // Without an image, -1 takes the place of the image data, so the fields behind it are still
    // written in their usual order.
    if (HasPicture()) mData->SaveToStream(s);
    else s << SInt32(-1);
    s << mTransparent;
    s << mClipRect.top << mClipRect.left << mClipRect.bottom << mClipRect.right;
    s << mAngle;
}
