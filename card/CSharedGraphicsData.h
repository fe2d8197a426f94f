#pragma once
// The image of a picture object, kept in the form it came in (the bytes of a JPEG, PNG, GIF,
// TIFF or PICT file), shared by the object and its clones. It draws through an importer, gives
// a picture on demand and goes into the display-object stream with its image type.

#include <memory>

#include "card/CGraphicsImporterEx.h"
#include "card/CSharedPicture.h"
#include "platform/files/Files.h"
#include "platform/framework/LSharable.h"

class LStream;

class CSharedGraphicsData : public LSharable {
public:
    // The most pixels an image decodes to: the card's 100 x 148 mm at the best print resolution
    // (1440 dpi). Larger JPEGs decode reduced to that; larger images of other kinds are refused.
    static constexpr SInt64 kMaxImagePixels = 5670LL * 8391LL;

    CSharedGraphicsData() = default;
    ~CSharedGraphicsData() override;
    CSharedGraphicsData(const CSharedGraphicsData&) = delete;
    CSharedGraphicsData& operator=(const CSharedGraphicsData&) = delete;

    bool IsEmpty() const { return !mImporter; }
    // Whether the image decodes whole: false for data whose header or pixels are damaged, which
    // draws as nothing or in part. Decoding once here serves the drawing after it.
    bool IsReadable() const;
    void GetNaturalBounds(Rect& outBounds) const;
    bool IsTransparentPNG() const;
    OSType GetImageType() const;
    void Draw(const Rect& inDest, SInt32 inAngle, const Rect& inClip, Boolean inTransparent);

    // The picture, made once and cached; null for empty data. Not the caller's.
    CSharedPicture* GetSharedPicture();
    PicHandle GetPicture();

    // Reads the file's bytes now, so that what is shown is what the card file will carry. A
    // file that is no picture, holds too many pixels or does not decode throws.
    void LoadFromFile(const FSSpec& inFile);
    // Takes the handle over; the importer for the type must read it.
    void LoadFromHandle(Handle inData, OSType inType);
    // Copies the picture (which stays the caller's) as PICT file bytes.
    void LoadFromPicture(PicHandle inPict);
    // An image block, or the older bare picture; -1 leaves the data empty.
    void LoadFromStream(LStream& inStream);
    void SaveToStream(LStream& outStream);

    Handle GetImageBytes() const { return mBytes; }
    const FSSpec& GetSourceFile() const { return mSourceFile; }

private:
    void Forget();

    Handle mBytes = nullptr;
    FSSpec mSourceFile{};
    std::unique_ptr<CGraphicsImporterEx> mImporter;
    TSharablePtr<CSharedPicture> mPictureCache;
};
