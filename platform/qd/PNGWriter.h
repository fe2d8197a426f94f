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
// Writes a PNG file; an existing file is replaced only once the new one is complete.
OSErr WritePNG(const BitMap* bits, const std::string& path, const Rect* area = nullptr);
OSErr WritePNG(PixMapHandle pm, const std::string& path, const Rect* area = nullptr);
OSErr WritePortPNG(CGrafPtr port, const std::string& path);

// Writes bytes to path through a temporary file renamed over it.
OSErr WriteFileReplacing(const std::string& path, const UInt8* data, size_t size);

}  // namespace qd
