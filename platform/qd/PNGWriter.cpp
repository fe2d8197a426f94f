// PNG files of pixel maps, through the one PNG writer.

#include "platform/qd/PNGWriter.h"

#include "platform/files/SafeSave.h"
#include "platform/qd/PNGCodec.h"
#include "platform/qd/QDInternal.h"

namespace qd {

// Turns the pixels of a bitmap, pixel map or port into PNG bytes or a PNG file. The other forms
// narrow down to this one, which gives the codec a callback that converts one row at a time, so no
// RGB copy of the whole image is built here. The file forms encode completely in memory first, so
// an encoding error returns before the file at path is touched.
OSErr EncodePNG(const BitMap* bits, std::vector<UInt8>& out, const Rect* area)
{
    out.clear();
    detail::Surface s = detail::SurfaceOf(bits);
    if (!s.valid) return paramErr;
    Rect r = s.bounds;
    if (area && !SectRect(area, &s.bounds, &r)) return paramErr;
    const SInt32 w = r.right - r.left, h = r.bottom - r.top;
    return EncodePNG(static_cast<UInt32>(w), static_cast<UInt32>(h), [&](UInt32 row, UInt8* rgb) {
        const SInt32 py = r.top + static_cast<SInt32>(row) - s.bounds.top;
        for (SInt32 x = r.left; x < r.right; ++x, rgb += 3) {
            const UInt32 c = s.ToRGB(s.Get(x - s.bounds.left, py));
            rgb[0] = static_cast<UInt8>(c >> 16);
            rgb[1] = static_cast<UInt8>(c >> 8);
            rgb[2] = static_cast<UInt8>(c);
        }
    }, out);
}

OSErr EncodePNG(PixMapHandle pm, std::vector<UInt8>& out, const Rect* area)
{
    if (!pm || !*pm) return paramErr;
    return EncodePNG(reinterpret_cast<const BitMap*>(*pm), out, area);
}

OSErr WritePNG(const BitMap* bits, const std::string& path, const Rect* area)
{
    std::vector<UInt8> bytes;
    OSErr err = EncodePNG(bits, bytes, area);
    if (err) return err;
    return files::ReplaceFileContents(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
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
