#pragma once
// Decoders for the image files the importers read, into 32-bit pixel maps whose first byte per
// pixel is the alpha (0xFF where the format has none). Every decoder takes untrusted bytes and
// answers null rather than crash on a damaged file.

#include <string>
#include <vector>

#include "platform/qd/QDTypes.h"

namespace media {

enum class ImageFormat { Unknown, JPEG, PNG, GIF, TIFF, PICT };

ImageFormat SniffFormat(const UInt8* data, size_t size);
OSType FormatSubType(ImageFormat f);      // 'JPEG', 'PNGf', 'GIFf', 'TIFF', 'PICT'
ImageFormat FormatOfSubType(OSType subType);
OSType FormatCodecType(ImageFormat f);    // 'jpeg', 'png ', 'gif ', 'tiff', 'PICT'

struct ImageHeader {
    SInt32 width = 0;
    SInt32 height = 0;
    SInt16 depth = 32;  // 32 with alpha or colour, 24 colour without alpha, 40 grey, 8 indexed
    bool hasAlpha = false;
    Fixed hRes = 72 << 16;
    Fixed vRes = 72 << 16;
};

// A JPEG is given as it is shown, turned upright as its Exif orientation tag says: the header's
// size and resolutions and the decoded pixels alike (the bytes stay as stored).
bool ReadHeader(ImageFormat f, const UInt8* data, size_t size, ImageHeader& out);
// The whole image as a 32-bit pixel map at (0, 0, height, width); PICT pictures are drawn.
PixMapHandle DecodeImage(ImageFormat f, const UInt8* data, size_t size);
// The same at 1/scaleDenom of the size where the format decodes scaled (JPEG: 2, 4 or 8; the
// others only at 1). damaged, when given, tells whether the file was cut short or corrupt where
// the decoder still gave an image: a JPEG decoded in part, a PNG without its end, a TIFF with
// tags or strips that could not be read.
PixMapHandle DecodeImage(ImageFormat f, const UInt8* data, size_t size, SInt32 scaleDenom, bool* damaged);

bool ReadFileBytes(const std::string& path, std::vector<UInt8>& out);

}  // namespace media
