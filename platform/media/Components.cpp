// Graphics importers and exporters, matrices and image compression.

#include "platform/media/Components.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeSave.h"
#include "platform/media/ImageCodecs.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/PNGWriter.h"
#include "platform/qd/QDInternal.h"

using namespace qd::detail;

// The pixels an importer sampled for its last drawing, with what they were sampled for.
struct ImporterDrawCache {
    // Set only once the pixels and every field below have been filled in; cleared before a
    // resampling starts, so a return halfway through cannot leave stale pixels looking current.
    bool valid = false;
    std::array<double, 6> matrix{};
    Rect src{};
    // Compared by identity to see whether the picture changed. The cache does not own this handle,
    // and ComponentRecord::DropDecoded empties the cache before it disposes of the pixel map.
    PixMapHandle decoded = nullptr;
    Rect box{};  // in the port's local coordinates
    // The operation colour the flags were computed against. A new colour makes the flags wrong
    // even when the sampled pixels would be the same.
    UInt32 key = 0;
    std::vector<UInt32> pixels;  // alpha, red, green, blue
    std::vector<UInt8> flags;    // 1 covered, 2 the key colour
};

// The state behind both kinds of component instance; type tells which half of the fields is in
// use. The record owns data, decoded, mips and clip, while port, inPixMap, inPicture and outHandle
// belong to the caller and must stay alive for as long as the component may use them.
struct ComponentRecord {
    OSType type = 0;
    OSType subType = 0;
    // Importer.
    std::vector<UInt8> data;
    media::ImageFormat format = media::ImageFormat::Unknown;
    // Guards header: its contents mean something only while this is true, and the calls that need
    // the image's size return noDataHandler or an empty rectangle otherwise.
    bool haveHeader = false;
    media::ImageHeader header;
    PixMapHandle decoded = nullptr;
    std::vector<PixMapHandle> mips;  // halved copies of decoded, made for shrinking draws
    // Remembers a decoding attempt even when it failed, so a bad image is not decoded again at
    // each draw. LoadData and a changed pixel limit clear it.
    bool decodeTried = false;
    bool damaged = false;
    // Upper limit on the decoded width times height; zero or less means no limit.
    SInt64 maxPixels = 0;
    MatrixRecord matrix{};
    Rect sourceRect{};
    bool hasSourceRect = false;
    // Null means the port that is current when GraphicsImportDraw runs, not when the importer was
    // set up.
    CGrafPtr port = nullptr;
    SInt32 mode = ditherCopy;
    // Has two uses in DrawImage: in blend mode each channel is the weight of the image against the
    // destination, and in transparent mode it is the colour left out.
    RGBColor opColor{0x8000, 0x8000, 0x8000};
    RgnHandle clip = nullptr;
    // Exporter.
    PixMapHandle inPixMap = nullptr;
    PicHandle inPicture = nullptr;
    CodecQ quality = codecNormalQuality;
    // Fixed numbers carry 16 fraction bits, so 72 << 16 is 72.0 dots per inch.
    Fixed hRes = 72 << 16, vRes = 72 << 16;
    bool resolutionSet = false;
    std::string outPath;
    Handle outHandle = nullptr;

    ImporterDrawCache drawCache;

    // Releases everything derived from data but leaves decodeTried alone; a caller that wants the
    // image decoded again must clear that flag too. Pixel maps handed out by
    // GraphicsImportGetDecodedPixMap are gone after this.
    void DropDecoded()
    {
        // The cache must go together with the pixel map: a later one could be given the same
        // handle value, and DrawImage would then take the old samples for the new image's.
        drawCache = ImporterDrawCache{};
        for (PixMapHandle pm : mips) qd::DisposePixMapWithPixels(pm);
        mips.clear();
        qd::DisposePixMapWithPixels(decoded);
        decoded = nullptr;
    }

    ~ComponentRecord()
    {
        DropDecoded();
        DisposeRgn(clip);
    }
};

namespace {

bool IsImporter(ComponentInstance ci) { return ci && ci->type == GraphicsImporterComponentType; }
bool IsExporter(ComponentInstance ci) { return ci && ci->type == GraphicsExporterComponentType; }

const OSType kImporterTypes[] = {'JPEG', 'PNGf', 'GIFf', 'TIFF', 'PICT'};
const OSType kExporterTypes[] = {'JPEG', 'PNGf', 'PICT'};
// Static entries that FindNextComponent hands out as Component values, one for each importer type
// in the same order. They are not allocated, so CloseComponent must not delete them.
ComponentRecord gImporterList[5];

// Takes over new image bytes for an importer. The format is found from the bytes themselves and
// must agree with the importer's subtype if that names a known format. A mismatch returns before
// anything changes, so the earlier image stays usable; after that point the old image is gone,
// even if the new header cannot be read.
bool LoadData(ComponentInstance gi, std::vector<UInt8> bytes)
{
    media::ImageFormat sniffed = media::SniffFormat(bytes.data(), bytes.size());
    media::ImageFormat wanted = media::FormatOfSubType(gi->subType);
    if (sniffed == media::ImageFormat::Unknown) return false;
    if (wanted != media::ImageFormat::Unknown && wanted != sniffed) return false;
    // The old pixels are dropped before the data is replaced, since Decoded returns an existing
    // pixel map without looking at data.
    gi->DropDecoded();
    gi->decodeTried = false;
    gi->damaged = false;
    gi->data = std::move(bytes);
    gi->format = sniffed;
    gi->subType = media::FormatSubType(sniffed);
    gi->haveHeader = media::ReadHeader(sniffed, gi->data.data(), gi->data.size(), gi->header);
    // The source rectangle and the matrix were meant for the old image's coordinates, so both
    // start afresh. Port, mode, clip and pixel limit carry over to the new image.
    gi->hasSourceRect = false;
    SetIdentityMatrix(&gi->matrix);
    return gi->haveHeader;
}

// The smallest reduction (1, 2, 4, 8) that brings the image within the importer's limit; 0 when none does.
SInt32 DecodeScale(ComponentInstance gi)
{
    if (gi->maxPixels <= 0 || !gi->haveHeader) return 1;
    const SInt64 w = gi->header.width, h = gi->header.height;
    // The loop below runs past full size only for JPEG; any other format fits the limit whole or
    // is refused.
    const SInt32 most = gi->format == media::ImageFormat::JPEG ? 8 : 1;
    // Sizes are rounded up, as a partial block still yields a pixel. With a limit of 1,000,000, a
    // 4000 x 3000 JPEG gives 12,000,000 at 1, 3,000,000 at 2 and 750,000 at 4, so 4 is returned.
    // The 64-bit sides keep the product from overflowing.
    for (SInt32 d = 1; d <= most; d *= 2)
        if (((w + d - 1) / d) * ((h + d - 1) / d) <= gi->maxPixels) return d;
    return 0;
}

// Decodes on first use and keeps the result, which the record goes on owning. Null means no data,
// an image over the pixel limit or a failed decoding, and that answer stands until new data or a
// new limit arrives.
PixMapHandle Decoded(ComponentInstance gi)
{
    if (gi->decoded || gi->decodeTried || gi->data.empty()) return gi->decoded;
    gi->decodeTried = true;
    const SInt32 scale = DecodeScale(gi);
    if (scale == 0) return nullptr;
    gi->decoded = media::DecodeImage(gi->format, gi->data.data(), gi->data.size(), scale, &gi->damaged);
    return gi->decoded;
}

// The size from the header, with the origin at 0, 0. It does not depend on the scale the image was
// decoded at, so matrices and source rectangles keep their meaning when the pixel limit changes.
Rect NaturalBounds(ComponentInstance gi)
{
    if (!gi->haveHeader) return Rect{};
    return Rect{0, 0, static_cast<SInt16>(gi->header.height), static_cast<SInt16>(gi->header.width)};
}

// A matrix in doubles, applied to a row vector: x' = a*x + c*y + tx and y' = b*x + d*y + ty. The
// defaults make the identity, which SetIdentityMatrix relies on.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// Reads the first two columns only; the third column takes no part in any calculation here.
Affine FromMatrix(const MatrixRecord& m)
{
    auto f = [](Fixed v) { return v / 65536.0; };
    return Affine{f(m.matrix[0][0]), f(m.matrix[0][1]), f(m.matrix[1][0]), f(m.matrix[1][1]), f(m.matrix[2][0]), f(m.matrix[2][1])};
}

void ToMatrix(const Affine& a, MatrixRecord& m)
{
    // Clamping comes before the conversion because 32768.0 * 65536 is already one more than a
    // signed 32-bit Fixed can hold. Values out of range therefore stick at the limit instead of
    // wrapping to the other sign.
    auto fx = [](double v) { return static_cast<Fixed>(std::llround(std::clamp(v, -32768.0, 32767.99) * 65536.0)); };
    m.matrix[0][0] = fx(a.a);
    m.matrix[0][1] = fx(a.b);
    m.matrix[0][2] = 0;
    m.matrix[1][0] = fx(a.c);
    m.matrix[1][1] = fx(a.d);
    m.matrix[1][2] = 0;
    m.matrix[2][0] = fx(a.tx);
    m.matrix[2][1] = fx(a.ty);
    // This element has 30 fraction bits, unlike the 16 of the others, which is why 1.0 is not
    // written as 0x10000 here.
    m.matrix[2][2] = 0x40000000;  // 1.0 as a fraction
}

// p · x then p · y: x first.
Affine Then(const Affine& x, const Affine& y)
{
    return Affine{x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d,
                  x.tx * y.a + x.ty * y.c + y.tx, x.tx * y.b + x.ty * y.d + y.ty};
}

// Finds the matrix that leads from destination back to source. Scaling by 2 and moving by 10 takes
// 10 to 30; the inverse has a = 0.5 and tx = -5 and takes 30 back to 10. A matrix that flattens
// the plane to a line or a point has no inverse, and then out is left untouched.
bool Invert(const Affine& m, Affine& out)
{
    double det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12) return false;
    out.a = m.d / det;
    out.b = -m.b / det;
    out.c = -m.c / det;
    out.d = m.a / det;
    // The translation is undone after the inverted scaling and rotation, so it has to pass through
    // the new coefficients, which must already be set.
    out.tx = -(m.tx * out.a + m.ty * out.c);
    out.ty = -(m.tx * out.b + m.ty * out.d);
    return true;
}

