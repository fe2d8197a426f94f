#pragma once
// PNG files of what a port or pixel map holds (RGB, 8 bits a channel), for tests and for
// looking at what the program shows.

#include <string>
#include <vector>

#include "platform/qd/QDTypes.h"

namespace qd {

// Encodes the whole map (or the part inside area, in the map's coordinates) as PNG bytes.
OSErr EncodePNG(const BitMap* bits, std::vector<UInt8>& out, const Rect* area = nullptr);
OSErr EncodePNG(PixMapHandle pm, std::vector<UInt8>& out, const Rect* area = nullptr);
// Writes a PNG file through a safe save (platform/files/SafeSave.h).
OSErr WritePNG(const BitMap* bits, const std::string& path, const Rect* area = nullptr);
OSErr WritePNG(PixMapHandle pm, const std::string& path, const Rect* area = nullptr);
OSErr WritePortPNG(CGrafPtr port, const std::string& path);

}  // namespace qd
