// Picture recording: what is drawn between OpenCPicture and ClosePicture becomes PICT version 2
// opcodes.

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/core/MacMemory.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/PictFormat.h"
#include "platform/text/CP932.h"

using namespace qd::detail;
using namespace qd::pict;

namespace qd {

// Records drawing calls on a port as a byte stream of picture opcodes for as long as the port's
// picSave points to a recorder. OpenCPicture writes the header and attaches the recorder. The
// PictRecord functions then bring the stream's state up to date with the port where the opcode
// depends on it, and append their own opcode. ClosePicture detaches the recorder, ends the stream
// and copies the bytes into the handle handed out at opening. The remaining functions convert
// image descriptions and picture file bytes to and from memory.
class PictureRecorder {
public:
    Writer w;
    // Allocated at opening and filled only at closing. Deleting the recorder does not dispose of
    // it, because the caller already holds it.
    PicHandle pic = nullptr;
    Rect frame{};
    // What the picture's state is so far, so only changes are written.
    Region32 clip{-32767, -32767, 32767, 32767};
    // Makes the first SyncClip write a clip even when the port's clip equals the wide-open
    // starting value above.
    bool clipWritten = false;
    // These starting values are not written out, so the picture relies on its player beginning
    // with the same state. A black-on-white port records no colour opcodes.
    RGBColor fg{0, 0, 0}, bg{0xFFFF, 0xFFFF, 0xFFFF};
    Point pnSize{1, 1};
    SInt16 pnMode = patCopy;
    Pattern pnPat{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    Pattern bkPat{};
    Pattern fillPat{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    Point ovSize{0, 0};
    SInt16 txFont = -1, txSize = 0, txMode = srcOr;
    Style txFace = 0;

    // Opcodes start on even offsets in version 2. Single-byte fields, text and packed rows can
    // leave the stream at an odd length, so padding is left to the next opcode.
    void Op(UInt16 op)
    {
        w.Align();
        w.U16(op);
    }

    // A port without a clip region counts as wide open.
    void SyncClip(GrafPtr port)
    {
        Region32 c = port->clipRgn ? ToRegion32(port->clipRgn) : Region32(-32767, -32767, 32767, 32767);
        if (clipWritten && pixman_region32_equal(&c.r, &clip.r)) return;
        // The port's real clip is remembered before the frame may replace it below. Otherwise the
        // next comparison would see a difference and write the same clip again.
        clip = c;
        clipWritten = true;
        Op(opClip);
        // A wide-open clip is written as the picture's frame, as pictures usually carry it.
        pixman_box32_t e = c.Extents();
        if (e.x1 <= -32767 && e.y1 <= -32767 && e.x2 >= 32767 && e.y2 >= 32767) c = Region32(frame);
        WriteRegion(w, c);
    }

    void SyncColors(GrafPtr port)
    {
        if (!(port->rgbFgColor == fg)) {
            fg = port->rgbFgColor;
            Op(opRGBFgCol);
            w.WriteRGB(fg);
        }
        if (!(port->rgbBkColor == bg)) {
            bg = port->rgbBkColor;
            Op(opRGBBkCol);
            w.WriteRGB(bg);
        }
    }

    void WritePattern(UInt16 op, const Pattern& p)
    {
        Op(op);
        for (UInt8 b : p.pat) w.U8(b);
    }

    void SyncPen(GrafPtr port)
    {
        if (!(port->pnSize == pnSize)) {
            pnSize = port->pnSize;
            Op(opPnSize);
            w.WritePoint(pnSize);
        }
        if (port->pnMode != pnMode) {
            pnMode = port->pnMode;
            Op(opPnMode);
            w.U16(static_cast<UInt16>(pnMode));
        }
        if (!(port->pnPat == pnPat)) {
            pnPat = port->pnPat;
            WritePattern(opPnPat, pnPat);
        }
    }

    // Writes only the state the verb depends on: the pen for framing and painting, the background
    // pattern for erasing, the given pattern for filling. Other verbs need just clip and colours.
    // It must run before the shape's opcode, since a player applies opcodes in stream order.
    void SyncFor(GrafPtr port, Verb verb, const Pattern* pat)
    {
        SyncClip(port);
        SyncColors(port);
        if (verb == Verb::Frame || verb == Verb::Paint) SyncPen(port);
        if (verb == Verb::Erase && !(port->bkPat == bkPat)) {
            bkPat = port->bkPat;
            WritePattern(opBkPat, bkPat);
        }
        if (verb == Verb::Fill && pat && !(*pat == fillPat)) {
            fillPat = *pat;
            WritePattern(opFillPat, fillPat);
        }
    }

    void SyncText(GrafPtr port)
    {
        SyncClip(port);
        SyncColors(port);
        // The name goes out beside the number so that a player can find the font where numbers
        // differ. A font with no name gets only the number.
        if (port->txFont != txFont) {
            txFont = port->txFont;
            Str255 name;
            GetFontName(txFont, name);
            if (name[0]) {
                Op(opFontName);
                // Counts the bytes that follow: two for the font number, one for the name's length
                // byte, then the characters. A six-letter name gives 9, which is 2 + 7.
                w.U16(static_cast<UInt32>(3 + name[0]));
                w.U16(static_cast<UInt16>(txFont));
                w.Append(name, static_cast<size_t>(name[0]) + 1);
            }
            Op(opTxFont);
            w.U16(static_cast<UInt16>(txFont));
        }
        if (port->txSize != txSize) {
            txSize = port->txSize;
            Op(opTxSize);
            w.U16(static_cast<UInt16>(txSize));
        }
        if (port->txFace != txFace) {
            txFace = port->txFace;
            Op(opTxFace);
            w.U8(txFace);
        }
        if (port->txMode != txMode) {
            txMode = port->txMode;
            Op(opTxMode);
            w.U16(static_cast<UInt16>(txMode));
        }
    }
};

}  // namespace qd

namespace {

// Works only while the Verb values run in the same order as the opcodes that follow a shape's base
// opcode.
UInt16 VerbOffset(Verb v) { return static_cast<UInt16>(static_cast<int>(v)); }

// Packs rows one at a time, so no run crosses a row boundary. With planes32 set, rows must hold
// four bytes per pixel, of which the first is left out of the packed data.
void WritePixelRows(Writer& w, const std::vector<UInt8>& rows, SInt32 rowBytes, SInt32 height, bool planes32, SInt32 width)
{
    std::vector<UInt8> packed, plane;
    for (SInt32 y = 0; y < height; ++y) {
        const UInt8* row = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
        // Rows this short are stored raw and without a count. PictRecordBits announces the same
        // limit through packType, so the two must change together.
        if (rowBytes < 8) {
            w.Append(row, static_cast<size_t>(rowBytes));
            continue;
        }
        packed.clear();
        if (planes32) {
            // Component planes: all reds, then greens, then blues.
            plane.resize(static_cast<size_t>(width) * 3);
            // Grouping equal components gives longer runs. Two pixels xRGB xRGB become R R G G B
            // B, six bytes instead of eight.
            for (SInt32 x = 0; x < width; ++x) {
                plane[static_cast<size_t>(x)] = row[x * 4 + 1];
                plane[static_cast<size_t>(width + x)] = row[x * 4 + 2];
                plane[static_cast<size_t>(2 * width + x)] = row[x * 4 + 3];
            }
            PackBits(plane.data(), plane.size(), packed);
        } else {
            PackBits(row, static_cast<size_t>(rowBytes), packed);
        }
        // The width of the count follows the unpacked rowBytes, which a reader knows from the
        // header, and not the packed size. A rowBytes of 250 gets a one-byte count, 252 a two-byte
        // one.
        if (rowBytes > 250) w.U16(static_cast<UInt32>(packed.size()));
        else w.U8(static_cast<UInt32>(packed.size()));
        w.Append(packed.data(), packed.size());
    }
}

}  // namespace

namespace qd::detail {

// The port must be recording, because picSave is used unchecked. For a round rectangle, a and b
// are the corner oval's width and height; for an arc they are the two angles in the order written.
// A kind not listed is recorded as an arc.
void PictRecordShape(GrafPtr port, Verb verb, UInt8 kind, const Rect& r, SInt16 a, SInt16 b, const Pattern* pat)
{
    qd::PictureRecorder& rec = *port->picSave;
    rec.SyncFor(port, verb, pat);
    switch (kind) {
    case kShapeRect:
        rec.Op(static_cast<UInt16>(opRect + VerbOffset(verb)));
        rec.w.WriteRect(r);
        break;
    case kShapeRRect:
        // The corner size is state of its own in the stream, so a run of round rectangles with
        // equal corners writes it once. Point takes the vertical value first, hence b before a.
        if (!(rec.ovSize == Point{b, a})) {
            rec.ovSize = Point{b, a};
            rec.Op(opOvSize);
            rec.w.WritePoint(rec.ovSize);
        }
        rec.Op(static_cast<UInt16>(opRRect + VerbOffset(verb)));
        rec.w.WriteRect(r);
        break;
    case kShapeOval:
        rec.Op(static_cast<UInt16>(opOval + VerbOffset(verb)));
        rec.w.WriteRect(r);
        break;
    default:
        rec.Op(static_cast<UInt16>(opArc + VerbOffset(verb)));
        rec.w.WriteRect(r);
        rec.w.U16(static_cast<UInt16>(a));
        rec.w.U16(static_cast<UInt16>(b));
        break;
    }
}

void PictRecordRgn(GrafPtr port, Verb verb, RgnHandle rgn, const Pattern* pat)
{
    qd::PictureRecorder& rec = *port->picSave;
    rec.SyncFor(port, verb, pat);
    rec.Op(static_cast<UInt16>(opRgn + VerbOffset(verb)));
    WriteRegion(rec.w, ToRegion32(rgn));
}

void PictRecordPoly(GrafPtr port, Verb verb, PolyHandle poly, const Pattern* pat)
{
    qd::PictureRecorder& rec = *port->picSave;
    // Ten bytes hold the size and bounding box, and each point takes four. The count is also
    // limited by the handle's real size: a polySize of 26 claims four points, but a 22-byte handle
    // yields three.
    SInt32 n = std::clamp<SInt32>(((**poly).polySize - 10) / 4, 0,
                                  std::max<SInt32>(0, (GetHandleSize(reinterpret_cast<Handle>(poly)) - 10) / 4));
    rec.SyncFor(port, verb, pat);
    rec.Op(static_cast<UInt16>(opPoly + VerbOffset(verb)));
    // The size is rebuilt from the limited count, so it matches the points that follow even if
    // polySize did not.
    rec.w.U16(static_cast<UInt32>(10 + 4 * n));
    rec.w.WriteRect((**poly).polyBBox);
    for (SInt32 i = 0; i < n; ++i) rec.w.WritePoint((**poly).polyPoints[i]);
}

void PictRecordLine(GrafPtr port, Point from, Point to)
{
    qd::PictureRecorder& rec = *port->picSave;
    // Lines are drawn with the pen, and the Frame verb is what makes SyncFor bring pen size, mode
    // and pattern up to date.
    rec.SyncFor(port, Verb::Frame, nullptr);
    rec.Op(opLine);
    rec.w.WritePoint(from);
    rec.w.WritePoint(to);
}

// Splits long text into records of at most 255 bytes, the most a one-byte count can hold. Text of
// 300 single-byte characters becomes records of 255 and 45. Empty text still updates the state but
// adds no record.
void PictRecordText(GrafPtr port, Point pen, const char* bytes, SInt32 length)
{
    qd::PictureRecorder& rec = *port->picSave;
    rec.SyncText(port);
    SInt32 done = 0;
    Point at = pen;
    while (done < length) {
        // Never split a double-byte character between two text records.
        const SInt32 n = static_cast<SInt32>(
            cp932::FitLength(std::string_view(bytes + done, static_cast<size_t>(length - done)), 255));
        rec.Op(opLongText);
        rec.w.WritePoint(at);
        rec.w.U8(static_cast<UInt32>(n));
        rec.w.Append(reinterpret_cast<const UInt8*>(bytes + done), static_cast<size_t>(n));
        // Each record carries its own position, so the next piece starts where the measured width
        // of this one ends.
        at.h = static_cast<SInt16>(at.h + qd::MeasureText(bytes + done, n));
        done += n;
    }
}

void PictRecordComment(GrafPtr port, SInt16 kind, SInt16 dataSize, Handle data)
{
    qd::PictureRecorder& rec = *port->picSave;
    SInt32 have = data ? GetHandleSize(data) : 0;
    // Limits the claimed size to what the handle holds. A null or empty handle, or a size of zero
    // or less, gives the short form without data.
    SInt32 n = std::clamp<SInt32>(dataSize, 0, have);
    if (n == 0) {
        rec.Op(opShortComment);
        rec.w.U16(static_cast<UInt16>(kind));
        return;
    }
    rec.Op(opLongComment);
    rec.w.U16(static_cast<UInt16>(kind));
    rec.w.U16(static_cast<UInt32>(n));
    rec.w.Append(reinterpret_cast<const UInt8*>(*data), static_cast<size_t>(n));
}

void PictRecordBits(GrafPtr port, const BitMap* src, const Rect& srcRect, const Rect& dstRect, SInt16 mode, RgnHandle maskRgn)
{
    // Both early returns come before the recorder is touched, so an unusable source or an empty
    // overlap leaves the stream unchanged.
    Surface s = SurfaceOf(src);
    if (!s.valid) return;
    Rect area;
    if (!SectRect(&srcRect, &s.bounds, &area)) return;
    qd::PictureRecorder& rec = *port->picSave;
    rec.SyncClip(port);
    rec.SyncColors(port);
    const SInt32 w = area.right - area.left, h = area.bottom - area.top;
    // Sources of 16 bits and more are all widened to 32-bit direct pixels. Shallower ones keep
    // their depth and carry a colour table.
    const bool direct = s.depth >= 16;
    const bool hasMask = maskRgn && *maskRgn;
    Writer& out = rec.w;
    std::vector<UInt8> rows;
    SInt32 rowBytes = 0;
    if (direct) {
        rec.Op(hasMask ? opDirectBitsRgn : opDirectBitsRect);
        rowBytes = w * 4;
        out.U32(0x000000FF);  // base address placeholder
        // The high bit marks a pixel map rather than a plain bitmap, and the low 14 bits carry the
        // row length.
        out.U16(static_cast<UInt32>(0x8000 | (rowBytes & 0x3FFF)));
        out.WriteRect(area);
        out.U16(0);          // pmVersion
        // Must agree with WritePixelRows: one pixel makes a 4-byte raw row, type 1, while two
        // pixels make 8 bytes, packed by component as type 4.
        out.U16(rowBytes < 8 ? 1 : 4);  // packType
        out.U32(0);          // packSize
        // 72 dots per inch as a 16.16 fixed-point number, horizontal and then vertical.
        out.U32(72 << 16);
        out.U32(72 << 16);
        out.U16(RGBDirect);
        out.U16(32);
        out.U16(3);
        out.U16(8);
        out.U32(0);
        out.U32(0);
        out.U32(0);
        rows.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(h));
        // Surface pixels are addressed from the bounds' top left corner, so area's coordinates are
        // shifted by it. Clipping area to the bounds keeps these reads inside the surface.
        for (SInt32 y = 0; y < h; ++y)
            for (SInt32 x = 0; x < w; ++x)
                endian::WriteBE32(rows.data() + static_cast<size_t>(y) * static_cast<size_t>(rowBytes) + static_cast<size_t>(x) * 4,
                                  0xFF000000u | s.ToRGB(s.Get(area.left - s.bounds.left + x, area.top - s.bounds.top + y)));
    } else {
        rec.Op(hasMask ? opPackBitsRgn : opPackBitsRect);
        // Rounds the row up to whole 16-bit words. At depth 1, 16 pixels take 2 bytes and 17 take
        // 4.
        rowBytes = ((w * s.depth + 15) / 16) * 2;
        out.U16(static_cast<UInt32>(0x8000 | (rowBytes & 0x3FFF)));
        out.WriteRect(area);
        out.U16(0);
        out.U16(0);
        out.U32(0);
        out.U32(72 << 16);
        out.U32(72 << 16);
        out.U16(0);
        out.U16(static_cast<UInt32>(s.depth));
        out.U16(1);
        out.U16(static_cast<UInt32>(s.depth));
        out.U32(0);
        out.U32(0);
        out.U32(0);
        // Colour table.
        SInt32 n = 1 << s.depth;
        out.U32(s.ctab && *s.ctab ? static_cast<UInt32>((**s.ctab).ctSeed) : 0);
        out.U16(0);
        // The table stores its last index, not its length, so depth 8 writes 255 and then 256
        // entries.
        out.U16(static_cast<UInt32>(n - 1));
        for (SInt32 i = 0; i < n; ++i) {
            out.U16(static_cast<UInt32>(i));
            out.WriteRGB(UnpackRGB(s.ToRGB(static_cast<UInt32>(i))));
        }
        // Zero filling gives the unused bits at the end of a row a fixed value.
        rows.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(h), 0);
        // A temporary view over rows, so that Set does the packing of pixels smaller than a byte.
        // Rows must not be resized while it is in use.
        Surface tmp;
        tmp.base = rows.data();
        tmp.rowBytes = rowBytes;
        tmp.depth = s.depth;
        tmp.bounds = Rect{0, 0, static_cast<SInt16>(h), static_cast<SInt16>(w)};
        for (SInt32 y = 0; y < h; ++y)
            for (SInt32 x = 0; x < w; ++x) tmp.Set(x, y, s.Get(area.left - s.bounds.left + x, area.top - s.bounds.top + y));
    }
    // The source rectangle as clipped, and the matching part of the destination.
    Rect dst = dstRect;
    // Cutting the source must cut the destination in proportion, or the remaining part would be
    // stretched. If a source 100 wide maps to 200 and only its left 50 remain, the destination
    // shrinks to its left 100.
    if (!(area == srcRect)) {
        Rect mapped = area;
        MapRect(&mapped, &srcRect, &dstRect);
        dst = mapped;
    }
    out.WriteRect(area);
    out.WriteRect(dst);
    out.U16(static_cast<UInt16>(mode));
    // The region sits between the transfer mode and the pixels, and only the Rgn opcodes chosen
    // above announce it.
    if (hasMask) WriteRegion(out, ToRegion32(maskRgn));
    WritePixelRows(out, rows, rowBytes, h, direct, w);
}

}  // namespace qd::detail