UInt32 Ch(UInt32 v, int sh) { return (v >> sh) & 0xFF; }

// Half the size of a 32-bit image (alpha first), each pixel the average of the 2 x 2 it covers,
// colours weighted by their alpha so that transparent pixels lend no colour.
PixMapHandle HalfImage(PixMapHandle src)
{
    Surface in = SurfaceOf(reinterpret_cast<BitMap*>(*src));
    // An odd last row or column is dropped, so a width of 5 becomes 2. A side of 1 stays 1, and
    // the clamped indexes below then read the same pixel twice.
    const SInt32 w = std::max(1, in.Width() / 2), h = std::max(1, in.Height() / 2);
    PixMapHandle out = qd::NewPixMapWithPixels(32, Rect{0, 0, static_cast<SInt16>(h), static_cast<SInt16>(w)}, nullptr);
    if (!out) return nullptr;
    Surface o = SurfaceOf(reinterpret_cast<BitMap*>(*out));
    for (SInt32 y = 0; y < h; ++y) {
        const UInt8* r0 = in.base + static_cast<size_t>(std::min(2 * y, in.Height() - 1)) * in.rowBytes;
        const UInt8* r1 = in.base + static_cast<size_t>(std::min(2 * y + 1, in.Height() - 1)) * in.rowBytes;
        UInt8* d = o.base + static_cast<size_t>(y) * o.rowBytes;
        for (SInt32 x = 0; x < w; ++x) {
            const SInt32 x0 = std::min(2 * x, in.Width() - 1) * 4, x1 = std::min(2 * x + 1, in.Width() - 1) * 4;
            const UInt8* p[4] = {r0 + x0, r0 + x1, r1 + x0, r1 + x1};
            UInt32 sa = 0, sr = 0, sg = 0, sb = 0;
            for (const UInt8* q : p) {
                // One opaque pixel with red 200 beside three fully transparent ones gives sa = 255
                // and sr = 51000: the alpha becomes 64 and the red stays 200, where a plain
                // average would have darkened it to 50.
                sa += q[0];
                sr += q[1] * UInt32(q[0]);
                sg += q[2] * UInt32(q[0]);
                sb += q[3] * UInt32(q[0]);
            }
            d[x * 4] = static_cast<UInt8>((sa + 2) / 4);
            // Dividing by the alpha sum undoes the weighting, with half the divisor added for
            // rounding. Four transparent pixels have a sum of zero and become black instead of
            // dividing by it.
            d[x * 4 + 1] = static_cast<UInt8>(sa ? (sr + sa / 2) / sa : 0);
            d[x * 4 + 2] = static_cast<UInt8>(sa ? (sg + sa / 2) / sa : 0);
            d[x * 4 + 3] = static_cast<UInt8>(sa ? (sb + sa / 2) / sa : 0);
        }
    }
    return out;
}

// The image to sample for a drawing that puts `scale` destination pixels on one decoded pixel:
// the decoded image, or a halved copy (made once) so that at most two samples a side are needed.
PixMapHandle ImageForScale(ComponentInstance gi, PixMapHandle decoded, double& scale)
{
    PixMapHandle level = decoded;
    size_t n = 0;
    while (scale <= 0.5) {
        // Copies are added in order, each made from the one before, so mips[n] is always decoded
        // halved n + 1 times. A copy made for a small drawing also serves later ones that need
        // less shrinking.
        if (n == gi->mips.size()) {
            const Rect& b = (**level).bounds;
            // A side of one pixel cannot be halved further. Scale then stays at 0.5 or less, and
            // the caller makes up for it with more samples for each pixel.
            if (b.right - b.left < 2 || b.bottom - b.top < 2) break;
            PixMapHandle half = HalfImage(level);
            if (!half) break;
            gi->mips.push_back(half);
        }
        level = gi->mips[n++];
        scale *= 2;
    }
    return level;
}

