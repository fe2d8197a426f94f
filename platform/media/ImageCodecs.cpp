// GIF (giflib) and TIFF (libtiff) decoding; PNG, JPEG and PICT through platform/qd.

#include "platform/media/ImageCodecs.h"

#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>

#include "platform/core/MacMemory.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/PNGCodec.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"

namespace media {

namespace {

// Dimensions must fit the 16-bit coordinates of a Rect, so each side stops at 32767, and the area
// limit comes on top of that. The 64-bit parameters let callers pass a width or height before
// narrowing it, so a huge value is refused here instead of wrapping into range.
bool SizeOk(SInt64 w, SInt64 h) { return w > 0 && h > 0 && w <= 32767 && h <= 32767 && w * h <= qd::kMaxImagePixels; }

// Returns null for dimensions that SizeOk refuses, so the decoders need only test the result. The
// caller owns the image and releases it with DisposePixMapWithPixels.
PixMapHandle NewImage(SInt32 w, SInt32 h)
{
    if (!SizeOk(w, h)) return nullptr;
    // Rect lists top, left, bottom, right, so the height comes before the width. SizeOk has
    // already made both casts lossless.
    return qd::NewPixMapWithPixels(32, Rect{0, 0, static_cast<SInt16>(h), static_cast<SInt16>(w)}, nullptr);
}

// The offset is computed in size_t from the row stride, not from width times 4, so padded rows
// work. y is not checked; callers keep it within the bounds.
UInt8* Row(PixMapHandle pm, SInt32 y)
{
    return reinterpret_cast<UInt8*>((**pm).baseAddr) + static_cast<size_t>(y) * static_cast<size_t>(qd::RowBytesOf(reinterpret_cast<BitMap*>(*pm)));
}

// ---- JPEG ----

// The stored pixels turned as the Exif orientation says (2 to 8), into a new image that replaces
// the old one; 1 and anything else leave the image as it is. Orientations 5 to 8 swap width and
// height.
PixMapHandle Orient(PixMapHandle pm, SInt32 orientation)
{
    // A null image passes straight through, which lets JpegDecode hand over a failed decode
    // without testing it.
    if (!pm || orientation < 2 || orientation > 8) return pm;
    const Rect b = (**pm).bounds;
    const SInt32 w = b.right - b.left, h = b.bottom - b.top;
    const bool swap = orientation >= 5;
    PixMapHandle out = NewImage(swap ? h : w, swap ? w : h);
    // This function takes ownership of pm on every path that turns the image, including this
    // failure, so the caller must go on with the returned handle and never with the one it passed
    // in.
    if (!out) {
        qd::DisposePixMapWithPixels(pm);
        return nullptr;
    }
    (**out).hRes = swap ? (**pm).vRes : (**pm).hRes;
    (**out).vRes = swap ? (**pm).hRes : (**pm).vRes;
    // The loops run over the output size and look up a source pixel for each position, so every
    // output pixel is written exactly once. With a 4 by 3 image and orientation 6 the output is 3
    // by 4, and shown (0, 0) comes from stored (0, 2), the bottom left pixel.
    const SInt32 ow = swap ? h : w, oh = swap ? w : h;
    for (SInt32 y = 0; y < oh; ++y) {
        auto* dst = reinterpret_cast<UInt32*>(Row(out, y));
        for (SInt32 x = 0; x < ow; ++x) {
            // Where the shown pixel (x, y) is stored.
            SInt32 sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;                     // mirrored left to right
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;     // upside down
            case 4: sy = h - 1 - y; break;                     // mirrored top to bottom
            case 5: sx = y; sy = x; break;                     // stored rows are the columns
            case 6: sx = y; sy = h - 1 - x; break;             // turned a quarter anticlockwise
            // Both axes are swapped and reversed: shown (0, 0) is the last pixel of the last
            // stored row.
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;
            case 8: sx = w - 1 - y; sy = x; break;             // turned a quarter clockwise
            default: break;
            }
            // Whole 32-bit pixels are moved, so alpha travels with the colour and the byte order
            // does not matter.
            dst[x] = reinterpret_cast<const UInt32*>(Row(pm, sy))[sx];
        }
    }
    qd::DisposePixMapWithPixels(pm);
    return out;
}

// Decodes at the reduced size first and turns the result afterwards, so Orient handles fewer
// pixels when scaleDenom is above 1. The orientation is read from the file data because the
// decoded pixels are still in stored order.
PixMapHandle JpegDecode(const UInt8* data, size_t size, SInt32 scaleDenom, bool* damaged)
{
    if (!data || !size) return nullptr;
    return Orient(qd::DecodeJpegScaled(data, size, scaleDenom, damaged), qd::ReadJpegOrientation(data, size));
}

// ---- PNG ----
bool PngHeader(const UInt8* data, size_t size, ImageHeader& h)
{
    qd::PNGInfo info;
    if (!qd::ReadPNGInfo(data, size, info)) return false;
    h.width = static_cast<SInt32>(info.width);
    h.height = static_cast<SInt32>(info.height);
    h.hasAlpha = info.hasAlpha;
    // Alpha takes precedence over colour: a grey image with alpha gets 32, and 40 is left for
    // images with neither alpha nor colour. TiffHeader chooses in the same order.
    h.depth = h.hasAlpha ? 32 : info.hasColor ? 24 : 40;
    // The check uses the values from info, not the narrowed copies in h, so a width too large for
    // SInt32 is still refused. The fields of h are filled in even when the result is false.
    return SizeOk(info.width, info.height);
}

PixMapHandle PngDecode(const UInt8* data, size_t size)
{
    qd::PNGInfo info;
    if (!qd::ReadPNGInfo(data, size, info)) return nullptr;
    PixMapHandle pm = NewImage(static_cast<SInt32>(info.width), static_cast<SInt32>(info.height));
    if (!pm) return nullptr;
    const auto rowBytes = static_cast<std::size_t>(qd::RowBytesOf(reinterpret_cast<BitMap*>(*pm)));
    // The decoder writes straight into the pixel map, using its stride. A failure part way may
    // leave some rows written, so the whole image is thrown away.
    if (!qd::DecodePNG(data, size, qd::PNGLayout::ARGB, (**pm).baseAddr, rowBytes)) {
        qd::DisposePixMapWithPixels(pm);
        return nullptr;
    }
    return pm;
}

// ---- GIF ----
struct MemoryInput {
    // The bytes are borrowed and must outlive the GifFileType that reads them. pos never passes
    // size, because GifRead advances it only by what it copied.
    const UInt8* data;
    size_t size;
    size_t pos;
};

int GifRead(GifFileType* gif, GifByteType* buf, int n)
{
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    // A negative request becomes zero before the cast to size_t, and a request past the end is cut
    // to what is left. With 10 bytes left and n of 16, 10 are copied and returned, and giflib
    // takes the short count as a read error.
    size_t take = std::min(static_cast<size_t>(std::max(n, 0)), in->size - in->pos);
    std::memcpy(buf, in->data + in->pos, take);
    in->pos += take;
    return static_cast<int>(take);
}

// Works in two modes. With a header it reads only the screen size, fills the header in and returns
// null even on success, so ReadHeader judges by the width instead. Without one it decodes the
// first frame onto a canvas of the full screen size.
PixMapHandle GifDecode(const UInt8* data, size_t size, ImageHeader* header)
{
    MemoryInput in{data, size, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&in, GifRead, &err);
    if (!gif) return nullptr;
    PixMapHandle pm = nullptr;
    // Checked before DGifSlurp, so an oversized canvas is refused before any frame is decoded.
    if (!SizeOk(gif->SWidth, gif->SHeight)) {
        DGifCloseFile(gif, &err);
        return nullptr;
    }
    if (header) {
        header->width = gif->SWidth;
        header->height = gif->SHeight;
        header->depth = 8;
        header->hasAlpha = false;
        DGifCloseFile(gif, &err);
        return nullptr;
    }
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        DGifCloseFile(gif, &err);
        return nullptr;
    }
    const SavedImage& frame = gif->SavedImages[0];
    // A colour table belonging to the frame takes precedence over the one shared by the whole
    // file.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb{};
    // Set beforehand so that a file without a graphics control extension counts as having no
    // transparent colour. The constant is negative and so never equals a raster index.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &gcb);
    pm = NewImage(gif->SWidth, gif->SHeight);
    if (pm && map) {
        // The canvas starts transparent where there is a transparent colour, else the background.
        UInt32 bgPixel = 0xFFFFFFFF;
        // The canvas is white either way and only the alpha differs: 0xFF when the frame has no
        // transparent colour, 0 when it has one.
        if (gcb.TransparentColor != NO_TRANSPARENT_COLOR) bgPixel = 0x00FFFFFF;
        for (SInt32 y = 0; y < gif->SHeight; ++y)
            for (SInt32 x = 0; x < gif->SWidth; ++x) endian::WriteBE32(Row(pm, y) + x * 4, bgPixel);
        // The frame may cover only part of the canvas or reach beyond it, so each pixel is clipped
        // by itself. On a canvas 100 wide, a frame with left 90 and width 20 draws its columns 0
        // to 9 and skips the rest.
        const SInt32 fl = frame.ImageDesc.Left, ft = frame.ImageDesc.Top, fw = frame.ImageDesc.Width, fh = frame.ImageDesc.Height;
        if (frame.RasterBits && fw > 0 && fh > 0) {
            for (SInt32 y = 0; y < fh; ++y) {
                SInt32 py = ft + y;
                if (py < 0 || py >= gif->SHeight) continue;
                for (SInt32 x = 0; x < fw; ++x) {
                    SInt32 px = fl + x;
                    if (px < 0 || px >= gif->SWidth) continue;
                    // The raster is packed at the frame's own width, so the index uses fw and the
                    // unclipped x and y, not the canvas position.
                    int index = frame.RasterBits[static_cast<size_t>(y) * static_cast<size_t>(fw) + static_cast<size_t>(x)];
                    if (index == gcb.TransparentColor) continue;
                    // An index beyond the colour table would read past its end; such a pixel keeps
                    // the canvas value.
                    if (index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    endian::WriteBE32(Row(pm, py) + px * 4, 0xFF000000u | (UInt32(c.Red) << 16) | (UInt32(c.Green) << 8) | c.Blue);
                }
            }
        }
    }
    DGifCloseFile(gif, &err);
    return pm;
}

// ---- TIFF ----
struct TiffInput {
    const UInt8* data;
    toff_t size;
    toff_t pos;
};
tsize_t TiffRead(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* in = static_cast<TiffInput*>(h);
    // TiffSeek may leave pos beyond the end. Without this test the unsigned subtraction below
    // would wrap to a huge count.
    if (n <= 0 || in->pos >= in->size) return 0;
    toff_t take = std::min<toff_t>(static_cast<toff_t>(n), in->size - in->pos);
    std::memcpy(buf, in->data + in->pos, take);
    in->pos += take;
    return static_cast<tsize_t>(take);
}
tsize_t TiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t TiffSeek(thandle_t h, toff_t off, int whence)
{
    auto* in = static_cast<TiffInput*>(h);
    // toff_t is unsigned, so a backward offset arrives as a very large number; the signed
    // arithmetic turns it back into a negative one. With size 100, SEEK_END and an offset of -8
    // give position 92.
    SInt64 base = whence == SEEK_CUR ? static_cast<SInt64>(in->pos) : whence == SEEK_END ? static_cast<SInt64>(in->size) : 0;
    SInt64 to = base + static_cast<SInt64>(off);
    if (to < 0) return static_cast<toff_t>(-1);
    in->pos = static_cast<toff_t>(to);
    return in->pos;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffInput*>(h)->size; }
int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void TiffUnmap(thandle_t, tdata_t, toff_t) {}
// Problems libtiff reports while a file is read, counted for the check of a whole image.
thread_local int tTiffProblems = 0;
// Warnings and errors both count, and nothing is printed. The count grows until DecodeImage resets
// it, so it covers both times TiffDecode opens the file.
void TiffQuiet(const char*, const char*, va_list) { ++tTiffProblems; }

TIFF* TiffOpen(TiffInput& in)
{
    TIFFSetErrorHandler(TiffQuiet);
    TIFFSetWarningHandler(TiffQuiet);
    // The m in the mode turns off memory mapping, in line with TiffMap returning 0, so all data
    // comes through TiffRead. The TIFF keeps a pointer to in, which must stay alive until
    // TIFFClose.
    return TIFFClientOpen("image", "rm", &in, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap, TiffUnmap);
}

bool TiffHeader(const UInt8* data, size_t size, ImageHeader& h)
{
    TiffInput in{data, size, 0};
    TIFF* tif = TiffOpen(in);
    if (!tif) return false;
    uint32_t w = 0, hgt = 0;
    uint16_t spp = 1, extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &hgt);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    float xr = 0, yr = 0;
    uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xr) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yr)) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        float k = unit == RESUNIT_CENTIMETER ? 2.54f : 1.0f;
        // The limit of 30000 keeps the value within the 16 whole bits of a signed Fixed. 100
        // pixels per centimetre become about 254 per inch. An axis out of range leaves its own
        // default in place without affecting the other.
        if (xr > 0 && xr * k < 30000) h.hRes = static_cast<Fixed>(xr * k * 65536.0f);
        if (yr > 0 && yr * k < 30000) h.vRes = static_cast<Fixed>(yr * k * 65536.0f);
    }
    TIFFClose(tif);
    // Clamping keeps a value above 0x7FFFFFFF from turning negative; SizeOk then refuses it as too
    // large.
    h.width = static_cast<SInt32>(std::min<uint32_t>(w, 0x7FFFFFFF));
    h.height = static_cast<SInt32>(std::min<uint32_t>(hgt, 0x7FFFFFFF));
    h.hasAlpha = extra > 0;
    h.depth = h.hasAlpha ? 32 : spp >= 3 ? 24 : 40;
    return SizeOk(h.width, h.height);
}

