#pragma once
// Screen images as PNG files: 32-bit x, R, G, B pixels written as 8-bit RGB.

#include <string>
#include <vector>

#include "platform/core/MacTypes.h"

namespace headless {

bool WritePNG(const std::string& path, const UInt8* xrgb, SInt32 rowBytes, SInt32 width, SInt32 height);
// Reads an RGB or RGBA PNG into x, R, G, B pixels (x = 0).
bool ReadPNG(const std::string& path, std::vector<UInt8>* xrgb, SInt32* width, SInt32* height);

}  // namespace headless
