// PDF 1.4 of pixel pages: per page one image of the part that is not white, grey when every
// pixel of it is, compressed in strips on several threads into one Flate stream. Objects are
// written as they are made; the page tree and the cross-reference table come at the end.

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <new>
#include <string>
#include <vector>

#include "platform/core/MacErrors.h"
#include "platform/print/Parallel.h"
#include "platform/print/PrintBackend.h"
#include "platform/qd/FontFile.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/QuickDraw.h"

namespace pm::backend {

namespace {

// Pixels are the bytes x, R, G, B; white is all four 0xFF in a fresh page. Read as a native
// word so the loops below stay simple enough for the compiler to widen.
inline UInt32 Load32(const UInt8* p)
{
    UInt32 v;
    std::memcpy(&v, p, 4);
    return v;
}
constexpr bool kBigHost = std::endian::native == std::endian::big;
constexpr UInt32 kXMask = kBigHost ? 0xFF000000u : 0x000000FFu;
inline bool RGBWhite(UInt32 v) { return (v | kXMask) == 0xFFFFFFFFu; }
// Zero when R = G = B.
inline UInt32 NotGrey(UInt32 v)
{
    const UInt32 rgb = kBigHost ? (v & 0x00FFFFFFu) : (v >> 8);
    return rgb ^ ((rgb & 0xFF) * 0x010101u);
}

// One row's samples; by value and not aliased, so the loops are widened.
void GreyRow(const UInt8* __restrict src, unsigned char* __restrict dst, SInt32 n)
{
    for (SInt32 x = 0; x < n; ++x) dst[x] = src[x * 4 + 1];
}

void RGBRow(const UInt8* __restrict src, unsigned char* __restrict dst, SInt32 n)
{
    for (SInt32 x = 0; x < n; ++x) {
        dst[x * 3] = src[x * 4 + 1];
        dst[x * 3 + 1] = src[x * 4 + 2];
        dst[x * 3 + 2] = src[x * 4 + 3];
    }
}

struct Scan {
    SInt32 left, top, right, bottom;   // the pixels that are not white
    SInt32 touchedTop, touchedBottom;  // rows with any byte that is not 0xFF
    bool grey = true;
};

Scan ScanRows(const UInt8* base, SInt32 rowBytes, SInt32 width, SInt32 y0, SInt32 y1)
{
    Scan s{width, y1, 0, y0, y1, y0, true};
    for (SInt32 y = y0; y < y1; ++y) {
        const UInt8* row = base + static_cast<std::ptrdiff_t>(y) * rowBytes;
        // Most of a page is white: skip it two pixels at a time.
        SInt32 x = 0;
        while (x + 2 <= width) {
            UInt64 v;
            std::memcpy(&v, row + x * 4, 8);
            if (v != ~UInt64{0}) break;
            x += 2;
        }
        if (x < width && Load32(row + x * 4) == 0xFFFFFFFFu) ++x;
        if (x >= width) continue;
        s.touchedTop = std::min(s.touchedTop, y);
        s.touchedBottom = y + 1;
        SInt32 first = x;
        while (first < width && RGBWhite(Load32(row + first * 4))) ++first;
        if (first >= width) continue;
        SInt32 last = width - 1;
        while (RGBWhite(Load32(row + last * 4))) --last;
        if (s.grey) {
            // White between the ink is grey too.
            UInt32 notGrey = 0;
            for (SInt32 i = first; i <= last; ++i) notGrey |= NotGrey(Load32(row + i * 4));
            s.grey = notGrey == 0;
        }
        s.left = std::min(s.left, first);
        s.right = std::max(s.right, last + 1);
        s.top = std::min(s.top, y);
        s.bottom = y + 1;
    }
    return s;
}

Scan ScanPage(const UInt8* base, SInt32 rowBytes, SInt32 width, SInt32 height)
{
    constexpr SInt32 kBand = 256;
    const size_t bands = static_cast<size_t>((height + kBand - 1) / kBand);
    std::vector<Scan> parts(bands);
    ParallelFor(bands, [&](unsigned, size_t b) {
        const SInt32 y0 = static_cast<SInt32>(b) * kBand;
        parts[b] = ScanRows(base, rowBytes, width, y0, std::min(height, y0 + kBand));
    });
    Scan all{width, height, 0, 0, height, 0, true};
    for (const Scan& p : parts) {
        if (p.touchedBottom > p.touchedTop) {
            all.touchedTop = std::min(all.touchedTop, p.touchedTop);
            all.touchedBottom = std::max(all.touchedBottom, p.touchedBottom);
        }
        if (p.right <= p.left) continue;
        all.left = std::min(all.left, p.left);
        all.right = std::max(all.right, p.right);
        all.top = std::min(all.top, p.top);
        all.bottom = std::max(all.bottom, p.bottom);
        all.grey = all.grey && p.grey;
    }
    if (all.right <= all.left) all.left = all.top = all.right = all.bottom = 0;
    if (all.touchedBottom <= all.touchedTop) all.touchedTop = all.touchedBottom = 0;
    return all;
}

// One strip of rows of the image, compressed as raw deflate blocks ending on a byte boundary,
// so the strips put one after the other are one deflate stream.
struct Strip {
    std::vector<unsigned char> bytes;
    uLong adler = 1;
    uLong length = 0;
    bool failed = false;
};

// A deflater per thread, reset between strips. ISA-L's fastest level with a level buffer
// compresses page images as small as zlib's fastest, several times sooner.
class Deflater {
public:
    // Appends the compressed bytes to out. Scratch memory stays with the deflater, so a strip
    // holds only what it compressed to.
    bool Compress(const unsigned char* data, size_t size, bool last, std::vector<unsigned char>& out)
    {
        if (size > 0xFFFFFFFFu / 2) return false;
        mLevelBuffer.resize(ISAL_DEF_LVL1_DEFAULT);
        mScratch.resize(size + size / 8 + 4096);
        isal_zstream z;
        isal_deflate_init(&z);
        z.level = 1;
        z.level_buf = mLevelBuffer.data();
        z.level_buf_size = static_cast<uint32_t>(mLevelBuffer.size());
        z.gzip_flag = IGZIP_DEFLATE;
        // Every strip but the last ends on a byte boundary and is not final, so the strips
        // written one after the other are one deflate stream.
        z.flush = last ? NO_FLUSH : SYNC_FLUSH;
        z.end_of_stream = last ? 1 : 0;
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = static_cast<uint32_t>(size);
        z.next_out = mScratch.data();
        z.avail_out = static_cast<uint32_t>(mScratch.size());
        if (isal_deflate(&z) != COMP_OK || z.avail_in != 0) return false;
        if (last ? z.internal_state.state != ZSTATE_END : z.internal_state.state != ZSTATE_NEW_HDR) return false;
        out.assign(mScratch.begin(), mScratch.begin() + (mScratch.size() - z.avail_out));
        return true;
    }