// Draws the importer's image through a matrix into a port. The matrix and the source rectangle
// are in the natural coordinates of the image, whatever size it was decoded at. The sampled
// pixels of the last drawing are kept, so that drawing the same again (a window redrawn, an
// object moved over the picture) only composes them into the port.
void DrawImage(GrafPtr port, ComponentInstance gi, PixMapHandle decoded, const Rect& src, const Rect& natural,
               const Affine& m, SInt32 mode, const RGBColor& opColor, RgnHandle extraClip)
{
    // Works backwards: each destination pixel is taken through the inverse matrix to the source
    // point it shows, so an enlarged or rotated image has no holes. Sampling into the cache and
    // composing into the port are separate passes, and graphics mode and clip matter to the second
    // one.
    if (!port || !port->portPixMap || !decoded) return;
    Surface dst = SurfaceOf(reinterpret_cast<BitMap*>(*port->portPixMap));
    if (!dst.valid) return;
    Affine inv;
    if (!Invert(m, inv)) return;
    double xs[4] = {double(src.left), double(src.right), double(src.left), double(src.right)};
    double ys[4] = {double(src.top), double(src.top), double(src.bottom), double(src.bottom)};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    // A rotated or mirrored rectangle can have any corner outermost, so all four are transformed
    // to find the upright box around the result.
    for (int i = 0; i < 4; ++i) {
        double x = m.a * xs[i] + m.c * ys[i] + m.tx, y = m.b * xs[i] + m.d * ys[i] + m.ty;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Clamped before the conversion, since turning a double outside the range of an integer is
    // undefined in C++. The limits also let the box fit the 16-bit sides of a Rect when it is
    // stored in the cache.
    auto cl = [](double v) { return static_cast<SInt32>(std::clamp(v, -32767.0, 32767.0)); };
    Region32 area(cl(std::floor(minX)), cl(std::floor(minY)), cl(std::ceil(maxX)), cl(std::ceil(maxY)));
    area.Intersect(DrawingClip(port));
    if (extraClip && *extraClip) area.Intersect(ToRegion32(extraClip));
    if (area.Empty()) return;

    // The pixels to sample: the image's whole extent on the port's pixel map (so that later
    // drawings with other clips can use them), or only the clipped area when that is large.
    SInt32 px1 = std::max(cl(std::floor(minX)), SInt32(dst.bounds.left)), py1 = std::max(cl(std::floor(minY)), SInt32(dst.bounds.top));
    SInt32 px2 = std::min(cl(std::ceil(maxX)), SInt32(dst.bounds.right)), py2 = std::min(cl(std::ceil(maxY)), SInt32(dst.bounds.bottom));
    // At four bytes of colour and one of flags for each pixel, a kept drawing takes at most about
    // 10 MB. An area of 1600 x 1200 is kept, one of 1920 x 1200 is not.
    constexpr SInt64 kKeptPixels = 2 * 1024 * 1024;
    bool keep = SInt64(px2 - px1) * (py2 - py1) <= kKeptPixels;
    if (!keep) {
        // The samples now cover just the box around the clipped area. They depend on this clip,
        // which is why they are thrown away at the end.
        const pixman_box32_t e = area.Extents();
        px1 = e.x1;
        py1 = e.y1;
        px2 = e.x2;
        py2 = e.y2;
    }
    if (px2 <= px1 || py2 <= py1) return;

    ImporterDrawCache& cache = gi->drawCache;
    // Mode and clip are not compared because they do not affect the samples. The matrix is
    // compared exactly, so even a slight move of the image samples again.
    const bool same = cache.valid && cache.matrix == std::array<double, 6>{m.a, m.b, m.c, m.d, m.tx, m.ty} &&
                      cache.src == src && cache.decoded == decoded && cache.box == Rect{SInt16(py1), SInt16(px1), SInt16(py2), SInt16(px2)} &&
                      cache.key == PackRGB(opColor);
    if (!same) {
        cache.valid = false;
        // Sizes of at least 1 keep the divisions below from dividing by zero.
        const double naturalW = std::max(1, natural.right - natural.left), naturalH = std::max(1, natural.bottom - natural.top);
        const Rect& db = (**decoded).bounds;
        // Destination pixels per decoded pixel; shrinking averages a few samples across each one.
        double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * naturalW / std::max(1, db.right - db.left);
        // The scale is the square root of the determinant, an average of both directions,
        // corrected for a reduced decoding. ImageForScale changes it, so the number of samples
        // must be worked out after this call.
        PixMapHandle image = ImageForScale(gi, decoded, scale);
        Surface img = SurfaceOf(reinterpret_cast<BitMap*>(*image));
        if (!img.valid || img.depth != 32) return;
        // Leads from natural coordinates to pixels of the chosen image. A 4000-wide photo sampled
        // from a 1000-wide copy has fx = 0.25, so natural x = 2000 reads column 500.
        const double fx = img.Width() / naturalW, fy = img.Height() / naturalH;
        const bool exact = fx == 1.0 && fy == 1.0;
        // Samples for each side of a destination pixel. After halving, a scale of 0.8 gives 2 and
        // a scale of 1 or more gives 1; if no halved copy could be made, 0.3 gives 4. The cap of 4
        // must match the 16 entries of du and dv.
        const int k = scale < 1.0 ? std::min(4, static_cast<int>(std::ceil(1.0 / std::max(scale, 0.01)))) : 1;
        double du[16], dv[16];
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) {
                // Samples sit at the centres of a k x k grid: 0.5 for one sample, 0.25 and 0.75
                // for two. The offsets are taken through the inverse matrix once and are the same
                // for every pixel, since the mapping is linear.
                const double px = (i + 0.5) / k, py = (j + 0.5) / k;
                du[j * k + i] = inv.a * px + inv.c * py;
                dv[j * k + i] = inv.b * px + inv.d * py;
            }
        const UInt32 key = PackRGB(opColor);
        const SInt32 iw = img.Width(), ih = img.Height();
        const bool nonNegative = src.left >= 0 && src.top >= 0;
        const SInt32 pw = px2 - px1;
        cache.pixels.assign(static_cast<size_t>(pw) * static_cast<size_t>(py2 - py1), 0);
        // Flags of zero mark pixels the image does not reach. The colour alone could not tell them
        // from transparent black, so the composing pass goes by the flag.
        cache.flags.assign(cache.pixels.size(), 0);
        for (SInt32 y = py1; y < py2; ++y) {
            // Only the part of the row whose pixels reach into the source (a pixel's samples
            // lie within one pixel of its corner, so a margin of one keeps every one of them).
            double lo = px1, hi = px2;
            // The source position for x = 0 in this row. Along the row the source moves by inv.a
            // and inv.b for each destination pixel, which turns the two source limits into limits
            // on x.
            const double u0 = inv.c * y + inv.tx, v0 = inv.d * y + inv.ty;
            const double margin = 1 + std::fabs(inv.a) + std::fabs(inv.c) + std::fabs(inv.b) + std::fabs(inv.d);
            auto narrow = [&](double start, double step, double low, double high) {
                low -= margin;
                high += margin;
                // The coordinate hardly changes along the row, so the row is either kept whole or,
                // when outside the source, emptied by making hi equal to lo. Dividing by such a
                // step would give useless limits.
                if (std::fabs(step) < 1e-12) {
                    if (start < low || start > high) hi = lo;
                    return;
                }
                double x0 = (low - start) / step, x1 = (high - start) / step;
                // A mirrored or rotated image runs through the source backwards, which swaps the
                // ends of the range.
                if (x0 > x1) std::swap(x0, x1);
                lo = std::max(lo, std::floor(x0));
                // Rounding up and adding one errs towards too many pixels, and hi is an exclusive
                // end. The extra ones cost little, as the test on each sample rejects them.
                hi = std::min(hi, std::ceil(x1) + 1);
            };
            narrow(u0, inv.a, src.left, src.right);
            narrow(v0, inv.b, src.top, src.bottom);
            if (hi <= lo) continue;
            const SInt32 xFirst = static_cast<SInt32>(lo), xEnd = static_cast<SInt32>(hi);
            double u = inv.a * xFirst + u0, v = inv.b * xFirst + v0;
            UInt32* outRow = cache.pixels.data() + static_cast<size_t>(y - py1) * pw;
            UInt8* flagRow = cache.flags.data() + static_cast<size_t>(y - py1) * pw;
            for (SInt32 x = xFirst; x < xEnd; ++x, u += inv.a, v += inv.b) {
                UInt32 sa = 0, sr = 0, sg = 0, sb = 0, cnt = 0;
                bool exactKey = false;
                for (int s = 0; s < k * k; ++s) {
                    const double su = u + du[s], sv = v + dv[s];
                    // Samples outside the source rectangle are left out instead of counted as
                    // black, so a pixel on the border averages just the samples that hit the
                    // image.
                    if (su < src.left || sv < src.top || su >= src.right || sv >= src.bottom) continue;
                    // Past the test above both are at least the source's corner; where that is not
                    // negative, cutting the fraction is the floor.
                    const double ux = exact ? su : su * fx, vy = exact ? sv : sv * fy;
                    const SInt32 sx = nonNegative ? static_cast<SInt32>(ux) : static_cast<SInt32>(std::floor(ux));
                    const SInt32 sy = nonNegative ? static_cast<SInt32>(vy) : static_cast<SInt32>(std::floor(vy));
                    if (sx < 0 || sy < 0 || sx >= iw || sy >= ih) continue;
                    const UInt8* q = img.base + static_cast<size_t>(sy) * img.rowBytes + static_cast<size_t>(sx) * 4;
                    // With several samples, one matching the key must not make the whole pixel
                    // transparent; there the averaged colour is compared further down.
                    if (k == 1 && ((UInt32(q[1]) << 16) | (UInt32(q[2]) << 8) | q[3]) == key) exactKey = true;
                    sa += q[0];
                    sr += q[1];
                    sg += q[2];
                    sb += q[3];
                    ++cnt;
                }
                if (!cnt) continue;
                UInt32 a, rgb;
                // One and four samples are the usual counts, for k = 1 and for a fully covered
                // pixel at k = 2. The shortcuts round exactly as the general branch does and
                // merely avoid its divisions.
                if (cnt == 1) {
                    a = sa;
                    rgb = (sr << 16) | (sg << 8) | sb;
                } else if (cnt == 4) {
                    a = (sa + 2) >> 2;
                    rgb = (((sr + 2) >> 2) << 16) | (((sg + 2) >> 2) << 8) | ((sb + 2) >> 2);
                } else {
                    a = (sa + cnt / 2) / cnt;
                    rgb = (((sr + cnt / 2) / cnt) << 16) | (((sg + cnt / 2) / cnt) << 8) | ((sb + cnt / 2) / cnt);
                }
                outRow[x - px1] = (a << 24) | rgb;
                // Covered; the key colour met exactly (transparent mode leaves such a pixel out
                // also when a wider sampling happens to average to it).
                flagRow[x - px1] = static_cast<UInt8>(1 | ((exactKey || (k > 1 && rgb == key)) ? 2 : 0));
            }
        }
        cache.matrix = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        cache.src = src;
        cache.decoded = decoded;
        cache.box = Rect{SInt16(py1), SInt16(px1), SInt16(py2), SInt16(px2)};
        cache.key = key;
        cache.valid = true;
    }

    const UInt32 op = PackRGB(opColor);
    const SInt32 pw = px2 - px1;
    int n = 0;
    const pixman_box32_t* boxes = area.Boxes(&n);
    // Composes the samples box by box over the clip region. This pass also runs on a cache hit, so
    // it must rely on nothing computed while sampling except what is in the cache.
    for (int bi = 0; bi < n; ++bi)
        for (SInt32 y = std::max(boxes[bi].y1, py1); y < std::min(boxes[bi].y2, py2); ++y) {
            const UInt32* inRow = cache.pixels.data() + static_cast<size_t>(y - py1) * pw;
            const UInt8* flagRow = cache.flags.data() + static_cast<size_t>(y - py1) * pw;
            const SInt32 dy = y - dst.bounds.top;
            for (SInt32 x = std::max(boxes[bi].x1, px1); x < std::min(boxes[bi].x2, px2); ++x) {
                const UInt8 flag = flagRow[x - px1];
                if (!(flag & 1)) continue;
                const UInt32 a = inRow[x - px1] >> 24, rgb = inRow[x - px1] & 0xFFFFFF;
                const SInt32 dx = x - dst.bounds.left;
                // Copy modes ignore alpha and write the colour as it is. An opaque pixel can take
                // this path in the alpha modes too, but transparent must first look at the key
                // flag, and blend mixes by the operation colour even where alpha is 255.
                if (dst.depth == 32 && (mode == srcCopy || mode == ditherCopy || (a == 255 && mode != transparent && mode != blend))) {
                    // Opaque pixels into a direct map: straight in, keeping the map's own first byte.
                    UInt8* d = dst.base + static_cast<size_t>(dy) * dst.rowBytes + static_cast<size_t>(dx) * 4;
                    d[1] = static_cast<UInt8>(rgb >> 16);
                    d[2] = static_cast<UInt8>(rgb >> 8);
                    d[3] = static_cast<UInt8>(rgb);
                    continue;
                }
                UInt32 raw = dst.Get(dx, dy);
                UInt32 out = rgb;
                if (mode == transparent) {
                    if (flag & 2) continue;
                } else if (mode == graphicsModeStraightAlpha || mode == graphicsModePreWhiteAlpha || mode == graphicsModePreBlackAlpha) {
                    if (a == 0) continue;
                    if (a < 255) {
                        UInt32 d = dst.ToRGB(raw);
                        // Weighs image against destination by alpha, and adding 127 rounds the
                        // division. A channel of 200 over 100 with alpha 128 gives (25600 + 12700
                        // + 127) / 255 = 150.
                        auto mix = [&](int sh) { return ((Ch(rgb, sh) * a + Ch(d, sh) * (255 - a) + 127) / 255) << sh; };
                        out = mix(16) | mix(8) | mix(0);
                    }
                } else if (mode == blend) {
                    UInt32 d = dst.ToRGB(raw);
                    auto mix = [&](int sh) {
                        // The weight is taken for each channel apart, so an operation colour with
                        // unequal parts mixes red, green and blue in different proportions. The
                        // image's own alpha plays no part in this mode.
                        UInt32 w = Ch(op, sh);
                        return ((Ch(rgb, sh) * w + Ch(d, sh) * (255 - w) + 127) / 255) << sh;
                    };
                    out = mix(16) | mix(8) | mix(0);
                }
                UInt32 val = dst.FromRGB(out);
                // The top byte of a 32-bit destination pixel is not part of the colour and is
                // carried over, as in the direct path above.
                if (dst.depth == 32) val = (raw & 0xFF000000u) | (val & 0xFFFFFF);
                dst.Set(dx, dy, val);
            }
        }
    if (!keep) {
        cache.valid = false;
        // Assigning empty vectors gives the storage back, so one very large drawing does not hold
        // its memory for the life of the importer.
        cache.pixels = {};
        cache.flags = {};
    }
}

