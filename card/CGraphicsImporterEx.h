#pragma once
// The importer a picture object draws through: a chosen part of the image, turned by whole
// degrees about the centre of the destination, with its background optionally left out.

#include "PowerPlantLibX/Utilities/CGraphicsImporter.h"

class CGraphicsImporterEx : public CGraphicsImporter {
public:
    CGraphicsImporterEx() = default;
    explicit CGraphicsImporterEx(const FSSpec& inFile) : CGraphicsImporter(inFile) {}
    ~CGraphicsImporterEx() override;

    // The whole image, unturned, for the next conversion to a picture.
    void ResetImporter();
    // 'JPEG', 'PNGf', 'PICT' ...; 0 when it cannot be read.
    OSType GetImageType() const;
    bool IsTransparentPNG() const;
    // An empty clip draws the whole image; the result of drawing is not reported.
    void DrawEx(const Rect& inDest, SInt32 inAngle, const Rect& inClip, Boolean inTransparent);
};
