#include "platform/backend/headless/PNGFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace headless {
namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool WritePNG(const std::string& path, const UInt8* xrgb, SInt32 rowBytes, SInt32 width, SInt32 height)
{
    if (!xrgb || width <= 0 || height <= 0 || rowBytes < width * 4) return false;
    const std::string temp = path + ".part";
    File f(std::fopen(temp.c_str(), "wb"));
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<UInt8> row(static_cast<std::size_t>(width) * 3);
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f.get());
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (SInt32 y = 0; y < height; ++y) {
            const UInt8* src = xrgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
            for (SInt32 x = 0; x < width; ++x) {
                row[static_cast<std::size_t>(x) * 3] = src[x * 4 + 1];
                row[static_cast<std::size_t>(x) * 3 + 1] = src[x * 4 + 2];
                row[static_cast<std::size_t>(x) * 3 + 2] = src[x * 4 + 3];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f.release()) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

bool ReadPNG(const std::string& path, std::vector<UInt8>* xrgb, SInt32* width, SInt32* height)
{
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    volatile bool ok = false;
    std::vector<UInt8> row;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f.get());
        png_read_info(png, info);
        const png_uint_32 w = png_get_image_width(png, info);
        const png_uint_32 h = png_get_image_height(png, info);
        if (w == 0 || h == 0 || w > 16384 || h > 16384) {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_strip_alpha(png);
        png_read_update_info(png, info);
        row.resize(png_get_rowbytes(png, info));
        if (row.size() < w * 3) {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        xrgb->assign(static_cast<std::size_t>(w) * h * 4, 0);
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, row.data(), nullptr);
            UInt8* dst = xrgb->data() + static_cast<std::size_t>(y) * w * 4;
            for (png_uint_32 x = 0; x < w; ++x) {
                dst[x * 4 + 1] = row[x * 3];
                dst[x * 4 + 2] = row[x * 3 + 1];
                dst[x * 4 + 3] = row[x * 3 + 2];
            }
        }
        *width = static_cast<SInt32>(w);
        *height = static_cast<SInt32>(h);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace headless