// Makes an off-screen world the current port for the length of a scope. If the world cannot be
// made, world stays null and the port is unchanged, so users must test world before drawing.
struct TempWorld {
    GWorldPtr world = nullptr;
    CGrafPtr savePort = nullptr;
    GDHandle saveDevice = nullptr;
    TempWorld(const Rect& bounds)
    {
        GetGWorld(&savePort, &saveDevice);
        if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) == noErr) SetGWorld(world, nullptr);
    }
    ~TempWorld()
    {
        // The old port is put back before the world is disposed of, so the current port does not
        // point into a disposed world.
        SetGWorld(savePort, saveDevice);
        DisposeGWorld(world);
    }
    // A copy would dispose of the same world twice and restore the port twice.
    TempWorld(const TempWorld&) = delete;
    TempWorld& operator=(const TempWorld&) = delete;
};

// A picture holding a pixel map at a resolution.
PicHandle PictureOfPixMap(const BitMap* bits, const Rect& bounds, Fixed hRes, Fixed vRes)
{
    Rect one{0, 0, 1, 1};
    // Recording needs a current port, but the picture's size comes from params.srcRect, so a world
    // of one pixel is enough. ClosePicture must run before the world goes out of scope and the old
    // port returns.
    TempWorld tw(one);
    if (!tw.world) return nullptr;
    OpenCPicParams params;
    params.srcRect = bounds;
    params.hRes = hRes;
    params.vRes = vRes;
    PicHandle pic = OpenCPicture(&params);
    if (!pic) return nullptr;
    PictRecordBits(tw.world, bits, bounds, bounds, srcCopy, nullptr);
    ClosePicture();
    return pic;
}