PixMapHandle TiffDecode(const UInt8* data, size_t size)
{
    ImageHeader h;
    // Reading the header first bounds the dimensions, and so the size of the raster allocated
    // below.
    if (!TiffHeader(data, size, h)) return nullptr;
    TiffInput in{data, size, 0};
    TIFF* tif = TiffOpen(in);
    if (!tif) return nullptr;
    std::vector<uint32_t> raster(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
    PixMapHandle pm = nullptr;
    // The top left orientation puts the first row at the top, where libtiff would otherwise start
    // from the bottom. The final 0 tells libtiff to carry on after a read error, so a damaged file
    // can still give an image while its problems are counted.
    if (TIFFReadRGBAImageOriented(tif, static_cast<uint32_t>(h.width), static_cast<uint32_t>(h.height), raster.data(),
                                  ORIENTATION_TOPLEFT, 0)) {
        pm = NewImage(h.width, h.height);
        if (pm)
            for (SInt32 y = 0; y < h.height; ++y)
                for (SInt32 x = 0; x < h.width; ++x) {
                    uint32_t v = raster[static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x)];
                    UInt32 a = TIFFGetA(v), r = TIFFGetR(v), g = TIFFGetG(v), b = TIFFGetB(v);
                    // Undo the premultiplication libtiff applies for associated alpha.
                    if (a && a < 255) {
                        // With alpha 128 a stored red of 64 becomes 64 * 255 / 128 = 127. The
                        // minimum catches files whose colour exceeds their alpha, which would
                        // otherwise spill into the neighbouring channel.
                        r = std::min<UInt32>(255, r * 255 / a);
                        g = std::min<UInt32>(255, g * 255 / a);
                        b = std::min<UInt32>(255, b * 255 / a);
                    }
                    endian::WriteBE32(Row(pm, y) + x * 4, (a << 24) | (r << 16) | (g << 8) | b);
                }
    }
    TIFFClose(tif);
    return pm;
}

