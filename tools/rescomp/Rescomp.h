#pragma once
// The resource compiler: readable UTF-8 sources (docs/resource-sources.md) to resource maps,
// and resource maps back to sources.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/resources/ResourceFormat.h"

namespace rescomp {

struct CompileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An image from a PNG file in 32-bit RGBA, rows top to bottom.
struct Image {
    UInt32 width = 0;
    UInt32 height = 0;
    std::vector<UInt8> rgba;
};

// Converts an image into the bytes of a resource of the given type ('PICT'); throws
// CompileError when it cannot. The picture encoder is pluggable so that QuickDraw's own can
// take the place of the built-in one.
using ImageEncoder = std::function<std::string(const Image&)>;
void SetImageEncoder(ResType type, ImageEncoder encoder);

Image ReadPNG(const std::string& path);

// Compiles the source text (from the file `path`, which also anchors relative file names) and
// adds its resources to `map`; a second resource of the same type and ID is an error.
void Compile(const std::string& text, const std::string& path, resfile::Map& map);
void CompileFile(const std::string& path, resfile::Map& map);

// Prints a map as source that compiles back to the same resources.
std::string Dump(const resfile::Map& map);

}  // namespace rescomp