ComponentResult Output(ComponentInstance ge, const std::vector<UInt8>& bytes, UInt32* written)
{
    // Reported as zero until everything has been written, so a failure does not leave an old count
    // in the caller's variable.
    if (written) *written = 0;
    if (ge->outHandle) {
        // The handle is made exactly as long as the result, and resizing may move its block, so it
        // is dereferenced only after this call.
        SetHandleSize(ge->outHandle, static_cast<Size>(bytes.size()));
        if (MemError() != noErr) return memFullErr;
        if (!bytes.empty()) std::memcpy(*ge->outHandle, bytes.data(), bytes.size());
    } else if (!ge->outPath.empty()) {
        OSErr err = files::ReplaceFileContents(
            ge->outPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (err) return err;
    } else {
        return paramErr;
    }
    if (written) *written = static_cast<UInt32>(bytes.size());
    return noErr;
}

}  // namespace

OSErr OpenADefaultComponent(OSType componentType, OSType subType, ComponentInstance* ci)
{
    if (!ci) return paramErr;
    *ci = nullptr;
    const OSType* begin = componentType == GraphicsImporterComponentType ? std::begin(kImporterTypes) : std::begin(kExporterTypes);
    const OSType* end = componentType == GraphicsImporterComponentType ? std::end(kImporterTypes) : std::end(kExporterTypes);
    if (componentType != GraphicsImporterComponentType && componentType != GraphicsExporterComponentType) return invalidComponentID;
    // Different subtype codes for one format are brought to a single code first; the lists hold
    // just those. A format that can be read but not written, such as GIF, is refused here for an
    // exporter.
    OSType canonical = media::FormatSubType(media::FormatOfSubType(subType));
    if (std::find(begin, end, canonical) == end) return invalidComponentID;
    auto* rec = new (std::nothrow) ComponentRecord;
    if (!rec) return memFullErr;
    rec->type = componentType;
    rec->subType = canonical;
    SetIdentityMatrix(&rec->matrix);
    *ci = rec;
    return noErr;
}

OSErr CloseComponent(ComponentInstance ci)
{
    if (!ci) return badComponentInstance;
    // Entries of the static list can be closed like any other component, but there is nothing to
    // free.
    if (ci >= gImporterList && ci < gImporterList + 5) return noErr;
    delete ci;
    return noErr;
}

OSErr GetComponentInfo(Component c, ComponentDescription* cd, Handle, Handle, Handle)
{
    if (!c) return badComponentInstance;
    if (cd) {
        *cd = ComponentDescription{};
        cd->componentType = c->type;
        cd->componentSubType = c->subType;
    }
    return noErr;
}

Component FindNextComponent(Component previous, const ComponentDescription* looking)
{
    if (looking && looking->componentType && looking->componentType != GraphicsImporterComponentType) return nullptr;
    for (size_t i = 0; i < 5; ++i) {
        // The list gets its types here rather than at start-up. Filling it again writes the same
        // values, so entries handed out earlier stay correct.
        gImporterList[i].type = GraphicsImporterComponentType;
        gImporterList[i].subType = kImporterTypes[i];
    }
    size_t next = previous ? static_cast<size_t>(previous - gImporterList) + 1 : 0;
    if (previous && (previous < gImporterList || previous >= gImporterList + 5)) return nullptr;
    return next < 5 ? &gImporterList[next] : nullptr;
}

// ---- matrices ----
void SetIdentityMatrix(MatrixRecord* m)
{
    if (m) ToMatrix(Affine{}, *m);
}
// The new movement is applied after what the matrix already does, so dx and dy are in destination
// units and are not scaled by it. ScaleMatrix, RotateMatrix and MapMatrix add to the matrix in the
// same order.
void TranslateMatrix(MatrixRecord* m, Fixed dx, Fixed dy)
{
    if (!m) return;
    ToMatrix(Then(FromMatrix(*m), Affine{1, 0, 0, 1, dx / 65536.0, dy / 65536.0}), *m);
}
void ScaleMatrix(MatrixRecord* m, Fixed sx, Fixed sy, Fixed ax, Fixed ay)
{
    if (!m) return;
    double cx = ax / 65536.0, cy = ay / 65536.0, x = sx / 65536.0, y = sy / 65536.0;
    // The translation keeps the anchor point in place: doubling about x = 10 gives tx = 10 - 20 =
    // -10, and 10 maps to 2 * 10 - 10 = 10.
    ToMatrix(Then(FromMatrix(*m), Affine{x, 0, 0, y, cx - x * cx, cy - y * cy}), *m);
}
void RotateMatrix(MatrixRecord* m, Fixed degrees, Fixed ax, Fixed ay)
{
    if (!m) return;
    double t = (degrees / 65536.0) * M_PI / 180.0, cs = std::cos(t), sn = std::sin(t);
    // Whole quarter turns stay exact.
    if (std::fabs(cs) < 1e-12) cs = 0;
    if (std::fabs(sn) < 1e-12) sn = 0;
    double cx = ax / 65536.0, cy = ay / 65536.0;
    // Positive angles turn clockwise on screen, where y grows downwards. A quarter turn about (10,
    // 0) gives tx = 10 and ty = -10 and takes (12, 0) to (10, 2).
    Affine r{cs, sn, -sn, cs, cx - (cx * cs - cy * sn), cy - (cx * sn + cy * cs)};
    ToMatrix(Then(FromMatrix(*m), r), *m);
}
// Applies a first and then the old b, and leaves the result in b. The order matters as soon as one
// of them scales or rotates.
void ConcatMatrix(const MatrixRecord* a, MatrixRecord* b)
{
    if (!a || !b) return;
    ToMatrix(Then(FromMatrix(*a), FromMatrix(*b)), *b);
}
void MapMatrix(MatrixRecord* m, const Rect* from, const Rect* to)
{
    if (!m || !from || !to) return;
    double fw = from->right - from->left, fh = from->bottom - from->top;
    // An empty source rectangle has no scale to derive, so the matrix is left as it was.
    if (fw == 0 || fh == 0) return;
    double sx = (to->right - to->left) / fw, sy = (to->bottom - to->top) / fh;
    // Mapping 0..100 onto 50..250 gives a scale of 2 and a translation of 50, so 100 lands on 250.
    // A nonzero left or top of from is scaled too, hence the subtraction.
    Affine map{sx, 0, 0, sy, to->left - from->left * sx, to->top - from->top * sy};
    ToMatrix(Then(FromMatrix(*m), map), *m);
}
Boolean InverseMatrix(const MatrixRecord* m, MatrixRecord* inverse)
{
    if (!m || !inverse) return false;
    Affine inv;
    if (!Invert(FromMatrix(*m), inv)) return false;
    // Written only after the inversion succeeded, so inverse keeps its old value when false is
    // returned. Both arguments may be the same matrix, since the input has been read by now.
    ToMatrix(inv, *inverse);
    return true;
}
void TransformFixedPoint(const MatrixRecord* m, Fixed* x, Fixed* y)
{
    if (!m || !x || !y) return;
    Affine a = FromMatrix(*m);
    double px = *x / 65536.0, py = *y / 65536.0;
    *x = static_cast<Fixed>(std::llround((a.a * px + a.c * py + a.tx) * 65536.0));
    *y = static_cast<Fixed>(std::llround((a.b * px + a.d * py + a.ty) * 65536.0));
}