// ---- PICT ----
PixMapHandle PictDecode(const UInt8* data, size_t size)
{
    PicHandle pic = qd::PictureFromFileBytes(data, size);
    if (!pic) return nullptr;
    Rect frame;
    QDGetPictureBounds(pic, &frame);
    SInt32 w = frame.right - frame.left, h = frame.bottom - frame.top;
    PixMapHandle pm = nullptr;
    // The picture is checked before it is drawn, and a picture that fails gives null.
    if (SizeOk(w, h) && qd::CheckPicture(pic) == noErr) {
        GWorldPtr world = nullptr;
        Rect bounds{0, 0, static_cast<SInt16>(h), static_cast<SInt16>(w)};
        if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) == noErr) {
            CGrafPtr savePort;
            GDHandle saveDevice;
            // Drawing goes to the current port, so the caller's port and device are saved here and
            // put back before anything else can return.
            GetGWorld(&savePort, &saveDevice);
            SetGWorld(world, nullptr);
            DrawPicture(pic, &bounds);
            SetGWorld(savePort, saveDevice);
            pm = NewImage(w, h);
            if (pm) {
                const BitMap* src = GetPortBitMapForCopyBits(world);
                SInt32 rb = qd::RowBytesOf(src);
                // Copied row by row because the world and the new image may have different
                // strides; only the w * 4 bytes of real pixels are taken.
                for (SInt32 y = 0; y < h; ++y) std::memcpy(Row(pm, y), src->baseAddr + static_cast<size_t>(y) * static_cast<size_t>(rb), static_cast<size_t>(w) * 4);
            }
            DisposeGWorld(world);
        }
    }
    KillPicture(pic);
    return pm;
}

}  // namespace