    std::vector<unsigned char> raw;  // the strip's samples

private:
    std::vector<unsigned char> mLevelBuffer;
    std::vector<unsigned char> mScratch;
};

// Each print worker keeps its deflater from page to page: fresh scratch memory for every page
// cost more in page faults than a small card's compression.
thread_local Deflater tDeflater;

std::string Num(double v) { return PdfNumber(v); }

// The w x h pixels from (left, top) as grey or RGB samples, compressed in strips of about a
// megabyte on the print workers: enough strips for every thread, few seams in the stream.
// False without memory.
bool CompressImage(const UInt8* base, SInt32 rowBytes, SInt32 left, SInt32 top, SInt32 w, SInt32 h, bool grey,
                   std::vector<Strip>& strips)
{
    const size_t components = grey ? 1 : 3;
    const size_t lineBytes = static_cast<size_t>(w) * components;
    const SInt32 stripRows = static_cast<SInt32>(std::clamp<size_t>((1u << 20) / lineBytes, 1, static_cast<size_t>(h)));
    strips.resize(static_cast<size_t>((h + stripRows - 1) / stripRows));
    ParallelFor(strips.size(), [&](unsigned, size_t i) {
        Strip& strip = strips[i];
        try {
            const SInt32 y0 = top + static_cast<SInt32>(i) * stripRows;
            const SInt32 y1 = std::min(top + h, y0 + stripRows);
            std::vector<unsigned char>& raw = tDeflater.raw;
            raw.resize(lineBytes * static_cast<size_t>(y1 - y0));
            unsigned char* out = raw.data();
            for (SInt32 y = y0; y < y1; ++y, out += lineBytes) {
                const UInt8* row = base + static_cast<std::ptrdiff_t>(y) * rowBytes + left * 4;
                if (components == 1) GreyRow(row, out, w);
                else RGBRow(row, out, w);
            }
            strip.length = static_cast<uLong>(raw.size());
            strip.adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));
            strip.failed = !tDeflater.Compress(raw.data(), raw.size(), i + 1 == strips.size(), strip.bytes);
        } catch (const std::bad_alloc&) {
            strip.failed = true;
        }
    });
    for (const Strip& s : strips)
        if (s.failed) return false;
    return true;
}

