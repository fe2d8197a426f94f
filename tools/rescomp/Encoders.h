#pragma once
// Images and colour tables of the resource compiler.

#include <array>
#include <string>
#include <vector>

#include "tools/rescomp/Rescomp.h"

namespace rescomp {

// The standard 8-bit colour table: entries (index, red, green, blue).
const std::vector<std::array<UInt16, 4>>& SystemPalette8();

// The bytes of a 'PICT' or 'cicn' for an image, through the encoder set for the type.
std::string EncodeImage(ResType type, const Image& image);

// The built-in encoders: a version 2 picture holding one 32-bit direct pixel copy (transparent
// pixels on white), and a colour icon of 8 bits with its mask from the alpha channel.
std::string EncodePICT(const Image& image);
std::string EncodeCicn(const Image& image);

// PackBits, as pictures pack their rows.
std::string PackBits(const UInt8* data, std::size_t size);

}  // namespace rescomp