// The formats with a fixed signature are tested first and each length is checked before the bytes
// are compared. PICT comes last because recognising it means building a picture from the data,
// which is released again at once.
ImageFormat SniffFormat(const UInt8* d, size_t n)
{
    if (!d) return ImageFormat::Unknown;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return ImageFormat::JPEG;
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1A\n", 8) == 0) return ImageFormat::PNG;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return ImageFormat::GIF;
    if (n >= 4 && (std::memcmp(d, "II*\0", 4) == 0 || std::memcmp(d, "MM\0*", 4) == 0)) return ImageFormat::TIFF;
    PicHandle pic = qd::PictureFromFileBytes(d, n);
    if (pic) {
        KillPicture(pic);
        return ImageFormat::PICT;
    }
    return ImageFormat::Unknown;
}

OSType FormatSubType(ImageFormat f)
{
    switch (f) {
    case ImageFormat::JPEG: return 'JPEG';
    case ImageFormat::PNG: return 'PNGf';
    case ImageFormat::GIF: return 'GIFf';
    case ImageFormat::TIFF: return 'TIFF';
    case ImageFormat::PICT: return 'PICT';
    default: return 0;
    }
}

// Accepts several spellings for most formats, including every code that FormatSubType and
// FormatCodecType return, so either kind of code converts back to its format.
ImageFormat FormatOfSubType(OSType t)
{
    switch (t) {
    case 'JPEG': case 'jpeg': case 'JFIF': return ImageFormat::JPEG;
    case 'PNGf': case 'PNG ': case 'png ': return ImageFormat::PNG;
    case 'GIFf': case 'GIF ': case 'gif ': return ImageFormat::GIF;
    case 'TIFF': case 'tiff': return ImageFormat::TIFF;
    case 'PICT': return ImageFormat::PICT;
    default: return ImageFormat::Unknown;
    }
}