// ---- importers ----
OSErr GetGraphicsImporterForPath(const std::string& path, GraphicsImportComponent* gi)
{
    if (!gi) return paramErr;
    *gi = nullptr;
    std::vector<UInt8> bytes;
    if (!media::ReadFileBytes(path, bytes)) return fnfErr;
    media::ImageFormat f = media::SniffFormat(bytes.data(), bytes.size());
    // A readable file of unknown format is not an error: the result is noErr with a null importer.
    // Callers have to test the importer as well as the error.
    if (f == media::ImageFormat::Unknown) return noErr;
    ComponentInstance ci = nullptr;
    OSErr err = OpenADefaultComponent(GraphicsImporterComponentType, media::FormatSubType(f), &ci);
    if (err) return err;
    if (!LoadData(ci, std::move(bytes))) {
        CloseComponent(ci);
        return noErr;
    }
    *gi = ci;
    return noErr;
}

ComponentResult GraphicsImportSetDataHandle(GraphicsImportComponent gi, Handle h)
{
    if (!IsImporter(gi)) return badComponentInstance;
    if (!h || !*h) return paramErr;
    Size n = GetHandleSize(h);
    // The importer keeps its own copy, so the caller may change or dispose of the handle
    // afterwards.
    std::vector<UInt8> bytes(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + n);
    return LoadData(gi, std::move(bytes)) ? noErr : cantFindHandler;
}

ComponentResult GraphicsImportSetDataFile(GraphicsImportComponent gi, const std::string& path)
{
    if (!IsImporter(gi)) return badComponentInstance;
    std::vector<UInt8> bytes;
    if (!media::ReadFileBytes(path, bytes)) return fnfErr;
    return LoadData(gi, std::move(bytes)) ? noErr : cantFindHandler;
}

ComponentResult GraphicsImportGetNaturalBounds(GraphicsImportComponent gi, Rect* naturalBounds)
{
    if (!IsImporter(gi)) return badComponentInstance;
    if (!gi->haveHeader) return noDataHandler;
    if (naturalBounds) *naturalBounds = NaturalBounds(gi);
    return noErr;
}

ComponentResult GraphicsImportGetImageDescription(GraphicsImportComponent gi, ImageDescriptionHandle* desc)
{
    if (!IsImporter(gi) || !desc) return badComponentInstance;
    *desc = nullptr;
    if (!gi->haveHeader) return noDataHandler;
    // The caller owns the new handle and has to dispose of it, as GraphicsImportGetAsPicture does
    // with the one it asks for.
    Handle h = NewHandleClear(sizeof(ImageDescription));
    if (!h) return memFullErr;
    auto* d = new (*h) ImageDescription;
    d->cType = media::FormatCodecType(gi->format);
    d->width = static_cast<SInt16>(gi->header.width);
    d->height = static_cast<SInt16>(gi->header.height);
    d->hRes = gi->header.hRes;
    d->vRes = gi->header.vRes;
    d->dataSize = static_cast<SInt32>(gi->data.size());
    d->depth = gi->header.depth;
    d->clutID = -1;
    const char* name = gi->format == media::ImageFormat::JPEG ? "Photo - JPEG" : gi->format == media::ImageFormat::PNG ? "PNG"
                       : gi->format == media::ImageFormat::GIF ? "GIF" : gi->format == media::ImageFormat::TIFF ? "TIFF" : "Picture";
    // The name is a Pascal string: a length byte, then the characters without a terminating zero.
    // "Photo - JPEG" is stored as 12 followed by its 12 characters.
    d->name[0] = static_cast<UInt8>(std::strlen(name));
    std::memcpy(d->name + 1, name, d->name[0]);
    *desc = reinterpret_cast<ImageDescriptionHandle>(h);
    return noErr;
}

ComponentResult GraphicsImportGetAsPicture(GraphicsImportComponent gi, PicHandle* picture)
{
    if (!IsImporter(gi) || !picture) return badComponentInstance;
    *picture = nullptr;
    if (!gi->haveHeader) return noDataHandler;
    // Picture data needs no decoding and no recording; a picture is made from the file's bytes
    // directly.
    if (gi->format == media::ImageFormat::PICT) {
        *picture = qd::PictureFromFileBytes(gi->data.data(), gi->data.size());
        return *picture ? OSErr{noErr} : OSErr{pictureDataErr};
    }
    Rect bounds = NaturalBounds(gi);
    // The compressed bytes go into the picture as they are, unless the photo is shown turned:
    // a picture's decompressor takes the pixels as stored.
    if (gi->format == media::ImageFormat::JPEG && qd::ReadJpegOrientation(gi->data.data(), gi->data.size()) == 1) {
        Rect one{0, 0, 1, 1};
        TempWorld tw(one);
        if (!tw.world) return memFullErr;
        OpenCPicParams params;
        params.srcRect = bounds;
        params.hRes = gi->header.hRes;
        params.vRes = gi->header.vRes;
        PicHandle pic = OpenCPicture(&params);
        if (!pic) return memFullErr;
        ImageDescriptionHandle desc = nullptr;
        GraphicsImportGetImageDescription(gi, &desc);
        if (desc) {
            qd::RecordCompressedImage(**desc, gi->data.data(), static_cast<SInt32>(gi->data.size()), bounds, bounds);
            DisposeHandle(reinterpret_cast<Handle>(desc));
        }
        ClosePicture();
        *picture = pic;
        return noErr;
    }
    PixMapHandle pm = Decoded(gi);
    if (!pm) return codecErr;
    *picture = PictureOfPixMap(reinterpret_cast<BitMap*>(*pm), bounds, gi->header.hRes, gi->header.vRes);
    return *picture ? OSErr{noErr} : OSErr{memFullErr};
}

ComponentResult GraphicsImportSetMatrix(GraphicsImportComponent gi, const MatrixRecord* matrix)
{
    if (!IsImporter(gi)) return badComponentInstance;
    if (matrix) gi->matrix = *matrix;
    else SetIdentityMatrix(&gi->matrix);
    return noErr;
}

ComponentResult GraphicsImportGetMatrix(GraphicsImportComponent gi, MatrixRecord* matrix)
{
    if (!IsImporter(gi) || !matrix) return badComponentInstance;
    *matrix = gi->matrix;
    return noErr;
}

ComponentResult GraphicsImportSetBoundsRect(GraphicsImportComponent gi, const Rect* bounds)
{
    if (!IsImporter(gi) || !bounds) return badComponentInstance;
    Rect src = gi->hasSourceRect ? gi->sourceRect : NaturalBounds(gi);
    // Replaces the whole matrix, so an earlier rotation or scaling is lost. The scale comes from
    // the source rectangle in force now; setting another one later does not adjust the matrix, so
    // the source rectangle should be set first.
    SetIdentityMatrix(&gi->matrix);
    MapMatrix(&gi->matrix, &src, bounds);
    return noErr;
}

ComponentResult GraphicsImportGetBoundsRect(GraphicsImportComponent gi, Rect* bounds)
{
    if (!IsImporter(gi) || !bounds) return badComponentInstance;
    Rect src = gi->hasSourceRect ? gi->sourceRect : NaturalBounds(gi);
    Fixed l = IntToFixed(src.left), t = IntToFixed(src.top), r = IntToFixed(src.right), b = IntToFixed(src.bottom);
    TransformFixedPoint(&gi->matrix, &l, &t);
    // A mirroring matrix swaps the corners, and taking the minimum and maximum below puts the
    // sides back in order.
    TransformFixedPoint(&gi->matrix, &r, &b);
    *bounds = Rect{static_cast<SInt16>(FixedToInt(std::min(t, b))), static_cast<SInt16>(FixedToInt(std::min(l, r))),
                   static_cast<SInt16>(FixedToInt(std::max(t, b))), static_cast<SInt16>(FixedToInt(std::max(l, r)))};
    return noErr;
}