namespace qd {

// The output buffer must have room for 86 bytes. Clearing it first zeroes the fields not set here,
// such as bytes 8 to 13. The size written is fixed at 86, whatever idSize says.
void WriteImageDescription(const ImageDescription& d, UInt8* o)
{
    std::memset(o, 0, 86);
    endian::WriteBE32(o, 86);
    endian::WriteBE32(o + 4, d.cType);
    endian::WriteBE16(o + 14, static_cast<UInt16>(d.dataRefIndex));
    endian::WriteBE16(o + 16, static_cast<UInt16>(d.version));
    endian::WriteBE16(o + 18, static_cast<UInt16>(d.revisionLevel));
    endian::WriteBE32(o + 20, d.vendor);
    endian::WriteBE32(o + 24, d.temporalQuality);
    endian::WriteBE32(o + 28, d.spatialQuality);
    endian::WriteBE16(o + 32, static_cast<UInt16>(d.width));
    endian::WriteBE16(o + 34, static_cast<UInt16>(d.height));
    endian::WriteBE32(o + 36, static_cast<UInt32>(d.hRes));
    endian::WriteBE32(o + 40, static_cast<UInt32>(d.vRes));
    endian::WriteBE32(o + 44, static_cast<UInt32>(d.dataSize));
    endian::WriteBE16(o + 48, static_cast<UInt16>(d.frameCount));
    // Copies the length byte and the characters, stopping at 32 bytes so that the name cannot run
    // into the depth at offset 82.
    std::memcpy(o + 50, d.name, std::min<size_t>(32, static_cast<size_t>(d.name[0]) + 1));
    endian::WriteBE16(o + 82, static_cast<UInt16>(d.depth));
    endian::WriteBE16(o + 84, static_cast<UInt16>(d.clutID));
}

// Returns false and leaves d untouched if the data is null, too short or claims more bytes than it
// has. A stated size above 86 is accepted and kept in idSize, but the extra bytes are not read.
bool ReadImageDescription(const UInt8* p, size_t size, ImageDescription& d)
{
    if (!p || size < 86) return false;
    UInt32 idSize = endian::ReadBE32(p);
    if (idSize < 86 || idSize > size) return false;
    d = ImageDescription{};
    d.idSize = static_cast<SInt32>(idSize);
    d.cType = endian::ReadBE32(p + 4);
    d.dataRefIndex = static_cast<SInt16>(endian::ReadBE16(p + 14));
    d.version = static_cast<SInt16>(endian::ReadBE16(p + 16));
    d.revisionLevel = static_cast<SInt16>(endian::ReadBE16(p + 18));
    d.vendor = endian::ReadBE32(p + 20);
    d.temporalQuality = endian::ReadBE32(p + 24);
    d.spatialQuality = endian::ReadBE32(p + 28);
    d.width = static_cast<SInt16>(endian::ReadBE16(p + 32));
    d.height = static_cast<SInt16>(endian::ReadBE16(p + 34));
    d.hRes = static_cast<Fixed>(endian::ReadBE32(p + 36));
    d.vRes = static_cast<Fixed>(endian::ReadBE32(p + 40));
    d.dataSize = static_cast<SInt32>(endian::ReadBE32(p + 44));
    d.frameCount = static_cast<SInt16>(endian::ReadBE16(p + 48));
    // The name field holds 32 bytes including its length byte, so a longer stated length is cut to
    // 31 characters.
    size_t nameLen = std::min<size_t>(p[50], 31);
    d.name[0] = static_cast<UInt8>(nameLen);
    std::memcpy(d.name + 1, p + 51, nameLen);
    d.depth = static_cast<SInt16>(endian::ReadBE16(p + 82));
    d.clutID = static_cast<SInt16>(endian::ReadBE16(p + 84));
    return true;
}

// Does nothing unless the current port is recording. The compressed bytes are stored as they come,
// without decoding.
void RecordCompressedImage(const ImageDescription& desc, const UInt8* data, SInt32 dataSize, const Rect& srcRect,
                           const Rect& dstRect)
{
    GrafPtr port = CurrentPort();
    if (!port || !port->picSave || !data || dataSize < 0) return;
    PictureRecorder& rec = *port->picSave;
    rec.SyncClip(port);
    rec.SyncColors(port);
    rec.Op(opCompressedQuickTime);
    // The 68 bytes are the fixed fields up to the mask size: 2 + 36 + 4 + 8 + 2 + 8 + 4 + 4. The
    // description adds 86. For 1000 data bytes the length is 1154, not counting the length field
    // itself. Adding a field below means changing this sum.
    const UInt32 length = 68 + 86 + static_cast<UInt32>(dataSize);
    rec.w.U32(length);
    rec.w.U16(0);  // version
    // Matrix: scale and translate the source rectangle onto the destination.
    SInt32 sw = std::max(1, srcRect.right - srcRect.left), sh = std::max(1, srcRect.bottom - srcRect.top);
    Fixed sx = static_cast<Fixed>((SInt64(dstRect.right - dstRect.left) << 16) / sw);
    Fixed sy = static_cast<Fixed>((SInt64(dstRect.bottom - dstRect.top) << 16) / sh);
    // Cancels the scaled source origin. With the source at 10, the destination at 50 and a scale
    // of 2, the offset is 30, and 10 * 2 + 30 gives 50 again.
    Fixed tx = IntToFixed(dstRect.left) - static_cast<Fixed>((SInt64(srcRect.left) * sx));
    Fixed ty = IntToFixed(dstRect.top) - static_cast<Fixed>((SInt64(srcRect.top) * sy));
    // The last entry is 1.0 in 2.30 fixed point, while the scales and offsets are 16.16.
    const UInt32 matrix[9] = {static_cast<UInt32>(sx), 0, 0, 0, static_cast<UInt32>(sy), 0, static_cast<UInt32>(tx), static_cast<UInt32>(ty), 0x40000000};
    for (UInt32 m : matrix) rec.w.U32(m);
    rec.w.U32(0);  // matte size
    rec.w.WriteRect(Rect{});
    rec.w.U16(ditherCopy);
    rec.w.WriteRect(srcRect);
    rec.w.U32(0);  // accuracy
    rec.w.U32(0);  // mask size
    UInt8 d[86];
    // The copy lets the recorded description state the number of bytes really appended, whatever
    // desc says.
    ImageDescription copy = desc;
    copy.dataSize = dataSize;
    WriteImageDescription(copy, d);
    rec.w.Append(d, 86);
    rec.w.Append(data, static_cast<size_t>(dataSize));
}

}  // namespace qd

