#pragma once
// An image file, or image bytes in memory, read through a graphics importer: its natural
// bounds and the image as a picture. Files no importer reads may still be PICT or JPEG files.

#include "platform/files/Files.h"
#include "platform/media/Components.h"

class CGraphicsImporter {
public:
    static void Initialize();

    CGraphicsImporter();
    explicit CGraphicsImporter(const FSSpec& inFile);
    virtual ~CGraphicsImporter();
    CGraphicsImporter(const CGraphicsImporter&) = delete;
    CGraphicsImporter& operator=(const CGraphicsImporter&) = delete;

    // Forgets everything and opens the default importer of the type on the bytes (which stay
    // the caller's); failures are thrown as their codes.
    void LoadFromHandle(Handle inData, OSType inType);
    // The picture, now the caller's, or null when nothing could be read.
    PicHandle GetAsPicture(bool inUseTempMem);
    // Empty when nothing works.
    void GetNaturalBounds(Rect& outBounds);
    void Dispose();

    GraphicsImportComponent GetImporter() const { return mImporter; }
    const FSSpec& GetFile() const { return mFile; }
    static bool ImportersUsable() { return sUsable; }

protected:
    GraphicsImportComponent mImporter = nullptr;
    PicHandle mCachedPicture = nullptr;
    FSSpec mFile{};

private:
    static bool sInitialized;
    static SInt32 sQuickTimeVersion;
    static bool sUsable;
};
