/*
 * Adds a picture and a rotation to the upright frame of CLORectBase. The picture holder is shared
 * between objects, while the rotator and the image cache belong to each one. Dormant, SetPicture
 * and SetImageSource reach the cache through the virtual ClearCache, so a subclass with further
 * caches can extend that single method.
 */
#pragma once
// A shared picture shown in a logical frame, turned by whole degrees about the frame's centre.

#include "card/CImageRotator.h"
#include "card/CRotator.h"
#include "card/CSharedPicture.h"
#include "crop/CLORectBase.h"
#include "crop/IDORotate.h"
#include "platform/framework/LSharable.h"

// Written to streams by value, so renumbering would change the meaning of saved images.
enum EImageSource : SInt16 { imageSource_Copy = 0, imageSource_Transparent = 1 };

class CLOImage : public CLORectBase, public IDORotate {
public:
    CLOImage();
    CLOImage(const CLOImage& inOriginal);

    CDrawObject* MakeClone() override { return new CLOImage(*this); }
    void SetFrame(const SLogRect& inFrame) override;
    void GetEncloseRect(SLogRect& outRect) override;
    Boolean HitTestSelf(const SLogPoint& inPoint) override;
    void Assign(const CDrawObject& inSource, Boolean inRefresh) override;
    void SaveToStream(LStream& ioStream) override;
    void Dormant() override { ClearCache(); }

    virtual void Invert() override;
    virtual void ResizeTo(long inWidth, long inHeight) override;
    virtual long GetAngle() override { return mRotator.GetAngle(); }
    virtual void SetAngle(long inDegrees) override;
    virtual void SetPicture(CSharedPicture& inPicture);
    virtual CSharedPicture* GetPicture() const { return mPicture.GetObject(); }
    // Used by GetPictureSize to turn pixels into logical units; a subclass can answer with another
    // resolution.
    virtual SInt32 GetPictureDPI() const { return 180; }
    virtual void GetPictureSourceRect(Rect& outRect) const;
    virtual void GetPictureSize(SLogRect& outRect) const;
    virtual void ClearCache() { mImageRotator.Dormant(); }
    // Handle drags keep the proportions by default; CRectGhost reverses this while Shift is held.
    bool GetKeepRatio() override { return true; }

    void SetImageSource(EImageSource inSource);
    EImageSource GetImageSource() const { return mImageSource; }
    const CRotator& GetRotator() const { return mRotator; }

protected:
    void DrawSelf() override;

private:
    TSharablePtr<CSharedPicture> mPicture;
    CImageRotator mImageRotator;
    // SetAngle keeps the angle within 0 to 359, and SetFrame moves the centre along with the
    // frame.
    CRotator mRotator;
    EImageSource mImageSource = imageSource_Copy;
};
