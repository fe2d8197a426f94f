#pragma once
// The program's one PNG reader and one PNG writer (libpng). Pixels in memory are 8 bits a
// channel in one of three byte orders; rows lie rowBytes apart.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

namespace qd {

enum class PNGLayout {
    RGB,   // R, G, B
    RGBA,  // R, G, B, alpha
    ARGB,  // alpha, R, G, B: a 32-bit pixel map's own order
};

struct PNGInfo {
    UInt32 width = 0, height = 0;
    bool hasAlpha = false;
    bool hasColor = false;  // false: grey levels only
};

// The size and kind of a PNG file's image; false (with libpng's reason) when it is no PNG.
bool ReadPNGInfo(const void* data, std::size_t size, PNGInfo& info, std::string* error = nullptr);

// Decodes into out, which holds info.height rows rowBytes apart (0: rows packed). Grey,
// palette and 16-bit images become 8-bit colour; an image without alpha reads as opaque.
bool DecodePNG(const void* data, std::size_t size, PNGLayout layout, void* out, std::size_t rowBytes,
               std::string* error = nullptr);

// A whole image with packed rows. Images wider or taller than kMaxPNGSide are refused.
constexpr UInt32 kMaxPNGSide = 16384;
struct PNGImage {
    UInt32 width = 0, height = 0;
    std::vector<UInt8> pixels;
};
bool DecodePNG(const void* data, std::size_t size, PNGLayout layout, PNGImage& out, std::string* error = nullptr);
bool ReadPNGFile(const std::string& path, PNGLayout layout, PNGImage& out, std::string* error = nullptr);

// Encodes an 8-bit RGB image whose rows `row` fills in turn (y from 0; 3 * width bytes).
OSErr EncodePNG(UInt32 width, UInt32 height, const std::function<void(UInt32 y, UInt8* rgb)>& row,
                std::vector<UInt8>& out);
// Encodes pixels in layout as 8-bit RGB (alpha is not kept).
OSErr EncodePNG(const UInt8* pixels, UInt32 width, UInt32 height, std::size_t rowBytes, PNGLayout layout,
                std::vector<UInt8>& out);

}  // namespace qd
