// JPEG through libjpeg-turbo, with errors turned into results instead of exits.

#include "platform/qd/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/qd/QDInternal.h"

namespace qd {

namespace {

// pub must stay the first member, because libjpeg only knows the jpeg_error_mgr and OnError casts
// that pointer back to the whole structure.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return. The jump lands in the setjmp branch of the
// function that made the call, which has to be armed before the first library call that can fail.
void OnError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}
// Keeps libjpeg from printing to stderr. Warnings are still counted in num_warnings, which
// DecodeJpegScaled reads.
void OnMessage(j_common_ptr) {}

// The orientation tag (0x0112, one SHORT) of a TIFF structure's first directory.
SInt32 TiffOrientation(const UInt8* t, size_t n)
{
    if (n < 8) return 1;
    const bool big = t[0] == 'M' && t[1] == 'M';
    if (!big && !(t[0] == 'I' && t[1] == 'I')) return 1;
    const auto u16 = [&](size_t at) -> UInt32 { return big ? (t[at] << 8) | t[at + 1] : t[at] | (t[at + 1] << 8); };
    const auto u32 = [&](size_t at) -> UInt32 { return big ? (u16(at) << 16) | u16(at + 2) : u16(at) | (u16(at + 2) << 16); };
    if (u16(2) != 42) return 1;
    const UInt32 ifd = u32(4);
    // n is at least 8 here, so the subtraction cannot wrap, and the two bytes of the entry count
    // are known to be inside the block.
    if (ifd > n - 2) return 1;
    const UInt32 count = u16(ifd);
    for (UInt32 k = 0; k < count; ++k) {
        // Entries are 12 bytes each after the 2-byte count: with the directory at 8, entry 1
        // starts at 8 + 2 + 12 = 22.
        const size_t entry = ifd + 2 + static_cast<size_t>(k) * 12;
        if (entry + 12 > n) return 1;
        if (u16(entry) != 0x0112) continue;
        // A SHORT sits in the first two bytes of the entry's four-byte value field in either byte
        // order, so it is read at offset 8 with u16 rather than u32.
        if (u16(entry + 2) != 3 || u32(entry + 4) < 1) return 1;
        const UInt32 value = u16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<SInt32>(value) : 1;
    }
    return 1;
}

}  // namespace

// Walks the marker segments from the start of the file without libjpeg. Whatever breaks the marker
// structure ends the walk with 1, the upright orientation.
SInt32 ReadJpegOrientation(const UInt8* data, size_t size)
{
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 1;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return 1;
        const UInt8 marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1;  // the image data or its end: no tag
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker. For a segment at 2 with length
        // 16, the payload is 14 bytes from 6 and the next marker is at 20.
        const size_t length = (static_cast<size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > size) return 1;
        const UInt8* segment = data + at + 4;
        const size_t n = length - 2;
        // Other data can share the APP1 marker, so the Exif signature is checked too; offsets in
        // the TIFF structure count from just after it.
        if (marker == 0xE1 && n >= 6 && std::memcmp(segment, "Exif\0\0", 6) == 0) return TiffOrientation(segment + 6, n - 6);
        at += 2 + length;
    }
    return 1;
}

bool ReadJpegInfo(const UInt8* data, size_t size, JpegInfo& info)
{
    if (!data || size < 4 || size > 0x7FFFFFFF) return false;
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.output_message = OnMessage;
    // cinfo starts zeroed, so destroying it here works even when creating the decompressor is what
    // failed.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    info.width = static_cast<SInt32>(cinfo.image_width);
    info.height = static_cast<SInt32>(cinfo.image_height);
    info.components = cinfo.num_components;
    info.densityUnit = cinfo.saw_JFIF_marker ? cinfo.density_unit : 0;
    info.xDensity = cinfo.saw_JFIF_marker ? cinfo.X_density : 0;
    info.yDensity = cinfo.saw_JFIF_marker ? cinfo.Y_density : 0;
    jpeg_destroy_decompress(&cinfo);
    info.orientation = ReadJpegOrientation(data, size);
    return info.width > 0 && info.height > 0;
}

PixMapHandle DecodeJpeg(const UInt8* data, size_t size, JpegInfo* infoOut)
{
    return DecodeJpegScaled(data, size, 1, nullptr, infoOut);
}