ComponentResult GraphicsImportSetSourceRect(GraphicsImportComponent gi, const Rect* sourceRect)
{
    if (!IsImporter(gi)) return badComponentInstance;
    // A null or empty rectangle goes back to the whole image.
    gi->hasSourceRect = sourceRect && !EmptyRect(sourceRect);
    if (gi->hasSourceRect) gi->sourceRect = *sourceRect;
    return noErr;
}

ComponentResult GraphicsImportGetSourceRect(GraphicsImportComponent gi, Rect* sourceRect)
{
    if (!IsImporter(gi) || !sourceRect) return badComponentInstance;
    *sourceRect = gi->hasSourceRect ? gi->sourceRect : NaturalBounds(gi);
    return noErr;
}

ComponentResult GraphicsImportSetGWorld(GraphicsImportComponent gi, CGrafPtr port, GDHandle)
{
    if (!IsImporter(gi)) return badComponentInstance;
    gi->port = port;
    return noErr;
}

ComponentResult GraphicsImportSetGraphicsMode(GraphicsImportComponent gi, SInt32 graphicsMode, const RGBColor* opColor)
{
    if (!IsImporter(gi)) return badComponentInstance;
    gi->mode = graphicsMode;
    if (opColor) gi->opColor = *opColor;
    return noErr;
}

ComponentResult GraphicsImportSetClip(GraphicsImportComponent gi, RgnHandle clipRgn)
{
    if (!IsImporter(gi)) return badComponentInstance;
    if (!clipRgn) {
        DisposeRgn(gi->clip);
        gi->clip = nullptr;
        return noErr;
    }
    // The region is copied, so the caller keeps its own and may change it without affecting the
    // importer. The copy is reused by later calls and freed with the record.
    if (!gi->clip) gi->clip = NewRgn();
    CopyRgn(clipRgn, gi->clip);
    return noErr;
}

ComponentResult GraphicsImportSetQuality(GraphicsImportComponent gi, UInt32)
{
    return IsImporter(gi) ? OSErr{noErr} : OSErr{badComponentInstance};
}

ComponentResult GraphicsImportDraw(GraphicsImportComponent gi)
{
    if (!IsImporter(gi)) return badComponentInstance;
    PixMapHandle pm = Decoded(gi);
    if (!pm) return gi->haveHeader ? OSErr{codecErr} : OSErr{noDataHandler};
    GrafPtr port = gi->port ? gi->port : CurrentPort();
    if (!port) return paramErr;
    Rect src = NaturalBounds(gi);
    // Cuts the source rectangle down to the image, since it was stored without being checked
    // against the natural bounds.
    if (gi->hasSourceRect) SectRect(&gi->sourceRect, &src, &src);
    DrawImage(port, gi, pm, src, NaturalBounds(gi), FromMatrix(gi->matrix), gi->mode, gi->opColor, gi->clip);
    return noErr;
}

ComponentResult GraphicsImportValidate(GraphicsImportComponent gi, Boolean* valid)
{
    if (!IsImporter(gi) || !valid) return badComponentInstance;
    *valid = gi->haveHeader && Decoded(gi) != nullptr && !gi->damaged;
    return noErr;
}

ComponentResult GraphicsImportSetMaxDecodedPixels(GraphicsImportComponent gi, SInt64 maxPixels)
{
    if (!IsImporter(gi)) return badComponentInstance;
    // Setting the same limit again keeps the decoded image. A different one discards it and clears
    // decodeTried, so an image refused before gets another chance at the new scale.
    if (maxPixels != gi->maxPixels) {
        gi->maxPixels = maxPixels;
        gi->DropDecoded();
        gi->decodeTried = false;
        gi->damaged = false;
    }
    return noErr;
}

// The importer keeps ownership: the pixel map lasts until new data, a changed pixel limit or
// closing the component. It may be smaller than the natural bounds when a limit is set.
PixMapHandle GraphicsImportGetDecodedPixMap(GraphicsImportComponent gi) { return IsImporter(gi) ? Decoded(gi) : nullptr; }

// ---- exporters ----
ComponentResult GraphicsExportSetInputGWorld(GraphicsExportComponent ge, GWorldPtr world)
{
    if (!IsExporter(ge)) return badComponentInstance;
    // The inputs exclude each other, so each setter clears the other kind and the last one called
    // wins. Only the handle is kept; the pixels are read when GraphicsExportDoExport runs.
    ge->inPixMap = world ? GetGWorldPixMap(world) : nullptr;
    ge->inPicture = nullptr;
    return noErr;
}

ComponentResult GraphicsExportSetInputPixmap(GraphicsExportComponent ge, PixMapHandle pm)
{
    if (!IsExporter(ge)) return badComponentInstance;
    ge->inPixMap = pm;
    ge->inPicture = nullptr;
    return noErr;
}

ComponentResult GraphicsExportSetInputPicture(GraphicsExportComponent ge, PicHandle picture)
{
    if (!IsExporter(ge)) return badComponentInstance;
    ge->inPicture = picture;
    ge->inPixMap = nullptr;
    return noErr;
}

ComponentResult GraphicsExportSetCompressionQuality(GraphicsExportComponent ge, UInt32 codecQ)
{
    if (!IsExporter(ge)) return badComponentInstance;
    ge->quality = std::min<UInt32>(codecQ, codecLosslessQuality);
    return noErr;
}

ComponentResult GraphicsExportSetResolution(GraphicsExportComponent ge, Fixed horizontal, Fixed vertical)
{
    if (!IsExporter(ge) || horizontal <= 0 || vertical <= 0) return paramErr;
    ge->hRes = horizontal;
    ge->vRes = vertical;
    ge->resolutionSet = true;
    return noErr;
}

ComponentResult GraphicsExportSetOutputFile(GraphicsExportComponent ge, const std::string& path)
{
    if (!IsExporter(ge)) return badComponentInstance;
    // As with the inputs, the last destination set wins. The handle has to be cleared here because
    // Output looks at it before the path.
    ge->outPath = path;
    ge->outHandle = nullptr;
    return noErr;
}

ComponentResult GraphicsExportSetOutputHandle(GraphicsExportComponent ge, Handle h)
{
    if (!IsExporter(ge)) return badComponentInstance;
    ge->outHandle = h;
    ge->outPath.clear();
    return noErr;
}

ComponentResult GraphicsExportDoExport(GraphicsExportComponent ge, UInt32* actualSizeWritten)
{
    if (actualSizeWritten) *actualSizeWritten = 0;
    if (!IsExporter(ge)) return badComponentInstance;
    std::vector<UInt8> bytes;
    // A picture exported as a picture is written from its own contents, without being drawn into
    // pixels or taking the exporter's resolution.
    if (ge->subType == 'PICT' && ge->inPicture) {
        bytes = qd::PictFileBytes(ge->inPicture);
        return Output(ge, bytes, actualSizeWritten);
    }
    // A picture input is drawn at its frame's size first.
    std::unique_ptr<TempWorld> rendered;
    PixMapHandle pm = ge->inPixMap;
    if (ge->inPicture) {
        if (qd::CheckPicture(ge->inPicture) != noErr) return pictureDataErr;
        Rect frame;
        QDGetPictureBounds(ge->inPicture, &frame);
        Rect zero = frame;
        // Moves the frame's corner to 0, 0 and keeps its size: a frame with left 10, top 20, right
        // 210 and bottom 120 becomes 200 x 100 at the origin.
        OffsetRect(&zero, static_cast<SInt16>(-frame.left), static_cast<SInt16>(-frame.top));
        if (EmptyRect(&zero)) return paramErr;
        rendered = std::make_unique<TempWorld>(zero);
        if (!rendered->world) return memFullErr;
        DrawPicture(ge->inPicture, &zero);
        pm = GetGWorldPixMap(rendered->world);
    }
    if (!pm || !*pm) return paramErr;
    const BitMap* bits = reinterpret_cast<BitMap*>(*pm);
    const Rect bounds = (**pm).bounds;
    // A resolution set on the exporter comes first, then the pixel map's own if positive, then 72
    // dots per inch.
    Fixed hRes = ge->resolutionSet ? ge->hRes : (**pm).hRes > 0 ? (**pm).hRes : (72 << 16);
    Fixed vRes = ge->resolutionSet ? ge->vRes : (**pm).vRes > 0 ? (**pm).vRes : (72 << 16);
    OSErr err = noErr;
    switch (ge->subType) {
    case 'JPEG': err = qd::EncodeJpeg(bits, bounds, JpegQualityFor(ge->quality), FixedToInt(hRes), bytes); break;
    case 'PNGf': err = qd::EncodePNG(bits, bytes); break;
    case 'PICT': {
        PicHandle pic = PictureOfPixMap(bits, bounds, hRes, vRes);
        if (!pic) return memFullErr;
        bytes = qd::PictFileBytes(pic);
        KillPicture(pic);
        break;
    }
    default: return invalidComponentID;
    }
    if (err) return err;
    return Output(ge, bytes, actualSizeWritten);
}