OSType FormatCodecType(ImageFormat f)
{
    switch (f) {
    case ImageFormat::JPEG: return 'jpeg';
    case ImageFormat::PNG: return 'png ';
    case ImageFormat::GIF: return 'gif ';
    case ImageFormat::TIFF: return 'tiff';
    case ImageFormat::PICT: return 'PICT';
    default: return 0;
    }
}

bool ReadHeader(ImageFormat f, const UInt8* data, size_t size, ImageHeader& out)
{
    // Cleared first so that nothing from an earlier file survives. The GIF case depends on this,
    // since it reports success by looking at the width.
    out = ImageHeader{};
    if (!data || !size) return false;
    switch (f) {
    case ImageFormat::JPEG: {
        qd::JpegInfo info;
        if (!qd::ReadJpegInfo(data, size, info)) return false;
        // The image as it is shown: a photo taken upright is stored on its side.
        const bool swap = info.orientation >= 5;
        // A photo stored as 4000 by 3000 with orientation 6 is reported as 3000 by 4000, matching
        // what Orient produces when the image is decoded.
        out.width = swap ? info.height : info.width;
        out.height = swap ? info.width : info.height;
        out.depth = info.components == 1 ? 40 : 24;
        if (info.densityUnit == 1 && info.xDensity > 0 && info.yDensity > 0) {
            // At most 30000 << 16, which still fits a signed 32-bit Fixed.
            out.hRes = std::min(info.xDensity, 30000) << 16;
            out.vRes = std::min(info.yDensity, 30000) << 16;
        } else if (info.densityUnit == 2 && info.xDensity > 0 && info.yDensity > 0) {
            // Density per centimetre is converted to per inch: 118 gives 299.72. The limit is
            // applied after the conversion, so it bounds the final value.
            out.hRes = static_cast<Fixed>(std::min(info.xDensity * 2.54, 30000.0) * 65536.0);
            out.vRes = static_cast<Fixed>(std::min(info.yDensity * 2.54, 30000.0) * 65536.0);
        }
        // The resolutions follow their axes when the image is turned, as they do in Orient.
        if (swap) std::swap(out.hRes, out.vRes);
        return SizeOk(out.width, out.height);
    }
    case ImageFormat::PNG: return PngHeader(data, size, out);
    case ImageFormat::GIF: GifDecode(data, size, &out); return out.width > 0;
    case ImageFormat::TIFF: return TiffHeader(data, size, out);
    case ImageFormat::PICT: {
        PicHandle pic = qd::PictureFromFileBytes(data, size);
        if (!pic) return false;
        Rect frame;
        QDGetPictureBounds(pic, &frame);
        PictInfo info;
        OSErr err = GetPictInfo(pic, &info, 0, 0, systemMethod, 0);
        // Released before the error test so that both outcomes free it; frame and info are local
        // copies and stay usable.
        KillPicture(pic);
        if (err != noErr) return false;
        out.width = frame.right - frame.left;
        out.height = frame.bottom - frame.top;
        out.depth = info.depth;
        out.hRes = info.hRes;
        out.vRes = info.vRes;
        return SizeOk(out.width, out.height);
    }
    default: return false;
    }
}