// Returns null without a current port or parameters, or if the port is already recording, so
// pictures cannot nest on one port. On success the caller owns the handle, but its contents are
// not ready until ClosePicture.
PicHandle OpenCPicture(const OpenCPicParams* params)
{
    GrafPtr port = CurrentPort();
    if (!port || !params || port->picSave) return nullptr;
    // Ten zero bytes are enough for the size and frame, so asking for the bounds during recording
    // gives an empty rectangle.
    Handle h = NewHandleClear(10);
    if (!h) return nullptr;
    auto* rec = new (std::nothrow) qd::PictureRecorder;
    if (!rec) {
        DisposeHandle(h);
        return nullptr;
    }
    rec->pic = reinterpret_cast<PicHandle>(h);
    rec->frame = params->srcRect;
    Writer& w = rec->w;
    // Placeholder for the size, which ClosePicture fills in. The header fields that follow all
    // have even lengths, so they need no alignment.
    w.U16(0);
    w.WriteRect(params->srcRect);
    w.U16(opVersion);
    w.U16(0x02FF);
    w.U16(opHeader);
    w.U16(0xFFFE);  // extended version 2
    w.U16(0);
    w.U32(static_cast<UInt32>(params->hRes));
    w.U32(static_cast<UInt32>(params->vRes));
    w.WriteRect(params->srcRect);
    w.U32(0);
    port->picSave = rec;
    // Keeps drawing off the screen while it is being recorded. ClosePicture undoes it with
    // ShowPen, so the two calls must stay paired.
    HidePen();
    return rec->pic;
}