// ---- image compression ----
SInt32 JpegQualityFor(CodecQ quality)
{
    if (quality >= codecLosslessQuality) return 100;
    // Spreads qualities from 0 to 0x3FF evenly over 5 to 100, with rounding: 0 gives 5, 0x200
    // gives 5 + 48 = 53 and 0x3FF gives 100.
    return std::clamp<SInt32>(5 + static_cast<SInt32>((SInt64(quality) * 95 + 0x1FF) / 0x3FF), 5, 100);
}

OSErr GetMaxCompressionSize(PixMapHandle src, const Rect* srcRect, SInt16, CodecQ, CodecType cType, CompressorComponent,
                            SInt32* size)
{
    if (!src || !*src || !srcRect || !size) return paramErr;
    if (cType != kJPEGCodecType) return noCodecErr;
    SInt64 w = srcRect->right - srcRect->left, h = srcRect->bottom - srcRect->top;
    if (w <= 0 || h <= 0) return paramErr;
    // Four bytes a pixel plus 64 KB for headers and tables, so 640 x 480 asks for 1,294,336 bytes.
    // It is computed in 64 bits so that a huge rectangle is reported as memFullErr instead of
    // overflowing the 32-bit result.
    SInt64 n = w * h * 4 + 65536;
    if (n > 0x7FFFFFFF) return memFullErr;
    *size = static_cast<SInt32>(n);
    return noErr;
}

OSErr FCompressImage(PixMapHandle src, const Rect* srcRect, SInt16, CodecQ quality, CodecType cType, CompressorComponent,
                     CTabHandle, CodecFlags, SInt32 bufferSize, void*, void*, ImageDescriptionHandle desc, Ptr data)
{
    if (!src || !*src || !srcRect || !desc || !data) return paramErr;
    if (cType != kJPEGCodecType) return noCodecErr;
    std::vector<UInt8> bytes;
    SInt32 dpi = FixedToInt((**src).hRes);
    OSErr err = qd::EncodeJpeg(reinterpret_cast<BitMap*>(*src), *srcRect, JpegQualityFor(quality), dpi > 0 ? dpi : 72, bytes);
    if (err) return err;
    // Checked before anything is copied, so the caller's buffer is untouched when the result is
    // too long. A negative size counts as zero and does not turn into a huge unsigned number.
    if (bytes.size() > static_cast<size_t>(std::max<SInt32>(bufferSize, 0))) return codecSpoolErr;
    std::memcpy(data, bytes.data(), bytes.size());
    Handle h = reinterpret_cast<Handle>(desc);
    // The description handle may arrive too small, even empty, and is grown to fit. This has to
    // happen before the description is stored through it at the end.
    if (GetHandleSize(h) < static_cast<Size>(sizeof(ImageDescription))) {
        SetHandleSize(h, sizeof(ImageDescription));
        if (MemError() != noErr) return memFullErr;
    }
    ImageDescription d;
    d.cType = kJPEGCodecType;
    d.version = 1;
    d.revisionLevel = 1;
    d.spatialQuality = quality;
    d.width = static_cast<SInt16>(srcRect->right - srcRect->left);
    d.height = static_cast<SInt16>(srcRect->bottom - srcRect->top);
    d.hRes = (**src).hRes;
    d.vRes = (**src).vRes;
    d.dataSize = static_cast<SInt32>(bytes.size());
    d.depth = 32;
    d.clutID = -1;
    const char* name = "Photo - JPEG";
    d.name[0] = static_cast<UInt8>(std::strlen(name));
    std::memcpy(d.name + 1, name, d.name[0]);
    **desc = d;
    return noErr;
}

OSErr CompressImage(PixMapHandle src, const Rect* srcRect, CodecQ quality, CodecType cType, ImageDescriptionHandle desc, Ptr data)
{
    // The buffer size given to FCompressImage is the worst case, not something measured, so data
    // must have room for as many bytes as GetMaxCompressionSize reports for the same rectangle.
    SInt32 max = 0;
    OSErr err = GetMaxCompressionSize(src, srcRect, 0, quality, cType, anyCodec, &max);
    if (err) return err;
    return FCompressImage(src, srcRect, 0, quality, cType, anyCodec, nullptr, 0, max, nullptr, nullptr, desc, data);
}

OSErr DecompressImage(Ptr data, ImageDescriptionHandle desc, PixMapHandle dst, const Rect* srcRect, const Rect* dstRect,
                      SInt16 mode, RgnHandle mask)
{
    if (!data || !desc || !*desc || !dst || !*dst || !dstRect) return paramErr;
    if ((**desc).cType != kJPEGCodecType) return noCodecErr;
    // The length comes from the description, so data must hold at least that many bytes. A
    // negative value would become an enormous size in the cast below.
    if ((**desc).dataSize <= 0) return paramErr;
    PixMapHandle pm = qd::DecodeJpeg(reinterpret_cast<const UInt8*>(data), static_cast<size_t>((**desc).dataSize));
    if (!pm) return codecErr;
    CopyRequest req;
    req.src = reinterpret_cast<BitMap*>(*pm);
    req.dst = reinterpret_cast<BitMap*>(*dst);
    // Without a source rectangle the whole decoded image is copied. If its size differs from
    // dstRect, the copy request carries both rectangles.
    req.srcRect = srcRect ? *srcRect : (**pm).bounds;
    req.dstRect = *dstRect;
    req.mode = mode;
    req.maskRgn = mask;
    DoCopy(req);
    // The decoded pixels belong to this function and can go only after DoCopy, because the request
    // points into them.
    qd::DisposePixMapWithPixels(pm);
    return noErr;
}

OSErr GetGraphicsImporterForFile(const FSSpec* file, GraphicsImportComponent* gi)
{
    if (!file || !gi) return paramErr;
    std::string path;
    // The FSSpec versions turn the file into a path and leave the rest to the versions taking a
    // path, so both behave alike from there on.
    OSErr err = files::PathFromFSSpec(*file, path);
    if (err) return err;
    return GetGraphicsImporterForPath(path, gi);
}

ComponentResult GraphicsImportSetDataFile(GraphicsImportComponent gi, const FSSpec* file)
{
    if (!file) return paramErr;
    std::string path;
    OSErr err = files::PathFromFSSpec(*file, path);
    if (err) return err;
    return GraphicsImportSetDataFile(gi, path);
}

ComponentResult GraphicsExportSetOutputFile(GraphicsExportComponent ge, const FSSpec* file)
{
    if (!file) return paramErr;
    std::string path;
    OSErr err = files::PathFromFSSpec(*file, path);
    if (err) return err;
    return GraphicsExportSetOutputFile(ge, path);
}
