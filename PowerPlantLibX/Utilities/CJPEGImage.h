#pragma once
// The bytes of one JPEG file, kept unchanged, with the image description that lets them be
// drawn: read from a stream (the description made from the file's markers), written back,
// drawn, turned into a picture that carries the compressed bytes, or made from a pixel map.

#include "platform/files/Files.h"
#include "platform/media/Components.h"
#include "platform/qd/Pictures.h"

class LStream;

class CJPEGImage {
public:
    explicit CJPEGImage(bool inUseTempMem = false);
    ~CJPEGImage();
    CJPEGImage(const CJPEGImage&) = delete;
    CJPEGImage& operator=(const CJPEGImage&) = delete;

    // inLength -1: the rest of the stream from its marker.
    void LoadFromStream(LStream& inStream, SInt32 inLength = -1);
    void SaveToStream(LStream& outStream) const;
    bool isEmpty() const { return mData == nullptr; }
    void GetBounds(Rect& outBounds) const;
    OSErr Draw(PixMapHandle inDest, const Rect& inDestRect, SInt16 inMode = srcCopy, RgnHandle inMask = nullptr) const;
    // A new picture (the caller's) holding the compressed bytes at the image's bounds.
    PicHandle ConvertToPicture() const;
    OSErr ConvertFromPixMap(PixMapHandle inSource, const Rect& inSourceRect, CodecQ inQuality = codecNormalQuality,
                            CompressorComponent inCodec = bestCompressionCodec);

    Handle GetData() const { return mData; }
    ImageDescriptionHandle GetDescription() const { return mDescription; }

private:
    void FreeData();
    void MakeImageDescription();

    Handle mData = nullptr;
    ImageDescriptionHandle mDescription = nullptr;
    bool mUseTempMem;
};

PicHandle LoadJPEGFile(const FSSpec& inFile);