PicHandle OpenPicture(const Rect* picFrame)
{
    if (!picFrame) return nullptr;
    OpenCPicParams p;
    p.srcRect = *picFrame;
    return OpenCPicture(&p);
}

// Works on the current port, so the port that was current at opening must be current again.
// Without a recording it does nothing.
void ClosePicture()
{
    GrafPtr port = CurrentPort();
    if (!port || !port->picSave) return;
    qd::PictureRecorder* rec = port->picSave;
    port->picSave = nullptr;
    ShowPen();
    rec->Op(opEndPic);
    std::vector<UInt8>& bytes = rec->w.bytes;
    // The field has 16 bits and keeps only the low part of the length: 70000 bytes are stored as
    // 4464. The full length is the handle's size.
    endian::WriteBE16(bytes.data(), static_cast<UInt16>(bytes.size() & 0xFFFF));
    Handle h = reinterpret_cast<Handle>(rec->pic);
    SetHandleSize(h, static_cast<Size>(bytes.size()));
    if (MemError() == noErr) {
        std::memcpy(*h, bytes.data(), bytes.size());
        SetQDError(noErr);
    } else {
        // If the handle cannot grow, it is emptied instead of keeping its placeholder bytes. The
        // caller still owns it and can recognise the failure by its zero size or the QuickDraw
        // error.
        SetHandleSize(h, 0);
        SetQDError(memFullErr);
    }
    delete rec;
}

