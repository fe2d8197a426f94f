/*
 * Converts between four-byte screen pixels and PNG files, with false as the answer to any failure
 * on the way.
 */
#include "platform/backend/headless/PNGFile.h"

#include "platform/files/SafeSave.h"
#include "platform/qd/PNGCodec.h"

namespace headless {

bool WritePNG(const std::string& path, const UInt8* xrgb, SInt32 rowBytes, SInt32 width, SInt32 height)
{
    // Rows may be padded but not short: 640 pixels need a rowBytes of 2560 or more. Negative sizes
    // must be refused before the casts to unsigned below.
    if (!xrgb || width <= 0 || height <= 0 || rowBytes < width * 4) return false;
    std::vector<UInt8> bytes;
    if (qd::EncodePNG(xrgb, static_cast<UInt32>(width), static_cast<UInt32>(height), static_cast<std::size_t>(rowBytes),
                      qd::PNGLayout::ARGB, bytes) != noErr)
        return false;
    return files::ReplaceFileContents(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ==
           noErr;
}

bool ReadPNG(const std::string& path, std::vector<UInt8>* xrgb, SInt32* width, SInt32* height)
{
    qd::PNGImage image;
    // The outputs are assigned only after a successful read, so a failure leaves the caller's
    // values alone.
    if (!qd::ReadPNGFile(path, qd::PNGLayout::ARGB, image)) return false;
    // The screen's first byte of a pixel is unused and 0.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i] = 0;
    *xrgb = std::move(image.pixels);
    *width = static_cast<SInt32>(image.width);
    *height = static_cast<SInt32>(image.height);
    return true;
}

}  // namespace headless