PixMapHandle DecodeImage(ImageFormat f, const UInt8* data, size_t size)
{
    if (!data || !size) return nullptr;
    switch (f) {
    case ImageFormat::JPEG: return JpegDecode(data, size, 1, nullptr);
    case ImageFormat::PNG: return PngDecode(data, size);
    case ImageFormat::GIF: return GifDecode(data, size, nullptr);
    case ImageFormat::TIFF: return TiffDecode(data, size);
    case ImageFormat::PICT: return PictDecode(data, size);
    default: return nullptr;
    }
}

PixMapHandle DecodeImage(ImageFormat f, const UInt8* data, size_t size, SInt32 scaleDenom, bool* damaged)
{
    if (damaged) *damaged = false;
    if (f == ImageFormat::JPEG) return JpegDecode(data, size, scaleDenom, damaged);
    // Only JPEG can be decoded at a reduced size, so any other format gives null here instead of a
    // full-size image the caller did not ask for.
    if (scaleDenom != 1) return nullptr;
    // The counter is shared by everything on this thread, so it must be cleared just before the
    // decode whose problems are wanted.
    tTiffProblems = 0;
    PixMapHandle pm = DecodeImage(f, data, size);
    // When decoding fails outright, damaged stays false for these formats, so a caller must test
    // the returned image as well. GIF and PICT never set it here.
    if (damaged && pm) {
        // A PNG ends with its IEND chunk; libtiff reports tags or strips it could not read.
        static const UInt8 kIEND[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        if (f == ImageFormat::PNG) *damaged = size < 12 || std::memcmp(data + size - 12, kIEND, 12) != 0;
        if (f == ImageFormat::TIFF) *damaged = tTiffProblems > 0;
    }
    return pm;
}

bool ReadFileBytes(const std::string& path, std::vector<UInt8>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff n = in.tellg();
    // tellg gives -1 on failure, and the upper limit keeps the length within a signed 32-bit size.
    if (n < 0 || n > 0x7FFFFFFF) return false;
    in.seekg(0);
    out.resize(static_cast<size_t>(n));
    // An empty file counts as success with an empty vector. If the read fails, out has already
    // been resized, so its contents must not be used after a false result.
    return n == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), n));
}

}  // namespace media
