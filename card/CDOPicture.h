#pragma once
// A picture on the greeting side: an image file chosen by the user, a sample picture or a scan,
// shown cut to its clip rectangle, turned by whole degrees about its centre and, for images
// with a transparent background, drawn over what lies beneath. It keeps its proportions when
// it is resized, unless Shift is held.

#include "card/CDisplayObject.h"
#include "card/CSharedGraphicsData.h"

class LCommander;

class CDOPicture : public CDisplayObject {
public:
    CDOPicture();
    // Shares the image data of the original.
    CDOPicture(const CDOPicture& inOriginal);
    CDOPicture(LStream* inStream, SInt16 inVersion);
    ~CDOPicture() override;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion);
    CDisplayObject* makeClone() const override { return new CDOPicture(*this); }

    // New image data from the file (read now; failures are thrown), the frame sized to the
    // image's natural size.
    void setPictFile(const FSSpec& inFile, Boolean inRefresh);
    // The same from a picture, which is copied and stays the caller's.
    void setPict(PicHandle inPict, Boolean inRefresh);
    Boolean HasPicture() const;
    // Whether the object carries image data that cannot be read (damaged in its file).
    Boolean HasUnreadablePicture() const;
    Boolean IsTransparentPNG() const;
    Boolean IsTransparent() const { return mTransparent; }
    void setTransparent(Boolean inTransparent);
    void GetClipRect(Rect& outRect) const { outRect = mClipRect; }
    void SetClipRect(const Rect& inRect);
    SInt32 GetAngle() const { return mAngle; }
    void SetAngle(SInt32 inDegrees);
    // The image's natural bounds.
    void GetDefaultClipRect(Rect& outRect) const;
    // The image as a picture, made once; not the caller's.
    CSharedPicture* GetPicture();
    CSharedGraphicsData* GetData() const { return mData.GetObject(); }

    void saveToStream(LStream& s) const override;
    // The crop editor, above the card; a double click opens it when it is installed.
    using ClipDialog = Boolean (*)(CDOPicture& inPicture, LCommander* inCommander);
    static void SetClipDialog(ClipDialog inDialog) { sClipDialog = inDialog; }
    void onDoubleClick() override;
    // A turned image reaches beyond the frame.
    Boolean CalcPortExposedRect(Rect& outRect) const override;

protected:
    void DrawSelf() override;

private:
    void sizeToImage(Boolean inRefresh);

    TSharablePtr<CSharedGraphicsData> mData;
    Boolean mTransparent = false;
    Rect mClipRect{};
    SInt32 mAngle = 0;
    static ClipDialog sClipDialog;
};
