// PNG encoding of pixel maps through libpng.

#include "platform/qd/PNGWriter.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/qd/QDInternal.h"

namespace qd {

namespace {
void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<UInt8>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}
}  // namespace

OSErr EncodePNG(const BitMap* bits, std::vector<UInt8>& out, const Rect* area)
{
    out.clear();
    detail::Surface s = detail::SurfaceOf(bits);
    if (!s.valid) return paramErr;
    Rect r = s.bounds;
    if (area && !SectRect(area, &s.bounds, &r)) return paramErr;
    const SInt32 w = r.right - r.left, h = r.bottom - r.top;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return memFullErr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return memFullErr;
    }
    std::vector<UInt8> row(static_cast<size_t>(w) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return ioErr;
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        SInt32 py = y - s.bounds.top;
        for (SInt32 x = r.left; x < r.right; ++x) {
            UInt32 rgb = s.ToRGB(s.Get(x - s.bounds.left, py));
            size_t i = static_cast<size_t>(x - r.left) * 3;
            row[i] = static_cast<UInt8>(rgb >> 16);
            row[i + 1] = static_cast<UInt8>(rgb >> 8);
            row[i + 2] = static_cast<UInt8>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return noErr;
}

OSErr EncodePNG(PixMapHandle pm, std::vector<UInt8>& out, const Rect* area)
{
    if (!pm || !*pm) return paramErr;
    return EncodePNG(reinterpret_cast<const BitMap*>(*pm), out, area);
}

OSErr WriteFileReplacing(const std::string& path, const UInt8* data, size_t size)
{
    std::string tmp = path + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return ioErr;
    fchmod(fd, 0644);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            close(fd);
            unlink(name.data());
            return ioErr;
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        unlink(name.data());
        return ioErr;
    }
    if (std::rename(name.data(), path.c_str()) != 0) {
        unlink(name.data());
        return ioErr;
    }
    return noErr;
}

OSErr WritePNG(const BitMap* bits, const std::string& path, const Rect* area)
{
    std::vector<UInt8> bytes;
    OSErr err = EncodePNG(bits, bytes, area);
    if (err) return err;
    return WriteFileReplacing(path, bytes.data(), bytes.size());
}

OSErr WritePNG(PixMapHandle pm, const std::string& path, const Rect* area)
{
    if (!pm || !*pm) return paramErr;
    return WritePNG(reinterpret_cast<const BitMap*>(*pm), path, area);
}

OSErr WritePortPNG(CGrafPtr port, const std::string& path)
{
    if (!port || !port->portPixMap) return paramErr;
    return WritePNG(port->portPixMap, path);
}

}  // namespace qd
