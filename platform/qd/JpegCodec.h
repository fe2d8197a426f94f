#pragma once
// JPEG decoding and encoding of pixel maps (libjpeg-turbo). Decoded images are 32-bit pixel
// maps in the x, R, G, B layout.

#include <vector>

#include "platform/qd/QDTypes.h"

namespace qd {

struct JpegInfo {
    SInt32 width = 0;
    SInt32 height = 0;
    SInt32 components = 0;
    // Density as the JFIF header gives it (units 0 = aspect only, 1 = per inch, 2 = per cm).
    SInt32 densityUnit = 0;
    SInt32 xDensity = 0;
    SInt32 yDensity = 0;
    // How the stored pixels are turned for showing, as the Exif orientation tag says (1 to 8;
    // 1, upright as stored, without a tag or with a value outside them). The decoder gives the
    // pixels as stored.
    SInt32 orientation = 1;
};

// The Exif orientation of the first Exif block before the image data: 1 to 8, else 1.
SInt32 ReadJpegOrientation(const UInt8* data, size_t size);
// Reads the header only. Fails (false) on anything that is not a readable JPEG.
bool ReadJpegInfo(const UInt8* data, size_t size, JpegInfo& info);
// Decodes into a new 32-bit pixel map with bounds (0, 0, width, height); null on failure.
PixMapHandle DecodeJpeg(const UInt8* data, size_t size, JpegInfo* info = nullptr);
// The same at 1/scaleDenom of the size (1, 2, 4 or 8: libjpeg's scaled decoding, which never
// builds the full-size image). damaged, when given, tells whether the data ended early or was
// corrupt; such an image is decoded as far as it goes.
PixMapHandle DecodeJpegScaled(const UInt8* data, size_t size, SInt32 scaleDenom, bool* damaged, JpegInfo* info = nullptr);
// Encodes part of a bit or pixel map (any depth). quality is 0..100; dpi 0 writes no density.
OSErr EncodeJpeg(const BitMap* bits, const Rect& area, SInt32 quality, SInt32 dpi, std::vector<UInt8>& out);

// Images larger than this many pixels are refused rather than decoded.
inline constexpr SInt64 kMaxImagePixels = 200LL * 1000 * 1000;

}  // namespace qd