PixMapHandle DecodeJpegScaled(const UInt8* data, size_t size, SInt32 scaleDenom, bool* damaged, JpegInfo* infoOut)
{
    if (damaged) *damaged = false;
    if (!data || size < 4 || size > 0x7FFFFFFF) return nullptr;
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.output_message = OnMessage;
    // Volatile because it is assigned between setjmp and a possible longjmp; without that, the
    // handler could see a stale null and leak the pixel map.
    PixMapHandle volatile pm = nullptr;
    std::vector<UInt8> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        // A truncated image keeps what was decoded; anything else fails.
        if (pm) DisposePixMapWithPixels(pm);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Checked before memory is taken for the image. Sides must fit the 16-bit Rect, and the
    // product is 64-bit: 20000 x 20000 passes the side test but its 400 million pixels are
    // refused.
    const SInt64 pixels = SInt64(cinfo.image_width) * cinfo.image_height;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > 32767 || cinfo.image_height > 32767 ||
        pixels > kMaxImagePixels) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    // libjpeg turns YCCK into CMYK but not either of them into RGB, so those rows are converted by
    // hand below. Other images come out directly in the pixel map's x, R, G, B layout.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_XRGB;
    if (scaleDenom == 2 || scaleDenom == 4 || scaleDenom == 8) {
        cinfo.scale_num = 1;
        cinfo.scale_denom = static_cast<unsigned int>(scaleDenom);
    }
    jpeg_start_decompress(&cinfo);
    // The output size is known only after jpeg_start_decompress and includes the scaling, rounded
    // up: 1001 pixels at 1/2 give 501.
    Rect bounds{0, 0, static_cast<SInt16>(cinfo.output_height), static_cast<SInt16>(cinfo.output_width)};
    pm = NewPixMapWithPixels(32, bounds, nullptr);
    if (!pm) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    const SInt32 rowBytes = RowBytesOf(reinterpret_cast<BitMap*>(*pm));
    row.resize(static_cast<size_t>(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        UInt8* dst = reinterpret_cast<UInt8*>((**pm).baseAddr) + static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(rowBytes);
        JSAMPROW rp = cmyk ? row.data() : dst;
        jpeg_read_scanlines(&cinfo, &rp, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted.
            const bool inverted = cinfo.saw_Adobe_marker;
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                // After the optional flip, 255 means no ink, so each colour is its own value
                // dimmed by black: no cyan with k at 128 gives 255 * 128 / 255 = 128 for red.
                UInt32 c = row[x * 4], m = row[x * 4 + 1], y = row[x * 4 + 2], k = row[x * 4 + 3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                dst[x * 4] = 0xFF;
                dst[x * 4 + 1] = static_cast<UInt8>(c * k / 255);
                dst[x * 4 + 2] = static_cast<UInt8>(m * k / 255);
                dst[x * 4 + 3] = static_cast<UInt8>(y * k / 255);
            }
        }
    }
    // Width and height here are those of the decoded, possibly scaled image, whereas ReadJpegInfo
    // reports the stored size.
    if (infoOut) {
        infoOut->width = static_cast<SInt32>(cinfo.output_width);
        infoOut->height = static_cast<SInt32>(cinfo.output_height);
        infoOut->components = cinfo.num_components;
        infoOut->densityUnit = cinfo.saw_JFIF_marker ? cinfo.density_unit : 0;
        infoOut->xDensity = cinfo.saw_JFIF_marker ? cinfo.X_density : 0;
        infoOut->yDensity = cinfo.saw_JFIF_marker ? cinfo.Y_density : 0;
        infoOut->orientation = ReadJpegOrientation(data, size);
    }
    jpeg_finish_decompress(&cinfo);
    // Data that ends early is only a warning to libjpeg, which supplies an end marker and lets the
    // loop finish. The caller then gets a map together with this flag.
    if (damaged) *damaged = cinfo.err->num_warnings > 0;
    jpeg_destroy_decompress(&cinfo);
    return pm;
}

namespace {

// The part that the codec may leave by longjmp: it constructs no objects of its own, so nothing
// is skipped or clobbered on the way out.
OSErr CompressRows(const detail::Surface& s, const Rect& r, SInt32 quality, SInt32 dpi, std::vector<UInt8>& row,
                   std::vector<UInt8>& out)
{
    const SInt32 w = r.right - r.left, h = r.bottom - r.top;
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.output_message = OnMessage;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return codecErr;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_XRGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp<SInt32>(quality, 1, 100), TRUE);
    // Density unit 1 means dots per inch; the JFIF fields are 16 bits wide, hence the cap.
    if (dpi > 0) {
        cinfo.write_JFIF_header = TRUE;
        cinfo.density_unit = 1;
        cinfo.X_density = static_cast<UINT16>(std::min<SInt32>(dpi, 65535));
        cinfo.Y_density = static_cast<UINT16>(std::min<SInt32>(dpi, 65535));
    }
    jpeg_start_compress(&cinfo, TRUE);
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        // Rows count from the top of the surface's bounds: with a top of -10, y = 0 is row 10.
        const SInt32 py = y - s.bounds.top;
        // 32-bit pixels already have the byte order the encoder was told to expect and are copied
        // whole. Other depths are converted pixel by pixel, the big-endian write giving the same
        // x, R, G, B order.
        if (s.depth == 32) {
            std::memcpy(row.data(), s.base + static_cast<size_t>(py) * static_cast<size_t>(s.rowBytes) + static_cast<size_t>(r.left - s.bounds.left) * 4,
                        row.size());
        } else {
            for (SInt32 x = 0; x < w; ++x) endian::WriteBE32(row.data() + x * 4, s.ToRGB(s.Get(r.left - s.bounds.left + x, py)));
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied only after jpeg_finish_compress, which flushes the last bytes and sets the final
    // buffer and length. The buffer comes from malloc inside libjpeg, so free releases it.
    out.assign(buffer, buffer + length);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return noErr;
}

}  // namespace

OSErr EncodeJpeg(const BitMap* bits, const Rect& area, SInt32 quality, SInt32 dpi, std::vector<UInt8>& out)
{
    out.clear();
    detail::Surface s = detail::SurfaceOf(bits);
    if (!s.valid) return paramErr;
    Rect r;
    // The area is clipped to the surface, and a missing overlap is an error. From here on r is not
    // empty and each row read lies inside the pixels.
    if (!SectRect(&area, &s.bounds, &r)) return paramErr;
    std::vector<UInt8> row(static_cast<size_t>(r.right - r.left) * 4);
    return CompressRows(s, r, quality, dpi, row, out);
}

}  // namespace qd