// Whether every pixel of the rectangle has R = G = B.
bool GreyPixels(const UInt8* base, SInt32 rowBytes, SInt32 left, SInt32 top, SInt32 w, SInt32 h)
{
    UInt32 notGrey = 0;
    for (SInt32 y = top; y < top + h && notGrey == 0; ++y) {
        const UInt8* row = base + static_cast<std::ptrdiff_t>(y) * rowBytes;
        for (SInt32 x = left; x < left + w; ++x) notGrey |= NotGrey(Load32(row + x * 4));
    }
    return notGrey == 0;
}


// A font embedded at the end: the glyphs the pages drew and what they stand for.
// The JPEG quality of photographs in vector pages.
constexpr SInt32 kPhotoQuality = 92;

struct EmbeddedFont {
    std::string path;
    unsigned index = 0;
    UInt32 object = 0;  // the Type0 font the pages name
    std::map<UInt32, std::u32string> glyphs;
    // The same glyphs in vertical writing (Identity-V), for columns of text: readers then take a
    // column as one line. 0 while no page drew a column.
    UInt32 verticalObject = 0;
    std::set<UInt32> verticalGlyphs;
};

std::string Hex4(unsigned v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
    return b;
}

// UTF-16BE in hex, for the ToUnicode map.
std::string Utf16Hex(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) {
        if (c >= 0x10000) {
            const unsigned v = static_cast<unsigned>(c) - 0x10000;
            out += Hex4(0xD800 + (v >> 10)) + Hex4(0xDC00 + (v & 0x3FF));
        } else {
            out += Hex4(static_cast<unsigned>(c));
        }
    }
    return out;
}

}  // namespace

struct PdfWriter::Impl {
    Sink sink;
    std::vector<EmbeddedFont> fonts;
    bool writeFailed = false;
    bool finished = false;
    SInt64 written = 0;
    std::vector<SInt64> offsets{0, 0, 0};  // by object number; 1 the catalog, 2 the page tree
    std::vector<UInt32> pages;             // the page objects

    bool Put(const void* data, size_t size)
    {
        if (writeFailed) return false;
        if (size > 0 && !sink(static_cast<const unsigned char*>(data), size)) {
            writeFailed = true;
            return false;
        }
        written += static_cast<SInt64>(size);
        return true;
    }
    bool Put(const std::string& s) { return Put(s.data(), s.size()); }

    UInt32 NewObject()
    {
        offsets.push_back(0);
        return static_cast<UInt32>(offsets.size() - 1);
    }
    bool Begin(UInt32 object)
    {
        offsets[object] = written;
        return Put(std::to_string(object) + " 0 obj\n");
    }
    // A stream object, Flate-compressed when that makes it smaller.
    void Stream(UInt32 object, const std::string& dict, const std::string& data)
    {
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        std::vector<unsigned char> packed(size);
        const bool flate = compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                                     static_cast<uLong>(data.size()), 6) == Z_OK &&
                           size < data.size();
        Begin(object);
        Put("<< " + dict + (flate ? " /Filter /FlateDecode" : "") + " /Length " +
            std::to_string(flate ? size_t{size} : data.size()) + " >>\nstream\n");
        if (flate) Put(packed.data(), size);
        else Put(data);
        Put("\nendstream\nendobj\n");
    }
    bool WriteFont(const EmbeddedFont& font);
    void PutImage(UInt32 object, SInt32 w, SInt32 h, bool grey, const std::vector<Strip>& strips)
    {
        uLong adler = 1;
        size_t length = 2 + 4;  // the zlib header and the checksum
        for (const Strip& s : strips) {
            adler = adler32_combine(adler, s.adler, static_cast<z_off_t>(s.length));
            length += s.bytes.size();
        }
        Begin(object);
        Put("<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
            " /ColorSpace " + (grey ? "/DeviceGray" : "/DeviceRGB") +
            " /BitsPerComponent 8 /Interpolate false /Filter /FlateDecode /Length " + std::to_string(length) +
            " >>\nstream\n");
        // zlib's header for the fastest level and a 32 KB window.
        static const unsigned char kZlibHeader[2] = {0x78, 0x01};
        Put(kZlibHeader, 2);
        for (const Strip& s : strips) Put(s.bytes.data(), s.bytes.size());
        unsigned char check[4] = {static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
                                  static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)};
        Put(check, 4);
        Put("\nendstream\nendobj\n");
    }
    std::vector<UInt32> images;  // by PdfWriter::AddImage's numbers
};