void KillPicture(PicHandle pic)
{
    if (pic) DisposeHandle(reinterpret_cast<Handle>(pic));
}

void PicComment(SInt16 kind, SInt16 dataSize, Handle dataHandle)
{
    GrafPtr port = CurrentPort();
    if (port && port->picSave) PictRecordComment(port, kind, dataSize, dataHandle);
}

// Returns the pointer it was given. A null, purged or too short picture gives an empty rectangle,
// as ClosePicture leaves after running out of memory.
Rect* QDGetPictureBounds(PicHandle pic, Rect* bounds)
{
    if (!bounds) return bounds;
    *bounds = Rect{};
    if (pic && *pic && GetHandleSize(reinterpret_cast<Handle>(pic)) >= 10) *bounds = (**pic).picFrame;
    return bounds;
}

namespace qd {

PicHandle PictureFromFileBytes(const UInt8* data, size_t size)
{
    if (!data) return nullptr;
    // With the 512-byte header or without it: take the form whose opcodes start right.
    auto looksLikePicture = [](const UInt8* p, size_t n) {
        if (n < 12) return false;
        // Version 2 needs 14 bytes for this test: size and frame take ten, then come the version
        // opcode and its value, as OpenCPicture writes them.
        if (n >= 14 && endian::ReadBE16(p + 10) == opVersion && endian::ReadBE16(p + 12) == 0x02FF) return true;
        // The version 1 form, whose opcode and version number are one byte each.
        return p[10] == 0x11 && p[11] == 0x01;
    };
    const UInt8* start = nullptr;
    size_t n = 0;
    // The form with a file header is tried first. The size test also keeps the subtraction from
    // wrapping below zero.
    if (size > kPictFileHeaderSize && looksLikePicture(data + kPictFileHeaderSize, size - kPictFileHeaderSize)) {
        start = data + kPictFileHeaderSize;
        n = size - kPictFileHeaderSize;
    } else if (looksLikePicture(data, size)) {
        start = data;
        n = size;
    }
    // Data matching neither form is refused, and the limit keeps the length within a signed 32-bit
    // value.
    if (!start || n > 0x7FFFFFFF) return nullptr;
    Handle h = NewHandle(static_cast<Size>(n));
    if (!h) return nullptr;
    std::memcpy(*h, start, n);
    return reinterpret_cast<PicHandle>(h);
}

// Puts a zeroed file header before the picture, the longer form that PictureFromFileBytes accepts.
// A null or purged picture gives the header alone.
std::vector<UInt8> PictFileBytes(PicHandle pic)
{
    std::vector<UInt8> out(kPictFileHeaderSize, 0);
    if (!pic || !*pic) return out;
    Size n = GetHandleSize(reinterpret_cast<Handle>(pic));
    out.insert(out.end(), reinterpret_cast<const UInt8*>(*pic), reinterpret_cast<const UInt8*>(*pic) + n);
    return out;
}

}  // namespace qd
