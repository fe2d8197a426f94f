/*
 * Reads PNG data through libpng's simplified interface into 8-bit rows, and writes 8-bit RGB
 * images through its row-by-row interface. Reading starts in Begin, which parses the header;
 * ReadPNGInfo stops there, while DecodePNG goes on to the pixels. The PNGImage overload asks
 * ReadPNGInfo for the size before allocating, so the header is parsed twice. The pixel-buffer
 * EncodePNG feeds the callback one and drops alpha. Readers return false with an optional message,
 * writers an OSErr.
 */
#include "platform/qd/PNGCodec.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace qd {
namespace {

// Frees libpng's read state on every way out.
struct SimpleImage {
    png_image img{};
    // libpng checks the version, so it has to be set before the first call on the image.
    SimpleImage() { img.version = PNG_IMAGE_VERSION; }
    ~SimpleImage() { png_image_free(&img); }
    // A copy would share the read state, and both destructors would free it.
    SimpleImage(const SimpleImage&) = delete;
    SimpleImage& operator=(const SimpleImage&) = delete;
};

bool Fail(std::string* error, const char* message)
{
    if (error) *error = message;
    return false;
}

png_uint_32 FormatOf(PNGLayout layout)
{
    switch (layout) {
    case PNGLayout::RGB: return PNG_FORMAT_RGB;
    case PNGLayout::RGBA: return PNG_FORMAT_RGBA;
    case PNGLayout::ARGB: return PNG_FORMAT_ARGB;
    }
    return PNG_FORMAT_RGB;
}

std::size_t ChannelsOf(PNGLayout layout) { return layout == PNGLayout::RGB ? 3 : 4; }

bool Begin(SimpleImage& s, const void* data, std::size_t size, std::string* error)
{
    if (!data || size == 0) return Fail(error, "no data");
    if (!png_image_begin_read_from_memory(&s.img, data, size)) return Fail(error, s.img.message);
    return true;
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer given to png_set_write_fn comes back here: it is the caller's output vector.
    auto* out = static_cast<std::vector<UInt8>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}

}  // namespace

bool ReadPNGInfo(const void* data, std::size_t size, PNGInfo& info, std::string* error)
{
    SimpleImage s;
    if (!Begin(s, data, size, error)) return false;
    info.width = s.img.width;
    info.height = s.img.height;
    info.hasAlpha = (s.img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    info.hasColor = (s.img.format & PNG_FORMAT_FLAG_COLOR) != 0;
    return true;
}

bool DecodePNG(const void* data, std::size_t size, PNGLayout layout, void* out, std::size_t rowBytes,
               std::string* error)
{
    SimpleImage s;
    if (!Begin(s, data, size, error)) return false;
    // Set between the two libpng calls, the format makes finish_read convert whatever the file
    // holds, palette and grey included.
    s.img.format = FormatOf(layout);
    // Zero asks for tightly packed rows: 10 pixels of RGB take 30 bytes.
    if (rowBytes == 0) rowBytes = ChannelsOf(layout) * s.img.width;
    if (rowBytes < ChannelsOf(layout) * s.img.width || rowBytes > 0x7FFFFFFF) return Fail(error, "rows too short");
    // No background colour is given, so transparency removed for RGB is blended onto what out
    // already holds. The PNGImage overload passes zeroed pixels and therefore gets black behind
    // it.
    if (!png_image_finish_read(&s.img, nullptr, out, static_cast<png_int_32>(rowBytes), nullptr))
        return Fail(error, s.img.message);
    return true;
}

bool DecodePNG(const void* data, std::size_t size, PNGLayout layout, PNGImage& out, std::string* error)
{
    PNGInfo info;
    if (!ReadPNGInfo(data, size, info, error)) return false;
    // The sides are limited before they are multiplied into an allocation size, since the header
    // can claim any dimensions.
    if (info.width == 0 || info.height == 0 || info.width > kMaxPNGSide || info.height > kMaxPNGSide)
        return Fail(error, "image too large");
    std::vector<UInt8> pixels(ChannelsOf(layout) * info.width * info.height);
    // Decoding goes into a local vector, so a failure leaves out as it was.
    if (!DecodePNG(data, size, layout, pixels.data(), 0, error)) return false;
    out.width = info.width;
    out.height = info.height;
    out.pixels = std::move(pixels);
    return true;
}

bool ReadPNGFile(const std::string& path, PNGLayout layout, PNGImage& out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot be opened");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. An empty file gives an empty vector and ends as "no data".
    const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePNG(bytes.data(), bytes.size(), layout, out, error);
}

OSErr EncodePNG(UInt32 width, UInt32 height, const std::function<void(UInt32 y, UInt8* rgb)>& row,
                std::vector<UInt8>& out)
{
    out.clear();
    if (width == 0 || height == 0 || width > 0x7FFFFFFF / 3) return paramErr;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return memFullErr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return memFullErr;
    }
    std::vector<UInt8> line(static_cast<std::size_t>(width) * 3);
    // With no error handler installed, libpng jumps back here on failure. line is built before
    // this point, so the jump skips no constructor, and the partial output is cleared.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return ioErr;
    }
    png_set_write_fn(png, &out, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (UInt32 y = 0; y < height; ++y) {
        // Called once per row from the top down with the same buffer, so the callback must fill
        // all width * 3 bytes or the previous row shows through.
        row(y, line.data());
        png_write_row(png, line.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return noErr;
}

OSErr EncodePNG(const UInt8* pixels, UInt32 width, UInt32 height, std::size_t rowBytes, PNGLayout layout,
                std::vector<UInt8>& out)
{
    const std::size_t channels = ChannelsOf(layout);
    if (!pixels || rowBytes < channels * width) {
        out.clear();
        return paramErr;
    }
    // Where R sits in a pixel; G and B follow it.
    const std::size_t red = layout == PNGLayout::ARGB ? 1 : 0;
    return EncodePNG(width, height, [&](UInt32 y, UInt8* rgb) {
        // For ARGB, red is one byte into the pixel: pixel 2 of a row has it at 2 * 4 + 1 = 9.
        const UInt8* src = pixels + static_cast<std::size_t>(y) * rowBytes + red;
        for (UInt32 x = 0; x < width; ++x, src += channels, rgb += 3) {
            rgb[0] = src[0];
            rgb[1] = src[1];
            rgb[2] = src[2];
        }
    }, out);
}

}  // namespace qd