bool PdfWriter::Impl::WriteFont(const EmbeddedFont& font)
{
    qd::FontFile file(font.path, font.index);
    if (!file.Ready()) return false;
    std::vector<UInt32> ids;
    for (const auto& [gid, text] : font.glyphs) ids.push_back(gid);
    const std::string subset = file.Subset(ids);
    if (subset.empty()) return false;
    std::string widths = "[";
    for (UInt32 gid : ids) widths += " " + std::to_string(gid) + " [" + Num(file.Advance(gid)) + "]";
    widths += " ]";
    // In a column each glyph stands where the page puts it, as in a line: no offset of its own.
    std::string verticalWidths;
    if (!font.verticalGlyphs.empty()) {
        verticalWidths = " /W2 [";
        for (UInt32 gid : font.verticalGlyphs) verticalWidths += " " + std::to_string(gid) + " " + std::to_string(gid) + " -1000 0 0";
        verticalWidths += " ]";
    }
    const double ascent = file.Ascent(), descent = file.Descent();

    // The PostScript name after a tag of the glyphs chosen.
    const std::string name = file.PostScriptName();
    uLong tagHash = crc32(0, nullptr, 0);
    for (UInt32 gid : ids) {
        const unsigned char b[4] = {static_cast<unsigned char>(gid >> 24), static_cast<unsigned char>(gid >> 16),
                                    static_cast<unsigned char>(gid >> 8), static_cast<unsigned char>(gid)};
        tagHash = crc32(tagHash, b, 4);
    }
    tagHash = crc32(tagHash, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    std::string tag;
    for (int i = 0; i < 6; ++i, tagHash /= 26) tag += static_cast<char>('A' + tagHash % 26);
    const std::string baseFont = "/" + tag + "+" + name;

    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<UInt32, const std::u32string*>> mapped;
    for (const auto& [gid, text] : font.glyphs)
        if (!text.empty()) mapped.emplace_back(gid, &text);
    for (size_t i = 0; i < mapped.size(); i += 100) {
        const size_t n = std::min<size_t>(100, mapped.size() - i);
        cmap += std::to_string(n) + " beginbfchar\n";
        for (size_t j = i; j < i + n; ++j)
            cmap += "<" + Hex4(mapped[j].first) + "> <" + Utf16Hex(*mapped[j].second) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

    const UInt32 cid = NewObject(), descriptor = NewObject(), fileObj = NewObject(), toUnicode = NewObject();
    Begin(font.object);
    Put("<< /Type /Font /Subtype /Type0 /BaseFont " + baseFont + " /Encoding /Identity-H /DescendantFonts [" +
        std::to_string(cid) + " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>\nendobj\n");
    if (font.verticalObject) {
        Begin(font.verticalObject);
        Put("<< /Type /Font /Subtype /Type0 /BaseFont " + baseFont + " /Encoding /Identity-V /DescendantFonts [" +
            std::to_string(cid) + " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>\nendobj\n");
    }
    Begin(cid);
    Put("<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + baseFont +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
        std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 1000 /W " + widths + verticalWidths +
        " >>\nendobj\n");
    Begin(descriptor);
    Put("<< /Type /FontDescriptor /FontName " + baseFont + " /Flags 4 /FontBBox [0 " +
        Num(descent) + " 1000 " + Num(ascent) + "] /ItalicAngle 0 /Ascent " +
        Num(ascent) + " /Descent " + Num(descent) + " /CapHeight " +
        Num(ascent) + " /StemV 80 /FontFile2 " + std::to_string(fileObj) + " 0 R >>\nendobj\n");
    Stream(fileObj, "/Length1 " + std::to_string(subset.size()), subset);
    Stream(toUnicode, "", cmap);
    return true;
}

PdfWriter::PdfWriter(Sink sink) : mImpl(std::make_unique<Impl>())
{
    mImpl->sink = std::move(sink);
    // Bytes above 127 in the comment mark the file as binary for programs that guess.
    static const char kHeader[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    mImpl->Put(kHeader, sizeof kHeader - 1);
}

PdfWriter::~PdfWriter() = default;

OSStatus PdfWriter::AddPage(double widthPts, double heightPts, double imageLeft, double imageTop, double imageWidth,
                            double imageHeight, PixMapHandle pixels, PageRows* touched)
{
    Impl& d = *mImpl;
    if (d.finished) return kPMGeneralError;
    if (d.writeFailed) return ioErr;
    if (pixels == nullptr || (*pixels)->pixelSize != 32 || widthPts <= 0 || heightPts <= 0 || imageWidth <= 0 ||
        imageHeight <= 0)
        return kPMInvalidParameter;

    const PixMap& pm = **pixels;
    const SInt32 width = pm.bounds.right - pm.bounds.left;
    const SInt32 height = pm.bounds.bottom - pm.bounds.top;
    const SInt32 rowBytes = qd::RowBytesOf(reinterpret_cast<const BitMap*>(&pm));
    const auto* base = reinterpret_cast<const UInt8*>(pm.baseAddr);
    if (width <= 0 || height <= 0 || base == nullptr) return kPMInvalidParameter;

    try {
        Scan ink = ScanPage(base, rowBytes, width, height);
        if (touched) *touched = PageRows{ink.touchedTop, ink.touchedBottom};
        const bool hasImage = ink.right > ink.left;
        if (hasImage) {
            // Two white pixels around the ink where the page has them: a renderer that scales the
            // image by a hair merges its edge rows and columns with their neighbours, and a
            // ruling there would fade to grey.
            constexpr SInt32 kBorder = 2;
            ink.left = std::max(0, ink.left - kBorder);
            ink.top = std::max(0, ink.top - kBorder);
            ink.right = std::min(width, ink.right + kBorder);
            ink.bottom = std::min(height, ink.bottom + kBorder);
        }
        const SInt32 w = ink.right - ink.left, h = ink.bottom - ink.top;

        std::vector<Strip> strips;
        if (hasImage && !CompressImage(base, rowBytes, ink.left, ink.top, w, h, ink.grey, strips)) return memFullErr;

        const UInt32 pageObj = d.NewObject(), contentObj = d.NewObject();
        const UInt32 imageObj = hasImage ? d.NewObject() : 0;
        std::string content;
        if (hasImage) {
            // From the sheet's top-left downwards, the ink's rectangle clipped, and clipped to the
            // sheet where the rectangle reaches past it: what lies on the sheet is shown to its edge.
            const double sx = imageWidth / width, sy = imageHeight / height;
            const double x = imageLeft + ink.left * sx, y = imageTop + ink.top * sy, iw = w * sx, ih = h * sy;
            const double sheetW = widthPts, sheetH = heightPts;
            constexpr double kSlack = 1.0 / 256;
            const bool outside = x < -kSlack || y < -kSlack || x + iw > sheetW + kSlack || y + ih > sheetH + kSlack;
            content = "1 0 0 -1 0 " + Num(heightPts) + " cm\nq\n";
            content += outside ? "Q q\n0 0 " + Num(sheetW) + " " + Num(sheetH) + " re W n\nq\n" : std::string("q\n");
            content += Num(x) + " " + Num(y) + " " + Num(iw) + " " + Num(ih) + " re W n\n" + Num(iw) + " 0 0 " +
                       Num(-ih) + " " + Num(x) + " " + Num(y + ih) + " cm\n/I0 Do\nQ\nQ\n";
        }
        std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(widthPts) + " " + Num(heightPts) +
                           "] /Resources << ";
        if (hasImage) page += "/XObject << /I0 " + std::to_string(imageObj) + " 0 R >> ";
        page += ">> /Contents " + std::to_string(contentObj) + " 0 R >>\nendobj\n";
        d.Begin(pageObj);
        d.Put(page);
        d.Begin(contentObj);
        d.Put("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream\nendobj\n");
        if (hasImage) d.PutImage(imageObj, w, h, ink.grey, strips);
        d.pages.push_back(pageObj);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    return d.writeFailed ? OSStatus{ioErr} : OSStatus{noErr};
}

SInt32 PdfWriter::AddImage(PixMapHandle pixels, const Rect& part)
{
    return pixels == nullptr ? -1 : AddImage(reinterpret_cast<const BitMap*>(*pixels), part);
}

SInt32 PdfWriter::AddImage(const BitMap* pixels, const Rect& part)
{
    Impl& d = *mImpl;
    if (d.finished || d.writeFailed) return -1;
    if (pixels == nullptr || !qd::IsPixMap(pixels)) return -1;
    const PixMap& pm = *reinterpret_cast<const PixMap*>(pixels);
    if (pm.pixelSize != 32 || pm.baseAddr == nullptr) return -1;
    const SInt32 left = part.left - pm.bounds.left, top = part.top - pm.bounds.top;
    const SInt32 w = part.right - part.left, h = part.bottom - part.top;
    if (w <= 0 || h <= 0 || left < 0 || top < 0 || part.right > pm.bounds.right || part.bottom > pm.bounds.bottom)
        return -1;
    const SInt32 rowBytes = qd::RowBytesOf(reinterpret_cast<const BitMap*>(&pm));
    const auto* base = reinterpret_cast<const UInt8*>(pm.baseAddr);
    try {
        const bool grey = GreyPixels(base, rowBytes, left, top, w, h);
        std::vector<Strip> strips;
        if (!CompressImage(base, rowBytes, left, top, w, h, grey, strips)) return -1;
        const UInt32 object = d.NewObject();
        // A photograph barely shrinks without loss (a postcard's at 600 dpi stays near 9 MB):
        // such a picture goes in as a JPEG of high quality, which prints alike at a third of it.
        size_t packed = 0;
        for (const Strip& strip : strips) packed += strip.bytes.size();
        const size_t raw = static_cast<size_t>(w) * static_cast<size_t>(h) * (grey ? 1 : 3);
        std::vector<UInt8> jpeg;
        if (!grey && packed > raw / 5 && qd::EncodeJpeg(pixels, part, kPhotoQuality, 0, jpeg) == noErr &&
            jpeg.size() < packed) {
            d.Begin(object);
            d.Put("<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                  " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate false /Filter /DCTDecode /Length " +
                  std::to_string(jpeg.size()) + " >>\nstream\n");
            d.Put(jpeg.data(), jpeg.size());
            d.Put("\nendstream\nendobj\n");
        } else {
            d.PutImage(object, w, h, grey, strips);
        }
        d.images.push_back(object);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return d.writeFailed ? -1 : static_cast<SInt32>(d.images.size() - 1);
}

SInt32 PdfWriter::UseFont(const std::string& path, unsigned index)
{
    Impl& d = *mImpl;
    for (size_t i = 0; i < d.fonts.size(); ++i)
        if (d.fonts[i].path == path && d.fonts[i].index == index) return static_cast<SInt32>(i);
    const qd::FontFile file(path, index);
    if (!file.Ready() || !file.Embeddable()) return -1;
    EmbeddedFont font;
    font.path = path;
    font.index = index;
    font.object = d.NewObject();
    d.fonts.push_back(std::move(font));
    return static_cast<SInt32>(d.fonts.size() - 1);
}

OSStatus PdfWriter::AddPage(double widthPts, double heightPts, const PdfPage& page)
{
    Impl& d = *mImpl;
    if (d.finished) return kPMGeneralError;
    if (d.writeFailed) return ioErr;
    if (widthPts <= 0 || heightPts <= 0) return kPMInvalidParameter;
    for (SInt32 f : page.Fonts())
        if (f < 0 || static_cast<size_t>(f) >= d.fonts.size()) return kPMInvalidParameter;
    for (SInt32 f : page.VerticalFonts())
        if (f < 0 || static_cast<size_t>(f) >= d.fonts.size()) return kPMInvalidParameter;
    for (SInt32 i : page.Images())
        if (i < 0 || static_cast<size_t>(i) >= d.images.size()) return kPMInvalidParameter;
    try {
        for (const PdfPage::Use& u : page.Uses()) {
            EmbeddedFont& font = d.fonts[static_cast<size_t>(u.font)];
            std::u32string& text = font.glyphs[u.glyph];
            if (text.empty()) text = u.text;
            if (u.vertical) font.verticalGlyphs.insert(u.glyph);
        }
        for (SInt32 f : page.VerticalFonts()) {
            EmbeddedFont& font = d.fonts[static_cast<size_t>(f)];
            if (font.verticalObject == 0) font.verticalObject = d.NewObject();
        }
        const UInt32 pageObj = d.NewObject(), contentObj = d.NewObject();
        std::string dict = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(widthPts) + " " + Num(heightPts) +
                           "] /Resources << ";
        if (!page.Fonts().empty() || !page.VerticalFonts().empty()) {
            dict += "/Font << ";
            for (SInt32 f : page.Fonts())
                dict += "/F" + std::to_string(f) + " " + std::to_string(d.fonts[static_cast<size_t>(f)].object) + " 0 R ";
            for (SInt32 f : page.VerticalFonts())
                dict += "/V" + std::to_string(f) + " " + std::to_string(d.fonts[static_cast<size_t>(f)].verticalObject) +
                        " 0 R ";
            dict += ">> ";
        }
        if (!page.Images().empty()) {
            dict += "/XObject << ";
            for (SInt32 i : page.Images())
                dict += "/Im" + std::to_string(i) + " " + std::to_string(d.images[static_cast<size_t>(i)]) + " 0 R ";
            dict += ">> ";
        }
        dict += ">> /Contents " + std::to_string(contentObj) + " 0 R >>\nendobj\n";
        d.Begin(pageObj);
        d.Put(dict);
        // From the sheet's top-left downwards, as the page was drawn.
        d.Stream(contentObj, "", "1 0 0 -1 0 " + Num(heightPts) + " cm\n" + page.Content());
        d.pages.push_back(pageObj);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    return d.writeFailed ? OSStatus{ioErr} : OSStatus{noErr};
}

OSStatus PdfWriter::Finish()
{
    Impl& d = *mImpl;
    if (d.finished) return kPMGeneralError;
    d.finished = true;
    if (d.writeFailed) return ioErr;
    try {
        for (const EmbeddedFont& f : d.fonts) {
            if (f.glyphs.empty()) {
                d.Begin(f.object);  // named by no page
                d.Put("null\nendobj\n");
                if (f.verticalObject) {
                    d.Begin(f.verticalObject);
                    d.Put("null\nendobj\n");
                }
            } else if (!d.WriteFont(f)) {
                return kPMGeneralError;
            }
        }
        std::string tail;
        d.offsets[1] = d.written;
        tail += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        d.offsets[2] = d.written + static_cast<SInt64>(tail.size());
        tail += "2 0 obj\n<< /Type /Pages /Kids [";
        for (size_t i = 0; i < d.pages.size(); ++i) {
            tail += (i % 16 == 0) ? "\n" : " ";
            tail += std::to_string(d.pages[i]) + " 0 R";
        }
        tail += " ] /Count " + std::to_string(d.pages.size()) + " >>\nendobj\n";
        const SInt64 xref = d.written + static_cast<SInt64>(tail.size());
        tail += "xref\n0 " + std::to_string(d.offsets.size()) + "\n0000000000 65535 f \n";
        for (size_t i = 1; i < d.offsets.size(); ++i) {
            std::string at = std::to_string(d.offsets[i]);
            tail += std::string(at.size() < 10 ? 10 - at.size() : 0, '0') + at + " 00000 n \n";
        }
        tail += "trailer\n<< /Size " + std::to_string(d.offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
                std::to_string(xref) + "\n%%EOF\n";
        d.Put(tail);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    return d.writeFailed ? OSStatus{ioErr} : OSStatus{noErr};
}

}  // namespace pm::backend
